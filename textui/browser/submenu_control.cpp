// A link to another page (IFR REF): a marker and the prompt; Enter opens
// the page it leads to.
#include "engine/control_callbacks.h"
#include "engine/format.h"
#include "engine/ifr_access.h"
#include "engine/memory.h"
#include "textui/browser/browser_controls.h"
#include "textui/screen.h"
#include "textui/text_draw.h"

namespace {

constexpr CHAR16 kLinkMarker = u'\u25BA';
constexpr UINT8 kUnfocusedLinkForeground = 0x01;
// The marker and its blank stand in the indent left of the control.
constexpr UINT16 kMarkerCells = 2;

struct SubmenuControl : BrowserControl {
  UINT8 ValueColumn;
  RefreshCountdown Refresh;
  UINT8 FocusedForeground;
  UINT8 NormalForeground;
  UINT8 FocusedBackground;
  UINT8 NormalBackground;
};

EFI_STATUS SubmenuControlCreate(BaseObject** object) {
  return CreateDerivedObject(object, sizeof(SubmenuControl), BaseControlClass.Object, &SubmenuControlClass.Object);
}

EFI_STATUS SubmenuControlInitialize(BaseObject* object, const ControlRecord* record) {
  if (const EFI_STATUS status = BaseControlInitialize(object, record); EFI_ERROR(status)) return status;
  auto* link = static_cast<SubmenuControl*>(object);
  link->Record.HelpStringId = GetHelpStringId(OpcodeOf(link->Record));
  LoadRefreshCountdown(link->Refresh, link->Record);
  link->ValueColumn = ValueColumnOf();
  link->Focus = 0;
  TakeControlColors({{1, &link->Background},
                     {2, &link->Foreground},
                     {5, &link->FocusedBackground},
                     {7, &link->NormalBackground},
                     {10, &link->FocusedForeground},
                     {11, &link->NormalForeground}});
  return EFI_SUCCESS;
}

UINT8 LinkAttribute(const SubmenuControl& link, ConditionResult condition) {
  UINT8 foreground = link.FocusedForeground;
  if (link.Focus == 0)
    foreground = condition == ConditionResult::GrayedOut ? kGreyedForeground : kUnfocusedLinkForeground;
  const UINT8 background = link.Focus != 0 ? link.FocusedBackground : link.NormalBackground;
  return static_cast<UINT8>(foreground | background);
}

EFI_STATUS SubmenuControlDraw(BaseObject* object) {
  auto* link = static_cast<SubmenuControl*>(object);
  const ConditionResult condition = ConditionOf(*link);
  if (condition != ConditionResult::Shown && condition != ConditionResult::GrayedOut) return EFI_UNSUPPORTED;
  CHAR16* prompt = ControlString(*link, GetPromptStringId(OpcodeOf(link->Record)));
  const UINT8 attribute = LinkAttribute(*link, condition);
  const UINT32 left = link->Left >= kMarkerCells ? link->Left - kMarkerCells : 0;
  if (link->Height >= 2) {
    DrawWrappedText(link->Left, link->Top, link->Width, link->Height, prompt, attribute);
    const CHAR16 marker[] = {kLinkMarker, kBlank, 0};
    DrawStringAt(left, link->Top, marker, attribute);
  } else {
    const UINTN cells = TextCellWidth(prompt != nullptr ? prompt : u"") * 2 + 6;
    auto* text = static_cast<CHAR16*>(EngineAllocateZeroPool(cells * sizeof(CHAR16)));
    if (text == nullptr) {
      IgnoreStatus(FreePoolAndClear(&prompt));
      return EFI_OUT_OF_RESOURCES;
    }
    static_cast<void>(FormatString(text, cells, u"%c %s", kLinkMarker, prompt != nullptr ? prompt : u""));
    DrawCutText(left, link->Top, text, link->Width + kMarkerCells, attribute, true);
    IgnoreStatus(FreePoolAndClear(&text));
  }
  IgnoreStatus(FreePoolAndClear(&prompt));
  MarkRowsDirty(link->Top, link->Top);
  return condition == ConditionResult::GrayedOut ? kDrawnGreyedOut : EFI_SUCCESS;
}

EFI_STATUS FollowLink(SubmenuControl& link) {
  ControlCallbackData* data = CallbackTemplateOf(link);
  const ControlRecord record = link.Record;
  if (data != nullptr) {
    data->Payload.PageIndex = record.DestinationPage;
    SaveControlOldValue(nullptr);
    link.Callback(link.CallbackContext, &link, data);
  }
  if (IsInteractive(link)) {
    const EFI_STATUS status = InvokeControlCallback(record, record.QuestionId, nullptr, kBrowserActionChanged);
    // A driver that refuses the link keeps the user where the link was.
    if (status != EFI_SUCCESS && status != EFI_UNSUPPORTED) {
      if (data != nullptr) {
        data->Payload.PageIndex = record.PageIndex;
        link.Callback(link.CallbackContext, &link, data);
      }
      return EFI_SUCCESS;
    }
    if (FindControlInCurrentPage(record.HiiHandle, ControlType::Link, record.QuestionId) == nullptr) {
      return EFI_SUCCESS;
    }
  }
  static_cast<void>(HandleSpecialControl(link.Record));
  return EFI_SUCCESS;
}

EFI_STATUS SubmenuControlHandleAction(BaseObject* object, ActionObject* action) {
  auto* link = static_cast<SubmenuControl*>(object);
  if (action->Kind == ActionKind::Tick) {
    return RefreshCountdownExpired(link->Refresh, link->Record, *action) ? EFI_SUCCESS : EFI_UNSUPPORTED;
  }
  if (link->Focus != 0 && IsEnterOnControl(*link, *action)) return FollowLink(*link);
  return EFI_UNSUPPORTED;
}

EFI_STATUS SubmenuControlGetControlHeight(BaseControl* control, const void* frameLayout, UINT16* lines) {
  const UINT32 width = LayoutWidth(frameLayout) - TextLayout.Indent;
  CHAR16* prompt = ControlString(*control, GetPromptStringId(OpcodeOf(control->Record)));
  *lines = WrappedLineCount(prompt, width > kMarkerCells ? width - kMarkerCells : 1);
  IgnoreStatus(FreePoolAndClear(&prompt));
  return EFI_SUCCESS;
}

}  // namespace

constinit ControlMethods SubmenuControlClass = {
    .Object =
        {
            .Create = SubmenuControlCreate,
            .Destroy = DestroyPlainControl,
            .Initialize = SubmenuControlInitialize,
            .Draw = SubmenuControlDraw,
            .HandleAction = SubmenuControlHandleAction,
            .SetCallback = ForwardSetCallbackToControl,
        },
    .SetFocus = SetFocusIfSelectable,
    .SetPosition = ForwardSetPositionToControl,
    .SetDimensions = ForwardSetDimensionsToControl,
    .SetAttributes = ForwardSetAttributesToControl,
    .GetControlHeight = SubmenuControlGetControlHeight,
};
