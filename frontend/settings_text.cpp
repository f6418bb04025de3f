// Building the settings text from the main form set's pages and the values
// in the variable cache.
#include "frontend/settings_text.h"

#include <algorithm>
#include <cstring>

#include "engine/control_conditions.h"
#include "engine/engine.h"
#include "engine/format.h"
#include "engine/forms_sources.h"
#include "engine/ifr_access.h"
#include "engine/ifr_conditions.h"
#include "engine/ifr_options.h"
#include "engine/memory.h"
#include "engine/strings.h"
#include "engine/variables.h"
#include "frontend/change_log.h"
#include "frontend/engine_items.h"
#include "platform/services.h"
#include "textui/text_draw.h"

namespace {

using C = ControlType;

constexpr EFI_GUID kMainFormSet = {0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};
// Pages that setup fills at run time or that hold no settings of the board.
constexpr EFI_FORM_ID kUnlistedForms[] = {0x2762, 0x2715, 0x2761, 0x2736, 0x2729, 0x2726, 0x2727,
                                          0x2728, 0x2812, 0x2822, 0x272A, 0x272B, 0x28FB};
constexpr UINTN kLineChars = 100;
constexpr UINTN kNumberChars = 40;
constexpr UINTN kMaximumValueWidth = sizeof(UINT64);
constexpr CHAR16 kByteOrderMark = 0xFEFF;

bool IsListedPage(const PageRecord& page) {
  if (page.HiiHandle == 0 || page.FormId == 0 || (page.Flags & kPageDynamicTopLevel) != 0) return false;
  if (std::ranges::find(kUnlistedForms, page.FormId) != std::end(kUnlistedForms)) return false;
  EFI_GUID guid{};
  return Forms.formSetGuid != nullptr && !EFI_ERROR(Forms.formSetGuid(page.FormSetRow, &guid)) && guid == kMainFormSet;
}

bool IsListedControl(const ControlRecord& control) {
  const C type = TypeOf(control);
  if (type != C::OneOf && type != C::CheckBox && type != C::Numeric && type != C::String) return false;
  if (control.VariableIndex == kNoStorageVariable) return false;
  if (control.Condition != 0) {
    const ConditionResult shown = EvaluateControlCondition(control);
    if (shown != ConditionResult::Shown && shown != ConditionResult::GrayedOut) return false;
  }
  return GetConditionCompareValue(control, nullptr) == kNoConditionValue;
}

PoolPtr<CHAR16> OptionText(const ControlRecord& control, UINT64 value, UINTN width) {
  OptionList options;
  PoolPtr<CHAR16> text;
  if (!EFI_ERROR(GetOptionList(control, options)) && options.count != 0) {
    const UINT64 mask = width >= sizeof(UINT64) ? ~UINT64{0} : (UINT64{1} << (8 * width)) - 1;
    UINTN index = 0;  // no match shows the first option
    for (UINTN i = 0; i < options.count; ++i) {
      if ((options.values[i] & mask) == (value & mask)) {
        index = i;
        break;
      }
    }
    const EFI_HII_HANDLE handle = TypeOf(control) == C::CheckBox ? EngineHiiHandle : options.handle;
    PoolPtr<CHAR16> raw(GetHiiString(handle, options.strings[index], nullptr));
    if (raw) text = PoolPtr<CHAR16>(StripColorEscapes(raw.Get()));
  }
  FreeOptionList(options);
  return text;
}

PoolPtr<CHAR16> Copy(const CHAR16* text) {
  const UINTN chars = StringLength(text) + 1;
  auto copy = AllocateZeroed<CHAR16>(chars);
  if (copy) std::memcpy(copy.Get(), text, chars * sizeof(CHAR16));
  return copy;
}

PoolPtr<CHAR16> ValueText(const ControlRecord& control) {
  const UINT8* opcode = OpcodeOf(control);
  const UINT16 offset = GetQuestionVarOffset(opcode);
  const UINT16 width = GetQuestionWidth(opcode);
  if (width == 0) return {};
  if (TypeOf(control) == C::String) {
    // A string that fills its whole width has no end mark of its own.
    auto text = AllocateZeroed<uint8_t>(UINTN{width} + sizeof(CHAR16));
    if (!text || EFI_ERROR(GetVariableBytes(control.VariableIndex, offset, width, text.Get(), false))) return {};
    return Copy(reinterpret_cast<const CHAR16*>(text.Get()));
  }
  if (width > kMaximumValueWidth) return {};
  UINT64 value = 0;
  if (EFI_ERROR(GetVariableBytes(control.VariableIndex, offset, width, reinterpret_cast<UINT8*>(&value), false))) {
    return {};
  }
  if (TypeOf(control) != C::Numeric) return OptionText(control, value, width);
  auto number = AllocateZeroed<CHAR16>(kNumberChars);
  if (number) {
    const bool hexadecimal = NumericDisplayOf(control) == DisplayFlag::kHexadecimal;
    FormatString(number.Get(), kNumberChars, hexadecimal ? u"%lx" : u"%ld", value);
  }
  return number;
}

void AddLine(TextLines& lines, const ControlRecord& control) {
  PoolPtr<CHAR16> prompt(
      GetHiiString(reinterpret_cast<EFI_HII_HANDLE>(control.HiiHandle), control.PromptStringId, nullptr));
  PoolPtr<CHAR16> value = ValueText(control);
  if (!prompt || !value) return;
  auto line = AllocateZeroed<CHAR16>(kLineChars);
  if (!line) return;
  FormatString(line.Get(), kLineChars, u"%s [%s]", prompt.Get(), value.Get());
  static_cast<void>(lines.Append(std::move(line)));
}

void Put(uint8_t*& at, const CHAR16* text, UINTN chars) {
  std::memcpy(at, text, chars * sizeof(CHAR16));
  at += chars * sizeof(CHAR16);
}

}  // namespace

SettingsText BuildSettingsText() {
  TextLines lines;
  for (UINT32 p = 0; p < EnginePageCount(); ++p) {
    const PageRecord* page = EnginePageAt(p);
    if (page == nullptr || !IsListedPage(*page)) continue;
    for (UINT32 i = 0; i < page->ControlCount; ++i) {
      const ControlRecord* control = EngineControlAt(page->PageIndex, i);
      if (control != nullptr && IsListedControl(*control)) AddLine(lines, *control);
    }
  }
  if (lines.Count() == 0) return {};
  EFI_TIME time{};
  IgnoreStatus(RuntimeServices().GetTime(&time, nullptr));
  CHAR16 stamp[32] = {};
  const UINTN stamp_chars = FormatString(stamp, std::size(stamp), u"[%04d/%02d/%02d %02d:%02d:%02d]\r\n", time.Year,
                                         time.Month, time.Day, time.Hour, time.Minute, time.Second);
  UINTN chars = 1 + stamp_chars;
  for (UINTN i = 0; i < lines.Count(); ++i) chars += StringLength(lines.At(i)) + 2;
  SettingsText text{AllocateZeroed<uint8_t>(chars * sizeof(CHAR16)), chars * sizeof(CHAR16)};
  if (!text.bytes) return {};
  uint8_t* at = text.bytes.Get();
  Put(at, &kByteOrderMark, 1);
  Put(at, stamp, stamp_chars);
  for (UINTN i = 0; i < lines.Count(); ++i) {
    Put(at, lines.At(i), StringLength(lines.At(i)));
    Put(at, u"\r\n", 2);
  }
  return text;
}
