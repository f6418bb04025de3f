// The date and time dialog's page, its fields and its buttons.
#include "frontend/dialogs/date_time_dialog.h"

#include <algorithm>
#include <cstring>

#include "frontend/dialogs/dialog_theme.h"
#include "frontend/dialogs/modal_dialog.h"
#include "frontend/page_display.h"
#include "platform/owned.h"
#include "platform/services.h"

constinit DateTimeDialogState DateTimeDialog;

namespace {

using Id = StylePropertyId;
namespace F = DateTimeField;

constexpr uint32_t kRootRow = 0xA000, kShadeRow = 0xA001, kPanelRow = 0xA002, kTitleRow = 0xA003, kHelpRow = 0xA004,
                   kDateRow = 0xA005, kYearLabelRow = 0xA006, kYearRow = 0xA007, kMonthLabelRow = 0xA009,
                   kMonthRow = 0xA00A, kDateSlashRow = 0xA00B, kDayLabelRow = 0xA00C, kDayRow = 0xA00D,
                   kYearSlashRow = 0xA00E, kTimeRow = 0xA00F, kHourLabelRow = 0xA010, kHourRow = 0xA011,
                   kHourColonRow = 0xA012, kMinuteLabelRow = 0xA013, kMinuteRow = 0xA014, kMinuteColonRow = 0xA015,
                   kSecondLabelRow = 0xA016, kSecondRow = 0xA017, kButtonRow = 0xA018, kSaveRow = 0xA019,
                   kCancelRow = 0xA01A;
constexpr uint32_t kRootItem = 0xA01B, kShadeItem = 0xA01C, kPanelItem = 0xA01D, kTitleItem = 0xA01E,
                   kHelpItem = 0xA01F, kDateItem = 0xA020, kYearLabelItem = 0xA021, kYearItem = 0xA022,
                   kMonthLabelItem = 0xA024, kMonthItem = 0xA025, kDateSlashItem = 0xA026, kDayLabelItem = 0xA027,
                   kDayItem = 0xA028, kYearSlashItem = 0xA029, kTimeItem = 0xA02A, kHourLabelItem = 0xA02B,
                   kHourItem = 0xA02C, kHourColonItem = 0xA02D, kMinuteLabelItem = 0xA02E, kMinuteItem = 0xA02F,
                   kMinuteColonItem = 0xA030, kSecondLabelItem = 0xA031, kSecondItem = 0xA032, kButtonItem = 0xA033,
                   kSaveItem = 0xA034, kCancelItem = 0xA035;
constexpr uint32_t kRootKind = 0x10100;
constexpr uint32_t kOwnStringKind = 0x10013;
constexpr uint32_t kButtonKind = 0x10015;
constexpr uint32_t kText = static_cast<uint32_t>(WidgetValueType::kString);
constexpr uint32_t kFieldValue = static_cast<uint32_t>(WidgetValueType::kSigned16);
constexpr EFI_STRING_ID kTitleString = 0x1FB, kHelpString = 0x1FC, kYearString = 0x1FD, kMonthString = 0x1FE,
                        kDayString = 0x1FF, kHourString = 0x200, kMinuteString = 0x201, kSecondString = 0x202,
                        kSlashString = 0x203, kColonString = 0x204, kSaveString = 0x205, kCancelString = 0x206;

constexpr ItemTableRow Label(uint32_t parent, uint32_t row, uint32_t item, EFI_STRING_ID text) {
  return {nullptr, text, kText, WidgetType::kTextLabel, parent, row, item};
}
constexpr ItemTableRow Box(uint32_t parent, uint32_t row, uint32_t item) {
  return {nullptr, 0, kFieldValue, WidgetType::kEditBox, parent, row, item};
}
constexpr ItemTableRow Group(uint32_t row, uint32_t item) {
  return {nullptr, 0, 0, WidgetType::kPageContainer, kRootRow, row, item};
}

constexpr ItemTableRow kRows[] = {
    {OnDateTimeTick, 0, 0, WidgetType::kAnimatedPageContainer, 0, kRootRow, kRootItem},
    {nullptr, 0, 0, WidgetType::kImageButton, kRootRow, kShadeRow, kShadeItem},
    {nullptr, 0, 0, WidgetType::kImageButton, kRootRow, kPanelRow, kPanelItem},
    Label(kRootRow, kTitleRow, kTitleItem, kTitleString),
    Label(kRootRow, kHelpRow, kHelpItem, kHelpString),
    Group(kDateRow, kDateItem),
    Label(kDateRow, kMonthLabelRow, kMonthLabelItem, kMonthString),
    Label(kDateRow, kDayLabelRow, kDayLabelItem, kDayString),
    Label(kDateRow, kYearLabelRow, kYearLabelItem, kYearString),
    Box(kDateRow, kMonthRow, kMonthItem),
    Label(kDateRow, kDateSlashRow, kDateSlashItem, kSlashString),
    Box(kDateRow, kDayRow, kDayItem),
    Label(kDateRow, kYearSlashRow, kYearSlashItem, kSlashString),
    Box(kDateRow, kYearRow, kYearItem),
    Group(kTimeRow, kTimeItem),
    Label(kTimeRow, kHourLabelRow, kHourLabelItem, kHourString),
    Label(kTimeRow, kMinuteLabelRow, kMinuteLabelItem, kMinuteString),
    Label(kTimeRow, kSecondLabelRow, kSecondLabelItem, kSecondString),
    Box(kTimeRow, kHourRow, kHourItem),
    Label(kTimeRow, kHourColonRow, kHourColonItem, kColonString),
    Box(kTimeRow, kMinuteRow, kMinuteItem),
    Label(kTimeRow, kMinuteColonRow, kMinuteColonItem, kColonString),
    Box(kTimeRow, kSecondRow, kSecondItem),
    Group(kButtonRow, kButtonItem),
    {SaveDateTime, kSaveString, kText, WidgetType::kItemButton, kButtonRow, kSaveRow, kSaveItem},
    {CancelDateTime, kCancelString, kText, WidgetType::kItemButton, kButtonRow, kCancelRow, kCancelItem},
};
constexpr RowKind kKinds[] = {
    {kRootRow, kRootKind},
    {kTitleRow, kOwnStringKind},
    {kHelpRow, kOwnStringKind},
    {kMonthLabelRow, kOwnStringKind},
    {kDayLabelRow, kOwnStringKind},
    {kYearLabelRow, kOwnStringKind},
    {kDateSlashRow, kOwnStringKind},
    {kYearSlashRow, kOwnStringKind},
    {kHourLabelRow, kOwnStringKind},
    {kMinuteLabelRow, kOwnStringKind},
    {kSecondLabelRow, kOwnStringKind},
    {kHourColonRow, kOwnStringKind},
    {kMinuteColonRow, kOwnStringKind},
    {kYearRow, F::kYear},
    {kMonthRow, F::kMonth},
    {kDayRow, F::kDay},
    {kHourRow, F::kHour},
    {kMinuteRow, F::kMinute},
    {kSecondRow, F::kSecond},
    {kSaveRow, kButtonKind},
    {kCancelRow, kButtonKind},
};

#define NORV_FIELD_BOX(item, x, w)                                                                                     \
  NORV_DIALOG_BOX(item, x, 24, w, 32), StyleRow(item, Id::kFontSize, 16),                                              \
      StyleRow(item, Id::kTextColor, DialogTheme::kText), StyleRow(item, Id::kTextAlign, 1),                           \
      StyleRow(item, Id::kBackgroundColor, 0xFF1E1F20), StyleRow(item, Id::kNormalBorderColor, DialogTheme::kDimText), \
      StyleRow(item, Id::kFocusedBorderColor, DialogTheme::kAccent), EndOfRun(item)
#define NORV_FIELD_LABEL(item, x, w) NORV_DIALOG_TEXT(item, x, 0, w, 20, DialogTheme::kTextSize, DialogTheme::kDimText)
#define NORV_FIELD_MARK(item, x) NORV_DIALOG_TEXT(item, x, 28, 16, 24, 16, DialogTheme::kText)

// A panel in the middle: the title and help, the date (month / day / year)
// and the time (hour : minute : second) in two aligned rows of boxes, and
// the buttons at the bottom right.
constexpr StyleTableRow kStyles[] = {
    NORV_DIALOG_BOX(kRootItem, 0, 0, 1024, 768),
    EndOfRun(kRootItem),
    NORV_DIALOG_SHADE(kShadeItem),
    NORV_DIALOG_BOX(kPanelItem, 232, 176, 560, 416),
    StyleRow(kPanelItem, Id::kBackgroundColor, DialogTheme::kPanel),
    EndOfRun(kPanelItem),
    NORV_DIALOG_TEXT(kTitleItem, 256, 192, 512, 24, DialogTheme::kTitleSize, DialogTheme::kText),
    NORV_DIALOG_BOX(kHelpItem, 256, 232, 512, 40),
    StyleRow(kHelpItem, Id::kAutoHeight, 1),
    StyleRow(kHelpItem, Id::kFontSize, DialogTheme::kTextSize),
    StyleRow(kHelpItem, Id::kTextColor, DialogTheme::kDimText),
    EndOfRun(kHelpItem),
    NORV_DIALOG_BOX(kDateItem, 256, 296, 512, 64),
    EndOfRun(kDateItem),
    NORV_FIELD_LABEL(kMonthLabelItem, 0, 80),
    NORV_FIELD_BOX(kMonthItem, 0, 80),
    NORV_FIELD_MARK(kDateSlashItem, 88),
    NORV_FIELD_LABEL(kDayLabelItem, 112, 80),
    NORV_FIELD_BOX(kDayItem, 112, 80),
    NORV_FIELD_MARK(kYearSlashItem, 200),
    NORV_FIELD_LABEL(kYearLabelItem, 224, 104),
    NORV_FIELD_BOX(kYearItem, 224, 104),
    NORV_DIALOG_BOX(kTimeItem, 256, 384, 512, 64),
    EndOfRun(kTimeItem),
    NORV_FIELD_LABEL(kHourLabelItem, 0, 80),
    NORV_FIELD_BOX(kHourItem, 0, 80),
    NORV_FIELD_MARK(kHourColonItem, 88),
    NORV_FIELD_LABEL(kMinuteLabelItem, 112, 80),
    NORV_FIELD_BOX(kMinuteItem, 112, 80),
    NORV_FIELD_MARK(kMinuteColonItem, 200),
    NORV_FIELD_LABEL(kSecondLabelItem, 224, 104),
    NORV_FIELD_BOX(kSecondItem, 224, 104),
    NORV_DIALOG_BOX(kButtonItem, 256, 528, 512, 40),
    EndOfRun(kButtonItem),
    NORV_DIALOG_BUTTON(kSaveItem, 242, 0),
    NORV_DIALOG_BUTTON(kCancelItem, 382, 0),
    kEndOfStyleTable,
};
#undef NORV_FIELD_BOX
#undef NORV_FIELD_LABEL
#undef NORV_FIELD_MARK

// The limits a box takes; the year is the real-time clock's.
constexpr UINT16 kFirstYear = 1970, kLastYear = 2999;
// The years a committed field is kept to.
constexpr UINT16 kFirstStoredYear = 1998, kLastStoredYear = 2097;
constexpr UINT8 kMonths = 12, kLastHour = 23, kMinutesInHour = 60;

struct FieldRange {
  uint32_t field;
  int64_t minimum;
  int64_t maximum;
};

FieldRange RangeOf(uint32_t field, const EFI_TIME& time) {
  switch (field) {
    case F::kYear:
      return {field, kFirstYear, kLastYear};
    case F::kMonth:
      return {field, 1, kMonths};
    case F::kDay:
      return {field, 1, DaysInMonth(time.Year, time.Month)};
    case F::kHour:
      return {field, 0, kLastHour};
    default:
      return {field, 0, kMinutesInHour - 1};
  }
}

void DropPage() {
  if (DateTimeDialog.root != nullptr) {
    DetachItemWidgets(DateTimeDialog.root);
    ReleaseItemTree(DateTimeDialog.root);
  }
  FreePoolBlock(DateTimeDialog.nodes);
  DateTimeDialog.nodes = nullptr;
  DateTimeDialog.root = nullptr;
}

void ReadClock() {
  if (DateTimeDialog.time == nullptr) return;
  // A failing clock leaves the boxes as they were.
  EFI_TIME now{};
  if (!EFI_ERROR(RuntimeServices().GetTime(&now, nullptr))) *DateTimeDialog.time = now;
}

void ShowFields() {
  if (DateTimeDialog.root == nullptr) return;
  RefreshItemTexts(DateTimeDialog.root);
  RefreshItem(DateTimeDialog.root);
}

}  // namespace

UINT8 DaysInMonth(UINT16 year, UINT8 month) {
  constexpr UINT8 kDays[kMonths] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  constexpr UINT8 kFebruary = 2;
  if (month < 1 || month > kMonths) return kDays[0];
  const bool leap = year % 4 == 0 && (year % 400 == 0 || year % 100 != 0);
  return month == kFebruary && leap ? kDays[1] + 1 : kDays[month - 1];
}

void StoreDateTimeField(EFI_TIME& time, uint32_t field, int32_t value) {
  switch (field) {
    case F::kYear:
      time.Year = static_cast<UINT16>(std::clamp<int32_t>(value, kFirstStoredYear, kLastStoredYear));
      break;
    case F::kMonth:
      time.Month = static_cast<UINT8>(std::clamp<int32_t>(value, 1, kMonths));
      break;
    case F::kDay:
      time.Day = static_cast<UINT8>(std::clamp<int32_t>(value, 1, DaysInMonth(time.Year, time.Month)));
      break;
    case F::kHour:
      time.Hour = value < 0 || value > kLastHour ? UINT8{0} : static_cast<UINT8>(value);
      break;
    case F::kMinute:
      time.Minute = value < 0 || value >= kMinutesInHour ? UINT8{0} : static_cast<UINT8>(value);
      break;
    case F::kSecond:
      time.Second = value < 0 || value >= kMinutesInHour ? UINT8{0} : static_cast<UINT8>(value);
      break;
    default:
      return;
  }
  // A new year or month may leave the day past its month's end.
  time.Day = static_cast<UINT8>(std::min<UINT8>(time.Day, DaysInMonth(time.Year, time.Month)));
}

void OpenDateTimeDialog(ItemDescriptor*) {
  DateTimeDialog.follows_clock = 1;
  if (DateTimeDialog.time == nullptr) DateTimeDialog.time = AllocateZeroed<EFI_TIME>().Release();
  if (DateTimeDialog.time == nullptr) return;
  ReadClock();
  DropPage();
  DateTimeDialog.nodes = BuildTableTree(kRows, kKinds, kStyles);
  DateTimeDialog.root = TableTreeRoot(DateTimeDialog.nodes, kRows);
  if (DateTimeDialog.root == nullptr) return;
  DateTimeDialog.root->interactive = 1;
  for (UINTN i = 0; i < std::size(kRows); ++i) {
    ItemNode& node = DateTimeDialog.nodes[i];
    if (HasDescriptor(node) && IsDateTimeField(*node.descriptor)) {
      node.binding_kind = kBindingDateTimeField;
      node.interactive = 1;
    }
  }
  ShowDialogPage(DateTimeDialog.root, nullptr);
}

void ReleaseDateTimeDialog() {
  DropPage();
  FreePoolBlock(DateTimeDialog.time);
  DateTimeDialog = {};
}

bool IsDateTimeField(const ItemDescriptor& descriptor) {
  return descriptor.origin == ItemOrigin::kStatic && descriptor.kind >= F::kYear && descriptor.kind <= F::kSecond;
}

bool IsDateTimeDialog(const ItemDescriptor& descriptor) {
  return DateTimeDialog.root != nullptr && DateTimeDialog.root->descriptor == &descriptor;
}

void CommitDateTimeField(ItemDescriptor& descriptor, int32_t value) {
  if (DateTimeDialog.time == nullptr || !IsDateTimeField(descriptor)) return;
  StoreDateTimeField(*DateTimeDialog.time, descriptor.kind, value);
  OnDateTimeFieldEvent(&descriptor, std::nullopt);
}

ItemValue DateTimeFieldValue(const ItemDescriptor& descriptor) {
  const EFI_TIME* time = DateTimeDialog.time;
  if (time == nullptr || !IsDateTimeField(descriptor)) return {};
  UINT16 field = 0;
  switch (descriptor.kind) {
    case F::kYear:
      field = time->Year;
      break;
    case F::kMonth:
      field = time->Month;
      break;
    case F::kDay:
      field = time->Day;
      break;
    case F::kHour:
      field = time->Hour;
      break;
    case F::kMinute:
      field = time->Minute;
      break;
    default:
      field = time->Second;
      break;
  }
  ItemValue value{AllocateZeroed<uint8_t>(sizeof(field)), sizeof(field)};
  if (value.bytes) std::memcpy(value.bytes.Get(), &field, sizeof(field));
  return value;
}

QuestionBindingRecord* BuildDateTimeFieldBinding(const ItemDescriptor& descriptor) {
  if (DateTimeDialog.time == nullptr || !IsDateTimeField(descriptor)) return nullptr;
  auto record = AllocateZeroed<RangeBinding>();
  if (!record) return nullptr;
  const FieldRange range = RangeOf(descriptor.kind, *DateTimeDialog.time);
  record->kind = BindingKind::kSigned16Range;
  record->minimum = static_cast<uint64_t>(range.minimum);
  record->maximum = static_cast<uint64_t>(range.maximum);
  record->step = 1;
  record->display = DisplayFlag::kSignedDecimal;
  return record.Release();
}

void OnDateTimeTick(ItemDescriptor*) {
  if (DateTimeDialog.follows_clock == 0) return;
  ReadClock();
  ShowFields();
}

void OnDateTimeFieldEvent(ItemDescriptor*, WidgetCallbackArgument argument) {
  if (argument) {
    DateTimeDialog.follows_clock = 0;
    return;
  }
  ShowFields();
}

// Whatever the clock answers, the dialog closes: a refused time leaves the
// clock as it was.
void SaveDateTime(ItemDescriptor*) {
  if (DateTimeDialog.time != nullptr) IgnoreStatus(RuntimeServices().SetTime(DateTimeDialog.time));
  ShowPage(Pages.return_page, Pages.return_focus);
}

void CancelDateTime(ItemDescriptor*) { ShowPage(Pages.return_page, Pages.return_focus); }
