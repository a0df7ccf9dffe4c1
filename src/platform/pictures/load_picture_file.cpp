// The table of picture kinds by extension, and the reading of a file into
// the kind its extension names.

#include <span>

#include "platform/loading/whole_file.h"
#include "platform/pictures/bitmap_picture.h"
#include "platform/pictures/file_extension.h"
#include "platform/pictures/graphic.h"
#include "platform/pictures/icon_picture.h"
#include "platform/pictures/jpeg_picture.h"
#include "platform/pictures/metafile_picture.h"
#include "platform/system/encoding.h"
#include "platform/system/errors.h"
#include "platform/system/lead_byte.h"
#include "platform/system/texts.h"

namespace platform {
namespace {

enum class PictureType { Bitmap, Jpeg, Icon, EnhancedMetafile, Metafile };

struct RegisteredType {
  const char* extension;
  PictureType type;
};

constexpr RegisteredType kRegisteredTypes[] = {
    {"wmf", PictureType::Metafile}, {"emf", PictureType::EnhancedMetafile},
    {"ico", PictureType::Icon},     {"bmp", PictureType::Bitmap},
    {"jpeg", PictureType::Jpeg},    {"jpg", PictureType::Jpeg},
};

}  // namespace

std::unique_ptr<TGraphic> LoadPictureFile(const std::string& path, int displayBitsPerPixel) {
  const std::string extension = FileExtension(path, IsAnsiLeadByte);
  const std::string key = LowerAscii(extension);
  const RegisteredType* found = nullptr;
  for (const auto& row : kRegisteredTypes) {
    if (key == row.extension) found = &row;
  }
  if (!found) throw EInvalidGraphic(FormatText(texts::kUnknownExtension, AnsiToUtf8(extension)));

  if (found->type == PictureType::Bitmap) {
    PictureFile file(path);
    return MakeBitmapPicture(file, displayBitsPerPixel);
  }
  MemoryBlock file = ReadWholeFile(path);
  const std::span<const std::uint8_t> bytes(file.Data(), file.Size());
  switch (found->type) {
    case PictureType::Jpeg:
      return MakeJpegPicture(std::move(file), displayBitsPerPixel);
    case PictureType::Icon:
      return MakeIconPicture(bytes);
    case PictureType::EnhancedMetafile:
      return MakeEnhancedMetafilePicture(bytes);
    case PictureType::Metafile:
      return MakeWindowsMetafilePicture(bytes);
    case PictureType::Bitmap:
      break;
  }
  return nullptr;
}

}  // namespace platform
