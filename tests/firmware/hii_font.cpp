#include "tests/firmware/hii_font.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

FakeHiiFont* current = nullptr;

// The ranges whose glyphs take two cells: Hangul Jamo, the CJK blocks with
// their symbols, Hangul syllables, compatibility ideographs and forms, and
// the full-width forms.
constexpr std::array<std::pair<CHAR16, CHAR16>, 7> kWideRanges = {{{0x1100, 0x115F},
                                                                   {0x2E80, 0xA4CF},
                                                                   {0xAC00, 0xD7A3},
                                                                   {0xF900, 0xFAFF},
                                                                   {0xFE30, 0xFE4F},
                                                                   {0xFF00, 0xFF60},
                                                                   {0xFFE0, 0xFFE6}}};

constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL kWhite = {0xFF, 0xFF, 0xFF, 0};
constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL kBlack = {0, 0, 0, 0};

bool IsLineBreak(CHAR16 character) { return character == u'\r' || character == u'\n'; }

EFI_STATUS EFIAPI StringToImageThunk(const EFI_HII_FONT_PROTOCOL*, EFI_HII_OUT_FLAGS flags, const CHAR16* text,
                                     const EFI_FONT_DISPLAY_INFO* info, EFI_IMAGE_OUTPUT** blt, UINTN x, UINTN y,
                                     EFI_HII_ROW_INFO** rows, UINTN* rowCount, UINTN* columns) {
  return current->StringToImage(flags, text, info, blt, x, y, rows, rowCount, columns);
}
// Strings by id are not modelled; the engine reads the string and renders it.
EFI_STATUS EFIAPI StringIdToImageThunk(const EFI_HII_FONT_PROTOCOL*, EFI_HII_OUT_FLAGS, EFI_HII_HANDLE, EFI_STRING_ID,
                                       const CHAR8*, const EFI_FONT_DISPLAY_INFO*, EFI_IMAGE_OUTPUT**, UINTN, UINTN,
                                       EFI_HII_ROW_INFO**, UINTN*, UINTN*) {
  return EFI_UNSUPPORTED;
}
EFI_STATUS EFIAPI GetGlyphThunk(const EFI_HII_FONT_PROTOCOL*, CHAR16 character, const EFI_FONT_DISPLAY_INFO* info,
                                EFI_IMAGE_OUTPUT** blt, UINTN* baseline) {
  return current->GetGlyph(character, info, blt, baseline);
}
EFI_STATUS EFIAPI GetFontInfoThunk(const EFI_HII_FONT_PROTOCOL*, EFI_FONT_HANDLE*, const EFI_FONT_DISPLAY_INFO*,
                                   EFI_FONT_DISPLAY_INFO**, const CHAR16*) {
  return EFI_UNSUPPORTED;
}

}  // namespace

FakeHiiFont::FakeHiiFont(FakeProtocols& protocols, FakePool& pool) : protocols_(protocols), pool_(pool) {
  current = this;
  protocol_ = {StringToImageThunk, StringIdToImageThunk, GetGlyphThunk, GetFontInfoThunk};
  IgnoreStatus(protocols_.InstallProtocolInterface(&handle_, &EFI_HII_FONT_PROTOCOL_GUID, &protocol_));
}

FakeHiiFont::~FakeHiiFont() {
  IgnoreStatus(protocols_.UninstallProtocolInterface(handle_, &EFI_HII_FONT_PROTOCOL_GUID, &protocol_));
  current = nullptr;
}

UINT16 FakeHiiFont::GlyphWidth(CHAR16 character) {
  const bool wide = std::ranges::any_of(
      kWideRanges, [character](const auto& range) { return character >= range.first && character <= range.second; });
  return wide ? kWideWidth : kNarrowWidth;
}

EFI_IMAGE_OUTPUT* FakeHiiFont::NewImage(UINT16 width, UINT16 height) {
  auto* image = static_cast<EFI_IMAGE_OUTPUT*>(pool_.Allocate(sizeof(EFI_IMAGE_OUTPUT)));
  auto* pixels = static_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(
      pool_.Allocate(std::max<UINTN>(1, UINTN{width} * height) * sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL)));
  if (image == nullptr || pixels == nullptr) {
    if (image != nullptr) IgnoreStatus(pool_.FreePool(image));
    if (pixels != nullptr) IgnoreStatus(pool_.FreePool(pixels));
    return nullptr;
  }
  std::fill_n(pixels, UINTN{width} * height, kBlack);
  *image = {.Width = width, .Height = height, .Image = {.Bitmap = pixels}};
  return image;
}

void FakeHiiFont::DrawGlyph(EFI_IMAGE_OUTPUT& image, UINTN x, UINTN y, UINT16 width, const EFI_FONT_DISPLAY_INFO* info,
                            bool transparent) {
  const EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground = info != nullptr ? info->ForegroundColor : kWhite;
  const EFI_GRAPHICS_OUTPUT_BLT_PIXEL background = info != nullptr ? info->BackgroundColor : kBlack;
  for (UINTN row = 0; row < kGlyphHeight && y + row < image.Height; ++row) {
    for (UINTN column = 0; column < width && x + column < image.Width; ++column) {
      const bool ink = row > 0 && row + 1 < kGlyphHeight && column > 0 && column + 1 < width;
      if (!ink && transparent) continue;
      image.Image.Bitmap[(y + row) * image.Width + x + column] = ink ? foreground : background;
    }
  }
}

EFI_STATUS FakeHiiFont::GetGlyph(CHAR16 character, const EFI_FONT_DISPLAY_INFO* info, EFI_IMAGE_OUTPUT** blt,
                                 UINTN* baseline) {
  // As in real firmware, the caller hands in an empty pointer for the image.
  if (blt == nullptr || *blt != nullptr) return EFI_INVALID_PARAMETER;
  const UINT16 width = GlyphWidth(character);
  *blt = NewImage(width, kGlyphHeight);
  if (*blt == nullptr) return EFI_OUT_OF_RESOURCES;
  DrawGlyph(**blt, 0, 0, width, info, false);
  if (baseline != nullptr) *baseline = kBaseline;
  return EFI_SUCCESS;
}

// One line, without wrapping: the glyphs side by side from (x, y), cut at
// the image's right edge. A NULL image gets one made to the text's size.
// Row information covers the first line of the text, up to a line break.
EFI_STATUS FakeHiiFont::StringToImage(EFI_HII_OUT_FLAGS flags, const CHAR16* text, const EFI_FONT_DISPLAY_INFO* info,
                                      EFI_IMAGE_OUTPUT** blt, UINTN x, UINTN y, EFI_HII_ROW_INFO** rows,
                                      UINTN* rowCount, UINTN* columns) {
  if (text == nullptr || blt == nullptr || (rows == nullptr) != (rowCount == nullptr)) return EFI_INVALID_PARAMETER;
  // Drawing to the screen is not modelled: every image here is a bitmap.
  if ((flags & EFI_HII_DIRECT_TO_SCREEN) != 0) return EFI_UNSUPPORTED;
  UINTN length = 0;
  UINTN lineWidth = 0;
  for (; text[length] != u'\0' && !IsLineBreak(text[length]); ++length) lineWidth += GlyphWidth(text[length]);
  if (*blt == nullptr) {
    if (lineWidth > 0xFFFF) return EFI_OUT_OF_RESOURCES;
    *blt = NewImage(static_cast<UINT16>(x + lineWidth), static_cast<UINT16>(y + kGlyphHeight));
    if (*blt == nullptr) return EFI_OUT_OF_RESOURCES;
  }
  if ((*blt)->Image.Bitmap == nullptr) return EFI_INVALID_PARAMETER;
  UINTN at = x;
  for (UINTN i = 0; i < length; ++i) {
    if (columns != nullptr) columns[i] = at;
    DrawGlyph(**blt, at, y, GlyphWidth(text[i]), info, (flags & EFI_HII_OUT_FLAG_TRANSPARENT) != 0);
    at += GlyphWidth(text[i]);
  }
  if (rows != nullptr) {
    *rows = static_cast<EFI_HII_ROW_INFO*>(pool_.Allocate(sizeof(EFI_HII_ROW_INFO)));
    if (*rows == nullptr) return EFI_OUT_OF_RESOURCES;
    **rows = {.StartIndex = 0,
              .EndIndex = length == 0 ? 0 : length - 1,
              .LineHeight = kGlyphHeight,
              .LineWidth = lineWidth,
              .BaselineOffset = kBaseline};
    *rowCount = 1;
  }
  return EFI_SUCCESS;
}
