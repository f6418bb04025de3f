// The HII font: every character has a glyph 19 pixels high, 8 pixels wide,
// or 16 for the wide (East Asian) ranges. A glyph's picture is a solid box
// in the foreground colour, one pixel in from the cell's edges, on the
// background, so that tests can count a text's cells in its pixels.
// Installed for the life of the object; results are pool blocks that the
// caller frees, as real firmware gives them.
#pragma once

#include "platform/uefi/hii_font.h"
#include "tests/firmware/pool.h"
#include "tests/firmware/protocols.h"

class FakeHiiFont {
 public:
  static constexpr UINT16 kGlyphHeight = 19;
  static constexpr UINT16 kNarrowWidth = 8;
  static constexpr UINT16 kWideWidth = 16;
  static constexpr UINTN kBaseline = 15;

  FakeHiiFont(FakeProtocols& protocols, FakePool& pool);
  ~FakeHiiFont();
  FakeHiiFont(const FakeHiiFont&) = delete;
  FakeHiiFont& operator=(const FakeHiiFont&) = delete;

  EFI_HII_FONT_PROTOCOL* Protocol() { return &protocol_; }
  static UINT16 GlyphWidth(CHAR16 character);

  EFI_STATUS GetGlyph(CHAR16 character, const EFI_FONT_DISPLAY_INFO* info, EFI_IMAGE_OUTPUT** blt, UINTN* baseline);
  EFI_STATUS StringToImage(EFI_HII_OUT_FLAGS flags, const CHAR16* text, const EFI_FONT_DISPLAY_INFO* info,
                           EFI_IMAGE_OUTPUT** blt, UINTN x, UINTN y, EFI_HII_ROW_INFO** rows, UINTN* rowCount,
                           UINTN* columns);

 private:
  EFI_IMAGE_OUTPUT* NewImage(UINT16 width, UINT16 height);
  static void DrawGlyph(EFI_IMAGE_OUTPUT& image, UINTN x, UINTN y, UINT16 width, const EFI_FONT_DISPLAY_INFO* info,
                        bool transparent);

  FakeProtocols& protocols_;
  FakePool& pool_;
  EFI_HII_FONT_PROTOCOL protocol_{};
  EFI_HANDLE handle_ = nullptr;
};
