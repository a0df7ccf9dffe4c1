#include "platform/pictures/metafile_picture.h"

#include <windows.h>

#include "platform/formats/metafile_header.h"
#include "platform/system/errors.h"
#include "platform/system/handles.h"
#include "platform/system/texts.h"

namespace platform {
namespace {

class TMetafile : public TGraphic {
 public:
  // Takes METAFILE, the system's metafile of the file, or raises for none.
  explicit TMetafile(UniqueMetafile metafile) : metafile_(std::move(metafile)) {
    if (!metafile_) throw EInvalidGraphic(texts::kInvalidMetafile);
    ENHMETAHEADER header{};
    GetEnhMetaFileHeader(metafile_.Get(), sizeof header, &header);
    width_ = header.rclBounds.right - header.rclBounds.left + 1;
    height_ = header.rclBounds.bottom - header.rclBounds.top + 1;
  }

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Draw(NativeDeviceContext dc, const Bounds& target) override {
    const RECT rect{target.left, target.top, target.left + target.width, target.top + target.height};
    PlayEnhMetaFile(dc, metafile_.Get(), &rect);
  }

 private:
  UniqueMetafile metafile_;
  int width_ = 0, height_ = 0;
};

}  // namespace

std::unique_ptr<TGraphic> MakeEnhancedMetafilePicture(std::span<const std::uint8_t> file) {
  UniqueMetafile metafile(SetEnhMetaFileBits(static_cast<UINT>(file.size()), file.data()));
  return std::make_unique<TMetafile>(std::move(metafile));
}

std::unique_ptr<TGraphic> MakeWindowsMetafilePicture(std::span<const std::uint8_t> file) {
  const PlaceableMetafile placeable = ReadPlaceableHeader(file);
  const METAFILEPICT picture{MM_ANISOTROPIC, placeable.widthHimetric, placeable.heightHimetric, nullptr};
  UniqueMetafile metafile(SetWinMetaFileBits(static_cast<UINT>(file.size() - placeable.recordsOffset),
                                             file.data() + placeable.recordsOffset, nullptr, &picture));
  return std::make_unique<TMetafile>(std::move(metafile));
}

}  // namespace platform
