// One-line controls that show their prompt: labels (the exit items of the
// root page), reset buttons and actions.
#include "engine/config_calls.h"
#include "engine/control_callbacks.h"
#include "engine/ifr_access.h"
#include "engine/ifr_conditions.h"
#include "engine/memory.h"
#include "engine/setup_actions.h"
#include "engine/variables.h"
#include "textui/browser/browser_controls.h"
#include "textui/screen.h"

namespace {

constexpr UINT8 kResetButtonOpcode = 0x0D;
constexpr UINTN kResetDefaultIdOffset = 6;
// The compared value of a suppress-if that makes an action ask its driver
// for a string on every refresh.
constexpr UINT16 kStringRefreshCompareValue = 11;

struct LabelControl : BrowserControl {
  UINT8 FocusedBackground;
  UINT8 FocusedForeground;
  RefreshCountdown Refresh;  // actions only
};

template <const ControlMethods& Class>
EFI_STATUS LabelCreate(BaseObject** object) {
  return CreateDerivedObject(object, sizeof(LabelControl), BaseControlClass.Object, &Class.Object);
}

EFI_STATUS DestroyControlWithText(BaseObject* object, bool free) { return DestroyPlainControl(object, free); }

void TakeLabelColors(LabelControl& label) {
  TakeControlColors(
      {{5, &label.FocusedBackground}, {6, &label.FocusedForeground}, {7, &label.Background}, {8, &label.Foreground}});
}

EFI_STRING_ID PromptIdOf(const BaseControl& control) {
  if (auto own = BuiltInStatementStrings(OpcodeOf(control.Record))) return own->Prompt;
  return GetPromptStringId(OpcodeOf(control.Record));
}

EFI_STATUS LabelInitialize(BaseObject* object, const ControlRecord* record) {
  if (const EFI_STATUS status = BaseControlInitialize(object, record); EFI_ERROR(status)) return status;
  auto* label = static_cast<LabelControl*>(object);
  if (auto own = BuiltInStatementStrings(OpcodeOf(label->Record))) {
    label->Record.HelpStringId = own->Help;
  } else {
    label->Record.HelpStringId = GetHelpStringId(OpcodeOf(label->Record));
  }
  TakeLabelColors(*label);
  return EFI_SUCCESS;
}

EFI_STATUS ButtonInitialize(BaseObject* object, const ControlRecord* record) {
  if (const EFI_STATUS status = BaseControlInitialize(object, record); EFI_ERROR(status)) return status;
  auto* label = static_cast<LabelControl*>(object);
  if (label->Record.HelpStringId == 0) label->Record.HelpStringId = GetHelpStringId(OpcodeOf(label->Record));
  LoadRefreshCountdown(label->Refresh, label->Record);
  TakeLabelColors(*label);
  return EFI_SUCCESS;
}

EFI_STATUS LabelDraw(BaseObject* object) {
  auto* label = static_cast<LabelControl*>(object);
  const ConditionResult condition = ConditionOf(*label);
  if (condition != ConditionResult::Shown && condition != ConditionResult::GrayedOut) return EFI_UNSUPPORTED;
  CHAR16* prompt = ControlString(*label, PromptIdOf(*label));
  UINT8 attribute = label->Focus != 0 ? static_cast<UINT8>(label->FocusedForeground | label->FocusedBackground)
                                      : CellAttribute(*label);
  if (condition == ConditionResult::GrayedOut) attribute = static_cast<UINT8>((attribute & 0xF0) | kGreyedForeground);
  DrawCutText(label->Left, label->Top, prompt != nullptr ? prompt : u" ", label->Width, attribute, false);
  IgnoreStatus(FreePoolAndClear(&prompt));
  MarkRowsDirty(label->Top, label->Top);
  return condition == ConditionResult::GrayedOut ? kDrawnGreyedOut : EFI_SUCCESS;
}

EFI_STATUS LabelHandleAction(BaseObject* object, ActionObject* action) {
  auto* label = static_cast<LabelControl*>(object);
  if (action->Kind != ActionKind::Key || ActionCodeOf(*action) != ControlActionCode::Select) return EFI_UNSUPPORTED;
  if (label->Callback != nullptr) label->Callback(label->CallbackContext, label, label->CallbackData);
  return EFI_SUCCESS;
}

EFI_STATUS ResetButtonHandleAction(BaseObject* object, ActionObject* action) {
  auto* button = static_cast<LabelControl*>(object);
  if (ActionCodeOf(*action) != ControlActionCode::Select) return EFI_UNSUPPORTED;
  auto bytes = OpcodeAt(OpcodeOf(button->Record));
  if (!bytes || (*bytes)[0] != kResetButtonOpcode || bytes->size() < kResetDefaultIdOffset + 2) return EFI_UNSUPPORTED;
  const UINT16 defaultId =
      static_cast<UINT16>((*bytes)[kResetDefaultIdOffset] | ((*bytes)[kResetDefaultIdOffset + 1] << 8));
  const ControlRecord copy = button->Record;
  return LoadPageDefaults(copy, defaultId);
}

EFI_STATUS ActionHandleAction(BaseObject* object, ActionObject* action) {
  auto* button = static_cast<LabelControl*>(object);
  const ControlRecord record = button->Record;
  if (action->Kind == ActionKind::Tick) {
    if (!RefreshCountdownExpired(button->Refresh, record, *action)) return EFI_UNSUPPORTED;
    if (GetSuppressIfCompareValue(ConditionOf(record), OpcodeOf(record)) == kStringRefreshCompareValue &&
        IsInteractive(*button)) {
      return InvokeStringCallback(record, record.QuestionId);
    }
    return EFI_SUCCESS;
  }
  if (!IsEnterOnControl(*button, *action)) return EFI_UNSUPPORTED;
  if ((record.Flags & kControlResetRequired) != 0) Changes.ResetNeededFlag = 1;
  IgnoreStatus(RouteConfigForRef(&record));
  if (IsInteractive(*button)) {
    SaveControlOldValue(nullptr);
    IgnoreStatus(InvokeControlCallback(record, record.QuestionId, nullptr, kBrowserActionChanged));
  }
  return EFI_SUCCESS;
}

constexpr ControlMethods LabelFamily(EFI_STATUS (*create)(BaseObject**),
                                     EFI_STATUS (*initialize)(BaseObject*, const ControlRecord*),
                                     EFI_STATUS (*handle)(BaseObject*, ActionObject*)) {
  return {
      .Object =
          {
              .Create = create,
              .Destroy = DestroyControlWithText,
              .Initialize = initialize,
              .Draw = LabelDraw,
              .HandleAction = handle,
              .SetCallback = ForwardSetCallbackToControl,
          },
      .SetFocus = SetFocusIfSelectable,
      .SetPosition = ForwardSetPositionToControl,
      .SetDimensions = ForwardSetDimensionsToControl,
      .SetAttributes = ForwardSetAttributesToControl,
      .GetControlHeight = GetPromptHeight,
  };
}

}  // namespace

constinit ControlMethods LabelControlClass =
    LabelFamily(LabelCreate<LabelControlClass>, LabelInitialize, LabelHandleAction);
constinit ControlMethods ResetButtonControlClass =
    LabelFamily(LabelCreate<ResetButtonControlClass>, ButtonInitialize, ResetButtonHandleAction);
constinit ControlMethods ActionControlClass =
    LabelFamily(LabelCreate<ActionControlClass>, ButtonInitialize, ActionHandleAction);
