/*
 * Tests the clock widget against a fake runtime clock: what it shows after a tick, what it
 * repaints, what it reports to its callback, and what becomes of its timer. Each test starts at
 * 23:59 on the last day of 2024. Changing the runtime clock does not change the texts by itself; a
 * frame has to run so that a tick can read it. Reports land in a global list.
 */
#include "gui/widgets/controls/clock_display.h"

#include "boot/post_keys.h"
#include "gui/text/text_element.h"
#include "gui/widgets/controls/item_button.h"
#include "tests/host/gui/controls/controls_fixture.h"

namespace {

ItemDescriptor* const kItem = reinterpret_cast<ItemDescriptor*>(uintptr_t{0x6000});
// This list outlives a single test, so SetUp empties it; otherwise the counts would include
// reports from earlier tests.
std::vector<std::pair<WidgetNotifyCode, WidgetCallbackArgument>> calls;
void Record(ItemDescriptor*, WidgetNotifyCode code, WidgetCallbackArgument argument) {
  calls.emplace_back(code, argument);
}

EFI_TIME At(UINT16 year, UINT8 month, UINT8 day, UINT8 hour, UINT8 minute) {
  EFI_TIME time{};
  time.Year = year;
  time.Month = month;
  time.Day = day;
  time.Hour = hour;
  time.Minute = minute;
  time.TimeZone = 0x07FF;
  return time;
}

// A string cannot be built from a null pointer, so a text that was never set reads as empty.
std::u16string Shown(const CTextElement* text) { return text->Text() != nullptr ? text->Text() : u""; }

class ClockDisplayTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    calls.clear();
    // The time has to be set before the widget is made, because the first test expects 23:59
    // before any frame has run.
    fake.Runtime().SetClock(At(2024, 12, 31, 23, 59));
    clock = Make<CClockDisplay>(root, 40, 40, 180, 60);
    clock->SetCallbackContext(kItem);
    clock->SetCallback(Record);
    StyleList list;
    clock->ApplyProperties(list.Head());
  }
  CClockDisplay* clock = nullptr;
};

TEST_F(ClockDisplayTest, TheNextTicksShowTheNewYear) {
  EXPECT_EQ(Shown(clock->DateText()), u"20130101");  // until the first tick
  EXPECT_EQ(Shown(clock->TimeText()), u"23:59");
  Frame(100);
  EXPECT_EQ(Shown(clock->DateText()), u"12/31/2024");
  EXPECT_EQ(Shown(clock->WeekdayText()), u"Tuesday");
  fake.Runtime().SetClock(At(2025, 1, 1, 0, 0));
  Frame(100);
  EXPECT_EQ(Shown(clock->DateText()), u"01/01/2025");
  EXPECT_EQ(Shown(clock->TimeText()), u"00:00");
  EXPECT_EQ(Shown(clock->WeekdayText()), u"Wednesday");
  clock->GetLayer()->SetBackgroundColor(0xFF2B2C2D);
  Frame(100);
  Snapshot("clock-display", 30, 30, 200, 80);
}

// The clock ticks every second but shows minutes: within a minute its ticks
// change nothing on screen and reach no Blt (the next minute is shown, as
// above).
TEST_F(ClockDisplayTest, TicksWithinAMinuteRepaintNothing) {
  Frame(100);
  Frame(1100);
  // The count is taken after two frames, so the first paints are not mistaken for repaints by the
  // three ticks that follow.
  const UINTN blts = fake.GraphicsOutput().BltCalls();
  for (int second = 0; second < 3; ++second) Frame(1000);
  EXPECT_EQ(fake.GraphicsOutput().BltCalls(), blts);
  EXPECT_EQ(Shown(clock->TimeText()), u"23:59");
}

TEST_F(ClockDisplayTest, EnterAndClicksReportOnlyWithACallbackAndTheFocus) {
  EXPECT_TRUE(clock->OnKey(static_cast<uint32_t>(ControlActionCode::Select)));
  clock->OnClick(5, 5, 1, clock->GetLayer());
  ASSERT_EQ(calls.size(), 2U);
  EXPECT_EQ(calls[0].first, WidgetNotifyCode::kActivated);
  EXPECT_FALSE(calls[0].second.has_value());
  // The two conditions are taken away one at a time. The layer is focusable again before the
  // callback is cleared, so the key press after it can only be silent for want of a callback. The
  // count stays at 2 throughout.
  clock->GetLayer()->focusable = false;
  clock->OnClick(5, 5, 1, clock->GetLayer());
  clock->GetLayer()->focusable = true;
  clock->SetCallback(nullptr);
  EXPECT_TRUE(clock->OnKey(static_cast<uint32_t>(ControlActionCode::Select)));
  EXPECT_EQ(calls.size(), 2U);
}

// The button sits inside the clock, and its click comes out as one activation of the clock, while
// hover and leave are swallowed.
TEST_F(ClockDisplayTest, TheButtonsClickIsTheClocksAndItsHoverIsNot) {
  CItemButton* button = clock->Button();
  button->OnPointerHover(2, 2, 0, button->GetLayer());
  button->OnPointerLeave(2, 2, 0, button->GetLayer());
  EXPECT_TRUE(calls.empty());
  button->OnClick(2, 2, 1, button->GetLayer());
  ASSERT_EQ(calls.size(), 1U);
  EXPECT_EQ(calls[0].first, WidgetNotifyCode::kActivated);
}

TEST_F(ClockDisplayTest, ADestroyedClockStopsItsTimer) {
  const int64_t id = clock->TimerId();
  ASSERT_GE(id, 0);
  // The tree held the last reference, so this destroys the clock; its timer id had to be read
  // before. The low 16 bits of the id are the slot in the timer table.
  root->RemoveChild(clock->GetLayer());
  EXPECT_EQ(GetTimerService().callback_timers[static_cast<size_t>(id & 0xFFFF)].active, 0);
  Frame(100);  // no tick reaches the dead clock
}

}  // namespace
