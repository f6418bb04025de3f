// The two text screen buffers: allocation, reset, clear, save and restore.
#include <algorithm>

#include "engine/memory.h"
#include "platform/services.h"
#include "platform/uefi/simple_text_out.h"
#include "textui/post_messages.h"
#include "textui/screen.h"

constinit UINT32 ScreenColumns = kWideScreenColumns;
constinit UINT32 ScreenRows = kWideScreenRows;
constinit ScreenBufferPair Screen{};
constinit RowRange DirtyRowRange{.First = kNoDirtyRow, .Last = kNoDirtyRow};

namespace {

constinit bool QuietBoot = false;

EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* ConOut() {
  return LibraryServices.SystemTable == nullptr ? nullptr : SystemTable().ConOut;
}

void FillBlank(TextScreenBuffer& buffer) {
  __builtin_memset(buffer.Attributes, kDefaultTextAttribute, sizeof buffer.Attributes);
  for (CHAR16& character : buffer.Characters) character = kBlank;
}

void MarkWholeScreenDirty() { MarkRowsDirty(0, ScreenRows - 1); }

}  // namespace

EFI_STATUS AllocScreenBuffers() {
  IgnoreStatus(FreePoolAndClear(&Screen.Shadow));
  Screen.Shadow = static_cast<TextScreenBuffer*>(EngineAllocateZeroPool(sizeof(TextScreenBuffer)));
  IgnoreStatus(FreePoolAndClear(&Screen.Current));
  Screen.Current = static_cast<TextScreenBuffer*>(EngineAllocatePool(sizeof(TextScreenBuffer)));
  if (Screen.Shadow == nullptr || Screen.Current == nullptr) return EFI_OUT_OF_RESOURCES;
  ResetScreenBuffer();
  return EFI_SUCCESS;
}

void ReleaseScreenBuffers() {
  IgnoreStatus(FreePoolAndClear(&Screen.Shadow));
  IgnoreStatus(FreePoolAndClear(&Screen.Current));
}

bool QuietBootActive() { return QuietBoot; }
void SetQuietBoot(bool on) { QuietBoot = on; }
bool& QuietBootFlag() { return QuietBoot; }

void ResetScreenBuffer() {
  if (Screen.Current == nullptr) return;
  Screen.Current->Signature = kLiveScreenSignature;
  FillBlank(*Screen.Current);
}

void MarkRowsDirty(UINT32 first, UINT32 last) {
  DirtyRowRange.First = DirtyRowRange.First == kNoDirtyRow ? first : std::min(DirtyRowRange.First, first);
  DirtyRowRange.Last = DirtyRowRange.Last == kNoDirtyRow ? last : std::max(DirtyRowRange.Last, last);
}

void NoteConsoleCleared() {
  if (Screen.Shadow != nullptr) FillBlank(*Screen.Shadow);
}

void ClearScreen() {
  ResetScreenBuffer();
  if (EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = ConOut()) {
    IgnoreStatus(out->EnableCursor(out, false));
    IgnoreStatus(out->SetAttribute(out, kDefaultTextAttribute));
    IgnoreStatus(out->ClearScreen(out));
    NoteConsoleCleared();
  }
  MarkWholeScreenDirty();
}

TextScreenBuffer* SaveScreenBuffer() {
  if (Screen.Current == nullptr) return nullptr;
  auto* copy = static_cast<TextScreenBuffer*>(EngineAllocatePool(sizeof(TextScreenBuffer)));
  if (copy == nullptr) return nullptr;
  __builtin_memcpy(copy, Screen.Current, sizeof(TextScreenBuffer));
  copy->Signature = kSavedScreenSignature;
  return copy;
}

void RestoreScreenBuffer(TextScreenBuffer* copy) {
  if (copy == nullptr || copy->Signature != kSavedScreenSignature || Screen.Current == nullptr) return;
  __builtin_memcpy(Screen.Current, copy, sizeof(TextScreenBuffer));
  Screen.Current->Signature = kLiveScreenSignature;
  InvalidateTextScreen();
  FlushScreenBuffer();
  IgnoreStatus(FreePoolAndClear(&copy));
}

void InvalidateTextScreen() {
  if (Screen.Shadow != nullptr) __builtin_memset(Screen.Shadow, 0, sizeof(TextScreenBuffer));
  MarkWholeScreenDirty();
}

void ClearTextScreen(ConsoleReset reset) {
  InvalidateTextScreen();
  ClearConsoleOutput(reset);
}

void RepackScreenBufferWidth(UINT32 newColumns) {
  if (newColumns >= ScreenColumns || Screen.Current == nullptr) return;
  TextScreenBuffer& screen = *Screen.Current;
  const UINT32 rows = std::min(PostMessageArea.CursorRow, ScreenRows);
  for (UINT32 row = 0; row < rows; ++row) {
    __builtin_memmove(&screen.Attributes[row * newColumns], &screen.Attributes[row * ScreenColumns], newColumns);
    __builtin_memmove(&screen.Characters[row * newColumns], &screen.Characters[row * ScreenColumns],
                      newColumns * sizeof(CHAR16));
  }
  // The cells that the narrower rows free behind them would otherwise show
  // the tails of the old rows.
  const UINTN freed = static_cast<UINTN>(rows) * (ScreenColumns - newColumns);
  for (UINTN cell = 0; cell < freed; ++cell) screen.Characters[rows * newColumns + cell] = kBlank;
}
