// Measuring and rendering text through the HII font.
#include "engine/engine.h"
#include "engine/strings.h"

namespace {

// One byte per UCS-2 code point: the glyph's width in pixels, 0 until measured.
constexpr UINTN kGlyphWidthCacheSize = 0x10000;
constexpr UINTN kNarrowGlyphPixels = 8;

constinit UINT8* GlyphWidths = nullptr;

void FreeImage(EFI_IMAGE_OUTPUT* image) {
  if (image == nullptr) return;
  IgnoreStatus(FreePoolAndClear(&image->Image.Bitmap));
  IgnoreStatus(FreePoolAndClear(&image));
}

// Measures one character into the cache; false when the font fails.
bool MeasureGlyph(CHAR16 character) {
  EFI_HII_FONT_PROTOCOL& font = *HiiProtocols.Font;
  EFI_IMAGE_OUTPUT* glyph = nullptr;
  const EFI_STATUS status = font.GetGlyph(&font, character, nullptr, &glyph, nullptr);
  if (status != EFI_SUCCESS && status != EFI_WARN_UNKNOWN_GLYPH) return false;
  if (glyph == nullptr) {
    // A character without a glyph takes the room of a space.
    if (character != u' ' && GlyphWidths[u' '] == 0 && !MeasureGlyph(u' ')) return false;
    GlyphWidths[character] = GlyphWidths[u' '];
    return true;
  }
  GlyphWidths[character] = static_cast<UINT8>(glyph->Width);
  FreeImage(glyph);
  return true;
}

EFI_GRAPHICS_OUTPUT_BLT_PIXEL Pixel(UINT32 argb) {
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL pixel;
  __builtin_memcpy(&pixel, &argb, sizeof pixel);
  return pixel;
}

}  // namespace

UINTN GetStringWidth(const CHAR16* text) {
  if (text == nullptr || EFI_ERROR(LocateHiiProtocols())) return 0;
  if (GlyphWidths == nullptr) GlyphWidths = static_cast<UINT8*>(EngineAllocateZeroPool(kGlyphWidthCacheSize));
  if (GlyphWidths == nullptr) return 0;
  UINTN pixels = 0;
  for (; *text != u'\0'; ++text) {
    if (GlyphWidths[*text] == 0 && !MeasureGlyph(*text)) break;
    pixels += GlyphWidths[*text];
  }
  return pixels / kNarrowGlyphPixels * kWidthUnitsPerColumn;
}

void ReleaseGlyphWidthCache() { IgnoreStatus(FreePoolAndClear(&GlyphWidths)); }

EFI_STATUS RenderStringToImage(const CHAR16* text, UINT32 foreground, UINT32 background, RenderedText& out) {
  EFI_STATUS status = LocateHiiProtocols();
  if (EFI_ERROR(status)) return status;
  EFI_HII_FONT_PROTOCOL& font = *HiiProtocols.Font;
  EFI_FONT_DISPLAY_INFO display{};
  display.ForegroundColor = Pixel(foreground);
  display.BackgroundColor = Pixel(background);
  EFI_IMAGE_OUTPUT* measured = nullptr;
  EFI_HII_ROW_INFO* rows = nullptr;
  UINTN rowCount = 0;
  status = font.StringToImage(&font, EFI_HII_OUT_FLAG_WRAP, text, &display, &measured, 0, 0, &rows, &rowCount, nullptr);
  FreeImage(measured);
  if (EFI_ERROR(status) || rows == nullptr || rowCount == 0) {
    IgnoreStatus(FreePoolAndClear(&rows));
    return EFI_ERROR(status) ? status : EFI_NOT_FOUND;
  }
  const UINTN width = rows[0].LineWidth;
  const UINTN height = rows[0].LineHeight;
  IgnoreStatus(FreePoolAndClear(&rows));
  auto* image = static_cast<EFI_IMAGE_OUTPUT*>(EngineAllocateZeroPool(sizeof(EFI_IMAGE_OUTPUT)));
  auto* pixels = static_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(
      EngineAllocateZeroPool(width * height * sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL)));
  if (image == nullptr || pixels == nullptr) {
    IgnoreStatus(FreePoolAndClear(&image));
    IgnoreStatus(FreePoolAndClear(&pixels));
    return EFI_OUT_OF_RESOURCES;
  }
  image->Width = static_cast<UINT16>(width);
  image->Height = static_cast<UINT16>(height);
  image->Image.Bitmap = pixels;
  status = font.StringToImage(&font, EFI_HII_OUT_FLAG_WRAP, text, &display, &image, 0, 0, nullptr, nullptr, nullptr);
  IgnoreStatus(FreePoolAndClear(&image));
  if (EFI_ERROR(status)) {
    IgnoreStatus(FreePoolAndClear(&pixels));
    return status;
  }
  out = RenderedText{.Pixels = pixels, .Width = width, .RowLength = width};
  return EFI_SUCCESS;
}
