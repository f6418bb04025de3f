// Costs of the kit's common frames, as ratios to the frame floor: one
// full-screen integer blend plus one full-screen copy to the screen (here a
// copy into a second buffer, which is what Blt does). Run it from a build
// without sanitizers; absolute times on this machine mean little, ratios do.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "gfx/blend.h"
#include "gfx/canvas.h"
#include "gfx/typeface.h"

namespace {

using gfx::Bitmap;
using gfx::Canvas;
using gfx::Paint;

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
constexpr int kRounds = 40;

template <typename Work>
double Milliseconds(Work work) {
  work();  // warm caches and the glyph cache
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRounds; ++i) work();
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / kRounds;
}

Bitmap Screen(gfx::Pixel fill) {
  auto bitmap = Bitmap::Allocate(kWidth, kHeight);
  bitmap->Erase(fill);
  return std::move(*bitmap);
}

}  // namespace

int main(int argc, char** argv) {
  const char* font_path = argc > 1 ? argv[1] : "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  Bitmap frame = Screen(0xFF202020);
  Bitmap video = Screen(0);
  Bitmap opaque = Screen(0xFF406080);
  opaque.SetOpaque(true);
  Bitmap layer = Screen(0x80402010);  // premultiplied, half transparent
  Canvas canvas(frame);

  const double floor = Milliseconds([&] {
    for (int32_t y = 0; y < kHeight; ++y) gfx::BlendRow(frame.Row(y).data(), layer.Row(y).data(), kWidth);
    for (int32_t y = 0; y < kHeight; ++y) gfx::CopyRow(video.Row(y).data(), frame.Row(y).data(), kWidth);
  });
  const double copy = Milliseconds([&] { canvas.DrawBitmap(opaque, 0, 0); });
  Paint fade;
  fade.color = 0xC0000000;
  const double translucent = Milliseconds([&] { canvas.DrawBitmap(layer, 0, 0, &fade); });

  std::ifstream file(font_path, std::ios::binary);
  const std::vector<uint8_t> font(std::istreambuf_iterator<char>(file), {});
  auto face = gfx::Typeface::FromMemory(font);
  if (!face) {
    std::fprintf(stderr, "cannot open font %s\n", font_path);
    return 1;
  }
  Paint text;
  text.color = 0xFFFFFFFF;
  text.antialias = true;
  text.typeface = face.get();
  text.text_size = 14;
  const std::u16string line(u"Boot Option Priorities  Advanced CPU Configuration  Fan Speed 1250 RPM  ");
  // A screen of text: 14-pixel lines 18 pixels apart, each as wide as the screen.
  const double text_screen = Milliseconds([&] {
    for (int32_t y = 16; y < kHeight; y += 18) {
      float x = 0;
      for (char16_t c : line) {
        canvas.DrawText(std::u16string_view(&c, 1), x, static_cast<float>(y), text);
        x += static_cast<float>(face->MeasureText(std::u16string_view(&c, 1), 14)) / 65536;
        if (x > kWidth) break;
      }
    }
  });

  std::printf("frame floor                 %7.3f ms\n", floor);
  std::printf("opaque full-screen copy     %7.3f ms  %5.2f floors (target <= 0.5)\n", copy, copy / floor);
  std::printf("translucent layer composed  %7.3f ms  %5.2f floors (target <= 1.5)\n", translucent, translucent / floor);
  std::printf("screen of cached text       %7.3f ms  %5.2f floors (target <= 3)\n", text_screen, text_screen / floor);
  return 0;
}
