// DATE and TIME questions in the text-mode browser: fields stepped with
// wrap-around, digits typed into the selected field, and the repair of a
// date that the clock refuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/host/textui/browser/value_controls.h"

namespace {

constexpr UINT8 kClockStorage = 0x10;
constexpr UINT8 kSelected = 0x7F;  // white on grey

struct ClockCase {
  const char* name;
  EFI_TIME before;
  std::vector<KeyPress> keys;
  std::u16string shown;
  EFI_TIME after;  // the clock's date and time
};

constexpr INT16 kUnspecifiedZone = 0x07FF;

EFI_TIME Clock(UINT16 year, UINT8 month, UINT8 day, UINT8 hour, UINT8 minute, UINT8 second) {
  EFI_TIME time{};
  time.Year = year;
  time.Month = month;
  time.Day = day;
  time.Hour = hour;
  time.Minute = minute;
  time.Second = second;
  time.TimeZone = kUnspecifiedZone;
  return time;
}
EFI_TIME Time(UINT8 hour, UINT8 minute, UINT8 second) { return Clock(2024, 5, 6, hour, minute, second); }
EFI_TIME Date(UINT16 year, UINT8 month, UINT8 day) { return Clock(year, month, day, 8, 0, 0); }

class DateTimeTest : public ValueControlsTest, public ::testing::WithParamInterface<ClockCase> {
 protected:
  void StartClock(bool date, const EFI_TIME& now) {
    fake.Runtime().SetClock(now);
    StartQuestions([&](IfrBuilder& ifr) {
      if (date) {
        ifr.Date(Question(0, 0, 0), kClockStorage).End();
      } else {
        ifr.Time(Question(0, 0, 0), kClockStorage).End();
      }
    });
  }
  static std::u16string Shown(const EFI_TIME& t, bool date) {
    char text[32];
    if (date) {
      snprintf(text, sizeof(text), "%02u/%02u/%04u", t.Month, t.Day, t.Year);
    } else {
      snprintf(text, sizeof(text), "%02u:%02u:%02u", t.Hour, t.Minute, t.Second);
    }
    return std::u16string(text, text + std::char_traits<char>::length(text));
  }
};

class TimeTest : public DateTimeTest {};
class DateTest : public DateTimeTest {};

TEST_P(TimeTest, KeysGiveTheFieldAndTheClock) {
  const ClockCase& c = GetParam();
  StartClock(false, c.before);
  for (const KeyPress& key : c.keys) Press({key});
  EXPECT_EQ(FieldOf(0), c.shown) << ScreenText();
  EXPECT_EQ(Shown(fake.Runtime().Clock(), false), Shown(c.after, false));
}

TEST_P(DateTest, KeysGiveTheFieldAndTheClock) {
  const ClockCase& c = GetParam();
  StartClock(true, c.before);
  for (const KeyPress& key : c.keys) Press({key});
  EXPECT_EQ(FieldOf(0), c.shown) << ScreenText();
  EXPECT_EQ(Shown(fake.Runtime().Clock(), true), Shown(c.after, true));
}

const KeyPress k1 = Char(u'1'), k2 = Char(u'2'), k7 = Char(u'7'), k8 = Char(u'8'), k9 = Char(u'9');

INSTANTIATE_TEST_SUITE_P(
    Steps, TimeTest,
    ::testing::Values(ClockCase{"HourPlusWraps", Time(23, 59, 59), {kPlus}, u"[00:59:59]", Time(0, 59, 59)},
                      ClockCase{"MinuteMinusWraps", Time(23, 0, 59), {kTab, kMinus}, u"[23:59:59]", Time(23, 59, 59)},
                      ClockCase{"SecondPlusWraps", Time(1, 2, 59), {kTab, kTab, kPlus}, u"[01:02:00]", Time(1, 2, 0)},
                      // The digits shift in: 7, then "71", then "12"; Enter stores it.
                      ClockCase{"TypedHourBeforeEnter", Time(7, 30, 0), {k1}, u"[71:30:00]", Time(7, 30, 0)},
                      ClockCase{"TypedHourStored", Time(7, 30, 0), {k1, k2, kEnter}, u"[12:30:00]", Time(12, 30, 0)},
                      // Escape drops the digits; nothing is stored.
                      ClockCase{"EscapeDrops", Time(7, 30, 0), {k1, kEscapeKey}, u"[07:30:00]", Time(7, 30, 0)},
                      // An hour the clock refuses leaves it as it was.
                      ClockCase{"RefusedHour", Time(7, 30, 0), {k9, k9, kEnter}, u"[07:30:00]", Time(7, 30, 0)}),
    [](const ::testing::TestParamInfo<ClockCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Steps, DateTest,
    ::testing::Values(
        // The 31st of February is refused: the first of the month is taken.
        ClockCase{"MonthPlusToFebruary", Date(2024, 1, 31), {kPlus}, u"[Thursday 02/01/2024]", Date(2024, 2, 1)},
        // Down from March 31st the day steps back to the month's last.
        ClockCase{"MonthMinusLeapYear", Date(2024, 3, 31), {kMinus}, u"[Thursday 02/29/2024]", Date(2024, 2, 29)},
        ClockCase{"MonthMinusCommonYear", Date(2023, 3, 31), {kMinus}, u"[Tuesday 02/28/2023]", Date(2023, 2, 28)},
        ClockCase{"DecemberWraps", Date(2024, 12, 5), {kPlus}, u"[Friday 01/05/2024]", Date(2024, 1, 5)},
        ClockCase{"DayMinusWraps", Date(2024, 1, 1), {kTab, kMinus}, u"[Wednesday 01/31/2024]", Date(2024, 1, 31)},
        // The year keeps the last four digits typed.
        ClockCase{"TypedYear",
                  Date(2024, 5, 6),
                  {kTab, kTab, k1, k9, k9, k8, k7, k2, kEnter},
                  u"[Monday 05/06/9872]",
                  Date(9872, 5, 6)}),
    [](const ::testing::TestParamInfo<ClockCase>& info) { return std::string(info.param.name); });

TEST_F(TimeTest, TheSelectedFieldFollowsTab) {
  StartClock(false, Time(10, 20, 30));
  // "[" then the hour: the hour is selected while the control has the focus.
  EXPECT_EQ(FieldAttribute(0, 1), kSelected) << ScreenText();
  EXPECT_NE(FieldAttribute(0, 4), kSelected);
  Press({kTab});
  EXPECT_EQ(FieldAttribute(0, 4), kSelected);
  Press({kTab});
  EXPECT_EQ(FieldAttribute(0, 7), kSelected);
  Press({kTab});
  EXPECT_EQ(FieldAttribute(0, 1), kSelected);
}

TEST_F(TimeTest, AVarStoreTimeIsStoredInItsBytes) {
  constexpr UINT16 kOffset = 0x40;  // hour, minute, second
  StartQuestions([](IfrBuilder& ifr) { ifr.Time(Question(0, kOffset)).End(); });
  Store(kOffset, 3, 0x1E0A07);  // 07:10:30
  EXPECT_EQ(FieldOf(0), u"[07:10:30]");
  Press({k1, Char(u'5'), kEnter, kPlus});
  EXPECT_EQ(FieldOf(0), u"[15:11:30]") << ScreenText();
  EXPECT_EQ(Stored(kOffset, 3), 0x1E0B0Fu);
}

}  // namespace
