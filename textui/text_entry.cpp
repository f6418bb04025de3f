// The text-entry box of the post manager: several fields in one frame,
// each with its own filter; the texts go back to the caller's buffers only
// when the box is accepted.
#include "textui/text_entry.h"

#include <algorithm>

#include "engine/firmware_services.h"
#include "engine/hooks.h"
#include "engine/strings.h"
#include "engine/text_work.h"
#include "platform/owned.h"
#include "platform/services.h"
#include "platform/uefi/simple_text_out.h"
#include "textui/built_opcodes.h"
#include "textui/post_dialogs.h"
#include "textui/screen.h"
#include "textui/text_measure.h"

namespace {

constexpr UINTN kPopupForegroundColor = 13;
constexpr UINTN kPopupBackgroundColor = 14;
constexpr UINT32 kEntryPadding = 12;
constexpr UINT32 kTitlePadding = 8;
constexpr UINT32 kPromptGap = 6;
constexpr UINT32 kScreenEdge = 2;

// Everything the box owns; released on every way out, the fields first so
// that the screen comes back as the frame found it.
struct EntryBoxes {
  TextEntryBox Entry{};
  OwnedBox Frame;
  OwnedBox Fields[kMaximumEntryFields];
  ~EntryBoxes() {
    for (UINT16 i = Entry.Count; i > 0; --i) Fields[i - 1].Reset();
    Frame.Reset();
  }
};

UINTN PromptCells(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  PoolPtr<CHAR16> text(GetHiiString(handle, id, nullptr));
  return text ? TextCellWidth(TextView(text.Get())) : 0;
}

EFI_STATUS MakeFrame(EntryBoxes& boxes, UINT64 handle, EFI_STRING_ID titleId) {
  TextEntryBox& entry = boxes.Entry;
  if (const EFI_STATUS status = PopupBoxControlClass.Object.Create(boxes.Frame.OutParam()); EFI_ERROR(status)) {
    return status;
  }
  entry.Frame = boxes.Frame.As<PopupBoxControl>();
  entry.TitleOpcode = MakeSubtitleOpcode(titleId);
  const ControlRecord record = RecordForOpcode(&entry.TitleOpcode, handle, ControlType::String);
  if (const EFI_STATUS status = PopupBoxControlInitialize(entry.Frame, &record); EFI_ERROR(status)) return status;
  PopupBoxControl& frame = *entry.Frame;
  ControlColorOutputs colors{};
  colors[kPopupForegroundColor] = &frame.Foreground;
  colors[kPopupBackgroundColor] = &frame.Background;
  GetControlColorsHook(colors);
  frame.Foreground &= 0x0F;
  frame.Background &= 0xF0;
  frame.Framed = 1;
  frame.LegendLayout = 1;
  frame.Title = GetHiiString(StringsHandleOf(frame.Record), titleId, nullptr);
  return frame.Title == nullptr ? EFI_UNSUPPORTED : EFI_SUCCESS;
}

EFI_STATUS MakeField(EntryBoxes& boxes, UINT64 handle, UINT16 index) {
  TextEntryBox& entry = boxes.Entry;
  const TextEntryItem& item = entry.Items[index];
  if (item.Text == nullptr || item.MaximumLength == 0) return EFI_INVALID_PARAMETER;
  if (const EFI_STATUS status = EditBoxControlClass.Control.Object.Create(boxes.Fields[index].OutParam());
      EFI_ERROR(status)) {
    return status;
  }
  EditBoxControl& field = *boxes.Fields[index].As<EditBoxControl>();
  entry.Fields[index] = &field;
  entry.Count = static_cast<UINT16>(index + 1);
  entry.FieldOpcodes[index] = MakeStringOpcode(item.PromptId, item.MaximumLength);
  const ControlRecord record = RecordForOpcode(&entry.FieldOpcodes[index], handle, ControlType::String);
  if (const EFI_STATUS status = EditBoxControlClass.SetEditText(&field, item.Text); EFI_ERROR(status)) return status;
  if (const EFI_STATUS status = field.Methods->Initialize(&field, &record); EFI_ERROR(status)) return status;
  if (item.Masked != 0) IgnoreStatus(EditBoxControlClass.SetMaskMode(&field, kMaskWithStars));
  field.Framed = 0;
  field.LegendLayout = 0;
  field.Width = static_cast<UINT16>(item.MaximumLength + 2);
  IgnoreStatus(field.Methods->SetCallback(&field, nullptr, [](BaseObject*, BaseObject*, void*) {}, nullptr));
  return EFI_SUCCESS;
}

// The frame's size from the widest prompt, the longest field and the
// title; EFI_UNSUPPORTED when it does not fit the screen.
EFI_STATUS LayOut(TextEntryBox& entry) {
  const EFI_HII_HANDLE handle = StringsHandleOf(entry.Frame->Record);
  UINT32 prompt = 0;
  UINT32 longest = 0;
  for (UINT16 i = 0; i < entry.Count; ++i) {
    prompt = std::max<UINT32>(prompt, static_cast<UINT32>(PromptCells(handle, entry.Items[i].PromptId)));
    longest = std::max<UINT32>(longest, entry.Items[i].MaximumLength);
  }
  UINT32 width = prompt + longest + kEntryPadding;
  const auto title = static_cast<UINT32>(TextCellWidth(TextView(entry.Frame->Title)));
  entry.FieldOffset = static_cast<UINT16>(prompt + kPromptGap);
  if (title + kTitlePadding > width) {
    width = title + kTitlePadding;
    entry.FieldOffset = static_cast<UINT16>(prompt + (width - longest - prompt - 2) / 2);
  }
  const UINT32 height = entry.Count + 2u;
  if (width > ScreenColumns - kScreenEdge || height > ScreenRows - kScreenEdge) return EFI_UNSUPPORTED;
  entry.Frame->Width = static_cast<UINT16>(width);
  entry.Frame->Height = static_cast<UINT16>(height);
  return EFI_SUCCESS;
}

// While the box runs its fields draw as entry fields, and the console's
// cursor shows where typing goes.
UINT8 RunWithEntryFields(TextEntryBox& entry, ActionObject& actions) {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = SystemTable().ConOut;
  const bool cursorShown = out != nullptr && out->Mode != nullptr && out->Mode->CursorVisible != 0;
  const auto draw = EditBoxControlClass.Control.Object.Draw;
  EditBoxControlClass.Control.Object.Draw = DrawEntryField;
  if (out != nullptr) {
    IgnoreStatus(out->EnableCursor(out, true));
    IgnoreStatus(out->SetAttribute(out, CellAttribute(*entry.Frame)));
  }
  const UINT8 result = RunTextEntryLoop(entry, actions);
  EditBoxControlClass.Control.Object.Draw = draw;
  if (out != nullptr) IgnoreStatus(out->EnableCursor(out, cursorShown));
  return result;
}

void CopyTextsBack(const TextEntryBox& entry, TextEntryItem* items) {
  for (UINT16 i = 0; i < entry.Count; ++i) {
    const CHAR16* text = entry.Fields[i]->Text;
    const UINTN length = std::min<UINTN>(text == nullptr ? 0 : TextLength(text), items[i].MaximumLength);
    std::copy_n(text, length, items[i].Text);
    items[i].Text[length] = u'\0';
  }
}

}  // namespace

EFI_STATUS ShowTextEntryBoxText(EFI_HII_HANDLE handle, EFI_STRING_ID titleId, TextEntryItem* items, UINT16 count,
                                TextEntryValidator validate) {
  if (handle == nullptr) return EFI_UNSUPPORTED;
  if (items == nullptr || count == 0 || count > kMaximumEntryFields) return EFI_INVALID_PARAMETER;
  // Waiting for keys needs the application level; the caller's level
  // comes back at the end.
  const EFI_TPL caller = BootServices().RaiseTPL(TPL_HIGH_LEVEL);
  BootServices().RestoreTPL(TPL_APPLICATION);
  EFI_STATUS status = EFI_SUCCESS;
  {
    EntryBoxes boxes;
    boxes.Entry.Items = items;
    boxes.Entry.Validate = validate;
    status = MakeFrame(boxes, reinterpret_cast<UINT64>(handle), titleId);
    for (UINT16 i = 0; !EFI_ERROR(status) && i < count; ++i)
      status = MakeField(boxes, reinterpret_cast<UINT64>(handle), i);
    if (!EFI_ERROR(status)) status = LayOut(boxes.Entry);
    ModalActions actions;
    if (!EFI_ERROR(status) && actions.Get() == nullptr) status = EFI_OUT_OF_RESOURCES;
    if (!EFI_ERROR(status)) {
      if (RunWithEntryFields(boxes.Entry, *actions.Get()) == 0) {
        CopyTextsBack(boxes.Entry, items);
      } else {
        status = EFI_ABORTED;
      }
    }
  }
  static_cast<void>(BootServices().RaiseTPL(TPL_HIGH_LEVEL));
  BootServices().RestoreTPL(caller);
  return status;
}
