// The pages that one form-level submit or discard has reached, so that
// pages which link to each other are each handled once.
#include <algorithm>
#include <span>

#include "engine/memory.h"
#include "engine/page_values.h"

namespace {

constexpr UINTN kVisitedGrowth = 50;

struct VisitedPageList {
  UINT32* Pages;
  UINTN Count;
  UINTN Capacity;
};
constinit VisitedPageList Visited = {};

std::span<const UINT32> VisitedPages() { return {Visited.Pages, Visited.Count}; }

}  // namespace

bool IsPageVisited(UINT32 pageIndex) { return std::ranges::find(VisitedPages(), pageIndex) != VisitedPages().end(); }

void MarkPageVisited(UINT32 pageIndex) {
  if (IsPageVisited(pageIndex)) return;
  if (Visited.Count == Visited.Capacity) {
    const UINTN capacity = Visited.Capacity + kVisitedGrowth;
    void* grown = ReallocateBuffer(Visited.Pages, Visited.Capacity * sizeof(UINT32), capacity * sizeof(UINT32));
    if (grown == nullptr) return;
    Visited.Pages = static_cast<UINT32*>(grown);
    Visited.Capacity = capacity;
  }
  Visited.Pages[Visited.Count++] = pageIndex;
}

void ClearVisitedPages() { Visited.Count = 0; }

void ReleaseVisitedPages() {
  IgnoreStatus(FreePoolAndClear(&Visited.Pages));
  Visited = {};
}

std::optional<UINT32> VisitedPageAt(UINTN position) {
  if (position >= Visited.Count) return std::nullopt;
  return Visited.Pages[position];
}
