#include "gfx/decode/png_decode.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace gfx {
namespace {

constexpr size_t kSignatureBytes = 8;
constexpr png_uint_32 kOpaqueFiller = 0xFF;
// libpng's own limit on the rows and columns it accepts; the pixel count is
// checked against the picture limit once the header is read.
constexpr png_uint_32 kSideLimit = 65535;

struct Source {
  Bytes bytes;
  size_t offset = 0;
};

void ReadFromSpan(png_structp png, png_bytep out, size_t count) {
  auto* source = static_cast<Source*>(png_get_io_ptr(png));
  if (count > source->bytes.size() - source->offset) png_error(png, "truncated");
  std::memcpy(out, source->bytes.data() + source->offset, count);
  source->offset += count;
}

void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void Ignore(png_structp, png_const_charp) {}

// Owns libpng's reading state for one decode.
class PngReader {
 public:
  explicit PngReader(Bytes file) : source_{file} {
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Ignore);
    if (png_ != nullptr) info_ = png_create_info_struct(png_);
  }
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;
  ~PngReader() { png_destroy_read_struct(&png_, info_ != nullptr ? &info_ : nullptr, nullptr); }

  bool Decode(DecodedPicture& picture);

 private:
  void AskForBgra();

  Source source_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

// Every colour type and depth becomes 8-bit blue, green, red, alpha.
void PngReader::AskForBgra() {
  png_set_expand(png_);
  png_set_scale_16(png_);  // rounds, where stripping would truncate
  png_set_gray_to_rgb(png_);
  png_set_filler(png_, kOpaqueFiller, PNG_FILLER_AFTER);
  png_set_bgr(png_);
}

// Nothing here owns anything: an error jumps back to the setjmp and skips
// no destructor.
bool PngReader::Decode(DecodedPicture& picture) {
  if (png_ == nullptr || info_ == nullptr) return false;
  if (setjmp(png_jmpbuf(png_))) {
    picture.pixels.reset();
    return false;
  }
  png_set_read_fn(png_, &source_, ReadFromSpan);
  png_set_user_limits(png_, kSideLimit, kSideLimit);
  png_read_info(png_, info_);
  const png_uint_32 width = png_get_image_width(png_, info_);
  const png_uint_32 height = png_get_image_height(png_, info_);
  AskForBgra();
  const int passes = png_set_interlace_handling(png_);
  png_read_update_info(png_, info_);
  if (png_get_rowbytes(png_, info_) != uint64_t{width} * 4 || !picture.Allocate(width, height)) return false;
  auto* pixels = reinterpret_cast<png_bytep>(picture.pixels.get());
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) png_read_row(png_, pixels + uint64_t{y} * width * 4, nullptr);
  }
  png_read_end(png_, nullptr);
  return true;
}

}  // namespace

bool HasPngSignature(Bytes file) {
  return file.size() >= kSignatureBytes && png_sig_cmp(file.data(), 0, kSignatureBytes) == 0;
}

bool DecodePng(Bytes file, DecodedPicture& picture) {
  if (!HasPngSignature(file)) return false;
  PngReader reader(file);
  return reader.Decode(picture);
}

}  // namespace gfx
