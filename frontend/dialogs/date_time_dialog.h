// The date and time dialog: six boxes (year, month, day, hour, minute and
// second) that follow the real-time clock every page tick until the user
// starts editing, with "Save", which sets the clock at once (it is not one
// of the saved settings), and "Cancel". The clock of the advanced frame
// opens it.
#pragma once

#include "frontend/engine_items.h"
#include "platform/uefi/base.h"

struct DateTimeDialogState {
  ItemNode* nodes = nullptr;  // owned node array, built for each opening
  ItemNode* root = nullptr;
  EFI_TIME* time = nullptr;  // owned: what the boxes show and edit
  UINT8 follows_clock = 0;
};
extern constinit DateTimeDialogState DateTimeDialog;

// The boxes' descriptor kinds, one a field.
namespace DateTimeField {
inline constexpr uint32_t kYear = 0x10020;
inline constexpr uint32_t kMonth = 0x10021;
inline constexpr uint32_t kDay = 0x10022;
inline constexpr uint32_t kHour = 0x10023;
inline constexpr uint32_t kMinute = 0x10024;
inline constexpr uint32_t kSecond = 0x10025;
}  // namespace DateTimeField

void OpenDateTimeDialog(ItemDescriptor* descriptor);
void ReleaseDateTimeDialog();

bool IsDateTimeField(const ItemDescriptor& descriptor);
bool IsDateTimeDialog(const ItemDescriptor& descriptor);
// A committed field: stored with the clamping of the fields (year
// 1998-2097, the day cut to its month), then the boxes show it again.
void CommitDateTimeField(ItemDescriptor& descriptor, int32_t value);
// What a box shows (its field as 16 bits) and the range it takes.
ItemValue DateTimeFieldValue(const ItemDescriptor& descriptor);
QuestionBindingRecord* BuildDateTimeFieldBinding(const ItemDescriptor& descriptor);
// Stores one field into a time, clamped.
void StoreDateTimeField(EFI_TIME& time, uint32_t field, int32_t value);
UINT8 DaysInMonth(UINT16 year, UINT8 month);

void OnDateTimeTick(ItemDescriptor* descriptor);
// A box reports that editing began (an argument), or a committed value.
void OnDateTimeFieldEvent(ItemDescriptor* descriptor, WidgetCallbackArgument argument);
void SaveDateTime(ItemDescriptor* descriptor);
void CancelDateTime(ItemDescriptor* descriptor);
