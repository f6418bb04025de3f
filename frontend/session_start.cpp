// StartGraphicalSession: the forms engine's data are prepared once a boot,
// then the first page opens.
#include <cstring>

#include "boot/post_services.h"
#include "boot/post_state.h"
#include "build_settings.h"
#include "engine/control_callbacks.h"
#include "engine/forms_rebuild.h"
#include "engine/forms_session.h"
#include "engine/hooks.h"
#include "engine/variables.h"
#include "frontend/advanced_frame.h"
#include "frontend/dashboard.h"
#include "frontend/favourites.h"
#include "frontend/page_display.h"
#include "frontend/session.h"
#include "frontend/system_info.h"
#include "frontend/widget_gallery.h"
#include "gui/bench/graphics_bench.h"
#include "gui/bench/setup_timing.h"
#include "platform/owned.h"

constinit EntrySnapshot SetupEntryValues;

namespace {

constexpr EFI_GUID kBoardItemControlGuid = {
    0x0024FD50, 0x3BC1, 0x436C, {0xBD, 0xDD, 0x2C, 0x92, 0x51, 0x5C, 0x12, 0x85}};
constexpr UINTN kBoardItemControlBytes = 29;
constexpr UINTN kLogoRowFlagByte = 9;
// The form that setup opens on.
constexpr UINT16 kFirstFormId = 10004;
constexpr UINT16 kFirstTab = 0;
constexpr UINTN kFixedVarStoreClearedBytes = 2;

void ReadBoardItemControl() {
  UINT8 bytes[kBoardItemControlBytes] = {};
  UINTN size = sizeof(bytes);
  if (EFI_ERROR(RuntimeServices().GetVariable(const_cast<CHAR16*>(u"SIBoardItemControl"),
                                              const_cast<EFI_GUID*>(&kBoardItemControlGuid), nullptr, &size, bytes))) {
    return;
  }
  if (size > kLogoRowFlagByte) GraphicalSession.logo_row_hidden = bytes[kLogoRowFlagByte];
}

// A variable that no store holds yet (the board's "Setup" before its first
// save) starts from its standard defaults, so that its pages show them and
// the review compares with them.
EFI_STATUS LoadCaches() {
  EFI_STATUS status = BuildDefaultCaches();
  if (!EFI_ERROR(status)) status = ReloadVariableCache(&VariableCache, StandardDefaultsCache);
  return status;
}

void ClearFixedVarStoreHead() {
  UINT32 index = 0;
  if (FindVariableByVarStoreId(kFixedVarStoreId, &index) == nullptr) return;
  const UINT8 zero[kFixedVarStoreClearedBytes] = {};
  IgnoreStatus(SetVariableBytes(index, 0, sizeof(zero), zero));
}

// The engine's tables, callbacks and caches, once a boot.
EFI_STATUS PrepareEngineData() {
  PostFlow.EnterSetup = 0;
  ProcessSetupEntry();
  EFI_STATUS status = ParseAllHiiForms();
  if (EFI_ERROR(status)) return status;
  InvokeAllFormOpenCallbacks(kCallbackFormOpen);
  status = LoadCaches();
  if (EFI_ERROR(status)) {
    FreeVariableSnapshot();
    return status;
  }
  InvokeAllFormOpenCallbacks(kCallbackRetrieve);
  if (SavedLanguageCode[0] == 0) SavedLanguageCode = SelectedLanguageCode;
  FreeVariableSnapshot();
  SetupSessionStartHook();
  GraphicalSetupInitHook();
  ClearFixedVarStoreHead();
  if (SetupEntryValues.entries == nullptr) TakeEntrySnapshot();
  return EFI_SUCCESS;
}

}  // namespace

void TakeEntrySnapshot() {
  const UINT32 count = VariableCount();
  auto entries = AllocateZeroed<VariableCacheEntry>(count);
  if (!entries || VariableCache == nullptr) return;
  for (UINT32 i = 0; i < count; ++i) {
    const VariableCacheEntry& cached = VariableCache[i];
    if (cached.Buffer == nullptr || cached.Size == 0) continue;
    auto copy = AllocateZeroed<UINT8>(cached.Size);
    if (!copy) continue;
    std::memcpy(copy.Get(), cached.Buffer, cached.Size);
    entries.Get()[i] = {copy.Release(), cached.Size};
  }
  SetupEntryValues = {entries.Release(), count};
}

void ReleaseEntrySnapshot() {
  for (UINTN i = 0; SetupEntryValues.entries != nullptr && i < SetupEntryValues.count; ++i) {
    FreePoolBlock(SetupEntryValues.entries[i].Buffer);
  }
  FreePoolBlock(SetupEntryValues.entries);
  SetupEntryValues = {};
}

EFI_STATUS StartGraphicalSession() {
  if constexpr (kSetupTiming) NoteSessionStarted();
  ReadBoardItemControl();
  ShowPage(GraphicalSession.blank_page, nullptr);
  if constexpr (kWidgetGallery) return ShowWidgetGallery();
  if constexpr (kGraphicsBench) return RunGraphicsBench(DesktopLayer);
  if (GraphicalSession.initialised == 0) {
    const EFI_STATUS status = PrepareEngineData();
    if (EFI_ERROR(status)) return status;
    GraphicalSession.initialised = 1;
    InitBoardInformation();
  }
  ItemNode* frame = BuildAdvancedFrame();
  if (frame == nullptr) return EFI_NOT_READY;
  StartFavourites();
  Pages.return_page = frame;
  Pages.return_focus = frame->descriptor;
  ShowPage(frame, nullptr);
  // Without a widget nothing is on screen and no key could leave setup.
  if (frame->widget == nullptr) return EFI_NOT_READY;
  // The first form, or the frame's first tab when the forms lack it.
  if (!ShowFrameFormPage(kFirstFormId)) ShowFrameFormPage(kFirstTab);
  InitDashboard();
  if (DashboardFirst()) ShowDashboard();
  if constexpr (kSetupTiming) NoteFirstPageShown();
  return EFI_SUCCESS;
}
