// The emulated machine's code flash: a byte-wide NOR chip mapped just below
// 4 GiB, erased in 4 KiB blocks and written through its 256-byte buffer.
// The variable store is a chip of its own below it, which nothing here
// addresses. Every call leaves the chip in read mode.
#pragma once

#include "platform/bytes.h"

inline constexpr UINTN kCodeFlashSize = 0x37C000;
inline constexpr UINT64 kCodeFlashBase = 0x1'0000'0000ull - kCodeFlashSize;
inline constexpr UINTN kFlashEraseBlock = 0x1000;
inline constexpr UINTN kFlashWriteBuffer = 0x100;
inline constexpr UINTN kFlashBlockCount = kCodeFlashSize / kFlashEraseBlock;

// Offsets are from the start of the code flash.
[[nodiscard]] EFI_STATUS EraseFlashBlock(UINTN offset);
// `bytes` fits in one write buffer: at most 256 bytes, not across a buffer's edge.
[[nodiscard]] EFI_STATUS WriteFlashBuffer(UINTN offset, ByteSpan bytes);
bool FlashHolds(UINTN offset, ByteSpan bytes);
