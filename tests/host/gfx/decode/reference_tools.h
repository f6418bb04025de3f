// Test pictures made at test time by reference encoders and decoders that
// nobody here wrote (ImageMagick, libjpeg's cjpeg and djpeg), in a private
// temporary folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gfx/decode/picture.h"
#include "gfx/decode/span_reader.h"

namespace picture_tools {

using Bytes = std::vector<uint8_t>;

class Workspace {
 public:
  Workspace();
  ~Workspace();
  std::string Path(const std::string& name) const { return folder_ + "/" + name; }

 private:
  std::string folder_;
};

// Runs a shell command; true when it exited with 0.
bool Run(const std::string& command);
std::optional<Bytes> ReadFile(const std::string& path);
bool WriteFile(const std::string& path, const Bytes& bytes);

// A small colourful source picture (three ramps as channels) as PNG.
std::string MakeSource(const Workspace& workspace, int width, int height);

// ImageMagick's own decoding of a file to 8-bit RGB (or RGBA) rows.
std::optional<Bytes> MagickPixels(const std::string& path, bool withAlpha = false);

// libjpeg's decoding to 8-bit RGB rows, with the simple chroma upsampling
// and the integer transform that the decoder under test also uses.
std::optional<Bytes> LibjpegPixels(const std::string& path);

// The RGB (or RGBA) bytes of a decoded picture, rows top first.
Bytes PictureBytes(const gfx::DecodedPicture& picture, bool withAlpha = false);

gfx::Bytes View(const Bytes& bytes);

}  // namespace picture_tools
