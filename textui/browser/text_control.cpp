// A TEXT statement: its prompt, and its second text right of the value
// column. It never takes the focus; a refresh fetches both strings again.
#include <algorithm>

#include "engine/ifr_access.h"
#include "engine/memory.h"
#include "textui/browser/browser_controls.h"
#include "textui/screen.h"
#include "textui/text_draw.h"

namespace {

constexpr UINT8 kTextOpcode = 0x03;
constexpr UINTN kPromptOffset = 2;
constexpr UINTN kTextTwoOffset = 6;
constexpr UINT32 kValueMargin = 2;

struct TextControl : BrowserControl {
  UINT8 ValueColumn;
  CHAR16* Prompt;   // owned
  CHAR16* TextTwo;  // owned
  RefreshCountdown Refresh;
};

struct TextIds {
  EFI_STRING_ID prompt;
  EFI_STRING_ID textTwo;
};

TextIds TextIdsOf(const BaseControl& control) {
  auto bytes = OpcodeAt(OpcodeOf(control.Record));
  if (!bytes || (*bytes)[0] != kTextOpcode || bytes->size() < kTextTwoOffset + 2) return {};
  const auto at = [&](UINTN offset) {
    return static_cast<EFI_STRING_ID>((*bytes)[offset] | ((*bytes)[offset + 1] << 8));
  };
  return {at(kPromptOffset), at(kTextTwoOffset)};
}

EFI_STATUS TextControlCreate(BaseObject** object) {
  return CreateDerivedObject(object, sizeof(TextControl), BaseControlClass.Object, &TextControlClass.Object);
}

EFI_STATUS TextControlDestroy(BaseObject* object, bool free) {
  if (object == nullptr) return EFI_SUCCESS;
  auto* text = static_cast<TextControl*>(object);
  IgnoreStatus(FreePoolAndClear(&text->Prompt));
  IgnoreStatus(FreePoolAndClear(&text->TextTwo));
  return BaseControlClass.Object.Destroy(object, free);
}

EFI_STATUS TextControlSetTextStrings(TextControl& text, const CHAR16* prompt, const CHAR16* textTwo) {
  const auto replace = [](CHAR16*& field, const CHAR16* value) {
    if (value == nullptr) return true;
    CHAR16* copy = DuplicateString(value);
    if (copy == nullptr) return false;
    IgnoreStatus(FreePoolAndClear(&field));
    field = copy;
    return true;
  };
  return replace(text.Prompt, prompt) && replace(text.TextTwo, textTwo) ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

// Reads both strings again; EFI_OUT_OF_RESOURCES when one is missing.
EFI_STATUS FetchStrings(TextControl& text) {
  const TextIds ids = TextIdsOf(text);
  CHAR16* prompt = ControlString(text, ids.prompt);
  CHAR16* textTwo = ControlString(text, ids.textTwo);
  EFI_STATUS status = prompt == nullptr || textTwo == nullptr ? EFI_OUT_OF_RESOURCES : EFI_SUCCESS;
  if (!EFI_ERROR(status)) status = TextControlSetTextStrings(text, prompt, textTwo);
  IgnoreStatus(FreePoolAndClear(&prompt));
  IgnoreStatus(FreePoolAndClear(&textTwo));
  return status;
}

EFI_STATUS TextControlInitialize(BaseObject* object, const ControlRecord* record) {
  if (const EFI_STATUS status = BaseControlInitialize(object, record); EFI_ERROR(status)) return status;
  auto* text = static_cast<TextControl*>(object);
  TakeControlColors({{1, &text->Background}, {2, &text->Foreground}});
  text->Foreground = kGreyedForeground;
  text->Record.HelpStringId = GetHelpStringId(OpcodeOf(text->Record));
  text->ValueColumn = ValueColumnOf();
  LoadRefreshCountdown(text->Refresh, text->Record);
  IgnoreStatus(FetchStrings(*text));
  return EFI_SUCCESS;
}

UINT32 ValueWidth(const TextControl& text) {
  const UINT32 room = text.Width + text.Left;
  const UINT32 used = text.Left + text.ValueColumn + kValueMargin;
  return room > used ? room - used : 1;
}

EFI_STATUS TextControlDraw(BaseObject* object) {
  auto* text = static_cast<TextControl*>(object);
  const ConditionResult condition = ConditionOf(*text);
  if (condition != ConditionResult::Shown && condition != ConditionResult::GrayedOut) return EFI_UNSUPPORTED;
  if (const EFI_STATUS status = FetchStrings(*text); EFI_ERROR(status)) return status;
  if (text->Prompt == nullptr) return EFI_UNSUPPORTED;
  const UINT8 attribute = CellAttribute(*text);
  DrawCutText(text->Left, text->Top, text->Prompt, text->ValueColumn > 1 ? text->ValueColumn - 1U : 1, attribute,
              false);
  const UINT32 column = text->Left + text->ValueColumn;
  if (text->Height >= 2) {
    DrawWrappedText(column, text->Top, ValueWidth(*text), text->Height, text->TextTwo, attribute);
  } else {
    DrawCutText(column, text->Top, text->TextTwo, ValueWidth(*text), attribute, false);
  }
  MarkRowsDirty(text->Top, text->Top + text->Height - 1U);
  return condition == ConditionResult::GrayedOut ? kDrawnGreyedOut : EFI_SUCCESS;
}

EFI_STATUS TextControlHandleAction(BaseObject* object, ActionObject* action) {
  auto* text = static_cast<TextControl*>(object);
  if (action->Kind != ActionKind::Tick) return EFI_UNSUPPORTED;
  return RefreshCountdownExpired(text->Refresh, text->Record, *action) ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_STATUS TextControlGetControlHeight(BaseControl* control, const void* frameLayout, UINT16* lines) {
  const TextIds ids = TextIdsOf(*control);
  const UINT32 width = LayoutWidth(frameLayout);
  const UINT32 valueColumn = ValueColumnOf();
  const UINT32 valueWidth = width > valueColumn + kValueMargin ? width - valueColumn - kValueMargin : 1;
  const UINT32 promptUsed = LayoutLeft(frameLayout) + TextLayout.Indent;
  const UINT32 promptWidth = valueColumn > promptUsed ? valueColumn - promptUsed : 1;
  *lines =
      std::max(StringLineCount(*control, ids.textTwo, valueWidth), StringLineCount(*control, ids.prompt, promptWidth));
  return EFI_SUCCESS;
}

}  // namespace

constinit ControlMethods TextControlClass = {
    .Object =
        {
            .Create = TextControlCreate,
            .Destroy = TextControlDestroy,
            .Initialize = TextControlInitialize,
            .Draw = TextControlDraw,
            .HandleAction = TextControlHandleAction,
            .SetCallback = ForwardSetCallbackToControl,
        },
    .SetFocus = ReturnUnsupportedStub,
    .SetPosition = ForwardSetPositionToControl,
    .SetDimensions = ForwardSetDimensionsToControl,
    .SetAttributes = ForwardSetAttributesToControl,
    .GetControlHeight = TextControlGetControlHeight,
};
