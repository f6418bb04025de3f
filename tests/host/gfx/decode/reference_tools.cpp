/*
 * Makes test pictures with command-line tools and reads their pixels back as plain byte vectors,
 * so that two decoders can be compared byte by byte. Tools and tests meet only in files: a tool
 * writes its result into the workspace folder or beside its input, and ReadFile loads it. Failures
 * come back as false or an empty optional. The folder goes with its Workspace, so paths made from
 * one must not outlive it.
 */
#include "tests/host/gfx/decode/reference_tools.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace picture_tools {

Workspace::Workspace() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pictures-XXXXXX").string();
  // mkdtemp fills in the X's inside pattern itself and returns a pointer into it, so the name is
  // copied to folder_ before pattern dies.
  const char* made = mkdtemp(pattern.data());
  folder_ = made != nullptr ? made : "";
}

Workspace::~Workspace() {
  if (!folder_.empty()) Run("rm -rf '" + folder_ + "'");
}

bool Run(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()) == 0; }

std::optional<Bytes> ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return Bytes(std::istreambuf_iterator<char>(file), {});
}

bool WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

std::string MakeSource(const Workspace& workspace, int width, int height) {
  const std::string path = workspace.Path("source-" + std::to_string(width) + "x" + std::to_string(height) + ".png");
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  // The second ramp is drawn with its sides swapped and then turned by 90 degrees: for 100x50 it
  // starts as 50x100 and ends as 100x50, running across instead of down. All three must match in
  // size to be combined.
  const std::string turned = std::to_string(height) + "x" + std::to_string(width);
  // Three different grey ramps as red, green and blue: hundreds of colours.
  Run(std::string(NORV_CONVERT) + " -size " + size + " gradient:black-white \\( -size " + turned +
      " gradient:white-black -rotate 90 \\) \\( -size " + size + " gradient:black-white -swirl 200 \\) -combine " +
      path);
  return path;
}

std::optional<Bytes> MagickPixels(const std::string& path, bool withAlpha) {
  const std::string raw = path + (withAlpha ? ".rgba" : ".rgb");
  if (!Run(std::string(NORV_CONVERT) + " " + path + " -depth 8 " + (withAlpha ? "rgba:" : "rgb:") + raw)) {
    return std::nullopt;
  }
  return ReadFile(raw);
}

std::optional<Bytes> LibjpegPixels(const std::string& path) {
  const std::string ppm = path + ".ppm";
  if (!Run(std::string(NORV_DJPEG) + " -nosmooth -dct int -ppm -outfile " + ppm + " " + path)) return std::nullopt;
  auto file = ReadFile(ppm);
  if (!file) return std::nullopt;
  // A binary PPM header: "P6", width, height, maximum, each followed by one blank.
  size_t position = 0;
  // For "P6\n100 50\n255\n" position goes 3, 7, 10, 14, and the pixels start at 14. In a file that
  // ends inside the header the last step goes past the end, which the check below catches.
  for (int field = 0; field < 4; ++field) {
    while (position < file->size() && (*file)[position] != ' ' && (*file)[position] != '\n') ++position;
    ++position;
  }
  if (position > file->size()) return std::nullopt;
  return Bytes(file->begin() + static_cast<std::ptrdiff_t>(position), file->end());
}

Bytes PictureBytes(const gfx::DecodedPicture& picture, bool withAlpha) {
  Bytes bytes;
  // The count is taken in 64 bits, since width times height may not fit in 32.
  for (uint64_t i = 0; i < uint64_t{picture.width} * picture.height; ++i) {
    const uint32_t pixel = picture.pixels[i];
    bytes.push_back(pixel >> 16 & 0xFF);
    bytes.push_back(pixel >> 8 & 0xFF);
    bytes.push_back(pixel & 0xFF);
    if (withAlpha) bytes.push_back(pixel >> 24);
  }
  return bytes;
}

gfx::Bytes View(const Bytes& bytes) { return gfx::Bytes(bytes.data(), bytes.size()); }

}  // namespace picture_tools
