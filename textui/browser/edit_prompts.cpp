// The edit box prompts of the string and password questions: the box runs
// its own loop over the application's actions until it reports an end.
#include <algorithm>

#include "engine/memory.h"
#include "platform/services.h"
#include "platform/uefi/simple_text_out.h"
#include "textui/box_controls.h"
#include "textui/browser/browser.h"
#include "textui/browser/text_entry_controls.h"
#include "textui/built_opcodes.h"
#include "textui/screen.h"

namespace {

constexpr UINTN kOpcodeLengthMask = 0x7F;
constexpr UINTN kMaximumOpcodeBytes = kOpcodeLengthMask + 1;
constexpr UINTN kPromptOffset = 2;
constexpr UINT8 kQuestionOpcodes[] = {0x05, 0x06, 0x07, 0x08, 0x0F, 0x1A, 0x1B, 0x1C, 0x23};
constexpr UINT32 kStoreRecordSize = 32;

// One prompt runs at a time: the box reads the copy of the question's
// opcode, titled as the prompt asks.
struct EditPromptState {
  UINT8 Opcode[kMaximumOpcodeBytes];
  ControlCallbackData Record;
  bool Done;
  bool Accepted;
};
constinit EditPromptState EditPrompt = {};

void EditBoxDoneCallback(BaseObject*, BaseObject* box, void* data) {
  EditPrompt.Done = true;
  EditPrompt.Accepted = data != nullptr;
  static_cast<void>(box);
}

ControlRecord PromptRecord(const BaseControl& control, UINT64 handle, EFI_STRING_ID title) {
  const UINT8* opcode = OpcodeOf(control.Record);
  const UINTN length = opcode != nullptr ? std::min<UINTN>(opcode[1] & kOpcodeLengthMask, kMaximumOpcodeBytes) : 0;
  __builtin_memset(EditPrompt.Opcode, 0, sizeof(EditPrompt.Opcode));
  if (length != 0) __builtin_memcpy(EditPrompt.Opcode, opcode, length);
  if (length > kPromptOffset + 1 &&
      std::ranges::find(kQuestionOpcodes, EditPrompt.Opcode[0]) != std::end(kQuestionOpcodes)) {
    __builtin_memcpy(EditPrompt.Opcode + kPromptOffset, &title, sizeof(title));
  }
  ControlRecord record = control.Record;
  record.HiiHandle = handle;
  record.Flags = kControlRecordInUse;
  record.Opcode = reinterpret_cast<UINT64>(EditPrompt.Opcode);
  return record;
}

void PlaceCursor(const EditBoxControl& box, bool masked) {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = LibraryServices.SystemTable->ConOut;
  if (out == nullptr) return;
  IgnoreStatus(out->SetAttribute(out, static_cast<UINTN>(box.Foreground | box.Background)));
  UINTN column = box.CursorColumn;
  UINTN row = box.CursorRow;
  if (masked) {
    const UINTN length = StringLength(box.Text);
    const UINTN width = box.Width > 2 ? box.Width - 2u : 1;
    column = box.Left + length;
    row = box.Top + box.Height - 2u - length / width;
  }
  IgnoreStatus(out->SetCursorPosition(out, column, row));
  IgnoreStatus(out->EnableCursor(out, TRUE));
}

// Runs the box until its callback has run; true when it was accepted.
bool RunEditBox(EditBoxControl& box, bool masked) {
  EditPrompt.Done = false;
  EditPrompt.Accepted = false;
  EditPrompt.Record = {CallbackKind::StoreValue, kStoreRecordSize, {}};
  IgnoreStatus(box.Methods->SetCallback(&box, nullptr, EditBoxDoneCallback, &EditPrompt.Record));
  IgnoreStatus(MethodsOf(box).SetDimensions(&box, box.Width, box.Height));
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = LibraryServices.SystemTable->ConOut;
  const bool cursorShown = out != nullptr && out->Mode != nullptr && out->Mode->CursorVisible;
  ActionObject& action = *ActiveApplication->Action;
  bool handled = true;
  while (!EditPrompt.Done) {
    IgnoreStatus(action.Methods->ClearAction(&action));
    IgnoreStatus(box.Methods->Draw(&box));
    FlushScreenBuffer();
    if (handled) PlaceCursor(box, masked);
    handled = !EFI_ERROR(action.Methods->GetAction(&action)) && !EFI_ERROR(box.Methods->HandleAction(&box, &action));
  }
  IgnoreStatus(action.Methods->ClearAction(&action));
  if (out != nullptr) IgnoreStatus(out->EnableCursor(out, cursorShown ? TRUE : FALSE));
  return EditPrompt.Accepted;
}

// The typed text replaces the entry's, cut to its buffer.
void TakeTypedText(const EditBoxControl& box, TextEntry& entry) {
  __builtin_memset(entry.Text, 0, entry.Chars * sizeof(CHAR16));
  const UINTN length = std::min<UINTN>(StringLength(box.Text), entry.Chars - 1);
  __builtin_memcpy(entry.Text, box.Text, length * sizeof(CHAR16));
}

EFI_STATUS RunPrompt(BaseControl& control, UINT64 handle, EFI_STRING_ID title, TextEntry& entry, bool masked,
                     bool* accepted) {
  *accepted = false;
  if (ActiveApplication == nullptr || ActiveApplication->Action == nullptr) return EFI_NOT_READY;
  BaseObject* object = nullptr;
  EFI_STATUS status = EditBoxControlClass.Control.Object.Create(&object);
  if (EFI_ERROR(status)) return status;
  auto* box = static_cast<EditBoxControl*>(object);
  const ControlRecord record = PromptRecord(control, handle, title);
  status = object->Methods->Initialize(object, &record);
  if (!EFI_ERROR(status) && masked) status = EditBoxControlClass.SetMaskMode(box, kMaskWithStars);
  if (!EFI_ERROR(status)) status = EditBoxControlClass.SetEditText(box, entry.Text);
  if (!EFI_ERROR(status)) {
    *accepted = RunEditBox(*box, masked);
    if (*accepted) TakeTypedText(*box, entry);
  }
  IgnoreStatus(object->Methods->Destroy(object, true));
  return status;
}

}  // namespace

CHAR16* NewTextBuffer(UINTN chars) { return static_cast<CHAR16*>(EngineAllocateZeroPool(chars * sizeof(CHAR16))); }

void FreeTextBuffer(CHAR16*& text, UINTN chars) {
  if (text != nullptr) __builtin_memset(text, 0, chars * sizeof(CHAR16));
  IgnoreStatus(FreePoolAndClear(&text));
}

EFI_STATUS PromptString(BaseControl& control, EFI_STRING_ID prompt, TextEntry& entry) {
  bool accepted = false;
  return RunPrompt(control, control.Record.HiiHandle, prompt, entry, false, &accepted);
}

EFI_STATUS PromptPassword(BaseControl& control, EFI_STRING_ID title, TextEntry& entry) {
  bool accepted = false;
  const EFI_STATUS status = RunPrompt(control, kEngineStringsHandle, title, entry, true, &accepted);
  if (EFI_ERROR(status)) return status;
  return accepted ? EFI_SUCCESS : EFI_UNSUPPORTED;
}
