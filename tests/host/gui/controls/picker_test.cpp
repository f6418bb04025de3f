// The date and time pickers, driven by keys and clicks through the real
// event loop.
#include <cstring>
#include <utility>
#include <vector>

#include "gui/pointer_dispatcher.h"
#include "gui/text/text_element.h"
#include "gui/widgets/controls/date_picker.h"
#include "gui/widgets/controls/item_button.h"
#include "gui/widgets/controls/time_picker.h"
#include "tests/host/gui/controls/controls_fixture.h"

namespace {

ItemDescriptor* const kItem = reinterpret_cast<ItemDescriptor*>(uintptr_t{0x2000});

struct Notice {
  int32_t code;
  WidgetCallbackArgument argument;
  std::optional<EFI_TIME> value;
};
std::vector<Notice> notices;

void Record(ItemDescriptor*, WidgetNotifyCode code, WidgetCallbackArgument argument) {
  Notice notice{static_cast<int32_t>(code), argument, std::nullopt};
  if (LentCommitValue.size() >= sizeof(EFI_TIME)) {
    EFI_TIME time{};
    std::memcpy(&time, LentCommitValue.data(), sizeof(time));
    notice.value = time;
  }
  notices.push_back(notice);
}

std::u16string TextOf(const CTextElement* text) {
  return text->Text() != nullptr ? std::u16string(reinterpret_cast<const char16_t*>(text->Text())) : u"";
}

class PickerTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    notices.clear();
  }
  template <typename Picker>
  Picker* MakePicker(WidgetValueType type, int32_t height = 200, bool auto_height = true) {
    auto* picker = Make<Picker>(root, 100, 100, 300, height);
    picker->SetValueType(type);
    StyleList style;
    style.Add32(527, 90).Add32(528, 30).Add32(StylePropertyId::kFocusedTextColor, 0xFF1CECFE);
    if (auto_height) style.Add32(StylePropertyId::kAutoHeight, 1);
    picker->ApplyProperties(style.Head());
    picker->SetCallbackContext(kItem);
    picker->SetCallback(Record);
    picker->SetFocusable(true, nullptr);
    picker->UpdateFocusRegistration();
    BroadcastSetFocus(GetApplication(), picker->GetLayer());
    return picker;
  }
  static void SetTime(CWidget* picker, EFI_TIME time) {
    PoolPtr<uint8_t> value = AllocateZeroed<uint8_t>(sizeof(time));
    std::memcpy(value.Get(), &time, sizeof(time));
    picker->SetValue(std::move(value), sizeof(time));
  }
  static EFI_TIME Date(uint16_t year, uint8_t month, uint8_t day) {
    EFI_TIME time{};
    time.Year = year;
    time.Month = month;
    time.Day = day;
    return time;
  }
  void Key(UINT16 scan, CHAR16 character = 0) {
    fake.TextInput().PushKey(scan, character);
    Frame();
  }
  void Enter() { Key(0, CHAR_CARRIAGE_RETURN); }
  void Click(CLayer* layer) {
    const int32_t x = layer->GetScreenX() + layer->GetWidth() / 2;
    const int32_t y = layer->GetScreenY() + layer->GetHeight() / 2;
    Report(x, y);
    Report(x, y, true);
    Report(x, y);
  }
  static std::vector<int32_t> Codes() {
    std::vector<int32_t> codes;
    for (const Notice& notice : notices) codes.push_back(notice.code);
    return codes;
  }
};

TEST_F(PickerTest, TheClosedPickerShowsTheDateAndEnterOpensItOnTheDay) {
  CDatePicker* picker = MakePicker<CDatePicker>(WidgetValueType::kDate);
  SetTime(picker, Date(2000, 2, 28));
  EXPECT_EQ(TextOf(picker->DisplayText()), u"02/28/2000");
  Frame();
  Snapshot("date_picker_closed", 100, 100, 300, 40);
  Enter();
  Frame();
  Snapshot("date_picker_open", 100, 100, 300, 160);
  ASSERT_TRUE(picker->IsOpen());
  EXPECT_FALSE(picker->DisplayText()->GetLayer()->GetVisible());
  EXPECT_EQ(TextOf(picker->Field(0)), u" 28 ");
  EXPECT_EQ(TextOf(picker->Field(2)), u"2000");
  EXPECT_EQ(GetPointerDispatcher().focus.FocusedLayer(), picker->Field(0)->GetLayer());
  EXPECT_TRUE(picker->Field(0)->GetLayer()->draw_outline);
  ASSERT_EQ(notices.size(), 1U);
  EXPECT_EQ(notices[0].code, 23);
  EXPECT_EQ(notices[0].argument, kPickerPopupOpened);
}

struct DayStep {
  uint16_t year;
  uint8_t month;
  uint8_t day;
  UINT16 key;
  uint32_t expected;
};

TEST_F(PickerTest, DaysStepThroughTheMonthsLength) {
  const DayStep steps[] = {
      {2000, 2, 28, SCAN_UP, 29},  {2000, 2, 29, SCAN_UP, 1},   {2100, 2, 28, SCAN_UP, 1}, {2096, 2, 29, SCAN_UP, 1},
      {2001, 2, 1, SCAN_DOWN, 28}, {2004, 2, 1, SCAN_DOWN, 29}, {2001, 4, 30, SCAN_UP, 1}, {2001, 12, 31, SCAN_UP, 1},
  };
  CDatePicker* picker = MakePicker<CDatePicker>(WidgetValueType::kDate);
  for (const DayStep& step : steps) {
    SetTime(picker, Date(step.year, step.month, step.day));
    Enter();
    Key(step.key);
    EXPECT_EQ(picker->Working(0), step.expected) << step.year << "-" << int{step.month} << "-" << int{step.day};
    Key(SCAN_ESC);
  }
}

TEST_F(PickerTest, YearsWrapAtTheEndsOfTheRange) {
  CDatePicker* picker = MakePicker<CDatePicker>(WidgetValueType::kDate);
  SetTime(picker, Date(2100, 6, 1));
  Enter();
  Key(SCAN_LEFT);  // day -> year
  EXPECT_EQ(GetPointerDispatcher().focus.FocusedLayer(), picker->Field(2)->GetLayer());
  Key(SCAN_UP);
  EXPECT_EQ(picker->Working(2), 1990U);
  Key(SCAN_DOWN);
  EXPECT_EQ(picker->Working(2), 2100U);
}

// From 31 January the month steps to the end of February, which Enter
// commits and reports once, with the value lent to the report.
TEST_F(PickerTest, TheMonthStepCutsTheDayAndEnterCommitsItOnce) {
  CDatePicker* picker = MakePicker<CDatePicker>(WidgetValueType::kDate);
  SetTime(picker, Date(2000, 1, 31));
  Enter();
  Key(SCAN_RIGHT);
  Key(SCAN_UP);
  EXPECT_EQ(TextOf(picker->Field(0)), u" 29 ");
  EXPECT_EQ(TextOf(picker->Field(1)), u" 02 ");
  Key(SCAN_RIGHT);
  Key(SCAN_DOWN);  // 1999 has no 29 February
  EXPECT_EQ(picker->Working(0), 28U);
  Enter();
  EXPECT_FALSE(picker->IsOpen());
  EXPECT_EQ(Codes(), (std::vector<int32_t>{23, 9, 23}));
  ASSERT_TRUE(notices[1].value.has_value());
  EXPECT_EQ(notices[1].value->Day, 28);
  EXPECT_EQ(notices[1].value->Month, 2);
  EXPECT_EQ(notices[1].value->Year, 1999);
  EXPECT_EQ(notices[2].argument, kPickerPopupClosed);
  EXPECT_TRUE(picker->DisplayText()->GetLayer()->GetVisible());
  EXPECT_EQ(GetPointerDispatcher().focus.FocusedLayer(), picker->GetLayer());
}

TEST_F(PickerTest, EscapeReportsOnlyTheClosingAndCancelTheCancellingFirst) {
  CDatePicker* picker = MakePicker<CDatePicker>(WidgetValueType::kDate);
  SetTime(picker, Date(2024, 5, 5));
  Enter();
  Key(SCAN_UP);
  Key(SCAN_ESC);
  EXPECT_EQ(Codes(), (std::vector<int32_t>{23, 23}));
  EXPECT_EQ(picker->Value()[3], 5) << "the value is unchanged";
  notices.clear();
  Enter();
  Frame();
  Click(picker->CancelButton()->GetLayer());
  EXPECT_FALSE(picker->IsOpen());
  ASSERT_EQ(Codes(), (std::vector<int32_t>{23, 9, 23}));
  EXPECT_FALSE(notices[1].argument.has_value());
  EXPECT_FALSE(notices[1].value.has_value()) << "a cancel lends no value";
}

// A picker of a fixed row height opens a popup as tall as its layout, since
// the content layer clips, and is as high as before once closed.
TEST_F(PickerTest, APopupWithoutAutoHeightShowsAllItsButtons) {
  CDatePicker* picker = MakePicker<CDatePicker>(WidgetValueType::kDate, 40, false);
  SetTime(picker, Date(2024, 5, 5));
  const int32_t closed = picker->GetLayer()->GetHeight();
  Enter();
  Frame();
  const CLayer* content = picker->GetContentLayer();
  for (CItemButton* button : {picker->Arrow(false, 0), picker->SetButton(), picker->CancelButton()}) {
    const CLayer* layer = button->GetLayer();
    EXPECT_LE(layer->GetScreenY() + layer->GetHeight(), content->GetScreenY() + content->GetHeight());
  }
  EXPECT_GE(picker->GetLayer()->GetHeight(), picker->Popup()->GetHeight()) << "the row makes room for it";
  Key(SCAN_ESC);
  EXPECT_EQ(picker->GetLayer()->GetHeight(), closed);
}

TEST_F(PickerTest, AClickOnTheArrowsStepsAndAClickElsewhereCloses) {
  CDatePicker* picker = MakePicker<CDatePicker>(WidgetValueType::kDate);
  SetTime(picker, Date(2024, 5, 5));
  Enter();
  Frame();
  Click(picker->Arrow(true, 1)->GetLayer());
  EXPECT_TRUE(picker->IsOpen());
  EXPECT_EQ(picker->Working(1), 6U);
  CLayer* elsewhere = AddColourLayer(root, 700, 500, 50, 50, 0xFF000000);
  elsewhere->accepts_pointer = true;
  Click(elsewhere);
  EXPECT_FALSE(picker->IsOpen());
  EXPECT_EQ(Codes(), (std::vector<int32_t>{23, 23}));
}

TEST_F(PickerTest, TimeFieldsStepWithoutCarry) {
  CTimePicker* picker = MakePicker<CTimePicker>(WidgetValueType::kTime);
  EFI_TIME time{};
  time.Hour = 23;
  time.Minute = 59;
  time.Second = 0;
  SetTime(picker, time);
  EXPECT_EQ(TextOf(picker->DisplayText()), u"23:59:00");
  Enter();
  Key(SCAN_UP);
  EXPECT_EQ(picker->Working(0), 0U);
  EXPECT_EQ(picker->Working(1), 59U);
  Key(SCAN_LEFT);  // hour -> second
  Key(SCAN_DOWN);
  EXPECT_EQ(picker->Working(2), 59U);
  Enter();
  ASSERT_EQ(notices.size(), 3U);
  EXPECT_EQ(notices[1].value->Hour, 0);
  EXPECT_EQ(notices[1].value->Second, 59);
}

TEST_F(PickerTest, AnHourAndMinuteValueShowsWithoutSeconds) {
  CTimePicker* picker = MakePicker<CTimePicker>(WidgetValueType::kHourMinute);
  EFI_TIME time{};
  time.Hour = 7;
  time.Minute = 5;
  SetTime(picker, time);
  EXPECT_EQ(TextOf(picker->DisplayText()), u"07:05");
}

// The owner's callback may take the picker away; the picker is held until
// its reports are over and sends no more once it is out of its page.
void DeleteOnCommit(ItemDescriptor* context, WidgetNotifyCode code, WidgetCallbackArgument argument) {
  Record(context, code, argument);
  if (code != WidgetNotifyCode::kActivated) return;
  auto* layer = reinterpret_cast<CLayer*>(context);
  layer->GetParent()->RemoveChild(layer);
}

TEST_F(PickerTest, ACallbackThatRemovesThePickerEndsItsReports) {
  CDatePicker* picker = MakePicker<CDatePicker>(WidgetValueType::kDate);
  SetTime(picker, Date(2024, 5, 5));
  picker->SetCallbackContext(reinterpret_cast<ItemDescriptor*>(picker->GetLayer()));
  picker->SetCallback(DeleteOnCommit);
  Enter();
  Enter();
  EXPECT_EQ(Codes(), (std::vector<int32_t>{23, 9}));
  Frame();
}

// The focused field's soft outline once ignored the centring and drew a
// dark second day at the field's left edge.
TEST_F(PickerTest, TheFocusedFieldsOutlineStaysWithItsCentredText) {
  constexpr uint32_t kGround = 0xFF2B2C2D;
  auto* picker = Make<CDatePicker>(root, 100, 100, 300, 40);
  StyleList style;
  style.Add32(527, 90).Add32(528, 30).Add32(StylePropertyId::kTextColor, 0xFFFFFFFF);
  style.Add32(StylePropertyId::kBackgroundColor, kGround).Add32(StylePropertyId::kAutoHeight, 1);
  picker->ApplyProperties(style.Head());
  picker->SetFocusable(true, nullptr);
  picker->UpdateFocusRegistration();
  SetTime(picker, Date(2000, 2, 29));
  BroadcastSetFocus(GetApplication(), picker->GetLayer());
  Enter();
  Frame();
  Snapshot("date_picker_open_on_panel", 100, 100, 300, 100);
  ASSERT_TRUE(picker->IsOpen());
  const CLayer* day = picker->Field(0)->GetLayer();
  ASSERT_TRUE(day->draw_outline);
  // "29" at 20 pixels takes the middle 24 or so of the 90-pixel field, and
  // the focus bar leaves its outer fifths free.
  for (int32_t x = day->GetScreenX(); x < day->GetScreenX() + 16; ++x) {
    for (int32_t y = day->GetScreenY(); y < day->GetScreenY() + day->GetHeight(); ++y) {
      ASSERT_EQ(ScreenPixel(x, y), kGround) << "at " << x << ", " << y;
    }
  }
}

// The focused field once differed from the others only by its colour: a
// bar in that colour lies under it, and moves with the focus.
TEST_F(PickerTest, ABarUnderTheFocusedFieldMovesWithTheFocus) {
  constexpr uint32_t kAccent = 0xFF1CECFE;
  CDatePicker* picker = MakePicker<CDatePicker>(WidgetValueType::kDate);
  SetTime(picker, Date(2000, 2, 29));
  Enter();
  ASSERT_TRUE(picker->IsOpen());
  const auto bar_pixel = [&](int field) {
    const CLayer* layer = picker->Field(field)->GetLayer();
    return ScreenPixel(layer->GetScreenX() + layer->GetWidth() / 2, layer->GetScreenY() + layer->GetHeight() - 3);
  };
  Frame();
  EXPECT_EQ(bar_pixel(0), kAccent);
  EXPECT_NE(bar_pixel(1), kAccent);
  Key(0x03);  // Right: to the month
  Frame();
  Snapshot("date_picker_month_focused", 100, 100, 300, 100);
  EXPECT_NE(bar_pixel(0), kAccent);
  EXPECT_EQ(bar_pixel(1), kAccent);
  EXPECT_TRUE(picker->FieldMark(1)->GetVisible());
  EXPECT_FALSE(picker->FieldMark(0)->GetVisible());
}

}  // namespace
