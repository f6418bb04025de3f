// The change log kept in "BiosEventLog", and the save that ends the review.
#include "frontend/change_log.h"

#include <cstring>
#include <string_view>

#include "engine/memory.h"
#include "engine/setup_actions.h"
#include "frontend/confirm_box.h"
#include "frontend/dashboard.h"
#include "frontend/favourites.h"
#include "frontend/front_page.h"
#include "frontend/page_display.h"
#include "gui/application.h"

constinit ChangeLogText PendingChangeLog;

namespace {

constexpr EFI_GUID kChangeLogGuid = {0x4034591C, 0x48EA, 0x4CDC, {0x86, 0x4F, 0xE7, 0xCB, 0x61, 0xCF, 0xD0, 0xF2}};
constexpr UINT32 kChangeLogAttributes = 7;  // non-volatile, boot-service and runtime access
constexpr UINTN kTimeLineChars = 50;
constexpr UINTN kFirstCapacity = 8;

UINTN BytesOf(const CHAR16* line) { return (StringLength(line) + 1) * sizeof(CHAR16); }

// "[yyyy/mm/dd hh:mm:ss]"
void FormatTimeLine(const EFI_TIME& t, CHAR16 (&line)[kTimeLineChars]) {
  const unsigned fields[] = {t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second};
  const CHAR16 separators[] = {u'/', u'/', u' ', u':', u':', u']'};
  UINTN used = 0;
  line[used++] = u'[';
  for (UINTN i = 0; i < std::size(fields); ++i) {
    const unsigned digits = i == 0 ? 4 : 2;
    for (unsigned d = digits; d-- > 0;) {
      unsigned value = fields[i];
      for (unsigned k = 0; k < d; ++k) value /= 10;
      line[used++] = static_cast<CHAR16>(u'0' + value % 10);
    }
    line[used++] = separators[i];
  }
  line[used] = u'\0';
}

}  // namespace

bool TextLines::Append(PoolPtr<CHAR16> line) {
  if (count_ == capacity_) {
    const UINTN grown = capacity_ == 0 ? kFirstCapacity : capacity_ * 2;
    auto bigger = AllocateZeroed<CHAR16*>(grown);
    if (!bigger) return false;
    if (lines_ != nullptr) std::memcpy(bigger.Get(), lines_, count_ * sizeof(CHAR16*));
    FreePoolBlock(lines_);
    lines_ = bigger.Release();
    capacity_ = grown;
  }
  lines_[count_++] = line.Release();
  return true;
}

bool TextLines::Contains(const CHAR16* line) const {
  for (UINTN i = 0; i < count_; ++i) {
    if (std::u16string_view(lines_[i]) == std::u16string_view(line)) return true;
  }
  return false;
}

void TextLines::Clear() {
  for (UINTN i = 0; i < count_; ++i) FreePoolBlock(lines_[i]);
  FreePoolBlock(lines_);
  lines_ = nullptr;
  count_ = capacity_ = 0;
}

void AppendChangeLogBlock(const TextLines& lines) {
  EFI_TIME now{};
  IgnoreStatus(RuntimeServices().GetTime(&now, nullptr));
  CHAR16 time_line[kTimeLineChars];
  FormatTimeLine(now, time_line);
  UINTN added = BytesOf(time_line);
  for (UINTN i = 0; i < lines.Count(); ++i) added += BytesOf(lines.At(i));
  auto* grown = static_cast<uint8_t*>(AllocatePoolBlock(PendingChangeLog.size + added));
  if (grown == nullptr) return;
  if (PendingChangeLog.bytes != nullptr) std::memcpy(grown, PendingChangeLog.bytes, PendingChangeLog.size);
  UINTN at = PendingChangeLog.size;
  std::memcpy(grown + at, time_line, BytesOf(time_line));
  at += BytesOf(time_line);
  for (UINTN i = 0; i < lines.Count(); ++i) {
    std::memcpy(grown + at, lines.At(i), BytesOf(lines.At(i)));
    at += BytesOf(lines.At(i));
  }
  FreePoolBlock(PendingChangeLog.bytes);
  PendingChangeLog = {grown, at};
}

void SplitChangeLog(std::span<const uint8_t> log, TextLines& lines) {
  const UINTN chars = log.size() / sizeof(CHAR16);  // an odd last byte is no character
  const auto char_at = [&log](UINTN i) {
    CHAR16 c = 0;
    std::memcpy(&c, log.data() + i * sizeof(CHAR16), sizeof(c));
    return c;
  };
  UINTN start = 0;
  while (start < chars) {
    UINTN end = start;
    while (end < chars && char_at(end) != u'\0') ++end;
    auto line = AllocateZeroed<CHAR16>(end - start + 1);
    if (!line) return;
    std::memcpy(line.Get(), log.data() + start * sizeof(CHAR16), (end - start) * sizeof(CHAR16));
    lines.Append(std::move(line));
    start = end + 1;
  }
}

bool SaveAndResetFromReview() {
  CommitDashboardEdits();
  const EFI_STATUS status = SaveAllSetupVariables();
  if (EFI_ERROR(status)) {
    if (status != EFI_ABORTED) ShowConfirmBox(ConfirmBoxes::kSaveFailed, ConfirmAction::kReturn);
    return false;
  }
  if (PendingChangeLog.size != 0) {
    IgnoreStatus(RuntimeServices().SetVariable(const_cast<CHAR16*>(u"BiosEventLog"),
                                               const_cast<EFI_GUID*>(&kChangeLogGuid), kChangeLogAttributes,
                                               PendingChangeLog.size, PendingChangeLog.bytes));
  }
  ReleaseChangeLog();
  SaveFrontPageLayout();
  SaveFavourites();
  GetApplication().stop = 1;
  Session.reset_required = 1;
  return true;
}

void ReleaseChangeLog() {
  FreePoolBlock(PendingChangeLog.bytes);
  PendingChangeLog = {};
}
