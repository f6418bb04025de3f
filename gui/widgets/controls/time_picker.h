// CTimePicker: the field picker over the time of an EFI_TIME value, with
// hour, minute and second fields that step on their own, without carry.
#pragma once

#include "gui/widgets/controls/field_picker.h"

class CTimePicker final : public CFieldPicker {
 public:
  explicit CTimePicker(CLayer* parent);

 protected:
  uint32_t Stepped(int field, uint32_t value, bool up) const override;
};
