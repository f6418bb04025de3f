// The application object: the pages, the hot keys and hot clicks, and the
// order in which they are offered an action.
#include <iterator>

#include "engine/control_conditions.h"
#include "engine/ifr_access.h"
#include "engine/memory.h"
#include "engine/setup_data.h"
#include "textui/browser/frames.h"
#include "textui/browser/upcalls.h"
#include "textui/screen.h"

constinit ApplicationObject* ActiveApplication = nullptr;

namespace {

constexpr UINT32 kHotkeySlots = 11;

// Areas of the two layouts: main area, help area and navigation help, then
// an empty row. The help areas take a click and do nothing with it.
constexpr HotClickRow kHotClickTable[] = {
    {1, 3, 65, 29, MainAreaClick, 0}, {67, 3, 99, 14, nullptr, 1}, {67, 16, 99, 29, NavigationHelpClick, 1},
    {1, 3, 52, 21, MainAreaClick, 0}, {54, 3, 78, 11, nullptr, 1}, {54, 13, 78, 21, NavigationHelpClick, 1},
    {0, 0, 0, 0, nullptr, 0},
};
constexpr UINT32 kHotclickSlots = std::size(kHotClickTable);

// Key numbers of the board's keyboard that no control wants.
constexpr UINT16 kSwallowedKeyNumbers[] = {31, 103, 85};

EFI_STATUS ApplicationObjectCreate(BaseObject** object) {
  const EFI_STATUS status =
      CreateDerivedObject(object, sizeof(ApplicationObject), BaseObjectClass, &ApplicationObjectClass.Object);
  if (!EFI_ERROR(status)) static_cast<ApplicationObject*>(*object)->RedrawNeeded = 1;
  return status;
}

template <typename T>
void DestroyAll(T**& objects, UINT32& count) {
  for (UINT32 i = 0; objects != nullptr && i < count; ++i) {
    if (objects[i] != nullptr) IgnoreStatus(objects[i]->Methods->Destroy(objects[i], true));
  }
  IgnoreStatus(FreePoolAndClear(&objects));
  count = 0;
}

EFI_STATUS ApplicationObjectDestroy(BaseObject* object, bool free) {
  if (object == nullptr) return EFI_SUCCESS;
  auto* application = static_cast<ApplicationObject*>(object);
  if (application->Action != nullptr) IgnoreStatus(ActionObjectClass.Destroy(application->Action, true));
  application->Action = nullptr;
  DestroyAll(application->Pages, application->PageCount);
  DestroyAll(application->Hotkeys, application->HotkeyCount);
  DestroyAll(application->Hotclicks, application->HotclickCount);
  return BaseObjectDestroy(object, free);
}

void PublishCurrentPage(ApplicationObject& application, UINT32 index) {
  if (ActiveApplication == &application) application.CurrentPage = index;
  QuestionContextPage = index;
}

void RunFunctionKeyHandler(BaseObject*, BaseObject* hotkey, void*) {
  if (auto handler = static_cast<HotkeyObject*>(hotkey)->Handler; handler != nullptr) handler();
}

void CreateHotInputs(ApplicationObject& application) {
  application.Hotkeys = static_cast<HotkeyObject**>(EngineAllocateZeroPool(kHotkeySlots * sizeof(HotkeyObject*)));
  application.Hotclicks =
      static_cast<HotclickObject**>(EngineAllocateZeroPool(kHotclickSlots * sizeof(HotclickObject*)));
  if (application.Hotkeys == nullptr || application.Hotclicks == nullptr) {
    IgnoreStatus(FreePoolAndClear(&application.Hotkeys));
    IgnoreStatus(FreePoolAndClear(&application.Hotclicks));
    return;
  }
  for (const FunctionKeyRow& row : FunctionKeyTable()) {
    if (application.HotkeyCount == kHotkeySlots) break;
    BaseObject* object = nullptr;
    if (EFI_ERROR(HotkeyObjectClass.Object.Create(&object))) continue;
    auto* hotkey = static_cast<HotkeyObject*>(object);
    IgnoreStatus(HotkeyObjectClass.Initialize(hotkey, &row));
    IgnoreStatus(object->Methods->SetCallback(object, &application, RunFunctionKeyHandler, nullptr));
    application.Hotkeys[application.HotkeyCount++] = hotkey;
  }
  for (const HotClickRow& row : kHotClickTable) {
    BaseObject* object = nullptr;
    if (EFI_ERROR(HotclickObjectClass.Object.Create(&object))) continue;
    auto* hotclick = static_cast<HotclickObject*>(object);
    IgnoreStatus(HotclickObjectClass.Initialize(hotclick, &row));
    IgnoreStatus(object->Methods->SetCallback(object, &application, row.Handler, nullptr));
    application.Hotclicks[application.HotclickCount++] = hotclick;
  }
}

EFI_STATUS ApplicationObjectInitialize(ApplicationObject* application, UINT8* pageRecordArea) {
  if (const EFI_STATUS status = ActionObjectClass.Create(&application->Action); EFI_ERROR(status)) return status;
  const CountedTable* table = SetupData.PageTable;
  if (table == nullptr || table->Count == 0 || pageRecordArea == nullptr) return EFI_OUT_OF_RESOURCES;
  for (UINT32 i = 0; i < table->Count; ++i) {
    PublishCurrentPage(*application, i);
    const auto* record = reinterpret_cast<const PageRecord*>(pageRecordArea + table->Offsets[i]);
    IgnoreStatus(ApplicationObjectClass.AddPage(application, record));
  }
  CreateHotInputs(*application);
  return EFI_SUCCESS;
}

EFI_STATUS ApplicationObjectAddPage(ApplicationObject* application, const PageRecord* record) {
  const UINTN size = application->PageCount * sizeof(PageObject*);
  auto* pages = static_cast<PageObject**>(ReallocateBuffer(application->Pages, size, size + sizeof(PageObject*)));
  if (pages == nullptr) return EFI_OUT_OF_RESOURCES;
  application->Pages = pages;
  // A page that cannot be built still takes its slot, so that slot i stays
  // page i.
  PageObject*& slot = pages[application->PageCount++];
  if (record->HiiHandle == 0) return EFI_SUCCESS;
  BaseObject* object = nullptr;
  EFI_STATUS status = PageObjectClass.Object.Create(&object);
  if (EFI_ERROR(status)) return status;
  status = PageObjectClass.Initialize(static_cast<PageObject*>(object), record);
  if (EFI_ERROR(status)) {
    IgnoreStatus(object->Methods->Destroy(object, true));
    return status;
  }
  slot = static_cast<PageObject*>(object);
  return EFI_SUCCESS;
}

bool IsSwallowedKey(const KeyEventRecord& key) {
  for (const UINT16 number : kSwallowedKeyNumbers) {
    if (key.KeyNumber == number) return true;
  }
  return key.KeyData.Key.ScanCode == SCAN_NULL && key.KeyData.Key.UnicodeChar == CHAR_NULL;
}

// The rows of the hot-click table that belong to the screen's layout.
bool HotclickRowsOfLayout(UINT32 count, UINT32* first, UINT32* end) {
  if (ScreenRows == kWideScreenRows && ScreenColumns == kWideScreenColumns && count > 1) {
    *first = 0;
    *end = count / 2;
    return true;
  }
  if (ScreenRows == kNarrowScreenRows && ScreenColumns == kNarrowScreenColumns && count > 1) {
    *first = count / 2;
    *end = count - 1;
    return true;
  }
  return false;
}

EFI_STATUS ApplicationObjectHandleAction(BaseObject* object, ActionObject* action) {
  auto* application = static_cast<ApplicationObject*>(object);
  EFI_STATUS status = EFI_UNSUPPORTED;
  for (UINT32 i = 0; i < application->HotkeyCount; ++i) {
    status = application->Hotkeys[i]->Methods->HandleAction(application->Hotkeys[i], action);
    if (status == EFI_SUCCESS) return status;
  }
  UINT32 first = 0;
  UINT32 end = 0;
  if (HotclickRowsOfLayout(application->HotclickCount, &first, &end)) {
    for (UINT32 i = first; i < end; ++i) {
      status = application->Hotclicks[i]->Methods->HandleAction(application->Hotclicks[i], action);
      if (status == EFI_SUCCESS) return status;
    }
  }
  if (action->Kind == ActionKind::Key && IsSwallowedKey(action->Data.Key)) return EFI_SUCCESS;
  return status;
}

}  // namespace

constinit ApplicationMethods ApplicationObjectClass = {
    .Object =
        {
            .Create = ApplicationObjectCreate,
            .Destroy = ApplicationObjectDestroy,
            .Initialize = ReturnUnsupportedStub,
            .Draw = DoNothing,
            .HandleAction = ApplicationObjectHandleAction,
            .SetCallback = ForwardSetCallbackToObject,
        },
    .Initialize = ApplicationObjectInitialize,
    .AddPage = ApplicationObjectAddPage,
};

PageObject* PageObjectAt(UINT32 index) {
  if (ActiveApplication == nullptr || index >= ActiveApplication->PageCount) return nullptr;
  return ActiveApplication->Pages[index];
}

PageObject* CurrentPageObject() {
  return ActiveApplication == nullptr ? nullptr : PageObjectAt(ActiveApplication->CurrentPage);
}

bool TextModePageInconsistent() {
  return ActiveApplication != nullptr && CheckInconsistentIf(ActiveApplication->CurrentPage);
}

void EndTextModeApplication() {
  if (ActiveApplication == nullptr) return;
  IgnoreStatus(ApplicationObjectClass.Object.Destroy(ActiveApplication, true));
  ActiveApplication = nullptr;
  ClearPageHistory();
}
