// qsort as a heap sort: no recursion and no extra memory, O(n log n) in the
// worst case. Not stable, which qsort never promised.
#include <stdlib.h>

namespace {

struct Elements {
  unsigned char* Base;
  size_t Size;
  int (*Compare)(const void*, const void*);

  unsigned char* At(size_t index) const { return Base + index * Size; }
  bool Less(size_t a, size_t b) const { return Compare(At(a), At(b)) < 0; }
  void Swap(size_t a, size_t b) const {
    unsigned char* left = At(a);
    unsigned char* right = At(b);
    for (size_t byte = 0; byte < Size; ++byte) {
      const unsigned char kept = left[byte];
      left[byte] = right[byte];
      right[byte] = kept;
    }
  }
};

void SiftDown(const Elements& elements, size_t root, size_t count) {
  for (size_t child = 2 * root + 1; child < count; child = 2 * root + 1) {
    if (child + 1 < count && elements.Less(child, child + 1)) ++child;
    if (!elements.Less(root, child)) return;
    elements.Swap(root, child);
    root = child;
  }
}

}  // namespace

extern "C" void qsort(void* base, size_t count, size_t size, int (*compare)(const void*, const void*)) {
  if (count < 2 || size == 0) return;
  const Elements elements{static_cast<unsigned char*>(base), size, compare};
  for (size_t root = count / 2; root-- > 0;) SiftDown(elements, root, count);
  for (size_t end = count - 1; end > 0; --end) {
    elements.Swap(0, end);
    SiftDown(elements, 0, end);
  }
}
