// The picture kinds the preview box holds (bitmap, JPEG, icon, metafile),
// each made from a file's bytes, and the table that picks one by extension.
#include "platform/pictures/graphic.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "platform/pictures/bitmap_reader.h"
#include "platform/pictures/device_bitmap.h"
#include "platform/pictures/file_extension.h"
#include "platform/pictures/jpeg_reader.h"
#include "platform/pictures/whole_file.h"
#include "platform/system/device_context.h"
#include "platform/system/directory.h"
#include "platform/system/encoding.h"
#include "platform/system/errors.h"
#include "platform/system/handles.h"
#include "platform/system/texts.h"

namespace platform {
namespace {

class TBitmap : public TGraphic {
 public:
  TBitmap(const Bytes& file, int displayBits) : displayBits_(displayBits) {
    const auto dib = ReadBitmapFile(file.data(), file.size());
    if (!dib) return;  // 0 bytes: an empty picture
    width_ = dib->width;
    height_ = dib->height < 0 ? -dib->height : dib->height;
    bitCount_ = dib->bitCount;

    // The pixels are kept in a section of the same depth (palette pictures
    // with their colours, 16- and 32-bit ones as plain 32-bit), bottom-up;
    // the system converts compressed, bit-field and top-down data into it.
    const std::size_t colours =
        dib->bitCount <= 8 ? (dib->info.size() - sizeof(BITMAPINFOHEADER)) / sizeof(RGBQUAD) : 0;
    std::vector<std::uint8_t> target(sizeof(BITMAPINFOHEADER) + colours * sizeof(RGBQUAD));
    std::memcpy(target.data(), dib->info.data(), target.size());
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(target.data());
    header->biHeight = height_;
    header->biCompression = BI_RGB;
    header->biSizeImage = 0;
    if (dib->bitCount == 16 || dib->bitCount == 32) header->biBitCount = 32;
    DibSection section = CreateSection(*reinterpret_cast<BITMAPINFO*>(target.data()));

    WindowDc screen(nullptr);
    SetLastError(0);
    if (SetDIBits(screen.Get(), section.bitmap.Get(), 0, static_cast<UINT>(height_), dib->bits,
                  reinterpret_cast<const BITMAPINFO*>(dib->info.data()), DIB_RGB_COLORS) == 0) {
      BitmapCreationFailed();
    }
    bitmap_ = std::move(section.bitmap);
  }

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Draw(NativeDeviceContext dc, const Bounds& target) override {
    StretchBitmap(dc, bitmap_.Get(), width_, height_, bitCount_, displayBits_, target);
  }

 private:
  int displayBits_;
  int width_ = 0, height_ = 0, bitCount_ = 0;
  UniqueBitmap bitmap_;
};

// Decoded JPEG rows go straight into a top-down bitmap section.
class SectionCanvas : public JpegCanvas {
 public:
  std::uint8_t* Allocate(const JpegLayout& layout, std::ptrdiff_t& stride) override {
    const int bitCount = layout.format == JpegPixels::Bgr24 ? 24 : 8;
    std::vector<std::uint8_t> info(sizeof(BITMAPINFOHEADER) + layout.palette.size() * sizeof(RGBQUAD));
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = layout.width;
    header->biHeight = -layout.height;
    header->biPlanes = 1;
    header->biBitCount = static_cast<WORD>(bitCount);
    header->biCompression = BI_RGB;
    header->biClrUsed = static_cast<DWORD>(layout.palette.size());
    auto* colours = reinterpret_cast<RGBQUAD*>(info.data() + sizeof(BITMAPINFOHEADER));
    for (std::size_t i = 0; i < layout.palette.size(); ++i) {
      const std::uint32_t rgb = layout.palette[i];
      colours[i] = {static_cast<BYTE>(rgb), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb >> 16), 0};
    }
    section = CreateSection(*reinterpret_cast<BITMAPINFO*>(info.data()));
    bitCount_ = bitCount;
    stride = ((static_cast<std::ptrdiff_t>(layout.width) * bitCount + 31) / 32) * 4;
    return static_cast<std::uint8_t*>(section.bits);
  }
  int BitCount() const { return bitCount_; }
  DibSection section;

 private:
  int bitCount_ = 0;
};

class TJPEGImage : public TGraphic {
 public:
  TJPEGImage(Bytes file, int displayBits) : file_(std::move(file)), displayBits_(displayBits) {
    if (file_.empty()) return;  // an empty file fails when first drawn
    header_ = ReadJpegHeader(file_.data(), file_.size());
    CheckPictureSize(header_.width, header_.height);
  }

  int Width() const override { return header_.width; }
  int Height() const override { return header_.height; }

  void Draw(NativeDeviceContext dc, const Bounds& target) override {
    if (!decodeTried_) {
      // Tried once: after a failure the rows decoded so far are shown and
      // the error is not raised again.
      decodeTried_ = true;
      SectionCanvas canvas;
      try {
        DecodeJpeg(file_.data(), file_.size(), displayBits_ <= 8, canvas);
      } catch (...) {
        Keep(canvas);
        throw;
      }
      Keep(canvas);
    }
    StretchBitmap(dc, bitmap_.Get(), header_.width, header_.height, bitCount_, displayBits_, target);
  }

 private:
  // Takes the decoded pixels; the file's bytes are not needed any more.
  void Keep(SectionCanvas& canvas) {
    bitmap_ = std::move(canvas.section.bitmap);
    bitCount_ = canvas.BitCount();
    Bytes().swap(file_);
  }

  Bytes file_;
  int displayBits_;
  JpegHeader header_;
  bool decodeTried_ = false;
  UniqueBitmap bitmap_;
  int bitCount_ = 0;
};

class TIcon : public TGraphic {
 public:
  explicit TIcon(const Bytes& file) {
    // The icon directory: reserved 0, type 1, a count, then 16-byte entries.
    auto u16 = [&](std::size_t at) { return static_cast<unsigned>(file[at] | file[at + 1] << 8); };
    auto u32 = [&](std::size_t at) { return static_cast<std::size_t>(u16(at) | u16(at + 2) << 16); };
    if (file.size() < 22 || u16(0) != 0 || u16(2) != 1 || u16(4) == 0) throw EInvalidGraphic(texts::kInvalidIcon);
    const std::size_t size = u32(6 + 8), offset = u32(6 + 12);
    if (offset > file.size() || size > file.size() - offset || size == 0) throw EInvalidGraphic(texts::kInvalidIcon);
    width_ = file[6] ? file[6] : 256;
    height_ = file[7] ? file[7] : 256;
    icon_.Reset(CreateIconFromResourceEx(const_cast<BYTE*>(file.data() + offset), static_cast<DWORD>(size), TRUE,
                                         0x00030000, width_, height_, LR_DEFAULTCOLOR));
    if (!icon_) throw EInvalidGraphic(texts::kInvalidIcon);
  }

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Draw(NativeDeviceContext dc, const Bounds& target) override {
    DrawIconEx(dc, target.left, target.top, icon_.Get(), target.width, target.height, 0, nullptr, DI_NORMAL);
  }

 private:
  UniqueIcon icon_;
  int width_ = 0, height_ = 0;
};

class TMetafile : public TGraphic {
 public:
  TMetafile(const Bytes& file, bool enhanced) {
    if (enhanced) {
      metafile_.Reset(SetEnhMetaFileBits(static_cast<UINT>(file.size()), file.data()));
    } else {
      // Only placeable metafiles carry the size that fitting needs.
      constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
      constexpr std::size_t kPlaceableSize = 22;
      std::uint32_t key = 0;
      if (file.size() > kPlaceableSize) std::memcpy(&key, file.data(), 4);
      if (key != kPlaceableKey) throw EInvalidGraphic(texts::kInvalidMetafile);
      std::int16_t box[4];
      std::uint16_t inch;
      std::memcpy(box, file.data() + 6, sizeof box);
      std::memcpy(&inch, file.data() + 14, sizeof inch);
      if (inch == 0) throw EInvalidGraphic(texts::kInvalidMetafile);
      METAFILEPICT picture{MM_ANISOTROPIC, MulDiv(box[2] - box[0], 2540, inch), MulDiv(box[3] - box[1], 2540, inch),
                           nullptr};
      metafile_.Reset(SetWinMetaFileBits(static_cast<UINT>(file.size() - kPlaceableSize), file.data() + kPlaceableSize,
                                         nullptr, &picture));
    }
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

  Bytes file = ReadWholeFile(path);
  switch (found->type) {
    case PictureType::Bitmap:
      return std::make_unique<TBitmap>(file, displayBitsPerPixel);
    case PictureType::Jpeg:
      return std::make_unique<TJPEGImage>(std::move(file), displayBitsPerPixel);
    case PictureType::Icon:
      return std::make_unique<TIcon>(file);
    case PictureType::EnhancedMetafile:
      return std::make_unique<TMetafile>(file, true);
    case PictureType::Metafile:
      return std::make_unique<TMetafile>(file, false);
  }
  return nullptr;
}

}  // namespace platform
