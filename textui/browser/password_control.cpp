// A PASSWORD question: its prompt only. Enter runs the password dialog:
// the current password when one is set, the new one within its length
// limits, its confirmation, and clearing after a warning when the new one
// is empty. No copy of a typed password outlives the dialog.
#include "engine/control_callbacks.h"
#include "engine/control_values.h"
#include "engine/hooks.h"
#include "engine/ifr_access.h"
#include "engine/memory.h"
#include "engine/variables.h"
#include "textui/boot_upcalls.h"
#include "textui/browser/browser_strings.h"
#include "textui/browser/text_entry_controls.h"
#include "textui/postmanager.h"
#include "textui/screen.h"

namespace {

constexpr UINT32 kPasswordRecordVariable = 5;
constexpr UINT32 kDriveSecurityVariable = 6;

struct PasswordControl : BrowserControl {
  UINT8 FocusedBackground;
  UINT8 FocusedForeground;
};

UINT16 MaxSizeOf(const BaseControl& control) {
  return static_cast<UINT16>(GetQuestionMaximum(OpcodeOf(control.Record)));
}
UINTN CharsOf(const BaseControl& control) { return MaxSizeOf(control) + 1U; }
UINT32 VariableOf(const BaseControl& control) { return control.Record.VariableIndex; }
bool UpperCased(const BaseControl& control) {
  return VariableOf(control) == kPasswordRecordVariable || VariableOf(control) == kDriveSecurityVariable;
}
bool IsDrivePassword(const BaseControl& control) { return VariableOf(control) == kDriveSecurityVariable; }

// The three texts of one run of the dialog, wiped and freed with it.
struct PasswordTexts {
  UINTN Chars;
  CHAR16* Old;
  CHAR16* New;
  CHAR16* Confirm;
  ~PasswordTexts() {
    FreeTextBuffer(Old, Chars);
    FreeTextBuffer(New, Chars);
    FreeTextBuffer(Confirm, Chars);
  }
};

enum class DialogStep { End, NewPassword, Confirm, Compare };

bool VerifyOldPassword(const BaseControl& control, const CHAR16* typed) {
  const UINTN chars = CharsOf(control);
  const UINTN bytes = MaxSizeOf(control) * sizeof(CHAR16);
  CHAR16* stored = NewTextBuffer(chars);
  CHAR16* copy = NewTextBuffer(chars);
  bool same = false;
  if (stored != nullptr && copy != nullptr) {
    const UINT8* opcode = OpcodeOf(control.Record);
    IgnoreStatus(GetVariableBytes(VariableOf(control), GetQuestionVarOffset(opcode), bytes, stored, false));
    __builtin_memcpy(copy, typed, std::min(StringLength(typed), chars - 1) * sizeof(CHAR16));
    if (UpperCased(control)) UpperCaseString(copy, MaxSizeOf(control));
    if (IsEncodedPasswordControl(control.Record) != 0) EncodePasswordHook(copy, bytes);
    same = CompareMem(stored, copy, bytes) == 0;
  }
  FreeTextBuffer(stored, chars);
  FreeTextBuffer(copy, chars);
  return same;
}

void ShowError(EFI_STRING_ID text) { static_cast<void>(ShowEngineMessageBox(kErrorString, text, kMessageBoxOk)); }

bool AskCurrentPassword(BaseControl& control, PasswordTexts& texts) {
  // A drive whose state lets the password change needs no current one.
  if (IsDrivePassword(control) && !EFI_ERROR(CheckHddPasswordWithoutText(control.Record))) return true;
  if (IsPasswordControlSet(control.Record) == 0) return true;
  TextEntry old = {texts.Old, texts.Chars};
  if (EFI_ERROR(PromptPassword(control, kEnterCurrentPasswordString, old))) return false;
  if (VerifyOldPassword(control, texts.Old)) return true;
  ShowError(kInvalidPasswordString);
  return false;
}

DialogStep AskNewPassword(BaseControl& control, PasswordTexts& texts) {
  for (;;) {
    TextEntry entry = {texts.New, texts.Chars};
    if (EFI_ERROR(PromptPassword(control, kCreateNewPasswordString, entry))) return DialogStep::End;
    const UINTN length = StringLength(texts.New);
    if (UpperCased(control) && length != 0) UpperCaseString(texts.New, length);
    if (IsDrivePassword(control) || IsPasswordControlSet(control.Record) == 0 || length != 0) {
      return DialogStep::Confirm;
    }
    const UINT8 answer = ShowEngineMessageBox(kWarningString, kClearOldPasswordString, kMessageBoxYesNo);
    if (answer == kYesButton) {
      __builtin_memset(texts.Confirm, 0, texts.Chars * sizeof(CHAR16));
      return DialogStep::Compare;
    }
  }
}

bool CheckLengthAndConfirm(BaseControl& control, PasswordTexts& texts) {
  const UINTN length = StringLength(texts.New);
  const UINT8* opcode = OpcodeOf(control.Record);
  if (length != 0 && (length < GetQuestionMinimum(opcode) || length > GetQuestionMaximum(opcode))) {
    ShowError(kInvalidInputRangeString);
    return false;
  }
  if (length == 0 && !IsDrivePassword(control)) return true;
  TextEntry confirm = {texts.Confirm, texts.Chars};
  if (EFI_ERROR(PromptPassword(control, kConfirmNewPasswordString, confirm))) return false;
  const UINTN confirmed = StringLength(texts.Confirm);
  if (UpperCased(control) && confirmed != 0) UpperCaseString(texts.Confirm, confirmed);
  return true;
}

void StoreNewPassword(BaseControl& control, PasswordTexts& texts) {
  const ControlRecord record = control.Record;
  SaveControlOldString(&record, texts.New);
  SaveControlOldValue(&record);
  const UINT8* opcode = OpcodeOf(record);
  // The whole width of the question, zero past the typed text.
  static_cast<void>(
      RunStoreCallback(control, GetQuestionVarOffset(opcode), MaxSizeOf(control) * sizeof(CHAR16), texts.New));
  RefreshHddSecurityPage();
  BaseControl* found = &control;
  if (IsInteractive(control)) found = NotifyDriverAndFindAgain(control, nullptr);
  if (found != nullptr) static_cast<BrowserControl*>(found)->EditActive = 0;
}

void RunPasswordChange(BaseControl& control) {
  PasswordTexts texts = {CharsOf(control), NewTextBuffer(CharsOf(control)), NewTextBuffer(CharsOf(control)),
                         NewTextBuffer(CharsOf(control))};
  if (texts.Old == nullptr || texts.New == nullptr || texts.Confirm == nullptr) return;
  if (!AskCurrentPassword(control, texts)) return;
  const DialogStep step = AskNewPassword(control, texts);
  if (step == DialogStep::End) return;
  if (step == DialogStep::Confirm && !CheckLengthAndConfirm(control, texts)) return;
  if (CompareMem(texts.New, texts.Confirm, texts.Chars * sizeof(CHAR16)) != 0) {
    ShowError(kInvalidPasswordString);
    return;
  }
  StoreNewPassword(control, texts);
}

EFI_STATUS PasswordControlCreate(BaseObject** object) {
  return CreateDerivedObject(object, sizeof(PasswordControl), BaseControlClass.Object, &PasswordControlClass.Object);
}

EFI_STATUS PasswordControlInitialize(BaseObject* object, const ControlRecord* record) {
  if (const EFI_STATUS status = BaseControlInitialize(object, record); EFI_ERROR(status)) return status;
  auto* control = static_cast<PasswordControl*>(object);
  TakeControlColors({{5, &control->FocusedBackground},
                     {6, &control->FocusedForeground},
                     {7, &control->Background},
                     {8, &control->Foreground}});
  control->Record.HelpStringId = GetHelpStringId(OpcodeOf(control->Record));
  return EFI_SUCCESS;
}

EFI_STATUS PasswordControlDraw(BaseObject* object) {
  auto* control = static_cast<PasswordControl*>(object);
  const ConditionResult condition = ConditionOf(*control);
  if (condition != ConditionResult::Shown && condition != ConditionResult::GrayedOut) return EFI_UNSUPPORTED;
  CHAR16* prompt = ControlString(*control, GetPromptStringId(OpcodeOf(control->Record)));
  if (prompt == nullptr) return EFI_OUT_OF_RESOURCES;
  UINT8 attribute = control->Focus != 0 ? static_cast<UINT8>(control->FocusedForeground | control->FocusedBackground)
                                        : CellAttribute(*control);
  if (condition == ConditionResult::GrayedOut) attribute = static_cast<UINT8>((attribute & 0xF0) | kGreyedForeground);
  if (control->Height >= 2) {
    DrawWrappedText(control->Left, control->Top, control->Width, control->Height, prompt, attribute);
  } else {
    DrawCutText(control->Left, control->Top, prompt, control->Width, attribute, false);
  }
  IgnoreStatus(FreePoolAndClear(&prompt));
  MarkRowsDirty(control->Top, control->Top);
  return condition == ConditionResult::GrayedOut ? kDrawnGreyedOut : EFI_SUCCESS;
}

EFI_STATUS PasswordControlHandleAction(BaseObject* object, ActionObject* action) {
  auto* control = static_cast<PasswordControl*>(object);
  if (action->Kind == ActionKind::Tick) return EFI_UNSUPPORTED;
  // Locked as the other editors are.
  if (ConditionOf(*control) != ConditionResult::Shown || IsLocked(*control)) return EFI_UNSUPPORTED;
  if (!IsEnterOnControl(*control, *action)) return EFI_UNSUPPORTED;
  control->EditActive = 1;
  RunPasswordChange(*control);
  control->EditActive = 0;
  return EFI_SUCCESS;
}

EFI_STATUS PasswordControlGetControlHeight(BaseControl* control, const void* frameLayout, UINT16* lines) {
  CHAR16* prompt = ControlString(*control, GetPromptStringId(OpcodeOf(control->Record)));
  if (prompt == nullptr) return EFI_OUT_OF_RESOURCES;
  IgnoreStatus(FreePoolAndClear(&prompt));
  return GetPromptHeight(control, frameLayout, lines);
}

}  // namespace

constinit ControlMethods PasswordControlClass = {
    .Object =
        {
            .Create = PasswordControlCreate,
            .Destroy = DestroyPlainControl,
            .Initialize = PasswordControlInitialize,
            .Draw = PasswordControlDraw,
            .HandleAction = PasswordControlHandleAction,
            .SetCallback = ForwardSetCallbackToControl,
        },
    .SetFocus = SetFocusIfSelectable,
    .SetPosition = ForwardSetPositionToControl,
    .SetDimensions = ForwardSetDimensionsToControl,
    .SetAttributes = ForwardSetAttributesToControl,
    .GetControlHeight = PasswordControlGetControlHeight,
};
