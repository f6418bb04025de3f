// What every question control of the text-mode browser shares.
#include <algorithm>

#include "engine/control_callbacks.h"
#include "engine/engine.h"
#include "engine/hooks.h"
#include "engine/ifr_access.h"
#include "engine/strings.h"
#include "textui/browser/browser_controls.h"
#include "textui/screen.h"
#include "textui/text_draw.h"

constinit UINT8 ControlColorScheme[kColorSchemeSize] = {0x70, 0x08, 0x70, 0x01, 0x70, 0x0F, 0x70, 0x01,
                                                        0x70, 0x0F, 0x01, 0x10, 0x0F, 0x0F, 0x10};

namespace {

// A refresh period counts fifths of a second; the action object ticks
// every 100 ms.
constexpr UINT16 kTicksPerRefreshUnit = 2;
constexpr UINT32 kRefreshShift = 8;
constexpr UINT32 kRefreshMask = 0xFF;
constexpr CHAR16 kCutMarker[] = u"...";
constexpr UINTN kCutMarkerCells = 3;

}  // namespace

void TakeControlColors(std::initializer_list<ColorTake> takes) {
  ControlColorOutputs outputs{};
  for (const ColorTake& take : takes) {
    *take.target = ControlColorScheme[take.output - 1];
    outputs[take.output - 1] = take.target;
  }
  static_cast<void>(GetControlColorsHook(outputs));
}

UINT16 RefreshTicksOf(const ControlRecord& record) {
  return static_cast<UINT16>(((record.Flags >> kRefreshShift) & kRefreshMask) * kTicksPerRefreshUnit);
}

void LoadRefreshCountdown(RefreshCountdown& countdown, const ControlRecord& record) {
  countdown.Remaining = RefreshTicksOf(record);
}

bool RefreshCountdownExpired(RefreshCountdown& countdown, const ControlRecord& record, const ActionObject& action) {
  if (countdown.Remaining == 0 || action.Kind != ActionKind::Tick) return false;
  const UINT32 ticks = std::max<UINT32>(action.Data.Ticks, 1);
  if (ticks < countdown.Remaining) {
    countdown.Remaining = static_cast<UINT16>(countdown.Remaining - ticks);
    return false;
  }
  LoadRefreshCountdown(countdown, record);
  return true;
}

ConditionResult ConditionOf(const BaseControl& control) { return EvaluateControlCondition(control.Record); }
bool IsLocked(const BaseControl& control) { return (control.Record.Flags & kControlReadOnly) != 0; }
bool IsInteractive(const BaseControl& control) { return (control.Record.Flags & kControlInteractive) != 0; }

ControlActionCode ActionCodeOf(const ActionObject& action) {
  if (action.Kind == ActionKind::Key) return static_cast<ControlActionCode>(MapKeyToActionHook(action.Data.Key));
  if (action.Kind == ActionKind::Mouse) return static_cast<ControlActionCode>(MapClickToActionHook(&action.Data.Mouse));
  return ControlActionCode::None;
}

bool ClickInside(const BaseControl& control, const ClickRecord& click) {
  return click.Column >= control.Left && click.Column < static_cast<UINT32>(control.Left + control.Width) &&
         click.Row >= control.Top && click.Row < static_cast<UINT32>(control.Top + control.Height);
}

bool IsEnterOnControl(const BaseControl& control, const ActionObject& action) {
  if (ActionCodeOf(action) != ControlActionCode::Select) return false;
  return action.Kind == ActionKind::Key ||
         (action.Kind == ActionKind::Mouse && ClickInside(control, action.Data.Mouse));
}

CHAR16* ControlString(const BaseControl& control, EFI_STRING_ID id) {
  if (id == 0 || id == kNoStringId) return nullptr;
  return GetHiiString(reinterpret_cast<EFI_HII_HANDLE>(control.Record.HiiHandle), id, nullptr);
}

UINT16 WrappedLineCount(const CHAR16* text, UINTN width) {
  if (text == nullptr || width == 0) return 1;
  UINTN lines = 0;
  CHAR16* wrapped = WrapTextToWidth(text, width, &lines);
  IgnoreStatus(FreePoolAndClear(&wrapped));
  return static_cast<UINT16>(std::max<UINTN>(lines, 1));
}

UINT16 StringLineCount(const BaseControl& control, EFI_STRING_ID id, UINTN width) {
  CHAR16* text = ControlString(control, id);
  const UINT16 lines = WrappedLineCount(text, width);
  IgnoreStatus(FreePoolAndClear(&text));
  return lines;
}

void DrawCutText(UINT32 column, UINT32 row, const CHAR16* text, UINTN cells, UINT8 attribute, bool dots) {
  if (text == nullptr) return;
  if (TextCellWidth(text) <= cells) {
    DrawStringAt(column, row, text, attribute);
    return;
  }
  const UINTN kept = dots && cells > kCutMarkerCells ? cells - kCutMarkerCells : cells;
  const UINT16 chars = CharsFittingWidth(text, kept);
  DrawTextAt(column, row, std::u16string_view(text, chars), attribute);
  if (dots && cells > kCutMarkerCells) DrawStringAt(column + static_cast<UINT32>(kept), row, kCutMarker, attribute);
}

void DrawPromptArea(const BaseControl& control, const CHAR16* prompt, UINT8 attribute) {
  // One blank stays between the prompt and the value.
  const UINT32 width = ValueColumnOf() > 1 ? ValueColumnOf() - 1U : control.Width;
  if (control.Height >= 2) {
    DrawWrappedText(control.Left, control.Top, width, control.Height, prompt, attribute);
  } else {
    DrawCutText(control.Left, control.Top, prompt, width, attribute, false);
  }
}

EFI_STATUS SetFocusIfSelectable(BaseControl* control, bool focus) {
  if (focus && ConditionOf(*control) != ConditionResult::Shown) return EFI_UNSUPPORTED;
  if (control->Focus == 0 || !focus) control->Focus = focus ? 1 : 0;
  return EFI_SUCCESS;
}

EFI_STATUS GetPromptHeight(BaseControl* control, const void* frameLayout, UINT16* lines) {
  constexpr UINT32 kPromptMargin = 2;
  const UINT32 width = LayoutWidth(frameLayout);
  *lines = StringLineCount(*control, GetPromptStringId(OpcodeOf(control->Record)),
                           width > kPromptMargin ? width - kPromptMargin : 1);
  return EFI_SUCCESS;
}

EFI_STATUS DestroyPlainControl(BaseObject* object, bool free) { return BaseControlClass.Object.Destroy(object, free); }

ControlCallbackData* CallbackTemplateOf(BaseControl& control) {
  if (control.Callback == nullptr) return nullptr;
  return static_cast<ControlCallbackData*>(control.CallbackData);
}

bool RunStoreCallback(BaseControl& control, UINT32 offset, UINT32 width, const void* value) {
  if (control.Callback == nullptr) return false;
  if (ControlCallbackData* data = CallbackTemplateOf(control); data != nullptr) {
    // The store callbacks only read the value.
    data->Payload.Store = {control.Record.VariableIndex, offset, width, const_cast<void*>(value)};
  }
  control.Callback(control.CallbackContext, &control, control.CallbackData);
  return true;
}

BaseControl* NotifyDriverAndFindAgain(BaseControl& control, EFI_STATUS* status) {
  const ControlRecord record = control.Record;
  const EFI_STATUS result = InvokeControlCallback(record, record.QuestionId, nullptr, kBrowserActionChanged);
  if (status != nullptr) *status = result;
  return FindControlInCurrentPage(record.HiiHandle, TypeOf(record), record.QuestionId);
}

UINT8 ValueColumnOf() { return TextLayout.ValueColumn; }

UINT32 LayoutWidth(const void* frameLayout) {
  if (frameLayout != nullptr) return static_cast<const FrameLayout*>(frameLayout)->Width;
  return TextLayout.Frames[0].Width;
}

UINT32 LayoutLeft(const void* frameLayout) {
  if (frameLayout != nullptr) return static_cast<const FrameLayout*>(frameLayout)->Left;
  return TextLayout.Frames[0].Left;
}

UINT32 PromptAreaWidth(const void* frameLayout) {
  const UINT32 used = LayoutLeft(frameLayout) + TextLayout.Indent;
  return ValueColumnOf() > used ? ValueColumnOf() - used : 1;
}

UINT16 PromptAreaLines(const BaseControl& control, const void* frameLayout, EFI_STRING_ID id) {
  return StringLineCount(control, id, PromptAreaWidth(frameLayout));
}

UINT32 ValueAreaWidth(const void* frameLayout, UINT32 margin) {
  const UINT32 used = ValueColumnOf() + TextLayout.Indent + margin;
  const UINT32 width = LayoutWidth(frameLayout);
  return width > used ? width - used : 1;
}
