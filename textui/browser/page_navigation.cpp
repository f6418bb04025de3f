// Moving between pages: Escape, the hot clicks of the main area and the
// navigation help, and the texts of the frames that follow the page.
#include "engine/control_conditions.h"
#include "engine/engine.h"
#include "engine/hooks.h"
#include "engine/ifr_access.h"
#include "engine/setup_actions.h"
#include "engine/variables.h"
#include "textui/browser/browser_controls.h"
#include "textui/browser/browser_strings.h"
#include "textui/control_actions.h"
#include "textui/postmanager.h"

namespace {

// Lines of the navigation help, counted from the area's top row.
enum class HelpLine : UINT32 { GeneralHelp = 4, PreviousValues = 5, OptimizedDefaults = 6, SaveAndExit = 7, Exit = 8 };
// The click kind that the click map turns into Escape.
constexpr UINT32 kEscapeClickKind = 1;

bool Confirmed(EFI_STATUS status) { return (static_cast<UINT64>(status) & 0xFF) == 1; }

void FocusFirstControl(FrameObject& frame) {
  frame.FirstVisible = 0;
  for (UINT32 i = 0; i < frame.ControlCount; ++i) {
    if (FocusControlAt(frame, i)) return;
  }
}

void RunHelpLine(HelpLine line) {
  ApplicationObject& application = *ActiveApplication;
  const bool onRoot = application.CurrentPage == 0;
  switch (line) {
    case HelpLine::GeneralHelp:
      if (!onRoot)
        static_cast<void>(ShowEngineMessageBox(kGeneralHelpTitleString, kGeneralHelpString, kMessageBoxOkLeftAligned));
      break;
    case HelpLine::PreviousValues:
      if (!onRoot) IgnoreStatus(LoadPreviousValuesAction());
      break;
    case HelpLine::OptimizedDefaults:
      if (!onRoot) {
        MessageBoxPrompt prompt = EnginePrompt(kLoadOptimizedDefaultsString, kLoadOptimizedDefaultsQuestion);
        LoadOptimizedDefaultsHook(StandardDefaultsCache, &prompt);
      }
      break;
    case HelpLine::SaveAndExit: {
      constexpr EnginePromptIds kPrompt{kSaveAndExitString, kSaveAndExitQuestion};
      const bool saved = SaveChangesAction(&kPrompt);
      if (saved) SetupActions.SavedThisSessionFlag = 1;
      application.ExitRequested = saved ? 1 : 0;
      break;
    }
    case HelpLine::Exit:
      LeaveCurrentPage();
      break;
  }
}

}  // namespace

void SwitchToPage(UINT32 index, PageSwitch kind) {
  if (ActiveApplication == nullptr) return;
  ActiveApplication->CurrentPage = index;
  ActiveApplication->RedrawNeeded = 1;
  ActiveApplication->PageSwitchKind = kind;
  QuestionContextPage = index;
}

void LeaveCurrentPage() {
  PageObject* page = CurrentPageObject();
  if (page == nullptr) return;
  const UINT32 own = page->Page.PageIndex;
  const UINT32 parent = page->Page.ParentPageIndex;
  if (parent == 0) {
    ActiveApplication->ExitRequested = Confirmed(DiscardAndExitAction()) ? 1 : 0;
    return;
  }
  if (own == parent) return;
  if (!CheckInconsistentIf(own)) {
    if (FrameObject* main = FindFrame(*page, static_cast<UINT32>(FrameType::Main)); main != nullptr) {
      FocusFirstControl(*main);
    }
    UINT32 previous = parent;
    UINT32 position = 0;
    if (EFI_ERROR(FindPreviousPage(ActiveApplication->CurrentPage, &previous, &position))) previous = parent;
    SwitchToPage(previous, PageSwitch::Link);
  }
  IgnoreStatus(RecordPageVisit(own, ActiveApplication->CurrentPage));
}

void MainAreaClick(BaseObject* application, BaseObject*, void*) {
  auto* app = static_cast<ApplicationObject*>(application);
  if (app->Action == nullptr || app->Action->Data.Mouse.Kind != kEscapeClickKind) return;
  app->ExitRequested = Confirmed(DiscardAndExitAction()) ? 1 : 0;
}

void NavigationHelpClick(BaseObject* application, BaseObject* hotclick, void*) {
  auto* app = static_cast<ApplicationObject*>(application);
  if (app->Action == nullptr) return;
  const ClickRecord& click = app->Action->Data.Mouse;
  const auto code = static_cast<ControlActionCode>(MapClickToActionHook(&click));
  if (code != ControlActionCode::PointerDismiss && code != ControlActionCode::Select) return;
  const UINT32 top = static_cast<HotclickObject*>(hotclick)->Top;
  if (click.Row < top) return;
  const UINT32 line = click.Row - top;
  if (line >= static_cast<UINT32>(HelpLine::GeneralHelp) && line <= static_cast<UINT32>(HelpLine::Exit)) {
    RunHelpLine(static_cast<HelpLine>(line));
  }
}

void SetFrameText(PageObject& page, UINT32 frameType, UINT64 hiiHandle, EFI_STRING_ID id) {
  FrameObject* frame = FindFrame(page, frameType);
  if (frame == nullptr || id == 0 || frame->ControlCount == 0) return;
  BaseControl& control = *frame->Controls[0];
  control.Record.HiiHandle = hiiHandle;
  if (TypeOf(control.Record) == ControlType::Subtitle) SetBuiltInSubtitlePrompt(control, id);
}

void SetHelpText(PageObject& page) {
  UINT64 handle = reinterpret_cast<UINT64>(EngineHiiHandle);
  EFI_STRING_ID id = kHelpLineString;
  const FrameObject* main = FindFrame(page, static_cast<UINT32>(FrameType::Main));
  if (main != nullptr && main->Focused >= 0 && static_cast<UINT32>(main->Focused) < main->ControlCount) {
    const BaseControl& focused = *main->Controls[main->Focused];
    if (focused.Focus != 0) {
      handle = focused.Record.HiiHandle;
      id = focused.Record.HelpStringId;
    }
  }
  SetFrameText(page, static_cast<UINT32>(FrameType::Help), handle, id);
}
