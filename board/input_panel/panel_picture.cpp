#include "board/input_panel/panel_picture.h"

#include <algorithm>
#include <array>

namespace {

// The look of the setup screen: a dark panel, grey keys, white digits, the
// accent for a pressed key and the disabled grey for keys out of reach;
// opaque, for setup shows the pixels as a picture of its own.
constexpr uint32_t kPanelColour = 0xFF2B2C2D;
constexpr uint32_t kKeyColour = 0xFF45474A;
constexpr uint32_t kPressedColour = 0xFF1CECFE;
constexpr uint32_t kDigitColour = 0xFFFFFFFF;
constexpr uint32_t kPressedDigitColour = 0xFF16181A;
constexpr uint32_t kDimmedDigitColour = 0xFF727271;

// Glyphs of five columns and seven rows, one byte a row, bit 4 leftmost.
constexpr int32_t kGlyphColumns = 5;
constexpr int32_t kGlyphRows = 7;
constexpr int32_t kGlyphScale = 3;
using Glyph = std::array<uint8_t, kGlyphRows>;
constexpr std::array<Glyph, 16> kGlyphs = {{
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E},  // 0
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},  // 1
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},  // 2
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},  // 3
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},  // 4
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},  // 5
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},  // 6
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},  // 7
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E},  // 8
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},  // 9
    {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},  // A
    {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E},  // B
    {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E},  // C
    {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C},  // D
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F},  // E
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10},  // F
}};

constexpr char16_t kKeyCharacters[kPanelKeys + 1] = u"789A456B123C0DEF";

int32_t GlyphIndex(char16_t c) { return c <= u'9' ? c - u'0' : c - u'A' + 10; }

bool IsDecimalDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Where a coordinate falls on one axis: the key's number, or none in a
// margin or a gap.
std::optional<int32_t> CellAt(int32_t at, int32_t size, int32_t count) {
  const int32_t from = at - kPanelMargin;
  if (from < 0) return std::nullopt;
  const int32_t cell = from / (size + kPanelGap);
  if (cell >= count || from % (size + kPanelGap) >= size) return std::nullopt;
  return cell;
}

}  // namespace

char16_t PanelKeyCharacter(int32_t index) { return index >= 0 && index < kPanelKeys ? kKeyCharacters[index] : 0; }

std::optional<int32_t> PanelKeyAt(int32_t x, int32_t y) {
  const std::optional<int32_t> column = CellAt(x, kKeyWidth, kPanelColumns);
  const std::optional<int32_t> row = CellAt(y, kKeyHeight, kPanelRows);
  if (!column || !row) return std::nullopt;
  return *row * kPanelColumns + *column;
}

int32_t PanelKeyX(int32_t index) { return kPanelMargin + index % kPanelColumns * (kKeyWidth + kPanelGap); }
int32_t PanelKeyY(int32_t index) { return kPanelMargin + index / kPanelColumns * (kKeyHeight + kPanelGap); }

// Decimal entry leaves the letters out of reach; every other kind of value
// takes every key.
KeyLook PanelKeyLook(int32_t index, OverlayInputMode mode, std::optional<int32_t> pressed) {
  if (mode == OverlayInputMode::kDecimal && !IsDecimalDigit(PanelKeyCharacter(index))) return KeyLook::kDimmed;
  return pressed == index ? KeyLook::kPressed : KeyLook::kNormal;
}

void DrawPanelKey(std::span<uint32_t> key, int32_t index, KeyLook look) {
  if (key.size() < kKeyPixels) return;
  std::fill_n(key.begin(), kKeyPixels, look == KeyLook::kPressed ? kPressedColour : kKeyColour);
  const uint32_t ink = look == KeyLook::kPressed  ? kPressedDigitColour
                       : look == KeyLook::kDimmed ? kDimmedDigitColour
                                                  : kDigitColour;
  const Glyph& glyph = kGlyphs[GlyphIndex(PanelKeyCharacter(index))];
  const int32_t left = (kKeyWidth - kGlyphColumns * kGlyphScale) / 2;
  const int32_t top = (kKeyHeight - kGlyphRows * kGlyphScale) / 2;
  for (int32_t y = 0; y < kGlyphRows * kGlyphScale; ++y) {
    for (int32_t x = 0; x < kGlyphColumns * kGlyphScale; ++x) {
      const bool set = (glyph[y / kGlyphScale] >> (kGlyphColumns - 1 - x / kGlyphScale) & 1) != 0;
      if (set) key[(top + y) * kKeyWidth + left + x] = ink;
    }
  }
}

void DrawPanelPicture(std::span<uint32_t> picture, OverlayInputMode mode, std::optional<int32_t> pressed) {
  if (picture.size() < kPanelPixels) return;
  std::fill_n(picture.begin(), kPanelPixels, kPanelColour);
  std::array<uint32_t, kKeyPixels> key{};
  for (int32_t index = 0; index < kPanelKeys; ++index) {
    DrawPanelKey(key, index, PanelKeyLook(index, mode, pressed));
    const int32_t left = PanelKeyX(index);
    const int32_t top = PanelKeyY(index);
    for (int32_t row = 0; row < kKeyHeight; ++row) {
      std::copy_n(key.begin() + row * kKeyWidth, kKeyWidth, picture.begin() + (top + row) * kPanelWidth + left);
    }
  }
}
