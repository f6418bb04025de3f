// The entry and choice widgets driven as a user drives them: keys typed on
// the fake's keyboard and pointer reports, each read by a real pass of the
// loop, with the widget focused through the focus manager. Every
// notification is recorded with the bytes that it lent.
#pragma once

#include <string>
#include <vector>

#include "gui/widgets/widget.h"
#include "tests/host/gui/controls/controls_fixture.h"

struct Notification {
  WidgetNotifyCode code;
  WidgetCallbackArgument argument;
  std::vector<uint8_t> lent;
};

class InputTest : public ControlsTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Registers the widget's layer as a focus target and focuses it.
  static void Focus(CWidget& widget);
  // Types the characters one key a pass: '\b' is Backspace, '\r' Enter.
  void Type(std::u16string_view keys);
  void Key(uint16_t scan_code, char16_t character = 0);
  // A press and release at a screen point.
  void Click(int32_t x, int32_t y);

  static void Record(ItemDescriptor* context, WidgetNotifyCode code, WidgetCallbackArgument argument);
  static std::vector<Notification>* notes;
  // What the recorder does after recording, when set.
  static void (*after_note)(const Notification& note);
};

// The context that the tests' widgets report with.
inline ItemDescriptor* const kTestItem = reinterpret_cast<ItemDescriptor*>(uintptr_t{0x5000});

// The option list that a one-of question binds, over texts that the test
// keeps alive.
QuestionBindingRecord* OptionList(const std::vector<std::u16string>& texts, const CHAR16* heading = nullptr);
PoolPtr<uint8_t> OptionIndex(int16_t index);
