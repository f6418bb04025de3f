// CDatePicker: the field picker over the date of an EFI_TIME value, with
// day, month and year fields. Days follow the month's length: stepping the
// month or the year cuts a day that the new month does not have.
#pragma once

#include "gui/widgets/controls/field_picker.h"

enum class DateField : int { kDay = 0, kMonth = 1, kYear = 2 };

inline constexpr uint32_t kFirstPickerYear = 1990;
inline constexpr uint32_t kLastPickerYear = 2100;

// 28 to 31; a leap year is divisible by 4, and by 400 when by 100.
uint32_t DaysInMonth(uint32_t month, uint32_t year);

class CDatePicker final : public CFieldPicker {
 public:
  explicit CDatePicker(CLayer* parent);

 protected:
  uint32_t Stepped(int field, uint32_t value, bool up) const override;
  void AfterStep(int field) override;
};
