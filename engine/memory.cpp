#include "engine/memory.h"

#include <algorithm>

#include "engine/engine.h"

void* EngineAllocatePool(UINTN size) {
  void* block = nullptr;
  if (EFI_ERROR(EngineServices.BootServices->AllocatePool(EfiBootServicesData, size, &block))) return nullptr;
  return block;
}

void* EngineAllocateZeroPool(UINTN size) {
  void* block = EngineAllocatePool(size);
  if (block != nullptr) __builtin_memset(block, 0, size);
  return block;
}

EFI_STATUS FreeBlockAndClear(void** pointer) {
  if (pointer == nullptr || *pointer == nullptr) return EFI_SUCCESS;
  const EFI_STATUS status = LibraryServices.BootServices->FreePool(*pointer);
  *pointer = nullptr;
  return status;
}

void* ReallocateBuffer(void* old, UINTN oldSize, UINTN newSize) {
  void* block = EngineAllocateZeroPool(newSize);
  if (block == nullptr) return nullptr;
  if (old != nullptr) {
    __builtin_memcpy(block, old, std::min(oldSize, newSize));
    IgnoreStatus(FreeBlockAndClear(&old));
  }
  return block;
}

INTN CompareMem(const void* a, const void* b, UINTN length) {
  const auto* left = static_cast<const UINT8*>(a);
  const auto* right = static_cast<const UINT8*>(b);
  UINTN i = 0;
  // Whole words while both sides share their alignment; the bytes of the
  // first unequal word are then compared one by one below.
  if ((reinterpret_cast<UINTN>(left) % sizeof(UINT64)) == (reinterpret_cast<UINTN>(right) % sizeof(UINT64))) {
    for (; i < length && reinterpret_cast<UINTN>(left + i) % sizeof(UINT64) != 0; ++i) {
      if (left[i] != right[i]) return INTN{left[i]} - INTN{right[i]};
    }
    for (; i + sizeof(UINT64) <= length; i += sizeof(UINT64)) {
      UINT64 x;
      UINT64 y;
      __builtin_memcpy(&x, left + i, sizeof x);
      __builtin_memcpy(&y, right + i, sizeof y);
      if (x != y) break;
    }
  }
  for (; i < length; ++i) {
    if (left[i] != right[i]) return INTN{left[i]} - INTN{right[i]};
  }
  return 0;
}

UINTN StringLength(const CHAR16* text) {
  UINTN length = 0;
  while (text[length] != u'\0') ++length;
  return length;
}

UINTN AsciiStringLength(const char* text) {
  UINTN length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

CHAR16* DuplicateString(const CHAR16* text) {
  if (text == nullptr) return nullptr;
  const UINTN size = (StringLength(text) + 1) * sizeof(CHAR16);
  auto* copy = static_cast<CHAR16*>(EngineAllocatePool(size));
  if (copy != nullptr) __builtin_memcpy(copy, text, size);
  return copy;
}

char* DuplicateAsciiString(const char* text) {
  if (text == nullptr) return nullptr;
  const UINTN size = AsciiStringLength(text) + 1;
  auto* copy = static_cast<char*>(EngineAllocatePool(size));
  if (copy != nullptr) __builtin_memcpy(copy, text, size);
  return copy;
}

CHAR16* AsciiToUnicodeString(const char* text) {
  if (text == nullptr) return nullptr;
  const UINTN length = AsciiStringLength(text);
  auto* wide = static_cast<CHAR16*>(EngineAllocatePool((length + 1) * sizeof(CHAR16)));
  if (wide == nullptr) return nullptr;
  for (UINTN i = 0; i <= length; ++i) wide[i] = static_cast<UINT8>(text[i]);
  return wide;
}

char* UnicodeToAsciiString(const CHAR16* text) {
  if (text == nullptr) return nullptr;
  const UINTN length = StringLength(text);
  auto* narrow = static_cast<char*>(EngineAllocateZeroPool(length + 1));
  if (narrow == nullptr) return nullptr;
  for (UINTN i = 0; i < length; ++i) narrow[i] = static_cast<char>(text[i] & 0xFF);
  return narrow;
}

void ZeroAndFreeString(CHAR16** text) {
  if (text == nullptr || *text == nullptr) return;
  // volatile keeps the compiler from dropping stores to memory about to be freed.
  for (volatile CHAR16* c = *text; *c != u'\0'; ++c) *c = u'\0';
  IgnoreStatus(FreePoolAndClear(text));
}
