// Building the change lines: the settings of the setup's own form sets,
// compared with the values that setup opened with.
#include <cstring>
#include <string_view>

#include "engine/control_conditions.h"
#include "engine/engine.h"
#include "engine/forms_sources.h"
#include "engine/ifr_access.h"
#include "engine/ifr_conditions.h"
#include "engine/ifr_options.h"
#include "engine/setup_data.h"
#include "engine/strings.h"
#include "engine/variables.h"
#include "frontend/change_log.h"
#include "frontend/engine_items.h"
#include "frontend/session.h"
#include "textui/text_draw.h"

namespace {

using C = ControlType;

constexpr EFI_GUID kSetupFormSets[] = {
    {0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}},
    {0xB04535E3, 0x3004, 0x4946, {0x9E, 0xB7, 0x14, 0x94, 0x28, 0x98, 0x30, 0x53}},
};
constexpr EFI_FORM_ID kReviewedAdditionalForm = 0x7000;
constexpr EFI_FORM_ID kUnreviewedForms[] = {10082, 10005, 10081, 10038, 10025, 10022, 10023, 10024, 10258, 10274};
constexpr UINTN kMaximumValueWidth = sizeof(UINT64);

bool IsReviewedPage(const PageRecord& page) {
  if (page.HiiHandle == 0 || page.FormId == 0) return false;
  if ((page.Flags & kPageDynamicTopLevel) != 0 && page.FormId != kReviewedAdditionalForm) return false;
  for (const EFI_FORM_ID id : kUnreviewedForms) {
    if (page.FormId == id) return false;
  }
  EFI_GUID guid{};
  if (Forms.formSetGuid == nullptr || EFI_ERROR(Forms.formSetGuid(page.FormSetRow, &guid))) return false;
  for (const EFI_GUID& setup : kSetupFormSets) {
    if (guid == setup) return true;
  }
  return false;
}

bool IsReviewedControl(const ControlRecord& control) {
  const C type = TypeOf(control);
  if (type != C::OneOf && type != C::CheckBox && type != C::Numeric && type != C::String) return false;
  if (control.Condition != 0) {
    const ConditionResult shown = EvaluateControlCondition(control);
    if (shown != ConditionResult::Shown && shown != ConditionResult::GrayedOut) return false;
    if (GetConditionCompareValue(control, nullptr) != kNoConditionValue) return false;
  }
  return control.VariableIndex != kNoStorageVariable;
}

struct Storage {
  UINT32 variable;
  UINT16 offset;
  UINT16 width;
};

// Both values of the setting: from the values at entry and from the cache.
// Nothing for a variable that appeared after setup opened.
bool ReadBoth(const Storage& s, uint8_t* old_value, uint8_t* new_value) {
  if (SetupEntryValues.entries == nullptr || s.variable >= SetupEntryValues.count) return false;
  if (EFI_ERROR(CopyCacheBytes(false, SetupEntryValues.entries, s.variable, s.offset, s.width, old_value)))
    return false;
  return !EFI_ERROR(GetVariableBytes(s.variable, s.offset, s.width, new_value, false));
}

PoolPtr<CHAR16> Copy(const CHAR16* text) {
  const UINTN chars = StringLength(text) + 1;
  auto copy = AllocateZeroed<CHAR16>(chars);
  if (copy) std::memcpy(copy.Get(), text, chars * sizeof(CHAR16));
  return copy;
}

PoolPtr<CHAR16> OptionText(const ControlRecord& control, UINT64 value, UINTN width) {
  OptionList options;
  PoolPtr<CHAR16> text;
  if (!EFI_ERROR(GetOptionList(control, options))) {
    const UINT64 mask = width >= sizeof(UINT64) ? ~UINT64{0} : (UINT64{1} << (8 * width)) - 1;
    UINTN index = 0;
    for (UINTN i = 0; i < options.count; ++i) {
      if ((options.values[i] & mask) == (value & mask)) index = i;
    }
    // A one-of's strings are in its own package (the list names none).
    EFI_HII_HANDLE handle =
        options.handle != nullptr ? options.handle : reinterpret_cast<EFI_HII_HANDLE>(control.HiiHandle);
    if (TypeOf(control) == C::CheckBox) handle = EngineHiiHandle;
    if (options.count != 0) text = PoolPtr<CHAR16>(GetHiiString(handle, options.strings[index], nullptr));
  }
  FreeOptionList(options);
  return text;
}

struct ValueTexts {
  PoolPtr<CHAR16> old_text;
  PoolPtr<CHAR16> new_text;
};

bool TextsOf(const ControlRecord& control, ValueTexts& texts) {
  const UINT8* opcode = OpcodeOf(control);
  const Storage s{control.VariableIndex, GetQuestionVarOffset(opcode), GetQuestionWidth(opcode)};
  if (s.width == 0) return false;
  const bool text = TypeOf(control) == C::String;
  const UINTN size = text ? s.width + sizeof(CHAR16) : kMaximumValueWidth;
  if (!text && s.width > kMaximumValueWidth) return false;
  auto old_value = AllocateZeroed<uint8_t>(size);
  auto new_value = AllocateZeroed<uint8_t>(size);
  if (!old_value || !new_value || !ReadBoth(s, old_value.Get(), new_value.Get())) return false;
  if (text) {
    texts = {Copy(reinterpret_cast<const CHAR16*>(old_value.Get())),
             Copy(reinterpret_cast<const CHAR16*>(new_value.Get()))};
    return texts.old_text && texts.new_text;
  }
  UINT64 old_number = 0;
  UINT64 new_number = 0;
  std::memcpy(&old_number, old_value.Get(), sizeof(old_number));
  std::memcpy(&new_number, new_value.Get(), sizeof(new_number));
  if (TypeOf(control) == C::Numeric) {
    const bool hexadecimal = NumericDisplayOf(control) == DisplayFlag::kHexadecimal;
    texts = {UnsignedValueText(old_number, hexadecimal), UnsignedValueText(new_number, hexadecimal)};
  } else {
    texts = {OptionText(control, old_number, s.width), OptionText(control, new_number, s.width)};
  }
  return texts.old_text && texts.new_text;
}

PoolPtr<CHAR16> TrimmedPrompt(const ControlRecord& control) {
  PoolPtr<CHAR16> prompt(
      GetHiiString(reinterpret_cast<EFI_HII_HANDLE>(control.HiiHandle), GetPromptStringId(OpcodeOf(control)), nullptr));
  if (!prompt) return Copy(u"");
  CHAR16* start = prompt.Get();
  while (*start == u' ') ++start;
  UINTN length = StringLength(start);
  while (length != 0 && start[length - 1] == u' ') --length;
  auto trimmed = AllocateZeroed<CHAR16>(length + 1);
  if (trimmed) std::memcpy(trimmed.Get(), start, length * sizeof(CHAR16));
  return trimmed;
}

// Appends `text` to the line, cut at its last character.
void Put(CHAR16* line, UINTN& used, const CHAR16* text) {
  for (; *text != u'\0' && used + 1 < kChangeLineChars; ++text) line[used++] = *text;
}

PoolPtr<CHAR16> ChangeLine(const CHAR16* prompt, const CHAR16* old_text, const CHAR16* new_text) {
  auto line = AllocateZeroed<CHAR16>(kChangeLineChars);
  if (!line) return line;
  UINTN used = 0;
  for (const CHAR16* part : {prompt, static_cast<const CHAR16*>(u" ["), old_text, static_cast<const CHAR16*>(u"]->["),
                             new_text, static_cast<const CHAR16*>(u"]")}) {
    Put(line.Get(), used, part);
  }
  return line;
}

void CompareControl(const ControlRecord& control, TextLines& lines) {
  ValueTexts texts;
  if (!IsReviewedControl(control) || !TextsOf(control, texts)) return;
  if (std::u16string_view(texts.old_text.Get()) == std::u16string_view(texts.new_text.Get())) return;
  PoolPtr<CHAR16> old_plain(StripColorEscapes(texts.old_text.Get()));
  PoolPtr<CHAR16> new_plain(StripColorEscapes(texts.new_text.Get()));
  PoolPtr<CHAR16> prompt = TrimmedPrompt(control);
  if (!old_plain || !new_plain || !prompt) return;
  PoolPtr<CHAR16> line = ChangeLine(prompt.Get(), old_plain.Get(), new_plain.Get());
  if (line && !lines.Contains(line.Get())) lines.Append(std::move(line));
}

}  // namespace

PoolPtr<CHAR16> UnsignedValueText(UINT64 value, bool hexadecimal) {
  CHAR16 digits[kDecimalTextSize] = {};
  UINTN count = 0;
  const UINT64 base = hexadecimal ? 16 : 10;
  do {
    const auto digit = static_cast<CHAR16>(value % base);
    digits[count++] = static_cast<CHAR16>(digit < 10 ? u'0' + digit : u'A' + digit - 10);
    value /= base;
  } while (value != 0);
  auto text = AllocateZeroed<CHAR16>(count + 1);
  for (UINTN i = 0; text && i < count; ++i) text.Get()[i] = digits[count - 1 - i];
  return text;
}

void BuildChangeLines(TextLines& lines) {
  for (UINT32 p = 0; p < EnginePageCount(); ++p) {
    const PageRecord* page = EnginePageAt(p);
    if (page == nullptr || !IsReviewedPage(*page)) continue;
    QuestionContextPage = p;
    for (UINT32 k = 0; k < page->ControlCount; ++k) {
      if (const ControlRecord* control = EngineControlAt(p, k)) CompareControl(*control, lines);
    }
  }
  if (lines.Count() != 0) AppendChangeLogBlock(lines);
}
