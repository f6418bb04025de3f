// The edit box: a text of at most its maximum length, typed into, with a
// backup to go back to on Escape. A masked field shows stars, and its text
// and backup are wiped before their memory goes back to the pool.
#include <algorithm>

#include "engine/hooks.h"
#include "engine/ifr_access.h"
#include "engine/memory.h"
#include "engine/strings.h"
#include "engine/text_work.h"
#include "textui/action_object.h"
#include "textui/box_controls.h"
#include "textui/built_opcodes.h"
#include "textui/control_actions.h"
#include "textui/edit_box_parts.h"
#include "textui/screen.h"
#include "textui/text_measure.h"

namespace {

UINTN LengthOf(const CHAR16* text) { return text == nullptr ? 0 : TextLength(text); }

constexpr UINTN kFieldForegroundColor = 13;
constexpr UINTN kFieldBackgroundColor = 14;
constexpr UINT32 kFieldPadding = 4;
constexpr UINT32 kScreenMargin = 10;
constexpr UINT32 kRowsAroundField = 3;

EditBoxControl& AsEdit(BaseObject* object) { return *static_cast<EditBoxControl*>(object); }

void Wipe(CHAR16* text, UINTN characters) {
  volatile CHAR16* cells = text;
  for (UINTN i = 0; text != nullptr && i < characters; ++i) cells[i] = 0;
}

EFI_STATUS EditCreate(BaseObject** object) {
  return CreateDerivedObject(object, sizeof(EditBoxControl), PopupBoxControlClass.Object,
                             &EditBoxControlClass.Control.Object);
}

// Every copy of a typed text is wiped, masked or not: a field cannot know
// whether its caller treats the text as a secret.
EFI_STATUS EditDestroy(BaseObject* object, bool free) {
  if (object == nullptr) return EFI_SUCCESS;
  EditBoxControl& box = AsEdit(object);
  Wipe(box.Text, box.Capacity);
  Wipe(box.Backup, box.Capacity);
  IgnoreStatus(FreePoolAndClear(&box.Text));
  IgnoreStatus(FreePoolAndClear(&box.Backup));
  IgnoreStatus(FreePoolAndClear(&box.BlankLine));
  return PopupBoxControlClass.Object.Destroy(object, free);
}

// Text and backup in buffers of `capacity` characters, the text kept as far
// as the maximum allows.
EFI_STATUS Resize(EditBoxControl& box, UINTN capacity) {
  auto* text = static_cast<CHAR16*>(EngineAllocateZeroPool(capacity * sizeof(CHAR16)));
  auto* backup = static_cast<CHAR16*>(EngineAllocateZeroPool(capacity * sizeof(CHAR16)));
  if (text == nullptr || backup == nullptr) {
    IgnoreStatus(FreePoolAndClear(&text));
    IgnoreStatus(FreePoolAndClear(&backup));
    return EFI_OUT_OF_RESOURCES;
  }
  const UINTN kept =
      std::min({LengthOf(box.Text), capacity - 1, UINTN{box.MaximumLength == 0 ? capacity - 1 : box.MaximumLength}});
  if (box.Text != nullptr) std::copy_n(box.Text, kept, text);
  Wipe(box.Text, box.Capacity);
  Wipe(box.Backup, box.Capacity);
  IgnoreStatus(FreePoolAndClear(&box.Text));
  IgnoreStatus(FreePoolAndClear(&box.Backup));
  box.Text = text;
  box.Backup = backup;
  box.Capacity = capacity;
  return EFI_SUCCESS;
}

EFI_STATUS EditSetEditText(EditBoxControl* box, const CHAR16* text) {
  const UINTN length = LengthOf(text);
  const UINTN capacity = std::max<UINTN>(box->MaximumLength, length) + 1;
  if (box->Text == nullptr || box->Capacity < capacity) {
    if (const EFI_STATUS status = Resize(*box, capacity); EFI_ERROR(status)) return status;
  }
  const UINTN kept = box->MaximumLength == 0 ? length : std::min<UINTN>(length, box->MaximumLength);
  std::fill_n(box->Text, box->Capacity, CHAR16{0});
  if (text != nullptr) std::copy_n(text, kept, box->Text);
  return EFI_SUCCESS;
}

EFI_STATUS EditSetMaskMode(EditBoxControl* box, UINT8 mode) {
  box->MaskMode = mode;
  box->MaskCharacter = mode == kMaskWithStars ? u'*' : u'\0';
  return EFI_SUCCESS;
}

EFI_STATUS EditSetDimensions(BaseControl* control, UINT16 width, UINT16 height) {
  IgnoreStatus(BaseControlSetDimensions(control, width, height));
  auto& box = static_cast<EditBoxControl&>(*control);
  IgnoreStatus(FreePoolAndClear(&box.BlankLine));
  const UINTN blanks = box.Width > 2 ? box.Width - 2u : 0;
  box.BlankLine = static_cast<CHAR16*>(EngineAllocateZeroPool((blanks + 1) * sizeof(CHAR16)));
  if (box.BlankLine == nullptr) return EFI_OUT_OF_RESOURCES;
  std::fill_n(box.BlankLine, blanks, kBlank);
  return EFI_SUCCESS;
}

EFI_STATUS EditInitialize(BaseObject* object, const ControlRecord* record) {
  if (const EFI_STATUS status = PopupBoxControlInitialize(object, record); EFI_ERROR(status)) return status;
  EditBoxControl& box = AsEdit(object);
  ControlColorOutputs colors{};
  colors[kFieldForegroundColor] = &box.Foreground;
  colors[kFieldBackgroundColor] = &box.Background;
  GetControlColorsHook(colors);
  box.Foreground &= 0x0F;
  box.Background &= 0xF0;
  box.Framed = 1;
  IgnoreStatus(FreePoolAndClear(&box.Title));
  box.Title = GetHiiString(StringsHandleOf(box.Record), PromptOfOpcode(box.Record), nullptr);
  box.MaximumLength = MaxSizeOfStringOpcode(box.Record);
  const UINTN title = box.Title == nullptr ? 0 : TextCellWidth(TextView(box.Title));
  UINT32 width = static_cast<UINT32>(std::max<UINTN>(title, box.MaximumLength)) + kFieldPadding;
  UINT32 height = box.Height;
  const UINT32 widest = ScreenColumns - kScreenMargin;
  if (width > widest) {
    height += (width + widest - 1) / widest - 1;
    width = widest;
  }
  if (const EFI_STATUS status = Resize(box, box.MaximumLength + 1u); EFI_ERROR(status)) return status;
  height += box.MaximumLength / width + kRowsAroundField;
  return EditSetDimensions(&box, static_cast<UINT16>(width), static_cast<UINT16>(height));
}

void Callback(EditBoxControl& box, ControlCallbackData* data) {
  if (box.Callback != nullptr) box.Callback(box.CallbackContext, &box, data);
}

void Accept(EditBoxControl& box) {
  auto* data = static_cast<ControlCallbackData*>(box.CallbackData);
  if (data != nullptr) {
    data->Payload.Store = {.VariableIndex = box.Record.VariableIndex,
                           .Offset = GetQuestionVarOffset(OpcodeOf(box.Record)),
                           .Width = GetQuestionWidth(OpcodeOf(box.Record)),
                           .Value = box.Text};
  }
  Callback(box, data);
}

void NoteChange(EditBoxControl& box) {
  if (box.State != 0) return;
  std::copy_n(box.Text, box.Capacity, box.Backup);
  box.State = 1;
}

void Abort(EditBoxControl& box) {
  if (box.State != 0) std::copy_n(box.Backup, box.Capacity, box.Text);
  Callback(box, nullptr);
}

void RemoveLast(EditBoxControl& box) {
  const UINTN length = LengthOf(box.Text);
  if (length == 0) return;
  NoteChange(box);
  box.Text[length - 1] = u'\0';
}

// The physical keys whose CR or empty character is no text: the Enter keys.
bool IsEnterKey(const KeyEventRecord& key) {
  const CHAR16 character = key.KeyData.Key.UnicodeChar;
  if (character != CHAR_NULL && character != CHAR_CARRIAGE_RETURN) return false;
  return key.KeyNumber == 31 || key.KeyNumber == 103 || key.KeyNumber == 85;
}

void Type(EditBoxControl& box, const KeyEventRecord& key) {
  const CHAR16 character = key.KeyData.Key.UnicodeChar;
  if (IsEnterKey(key) || (character == CHAR_NULL && key.KeyData.Key.ScanCode == SCAN_NULL)) return;
  const bool printable = character >= u' ' && character <= u'~';
  const bool takes = printable || (box.MaskMode == 0 && character >= u' ');
  const UINTN length = LengthOf(box.Text);
  if (!takes || length >= box.MaximumLength || length + 1 >= box.Capacity) {
    InvalidKeyHook();
    return;
  }
  NoteChange(box);
  box.Text[length] = character;
  box.Text[length + 1] = u'\0';
}

bool Inside(const EditBoxControl& box, const MouseAction& at) {
  return at.Column >= box.Left && at.Column < box.Left + box.Width && at.Row >= box.Top &&
         at.Row < box.Top + box.Height;
}

// A click beside the box that the click map takes for dismissing or for
// Enter puts the text back as Escape does; any other click does nothing.
ControlActionCode ClickCode(const EditBoxControl& box, const MouseAction& at) {
  const ClickRecord click = {.Row = at.Row, .Column = at.Column, .Kind = at.Kind};
  const auto code = static_cast<ControlActionCode>(MapClickToActionHook(&click));
  const bool dismisses = code == ControlActionCode::PointerDismiss || code == ControlActionCode::Select;
  return !Inside(box, at) && dismisses ? ControlActionCode::Abort : ControlActionCode::None;
}

EFI_STATUS EditHandleAction(BaseObject* object, ActionObject* action) {
  const bool mouse = action->Kind == ActionKind::Mouse;
  if ((action->Kind != ActionKind::Key && !mouse) || AsEdit(object).Text == nullptr) return EFI_UNSUPPORTED;
  EditBoxControl& box = AsEdit(object);
  const ControlActionCode code =
      mouse ? ClickCode(box, action->Data.Mouse) : static_cast<ControlActionCode>(MapKeyToActionHook(action->Data.Key));
  if (mouse && code == ControlActionCode::None) return EFI_SUCCESS;
  switch (code) {
    case ControlActionCode::Left:
    case ControlActionCode::Right:
    case ControlActionCode::Up:
    case ControlActionCode::Down:
    case ControlActionCode::NextField:
      break;
    case ControlActionCode::Select:
      Accept(box);
      box.State = 0;
      break;
    case ControlActionCode::Backspace:
      RemoveLast(box);
      break;
    case ControlActionCode::Abort:
      Abort(box);
      box.State = 0;
      break;
    default:
      Type(box, action->Data.Key);
      break;
  }
  IgnoreStatus(box.Methods->Draw(&box));
  return EFI_SUCCESS;
}

}  // namespace

constinit EditBoxMethods EditBoxControlClass = {
    .Control =
        {
            .Object =
                {
                    .Create = EditCreate,
                    .Destroy = EditDestroy,
                    .Initialize = EditInitialize,
                    .Draw = DrawEditBox,
                    .HandleAction = EditHandleAction,
                    .SetCallback = ForwardSetCallbackToControl,
                },
            .SetFocus = SetFocusUnconditional,
            .SetPosition = ForwardSetPositionToControl,
            .SetDimensions = EditSetDimensions,
            .SetAttributes = ForwardSetAttributesToControl,
            .GetControlHeight = ReturnUnsupportedStub,
        },
    .SetMaskMode = EditSetMaskMode,
    .SetEditText = EditSetEditText,
};
