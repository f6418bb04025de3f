// OnItemWidgetEvent: every widget of every page reports here.
#include "frontend/item_events.h"

#include <cstring>
#include <optional>

#include "frontend/advanced_frame.h"
#include "frontend/confirm_box.h"
#include "frontend/dashboard.h"
#include "frontend/dialogs/date_time_dialog.h"
#include "frontend/dialogs/edit_box_dialog.h"
#include "frontend/dialogs/option_popup.h"
#include "frontend/dialogs/password_dialog.h"
#include "frontend/engine_commits.h"
#include "frontend/frame_hints.h"
#include "frontend/front_page.h"
#include "frontend/function_keys.h"
#include "frontend/monitor_panel.h"
#include "frontend/page_display.h"
#include "gui/application.h"
#include "gui/layer.h"

namespace {

constexpr int32_t kFocusGroupCode = 3;
constexpr int32_t kEscapeCode = 13;
constexpr int32_t kPageTickCode = 23;
constexpr int32_t kEditingBeganCode = 31;
constexpr int32_t kQuestionRowFlags = 32;
constexpr uint16_t kScreenCaptureScanCode = 0x16;  // F12
constexpr uint32_t kPasswordDialogKind = 0x10140;
constexpr int32_t kBackspaceCode = 12;

// Kinds whose Esc goes back to the page that opened them.
constexpr uint32_t kReturningKinds[] = {0x1001B, 0x1001C, 0x1001E, 0x1002A, 0x10100, 0x10140};

// Kinds whose list reports go to the record's list callback.
constexpr uint32_t kListKinds[] = {0x1001E, 0x10029, 0x1002A};
constexpr uint32_t kListCallbackKind = 0x10029;
constexpr int32_t kListLeftArgument = -2;
// Kinds whose Esc goes to the record's own handler.
constexpr uint32_t kEscapeHandlerKinds[] = {0x1004C, 0x1004D, 0x41006, 0x41007, 0x41008};

bool IsListKind(uint32_t kind) {
  for (const uint32_t k : kListKinds) {
    if (k == kind) return true;
  }
  return false;
}

bool IsEscapeHandlerKind(uint32_t kind) {
  for (const uint32_t k : kEscapeHandlerKinds) {
    if (k == kind) return true;
  }
  return false;
}

bool IsReturningKind(uint32_t kind) {
  for (const uint32_t k : kReturningKinds) {
    if (k == kind) return true;
  }
  return false;
}

void OnFocusGroup(ItemDescriptor& descriptor, WidgetNotifyCode code, WidgetCallbackArgument argument) {
  if (descriptor.origin == ItemOrigin::kEngine && descriptor.kind == ItemKind::kQuestionRow) {
    if (descriptor.question_callback != nullptr) {
      descriptor.question_callback(&descriptor, argument, kQuestionRowFlags, code);
    }
    return;
  }
  StaticItemData* data = descriptor.Static();
  if (descriptor.kind == ItemKind::kStaticCondition && data != nullptr && data->on_event != nullptr) {
    data->on_event(&descriptor, argument, descriptor.kind, code);
  }
}

// A date or time field commits a 16-bit number: the argument, or lent.
std::optional<int32_t> DateTimeArgument(WidgetCallbackArgument argument) {
  if (argument) return argument;
  if (LentCommitValue.size() < sizeof(int16_t)) return std::nullopt;
  int16_t value = 0;
  std::memcpy(&value, LentCommitValue.data(), sizeof(value));
  return value;
}

// Static items run their handler; absent handlers are skipped, since an
// unhandled Enter reaches page roots that have none.
void OnStaticActivated(ItemDescriptor& descriptor, WidgetNotifyCode code, WidgetCallbackArgument argument) {
  StaticItemData* data = descriptor.Static();
  if (data == nullptr) return;
  if (descriptor.kind == ItemKind::kStaticCondition) {
    if (data->on_event != nullptr) data->on_event(&descriptor, argument, descriptor.kind, code);
    return;
  }
  // The text entry box's text arrives lent, without an argument.
  if (IsEditBoxText(descriptor) && !argument) CommitEditBoxText(LentCommitValue);
  if (IsDateTimeField(descriptor)) {
    if (const std::optional<int32_t> value = DateTimeArgument(argument)) CommitDateTimeField(descriptor, *value);
    return;
  }
  if (IsListKind(descriptor.kind)) {
    if (data->on_event != nullptr) data->on_event(&descriptor, argument, descriptor.kind, code);
    return;
  }
  // A hint button's value callback tells activation by the missing argument.
  if (IsHintButton(descriptor) && data->on_value != nullptr) {
    data->on_value(&descriptor, std::nullopt);
    return;
  }
  // The reorderable containers lend their new order; a BBS entry boots.
  if (descriptor.kind == FrontPageKind::kButtons && !StoreFrontPageOrder(LentCommitValue)) return;
  if (IsDashboardBootList(descriptor)) {
    static_cast<void>(StoreDashboardDraggedOrder(LentCommitValue));
    return;
  }
  if (descriptor.kind == FrontPageKind::kBootOrder && !StorePendingBootOrder(LentCommitValue)) return;
  if (descriptor.kind == FrontPageKind::kBbsMenuEntry) {
    BootBbsMenuEntry(descriptor);
    return;
  }
  if (data->handler != nullptr) data->handler(&descriptor);
}

void ReturnToOpener() {
  CApplication& app = GetApplication();
  if (Session.modal_popup_active != 0) {
    app.modal_done = 1;
    return;
  }
  ShowPage(Pages.return_page, Pages.return_focus);
}

// A page whose root has a key handler takes Esc itself.
bool PageTakesEscape() {
  ItemNode* page = Pages.current;
  if (page == nullptr || !HasDescriptor(*page) || page->descriptor->kind != ItemKind::kPageKeyHandler) return false;
  StaticItemData* data = page->descriptor->Static();
  if (data == nullptr || data->handler == nullptr) return false;
  data->handler(page->descriptor);
  return true;
}

// Esc anywhere on the option popup ends it without a choice; on the
// password dialog it cancels, which wipes what was typed.
void OnEscape(ItemDescriptor& descriptor) {
  if (descriptor.kind == kPasswordDialogKind || IsPasswordBox(&descriptor)) {
    OnPasswordCancel(&descriptor);
    return;
  }
  if (PageTakesEscape()) return;
  if (IsReturningKind(descriptor.kind) || (OptionPopup.root != nullptr && Pages.current == OptionPopup.root)) {
    ReturnToOpener();
  }
  if (descriptor.origin != ItemOrigin::kStatic || descriptor.Static() == nullptr) return;
  StaticItemData& data = *descriptor.Static();
  if (descriptor.kind == kListCallbackKind && data.on_event != nullptr) {
    data.on_event(&descriptor, kListLeftArgument, descriptor.kind, WidgetNotifyCode{kEscapeCode});
  } else if (IsEscapeHandlerKind(descriptor.kind) && data.handler != nullptr) {
    data.handler(&descriptor);
  } else if (descriptor.kind == FrontPageKind::kBootListRoot) {
    ShowConfirmBox(ConfirmBoxes::kSaveAndExit, ConfirmAction::kBootOrder);
  } else if (descriptor.kind == FrontPageKind::kBbsMenuRoot) {
    ShowConfirmBox(ConfirmBoxes::kSaveAndExit, ConfirmAction::kFrontPage);
  }
}

// Focus moves from a clicked engine label to the next control of its row.
void OnLabelClicked(ItemDescriptor& descriptor) {
  if (descriptor.origin != ItemOrigin::kEngine || Pages.return_page == nullptr) return;
  const ItemNode* node = FindItemByDescriptor(&descriptor, Pages.return_page);
  if (node == nullptr || node->parent == nullptr || !HasDescriptor(*node->parent) ||
      node->parent->descriptor->kind != ItemKind::kQuestionRow) {
    return;
  }
  CLayer* row = LayerOf(*node->parent);
  CLayer* from = LayerOf(*node);
  if (row == nullptr) return;
  if (CLayer* next = row->FindNextFocusable(from)) BroadcastSetFocus(GetApplication(), next);
}

// Keys typed into a password question's box are the password dialog's.
bool OnPasswordKey(ItemDescriptor* descriptor, int32_t code) {
  if (descriptor == nullptr || descriptor == NoDescriptor() || !IsPasswordQuestion(*descriptor)) return false;
  const CHAR16 character = GetApplication().last_key.KeyData.Key.UnicodeChar;
  if ((character >= u' ' && character <= u'~') || code == kBackspaceCode) {
    EnterPasswordKey(descriptor, character, static_cast<UINT32>(code));
    return true;
  }
  return false;
}

bool OnUnhandledKey() {
  const KeyEventRecord key = GetApplication().last_key;
  const bool capture = key.KeyData.Key.ScanCode == kScreenCaptureScanCode;
  return (capture || Session.modal_popup_active == 0) && DispatchFunctionKey(key);
}

}  // namespace

void OnItemWidgetEvent(ItemDescriptor* descriptor, WidgetNotifyCode code, WidgetCallbackArgument argument) {
  const bool described = descriptor != nullptr && descriptor != NoDescriptor();
  const auto number = static_cast<int32_t>(code);
  switch (number) {
    // Codes that items leave to their widgets: selection reports, the
    // page tick of pages without timed work, focus and pointer moves.
    case kPageTickCode:
      if (described && IsDateTimeDialog(*descriptor)) OnDateTimeTick(descriptor);
      if (described && IsDashboardTick(*descriptor)) OnDashboardTimer(descriptor);
      if (described && IsMonitorHolder(*descriptor) && Pages.current == AdvancedFrameRoot) {
        UpdateHardwareMonitorPanel(descriptor);
      }
      return;
    case kEditingBeganCode:
      if (described && IsDateTimeField(*descriptor)) OnDateTimeFieldEvent(descriptor, argument.value_or(1));
      return;
    case static_cast<int32_t>(WidgetNotifyCode::kPointerEntered):
    case static_cast<int32_t>(WidgetNotifyCode::kPointerLeft):
      if (described && IsHintButton(*descriptor) && descriptor->Static() != nullptr &&
          descriptor->Static()->on_value != nullptr) {
        descriptor->Static()->on_value(descriptor, argument);
      }
      return;
    case 1:
    case 2:
    case static_cast<int32_t>(WidgetNotifyCode::kFocusEntered):
    case static_cast<int32_t>(WidgetNotifyCode::kFocusLeft):
      return;
    case kFocusGroupCode:
      if (described) OnFocusGroup(*descriptor, code, argument);
      return;
    case static_cast<int32_t>(WidgetNotifyCode::kActivated):
      if (!described) return;
      if (IsPasswordQuestion(*descriptor)) {
        OnPasswordQuestion(descriptor);
      } else if (descriptor->origin == ItemOrigin::kEngine) {
        CommitEngineItem(*descriptor, argument);
      } else {
        OnStaticActivated(*descriptor, code, argument);
      }
      return;
    case kEscapeCode:
      if (described) OnEscape(*descriptor);
      return;
    case static_cast<int32_t>(WidgetNotifyCode::kTextLabelClicked):
      if (described) OnLabelClicked(*descriptor);
      return;
    default:
      if (OnPasswordKey(described ? descriptor : nullptr, number)) return;
      static_cast<void>(OnUnhandledKey());
      return;
  }
}

bool OnPageUnhandledKey(ItemDescriptor*, uint32_t) { return OnUnhandledKey(); }
