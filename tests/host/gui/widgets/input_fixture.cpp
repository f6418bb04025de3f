/*
 * Turns keys and clicks into input that passes of the loop read, and records what the widgets
 * report back. Record is the callback that tests install; it appends to the static notes list,
 * which SetUp creates and TearDown frees for each test, and then runs the optional hook.
 * OptionList and OptionIndex build the binding and value that choice widgets take.
 */
#include "tests/host/gui/widgets/input_fixture.h"

#include "gui/application.h"
#include "gui/focus_manager.h"
#include "gui/widgets/list_box.h"

std::vector<Notification>* InputTest::notes = nullptr;
void (*InputTest::after_note)(const Notification& note) = nullptr;

void InputTest::SetUp() {
  ControlsTest::SetUp();
  notes = new std::vector<Notification>();
  after_note = nullptr;
  // This global outlives a test, so a popup left active would change how the next test's commits
  // are delivered.
  ModalPopup = {};
}

void InputTest::TearDown() {
  delete notes;
  notes = nullptr;
  after_note = nullptr;
  ControlsTest::TearDown();
}

void InputTest::Record(ItemDescriptor*, WidgetNotifyCode code, WidgetCallbackArgument argument) {
  // Copies the bytes, because they are only lent for the duration of the call.
  notes->push_back({code, argument, {LentCommitValue.begin(), LentCommitValue.end()}});
  if (after_note != nullptr) after_note(notes->back());
}

void InputTest::Focus(CWidget& widget) {
  widget.SetFocusable(true, nullptr);
  widget.UpdateFocusRegistration();
  BroadcastSetFocus(GetApplication(), widget.GetLayer());
}

void InputTest::Key(uint16_t scan_code, char16_t character) {
  fake.TextInput().PushKey(scan_code, character);
  Frame(10);
}

void InputTest::Type(std::u16string_view keys) {
  for (const char16_t c : keys) Key(0, c == u'\b' ? u'\x08' : c);
}

void InputTest::Click(int32_t x, int32_t y) {
  // Moves there with the button up first, so the press arrives as a change at that point.
  Report(x, y);
  Report(x, y, true);
  Report(x, y);
}

QuestionBindingRecord* OptionList(const std::vector<std::u16string>& texts, const CHAR16* heading) {
  auto record = AllocateZeroed<OptionListBinding>();
  // Allocates at least one entry, so an empty list still has a valid array with a count of 0.
  auto options = AllocateZeroed<OptionEntryRecord>(std::max<size_t>(texts.size(), 1));
  record->kind = BindingKind::kOptionList;
  record->count = static_cast<uint16_t>(texts.size());
  // Stores pointers only; changing or destroying texts leaves the records dangling.
  for (size_t i = 0; i < texts.size(); ++i) options.Get()[i] = {.text = texts[i].c_str()};
  record->options = options.Release();
  record->text = heading;
  return record.Release();
}

PoolPtr<uint8_t> OptionIndex(int16_t index) {
  auto value = AllocateZeroed<uint8_t>(sizeof(index));
  std::memcpy(value.Get(), &index, sizeof(index));
  return value;
}
