// The list pages: a template control stands for every element of a list
// that the board counts in a variable (boot options, driver options, the
// boot override's entries, other drivers' form sets ...), and the page gets
// one question row per element, each over a copy of the template that
// compares its own element.
#include "boot/bootoptions.h"
#include "boot/order_lists.h"
#include "engine/config_calls.h"
#include "engine/form_parse.h"
#include "engine/forms_sources.h"
#include "engine/ifr_access.h"
#include "engine/ifr_conditions.h"
#include "engine/setup_data.h"
#include "engine/strings.h"
#include "engine/variables.h"
#include "frontend/engine_items.h"
#include "frontend/form_pages.h"
#include "frontend/list_copies.h"
#include "platform/bytes.h"
#include "platform/uefi/ifr_opcodes.h"

namespace {

// A special row keeps its flags where a variable record keeps its
// attributes, and its kind where a record keeps its varstore id.
constexpr UINTN kRowBytes = offsetof(VariableRecord, VarStoreId) + sizeof(UINT32);
constexpr UINTN kRowFlagsOffset = offsetof(VariableRecord, Attributes);
constexpr UINTN kRowKindOffset = offsetof(VariableRecord, VarStoreId);
// The driver wants to hear of the list before it is shown.
constexpr UINT32 kRowNotifyFirst = 0x08;
constexpr EFI_QUESTION_ID kListNotifyQuestion = 0xFFFE;

// The variables that the list conditions read and the option rows write.
constexpr UINT32 kFormRowsVariable = 4;  // u16 count, rows {u64 handle, u16 prompt, u16 help}
constexpr UINT32 kBootManagerVariable = 11;
constexpr UINT32 kBootNowVariable = 12;
constexpr UINTN kFormRowBytes = sizeof(UINT64) + 2 * sizeof(UINT16);
// A list of none of the bounded kinds shows at most this many rows.
constexpr UINT16 kMostListRows = 256;

bool IsOneOfCopy(const ControlRecord& control) {
  const auto op = OpcodeAt(OpcodeOf(control));
  return op && static_cast<IfrOpcode>((*op)[0]) == IfrOpcode::OneOf;
}

ByteSpan CachedBytes(UINT32 index) {
  if (VariableCache == nullptr || index >= VariableCount() || VariableCache[index].Buffer == nullptr) return {};
  return ByteSpan(VariableCache[index].Buffer, VariableCache[index].Size);
}

bool IsLanguageCodes(UINT32 index) {
  const VariableRecord* record = VariableRecordAt(index);
  if (record == nullptr) return false;
  constexpr CHAR16 kName[] = u"PlatformLangCodes";
  for (UINTN i = 0; i < sizeof(kName) / sizeof(CHAR16); ++i) {
    if (record->Name[i] != kName[i]) return false;
  }
  return true;
}

// The number of elements as the list variable states it, bounded by what
// the variable can hold: rows that lie inside it, and for the one-ofs
// that store per element, entries inside the variable they write.
UINT16 ListCount(UINT32 list, const ControlRecord& control) {
  if (IsLanguageCodes(list)) return 1;
  const ByteSpan bytes = CachedBytes(list);
  UINT16 count = ReadAt<UINT16>(bytes, 0).value_or(0);
  if (list == kFormRowsVariable) {
    const UINTN rows = bytes.size() < sizeof(UINT16) ? 0 : (bytes.size() - sizeof(UINT16)) / kFormRowBytes;
    if (count > rows) count = static_cast<UINT16>(rows);
  }
  if (IsOneOfCopy(control) && control.VariableIndex != kNoStorageVariable) {
    const UINTN width = GetQuestionWidth(OpcodeOf(control));
    const UINTN entries = width == 0 ? 0 : CachedBytes(control.VariableIndex).size() / sizeof(UINT16);
    if (count > entries) count = static_cast<UINT16>(entries);
  }
  return count < kMostListRows ? count : kMostListRows;
}

// The option rows of an order list live in the order variable itself: the
// element's entry lies at twice its number.
void PointAtEntry(ControlRecord& copy, UINT16 value) {
  const auto offset = static_cast<UINT16>(value * sizeof(UINT16));
  __builtin_memcpy(reinterpret_cast<UINT8*>(copy.Opcode) + kIfrVarStoreInfoOffset, &offset, sizeof(offset));
}

// The one-of's prompt for its position, and its options for the kind.
ControlRecord* PrepareOneOf(ControlRecord* copy, SpecialKind kind, UINT16 value, UINTN position) {
  const EFI_HII_HANDLE handle = HandleOf(copy->HiiHandle);
  PoolPtr<CHAR16> prompt(GetHiiString(handle, GetPromptStringId(OpcodeOf(*copy)), nullptr));
  PoolPtr<CHAR16> text = FormatListPrompt(prompt ? prompt.Get() : u" ", position);
  if (text) {
    const EFI_STRING_ID id = NewStringAllLanguages(handle, text.Get());
    if (id != kNoStringId && id != 0) SetCopyPrompt(*copy, id);
  }
  PointAtEntry(*copy, value);
  const UINT64 own = copy->Opcode;
  if (kind == SpecialKind::BootList && copy->VariableIndex == IndexOf(VariableIndex::BootOrder)) {
    BuildBootOrderOptions(*copy, value);
  } else if (kind == SpecialKind::Languages) {
    BuildLanguageControlOptions(*copy);
  } else if (kind == SpecialKind::LegacyGroups) {
    BuildLegacyOrderOptions(*copy, value);
  } else if (kind == SpecialKind::DriverOptions && copy->VariableIndex == IndexOf(VariableIndex::DriverOrder)) {
    BuildDriverOrderOptions(*copy, value);
  }
  // The builders keep the rewritten IFR only until their next list.
  return copy->Opcode != own ? RecopyListControl(copy) : copy;
}

bool SkipsDisabledEntries(UINT32 list, bool one_of) {
  return !one_of && (list == kBootManagerVariable || list == kBootNowVariable);
}

// Whether element i has anything to show; the lists of the kinds that keep
// their own records end where those do.
bool ElementExists(SpecialKind kind, UINT32 list, UINT16 i) {
  if (list == kBootNowVariable) return i < GetBootListEntryCount();
  if (kind == SpecialKind::FormSets) return NthDynamicPage(i) != nullptr;
  return true;
}

// Rebinding: the row and its cells show the new copy; the old one goes.
void Repoint(ItemNode* node, const ControlRecord* old, ControlRecord* copy) {
  if (HasDescriptor(*node) && node->descriptor->origin == ItemOrigin::kEngine && node->descriptor->data == old) {
    node->descriptor->data = copy;
  }
  for (ItemNode* child = node->first_child; child != nullptr; child = child->next) Repoint(child, old, copy);
}

void RepointQuestionRow(ItemNode* row, ControlRecord* copy) {
  const ControlRecord* old = HasDescriptor(*row) ? row->descriptor->Control() : nullptr;
  Repoint(row, old, copy);
  FreeListControl(old);
}

void AppendOrRepoint(ItemNode*& node, ControlRecord* copy, bool build) {
  if (build) {
    if (BuildQuestionRow(node, *copy, OnQuestionRowFocus) == nullptr) FreeListControl(copy);
    return;
  }
  RepointQuestionRow(node, copy);
  node = node->next;
}

}  // namespace

SpecialKind SpecialKindOf(const UINT8* special_row) {
  if (special_row == nullptr) return SpecialKind::None;
  return static_cast<SpecialKind>(ReadAt<UINT32>(ByteSpan(special_row, kRowBytes), kRowKindOffset).value_or(0));
}

ItemNode* ExpandSpecialControl(ItemNode* node, const ControlRecord& control, const UINT8* special_row, bool build) {
  if (node == nullptr || special_row == nullptr) return node;
  const ByteSpan row(special_row, kRowBytes);
  if ((ReadAt<UINT32>(row, kRowFlagsOffset).value_or(0) & kRowNotifyFirst) != 0) {
    IgnoreStatus(CallConfigAccessChanged(HandleOf(control.HiiHandle), kListNotifyQuestion, 0));
  }
  const SpecialKind kind = SpecialKindOf(special_row);
  const UINT32 list = FindConditionVariable(control);
  if (list == kFormRowsVariable) RefreshCachedVariable(list);
  const bool one_of = IsOneOfCopy(control);
  const UINT16 count = ListCount(list, control);
  UINT16 skipped = 0;
  for (UINT16 i = 0; i < count && node != nullptr; ++i) {
    if (!ElementExists(kind, list, i)) break;
    if (SkipsDisabledEntries(list, one_of) && IsBootListEntryDisabled(i, 0, 0, false)) {
      ++skipped;
      continue;
    }
    ControlRecord* copy = CopyListControl(control);
    if (copy == nullptr) return node;
    const UINT16 value = one_of ? static_cast<UINT16>(i - skipped) : i;
    if (!SetListCompareValue(*copy, value)) {
      FreeListControl(copy);
      return node;
    }
    if (one_of) copy = PrepareOneOf(copy, kind, value, static_cast<UINTN>(i - skipped) + 1);
    SetSpecialControlText(kind, *copy, value);
    AppendOrRepoint(node, copy, build);
  }
  return node;
}
