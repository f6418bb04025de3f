/*
 * Steps the day, month and year of a date, each wrapping round at its ends. The base picker gets
 * the fields as a table; Stepped works out a field's next value from the values being edited, and
 * AfterStep then fits the day to a changed month or year.
 */
#include "gui/widgets/controls/date_picker.h"

#include <cstddef>

#include "gui/widgets/date_picker.h"

namespace {

constexpr uint32_t kDateColour = 0xFFFFFFFF;
constexpr uint32_t kMonths = 12;

// The order is that of DateField, and the calls to Working(0), Working(1) and Working(2) rely on
// it.
constexpr std::array<PickerField, kPickerFields> kDateFields = {{
    {offsetof(EFI_TIME, Day), false, 2, true},
    {offsetof(EFI_TIME, Month), false, 2, true},
    {offsetof(EFI_TIME, Year), true, 4, false},
}};

uint32_t Wrap(uint32_t value, bool up, uint32_t first, uint32_t last) {
  if (up) return value >= last ? first : value + 1;
  return value <= first ? last : value - 1;
}

}  // namespace

uint32_t DaysInMonth(uint32_t month, uint32_t year) {
  switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2: {
      const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
      return leap ? 29 : 28;
    }
    default:
      return 31;
  }
}

CWidget* NewDatePicker(CLayer* parent) { return new CDatePicker(parent); }

CDatePicker::CDatePicker(CLayer* parent) : CFieldPicker(parent, kDateColour, kDateFields) {
  SetValueType(WidgetValueType::kDate);
}

uint32_t CDatePicker::Stepped(int field, uint32_t value, bool up) const {
  switch (static_cast<DateField>(field)) {
    case DateField::kDay:
      // In February 2024, day 29 steps up to 1 and day 1 steps down to 29.
      return Wrap(value, up, 1, DaysInMonth(Working(1), Working(2)));
    case DateField::kMonth:
      return Wrap(value, up, 1, kMonths);
    case DateField::kYear:
      break;
  }
  return Wrap(value, up, kFirstPickerYear, kLastPickerYear);
}

// A committed date is never one that the month does not have.
void CDatePicker::AfterStep(int field) {
  if (static_cast<DateField>(field) == DateField::kDay) return;
  // With the day at 31, stepping January 2023 to February leaves 28.
  const uint32_t last = DaysInMonth(Working(1), Working(2));
  if (Working(0) > last) SetWorking(0, last);
}
