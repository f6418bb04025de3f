#include <algorithm>

#include "engine/hooks.h"
#include "engine/text_work.h"
#include "platform/services.h"
#include "platform/uefi/simple_text_out.h"
#include "textui/control_actions.h"
#include "textui/screen.h"
#include "textui/text_entry.h"

namespace {

constexpr UINT8 kAccepted = 0;
constexpr UINT8 kAborted = 1;

bool IsDigit(CHAR16 character) { return character >= u'0' && character <= u'9'; }
bool IsLetter(CHAR16 character) {
  return (character >= u'A' && character <= u'Z') || (character >= u'a' && character <= u'z');
}

void PlaceFields(TextEntryBox& entry) {
  const PopupBoxControl& frame = *entry.Frame;
  for (UINT16 i = 0; i < entry.Count; ++i) {
    EditBoxControl& field = *entry.Fields[i];
    field.Left = static_cast<UINT16>(frame.Left + entry.FieldOffset);
    field.Top = static_cast<UINT16>(frame.Top + 1 + i);
    field.Height = 1;
  }
}

void DrawAll(TextEntryBox& entry) {
  IgnoreStatus(entry.Frame->Methods->Draw(entry.Frame));
  PlaceFields(entry);
  for (UINT16 i = 0; i < entry.Count; ++i) IgnoreStatus(DrawEntryField(entry.Fields[i]));
  const PopupBoxControl& frame = *entry.Frame;
  MarkRowsDirty(frame.Top >= 2 ? frame.Top - 2u : 0u, std::min<UINT32>(frame.Top + frame.Height, ScreenRows - 1));
  FlushScreenBuffer();
}

// The keys that move between the fields; true when the loop ends.
bool MoveOrEnd(TextEntryBox& entry, ControlActionCode code, UINT8& result) {
  const UINT16 last = static_cast<UINT16>(entry.Count - 1);
  switch (code) {
    case ControlActionCode::Up:
      if (entry.Selected > 0) --entry.Selected;
      return false;
    case ControlActionCode::Down:
    case ControlActionCode::NextField:
      if (entry.Selected < last) ++entry.Selected;
      return false;
    case ControlActionCode::Abort:
      result = kAborted;
      return true;
    case ControlActionCode::Home:
      entry.Selected = 0;
      return false;
    case ControlActionCode::End:
      entry.Selected = last;
      return false;
    default:
      return false;
  }
}

bool FieldGetsKey(const TextEntryBox& entry, ControlActionCode code, CHAR16 character) {
  if (character == CHAR_NULL) return true;
  // Editing keys reach the field as they are; a character that would go
  // into the text never passes by the filter.
  const bool editing = character < u' ' && (code == ControlActionCode::None || code == ControlActionCode::NextField ||
                                            code == ControlActionCode::Backspace || code == ControlActionCode::Abort);
  return editing || EntryFilterTakes(entry, entry.Selected, character);
}

void PlaceCursor(const EditBoxControl& field) {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = SystemTable().ConOut;
  if (out == nullptr) return;
  const UINTN length = field.Text == nullptr ? 0 : TextLength(field.Text);
  IgnoreStatus(out->SetAttribute(out, CellAttribute(field)));
  IgnoreStatus(out->SetCursorPosition(out, field.Left + 1 + length, field.Top));
  IgnoreStatus(out->EnableCursor(out, length < field.MaximumLength));
}

}  // namespace

bool EntryFilterTakes(const TextEntryBox& entry, UINT16 field, CHAR16 character) {
  const TextEntryItem& item = entry.Items[field];
  switch (static_cast<TextEntryFilter>(item.Filter)) {
    case TextEntryFilter::Digits:
      return IsDigit(character);
    case TextEntryFilter::Letters:
      return IsLetter(character);
    case TextEntryFilter::LettersOrDigits:
      return IsDigit(character) || IsLetter(character);
    case TextEntryFilter::Validator:
      return entry.Validate == nullptr || entry.Validate(field, character, entry.Fields[field]->Text) != 0;
    default:
      return true;
  }
}

UINT8 RunTextEntryLoop(TextEntryBox& entry, ActionObject& actions) {
  entry.Selected = 0;
  UINT8 result = kAccepted;
  for (;;) {
    IgnoreStatus(actions.Methods->ClearAction(&actions));
    for (UINT16 i = 0; i < entry.Count; ++i) entry.Fields[i]->State = i == entry.Selected ? 1 : 0;
    DrawAll(entry);
    if (EFI_ERROR(actions.Methods->GetAction(&actions)) || actions.Kind != ActionKind::Key) continue;
    const auto code = static_cast<ControlActionCode>(MapKeyToActionHook(actions.Data.Key));
    if (MoveOrEnd(entry, code, result)) return result;
    EditBoxControl& field = *entry.Fields[entry.Selected];
    if (code != ControlActionCode::Select && FieldGetsKey(entry, code, actions.Data.Key.KeyData.Key.UnicodeChar)) {
      IgnoreStatus(field.Methods->HandleAction(&field, &actions));
    }
    PlaceCursor(field);
    if (code != ControlActionCode::Select) continue;
    if (entry.Selected + 1u >= entry.Count) return kAccepted;
    ++entry.Selected;
  }
}
