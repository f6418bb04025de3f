// A page of the text-mode browser: its frames, how they are drawn, and the
// actions that no frame takes.
#include "engine/dynamic_pages.h"
#include "engine/engine.h"
#include "engine/hooks.h"
#include "engine/memory.h"
#include "engine/setup_data.h"
#include "textui/browser/browser_controls.h"
#include "textui/browser/browser_strings.h"
#include "textui/control_actions.h"

namespace {

EFI_STATUS PageObjectCreate(BaseObject** object) {
  return CreateDerivedObject(object, sizeof(PageObject), BaseObjectClass, &PageObjectClass.Object);
}

void DestroyFrames(PageObject& page) {
  for (UINT32 i = 0; page.Frames != nullptr && i < page.FrameCount; ++i) {
    if (page.Frames[i] != nullptr) IgnoreStatus(page.Frames[i]->Methods->Destroy(page.Frames[i], true));
  }
  IgnoreStatus(FreePoolAndClear(&page.Frames));
  page.FrameCount = 0;
}

EFI_STATUS PageObjectDestroy(BaseObject* object, bool free) {
  if (object == nullptr) return EFI_SUCCESS;
  DestroyFrames(*static_cast<PageObject*>(object));
  return BaseObjectDestroy(object, free);
}

EFI_STATUS PageObjectInitialize(PageObject* page, const PageRecord* record) {
  page->Page = *record;
  page->FrameCount = kFramesPerPage;
  page->Frames = static_cast<FrameObject**>(EngineAllocateZeroPool(kFramesPerPage * sizeof(FrameObject*)));
  if (page->Frames == nullptr) return EFI_OUT_OF_RESOURCES;
  EFI_STATUS status = EFI_SUCCESS;
  for (UINT32 i = 0; i < kFramesPerPage; ++i) {
    BaseObject* object = nullptr;
    status = FrameObjectClass.Object.Create(&object);
    if (EFI_ERROR(status)) return status;
    auto* frame = static_cast<FrameObject*>(object);
    page->Frames[i] = frame;
    frame->PageIndex = record->PageIndex;
    IgnoreStatus(FrameObjectClass.Initialize(frame, &TextLayout.Frames[i]));
    status = FillFrame(*frame, TextLayout.Frames[i].Type, *record);
  }
  return status;
}

BaseControl* FocusedControl(const FrameObject* frame) {
  if (frame == nullptr || frame->Focused < 0 || static_cast<UINT32>(frame->Focused) >= frame->ControlCount) {
    return nullptr;
  }
  return frame->Controls[frame->Focused];
}

bool IsEditing(const BaseControl* control) { return IsEditActive(control); }

void SetFrameTexts(PageObject& page) {
  const UINT64 engine = reinterpret_cast<UINT64>(EngineHiiHandle);
  const ScreenStringsRecord* strings = SetupData.ScreenStrings;
  if (page.Page.TitleLineStringId != 0) {
    SetFrameText(page, static_cast<UINT32>(FrameType::Title), page.Page.HiiHandle, page.Page.TitleLineStringId);
  } else if (strings != nullptr) {
    SetFrameText(page, static_cast<UINT32>(FrameType::Title), engine, strings->TitleId);
  }
  if (page.Page.TitleStringId != 0) {
    SetFrameText(page, static_cast<UINT32>(FrameType::TabRow), page.Page.HiiHandle, page.Page.TitleStringId);
  } else if (strings != nullptr) {
    SetFrameText(page, static_cast<UINT32>(FrameType::TabRow), engine, strings->VersionLineId);
  }
  SetFrameText(page, static_cast<UINT32>(FrameType::Navigation), engine, kNavigationHelpString);
}

void DrawFrames(PageObject& page, UINT32 first) {
  for (UINT32 i = first; i < page.FrameCount; ++i) {
    if (page.Frames[i] != nullptr) IgnoreStatus(page.Frames[i]->Methods->Draw(page.Frames[i]));
  }
}

EFI_STATUS PageObjectDraw(BaseObject* object) {
  auto* page = static_cast<PageObject*>(object);
  SetHelpText(*page);
  SetFrameTexts(*page);
  if (ActiveApplication != nullptr && ActiveApplication->RedrawNeeded != 0 &&
      ActiveApplication->PageSwitchKind != PageSwitch::None) {
    ActiveApplication->PageSwitchKind = PageSwitch::None;
  }
  FrameObject* main = FindFrame(*page, static_cast<UINT32>(FrameType::Main));
  if (IsEditing(FocusedControl(main))) return main->Methods->Draw(main);
  const INT32 focused = main != nullptr ? main->Focused : kNoFocus;
  DrawFrames(*page, 0);
  // The help follows the focus that the main frame's layout settled on.
  if (main != nullptr && main->Focused != focused) {
    SetHelpText(*page);
    DrawFrames(*page, 1);
  }
  return EFI_SUCCESS;
}

bool IsEscape(const ActionObject& action) { return ActionCodeOf(action) == ControlActionCode::Abort; }

EFI_STATUS HandleEscape(PageObject& page) {
  const UINT32 own = page.Page.PageIndex;
  const UINT32 parent = page.Page.ParentPageIndex;
  if (parent == 0) {
    if (CurrentPageObject() == nullptr) return EFI_ABORTED;
    UINT32 previous = 0;
    UINT32 position = 0;
    if (EFI_ERROR(FindPreviousPage(ActiveApplication->CurrentPage, &previous, &position))) return EFI_NOT_FOUND;
    SwitchToPage(previous, PageSwitch::Link);
    return EFI_SUCCESS;
  }
  if (parent == own) return EFI_UNSUPPORTED;
  LeaveCurrentPage();
  return EFI_SUCCESS;
}

EFI_STATUS OfferToFrames(PageObject& page, ActionObject* action) {
  for (UINT32 type = 0; type < kFramesPerPage; ++type) {
    FrameObject* frame = FindFrame(page, type);
    if (frame != nullptr && frame->Methods->HandleAction(frame, action) == EFI_SUCCESS) return EFI_SUCCESS;
  }
  if ((page.Page.Flags & kPageModal) != 0) {
    if (action->Kind == ActionKind::Key) action->Kind = ActionKind::None;
    return EFI_UNSUPPORTED;
  }
  return IsEscape(*action) ? HandleEscape(page) : EFI_UNSUPPORTED;
}

EFI_STATUS PageObjectHandleAction(BaseObject* object, ActionObject* action) {
  auto* page = static_cast<PageObject*>(object);
  const UINT32 own = page->Page.PageIndex;
  EFI_STATUS status = OfferToFrames(*page, action);
  // Forms that drivers added or removed become or stop being pages between
  // edits, never under an open one.
  if (HiiChangePending() && !IsPageEditing(page)) {
    ProcessHiiPackageChanges();
    status = EFI_SUCCESS;
  }
  if (status == EFI_SUCCESS && ActiveApplication != nullptr) {
    IgnoreStatus(RecordPageVisit(own, ActiveApplication->CurrentPage));
  }
  return status;
}

}  // namespace

constinit PageMethods PageObjectClass = {
    .Object =
        {
            .Create = PageObjectCreate,
            .Destroy = PageObjectDestroy,
            .Initialize = ReturnUnsupportedStub,
            .Draw = PageObjectDraw,
            .HandleAction = PageObjectHandleAction,
            .SetCallback = ForwardSetCallbackToObject,
        },
    .Initialize = PageObjectInitialize,
};

FrameObject* FindFrame(const PageObject& page, UINT32 frameType) {
  for (UINT32 i = 0; i < kFramesPerPage && page.Frames != nullptr; ++i) {
    if (static_cast<UINT32>(TextLayout.Frames[i].Type) == frameType)
      return i < page.FrameCount ? page.Frames[i] : nullptr;
  }
  return nullptr;
}

bool IsPageEditing(const PageObject* page) {
  if (page == nullptr) return false;
  for (UINT32 i = 0; i < page->FrameCount; ++i) {
    if (IsEditing(FocusedControl(page->Frames[i]))) return true;
  }
  return false;
}

BaseControl* FindControlInCurrentPage(UINT64 hiiHandle, ControlType type, UINT16 questionId) {
  const PageObject* page = CurrentPageObject();
  const FrameObject* main = page != nullptr ? FindFrame(*page, static_cast<UINT32>(FrameType::Main)) : nullptr;
  if (main == nullptr) return nullptr;
  for (UINT32 i = 0; i < main->ControlCount; ++i) {
    BaseControl* control = main->Controls[i];
    if (control->Record.HiiHandle == hiiHandle && TypeOf(control->Record) == type &&
        control->Record.QuestionId == questionId) {
      return control;
    }
  }
  return nullptr;
}
