#include "gui/widgets/controls/time_picker.h"

#include <cstddef>

#include "gui/widgets/time_picker.h"

namespace {

constexpr uint32_t kTimeColour = 0xFF404040;
constexpr uint32_t kLastHour = 23;
constexpr uint32_t kLastMinute = 59;

constexpr std::array<PickerField, kPickerFields> kTimeFields = {{
    {offsetof(EFI_TIME, Hour), false, 2, true},
    {offsetof(EFI_TIME, Minute), false, 2, true},
    {offsetof(EFI_TIME, Second), false, 2, false},
}};

}  // namespace

CWidget* NewTimePicker(CLayer* parent) { return new CTimePicker(parent); }

CTimePicker::CTimePicker(CLayer* parent) : CFieldPicker(parent, kTimeColour, kTimeFields) {
  SetValueType(WidgetValueType::kTime);
}

uint32_t CTimePicker::Stepped(int field, uint32_t value, bool up) const {
  const uint32_t last = field == 0 ? kLastHour : kLastMinute;
  if (up) return value >= last ? 0 : value + 1;
  return value == 0 || value > last ? last : value - 1;
}
