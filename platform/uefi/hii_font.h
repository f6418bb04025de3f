// The HII font protocol: glyphs and rendered strings.
#pragma once

#include "platform/uefi/graphics_output.h"
#include "platform/uefi/hii.h"

inline constexpr EFI_GUID EFI_HII_FONT_PROTOCOL_GUID = {
    0xE9CA4775, 0x8657, 0x47FC, {0x97, 0xE7, 0x7E, 0xD6, 0x5A, 0x08, 0x43, 0x24}};

using EFI_HII_FONT_STYLE = UINT32;
using EFI_HII_OUT_FLAGS = UINT32;
using EFI_FONT_INFO_MASK = UINT32;
using EFI_FONT_HANDLE = void*;

inline constexpr EFI_HII_OUT_FLAGS EFI_HII_OUT_FLAG_CLIP = 0x00000001;
inline constexpr EFI_HII_OUT_FLAGS EFI_HII_OUT_FLAG_WRAP = 0x00000002;
inline constexpr EFI_HII_OUT_FLAGS EFI_HII_OUT_FLAG_TRANSPARENT = 0x00000010;
inline constexpr EFI_HII_OUT_FLAGS EFI_HII_DIRECT_TO_SCREEN = 0x00000080;

struct EFI_FONT_INFO {
  EFI_HII_FONT_STYLE FontStyle;
  UINT16 FontSize;
  CHAR16 FontName[1];
};

struct EFI_FONT_DISPLAY_INFO {
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL ForegroundColor;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL BackgroundColor;
  EFI_FONT_INFO_MASK FontInfoMask;
  EFI_FONT_INFO FontInfo;
};

struct EFI_IMAGE_OUTPUT {
  UINT16 Width;
  UINT16 Height;
  union {
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL* Bitmap;
    EFI_GRAPHICS_OUTPUT_PROTOCOL* Screen;
  } Image;
};

struct EFI_HII_ROW_INFO {
  UINTN StartIndex;
  UINTN EndIndex;
  UINTN LineHeight;
  UINTN LineWidth;
  UINTN BaselineOffset;
};

struct EFI_HII_FONT_PROTOCOL {
  EFI_STATUS(EFIAPI* StringToImage)(const EFI_HII_FONT_PROTOCOL* self, EFI_HII_OUT_FLAGS flags, const CHAR16* string,
                                    const EFI_FONT_DISPLAY_INFO* stringInfo, EFI_IMAGE_OUTPUT** blt, UINTN bltX,
                                    UINTN bltY, EFI_HII_ROW_INFO** rowInfoArray, UINTN* rowInfoArraySize,
                                    UINTN* columnInfoArray);
  EFI_STATUS(EFIAPI* StringIdToImage)(const EFI_HII_FONT_PROTOCOL* self, EFI_HII_OUT_FLAGS flags,
                                      EFI_HII_HANDLE packageList, EFI_STRING_ID stringId, const CHAR8* language,
                                      const EFI_FONT_DISPLAY_INFO* stringInfo, EFI_IMAGE_OUTPUT** blt, UINTN bltX,
                                      UINTN bltY, EFI_HII_ROW_INFO** rowInfoArray, UINTN* rowInfoArraySize,
                                      UINTN* columnInfoArray);
  EFI_STATUS(EFIAPI* GetGlyph)(const EFI_HII_FONT_PROTOCOL* self, CHAR16 character,
                               const EFI_FONT_DISPLAY_INFO* stringInfo, EFI_IMAGE_OUTPUT** blt, UINTN* baseline);
  EFI_STATUS(EFIAPI* GetFontInfo)(const EFI_HII_FONT_PROTOCOL* self, EFI_FONT_HANDLE* fontHandle,
                                  const EFI_FONT_DISPLAY_INFO* stringInfoIn, EFI_FONT_DISPLAY_INFO** stringInfoOut,
                                  const CHAR16* string);
};
