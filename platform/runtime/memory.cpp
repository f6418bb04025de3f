// memcpy, memmove, memset, memcmp and memchr. Bulk work goes eight bytes at a
// time: under emulation a string instruction (rep movsb) costs several times
// a plain 64-bit loop. The library is built with -fno-builtin, and each
// function says no_builtin, so that the compiler cannot turn a loop back into
// a call to the very function that holds it.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

namespace {

constexpr size_t kWord = sizeof(uint64_t);

// Unaligned 64-bit access without undefined behaviour; compiles to one move.
inline uint64_t LoadWord(const unsigned char* from) {
  uint64_t word;
  __builtin_memcpy_inline(&word, from, kWord);
  return word;
}

inline void StoreWord(unsigned char* to, uint64_t word) { __builtin_memcpy_inline(to, &word, kWord); }

}  // namespace

extern "C" {

__attribute__((no_builtin)) void* memcpy(void* destination, const void* source, size_t count) {
  auto* to = static_cast<unsigned char*>(destination);
  const auto* from = static_cast<const unsigned char*>(source);
  for (; count >= kWord; count -= kWord, to += kWord, from += kWord) StoreWord(to, LoadWord(from));
  for (; count != 0; --count) *to++ = *from++;
  return destination;
}

__attribute__((no_builtin)) void* memmove(void* destination, const void* source, size_t count) {
  auto* to = static_cast<unsigned char*>(destination);
  const auto* from = static_cast<const unsigned char*>(source);
  if (to <= from || to >= from + count) return memcpy(destination, source, count);
  // Overlap with the destination above the source: copy from the end.
  to += count;
  from += count;
  for (; count >= kWord; count -= kWord) {
    to -= kWord;
    from -= kWord;
    StoreWord(to, LoadWord(from));
  }
  for (; count != 0; --count) *--to = *--from;
  return destination;
}

__attribute__((no_builtin)) void* memset(void* destination, int value, size_t count) {
  auto* to = static_cast<unsigned char*>(destination);
  const uint64_t word = 0x0101010101010101ULL * static_cast<unsigned char>(value);
  for (; count >= kWord; count -= kWord, to += kWord) StoreWord(to, word);
  for (; count != 0; --count) *to++ = static_cast<unsigned char>(value);
  return destination;
}

__attribute__((no_builtin)) int memcmp(const void* a, const void* b, size_t count) {
  const auto* left = static_cast<const unsigned char*>(a);
  const auto* right = static_cast<const unsigned char*>(b);
  // Skip equal words quickly, then find the first differing byte.
  for (; count >= kWord && LoadWord(left) == LoadWord(right); count -= kWord) {
    left += kWord;
    right += kWord;
  }
  for (; count != 0; --count, ++left, ++right) {
    if (*left != *right) return *left < *right ? -1 : 1;
  }
  return 0;
}

__attribute__((no_builtin)) void* memchr(const void* block, int value, size_t count) {
  const auto* at = static_cast<const unsigned char*>(block);
  for (; count != 0; --count, ++at) {
    if (*at == static_cast<unsigned char>(value)) return const_cast<unsigned char*>(at);
  }
  return nullptr;
}

}  // extern "C"
