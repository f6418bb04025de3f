// Pool memory of the engine, through the engine's boot-services anchor, and
// the string copies that the engine and the boot manager share. Every
// allocating service returns NULL when pool is exhausted and leaves its
// inputs untouched.
#pragma once

#include "platform/uefi/base.h"

void* EngineAllocatePool(UINTN size);
void* EngineAllocateZeroPool(UINTN size);

// Frees the block that `*pointer` holds and clears the pointer. Returns
// success for a NULL address or a NULL pointer, else FreePool's status.
EFI_STATUS FreeBlockAndClear(void** pointer);
template <typename T>
EFI_STATUS FreePoolAndClear(T** pointer) {
  if (pointer == nullptr) return EFI_SUCCESS;
  void* block = *pointer;
  const EFI_STATUS status = FreeBlockAndClear(&block);
  *pointer = nullptr;
  return status;
}

// A zeroed block of `newSize` bytes holding the first min(oldSize, newSize)
// bytes of `old`, which is then freed. NULL, with `old` kept, on failure.
void* ReallocateBuffer(void* old, UINTN oldSize, UINTN newSize);

// 0 when equal, else the first unequal byte of `a` minus that of `b`.
INTN CompareMem(const void* a, const void* b, UINTN length);

UINTN StringLength(const CHAR16* text);
UINTN AsciiStringLength(const char* text);
CHAR16* DuplicateString(const CHAR16* text);
char* DuplicateAsciiString(const char* text);
CHAR16* AsciiToUnicodeString(const char* text);
// Keeps the low byte of every character.
char* UnicodeToAsciiString(const CHAR16* text);
// Overwrites a secret before its pool block is given back.
void ZeroAndFreeString(CHAR16** text);
