// What a question's scope says about its storage, defaults, refresh and
// checks.
#include "engine/form_parse_internal.h"
#include "engine/forms_sources.h"
#include "engine/ifr_conditions.h"
#include "engine/parse_tables.h"

namespace {

using enum IfrOpcode;

constexpr EFI_DEFAULT_ID kStandardDefaultStore = 0x0000;
constexpr EFI_DEFAULT_ID kManufacturingDefaultStore = 0x0020;
constexpr UINT8 kOptionStandardDefault = 0x10;
constexpr UINT8 kOptionManufacturingDefault = 0x20;
constexpr UINT8 kCheckBoxStandardDefault = 0x01;
constexpr UINT8 kCheckBoxManufacturingDefault = 0x02;
constexpr UINT8 kDateTimeStorageMask = 0x30;
constexpr UINT8 kDateTimeTimeStorage = 0x10;
constexpr UINT32 kDateTimeRefresh = 5;
constexpr UINT32 kActionRefresh = 1;
constexpr UINT16 kActionRefreshCompareValue = 11;
constexpr UINT32 kRefreshPerSecond = 5;
constexpr UINT32 kLongestRefresh = 255;
constexpr UINT8 kLongestRefreshInterval = 51;  // 51 x 5 fills the byte
constexpr UINT16 kRefDefaultWidth = 22;
constexpr UINTN kRefreshShift = 8;

void SetRefresh(QuestionScan& scan, UINT32 period) {
  scan.flags = (scan.flags & ~kControlRefreshPeriodMask) | ((period << kRefreshShift) & kControlRefreshPeriodMask);
}

// The package bytes from a condition on; empty for one outside the package.
ByteSpan FromCondition(const FormSetParse& fs, const UINT8* condition) {
  if (condition < fs.ifr.data() || condition >= fs.ifr.data() + fs.ifr.size()) return {};
  return fs.ifr.subspan(static_cast<UINTN>(condition - fs.ifr.data()));
}

struct QuestionFields {
  UINT8 flags = 0;
  UINT16 varStoreInfo = 0;
};

UINT16 SizedWidth(ByteSpan op) {
  return static_cast<UINT16>(1u << (Field<UINT8>(op, kIfrQuestionEnd) & kNumericSizeMask));
}

// The question opcode itself: storage, width and the refresh that some
// kinds imply.
QuestionFields ScanQuestion(FormSetParse& fs, ByteSpan op, const UINT8* condition, QuestionScan& scan) {
  QuestionFields q{Field<UINT8>(op, kIfrQuestionFlagsOffset), Field<UINT16>(op, kIfrVarStoreInfoOffset)};
  const EFI_VARSTORE_ID store = Field<UINT16>(op, kIfrVarStoreIdOffset);
  switch (KindOf(op)) {
    case OneOf:
    case Numeric:
      scan.width = SizedWidth(op);
      break;
    case CheckBox: {
      scan.width = 1;
      const UINT8 box = Field<UINT8>(op, offsetof(IfrCheckBox, Flags));
      scan.standard[0] = (box & kCheckBoxStandardDefault) ? 1 : 0;
      scan.manufacturing[0] = (box & kCheckBoxManufacturingDefault) ? 1 : 0;
      break;
    }
    case OrderedList:
      scan.width = Field<UINT8>(op, offsetof(IfrOrderedList, MaxContainers));
      break;
    case Action:
      if (SuppressIfCompareValueIn(FromCondition(fs, condition), op.data()) == kActionRefreshCompareValue)
        SetRefresh(scan, kActionRefresh);
      break;
    case Date:
    case Time:
      if ((Field<UINT8>(op, offsetof(IfrDate, Flags)) & kDateTimeStorageMask) == kDateTimeTimeStorage) {
        SetRefresh(scan, kDateTimeRefresh);
      }
      break;
    default:
      break;
  }
  switch (KindOf(op)) {
    case OneOf:
    case Numeric:
    case CheckBox:
    case OrderedList:
    case Password:
    case String:
    case Action:
    case Date:
    case Time:
      scan.variableIndex = GetVariableIndexOfVarStoreId(fs, store, op, scan.width);
      break;
    default:
      break;
  }
  return q;
}

EFI_STATUS AddDefaultEntry(QuestionScan& scan, EFI_DEFAULT_ID id, UINT16 width, const UINT8* value) {
  DefaultEntry entry{id, width, {}};
  __builtin_memcpy(entry.value, value, width < kMaximumDefaultWidth ? width : kMaximumDefaultWidth);
  return scan.entries.Append(&entry, sizeof(entry)) ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

void ScanOption(ByteSpan op, ByteSpan next, QuestionScan& scan) {
  const UINT8 flags = Field<UINT8>(op, offsetof(IfrOneOfOption, Flags));
  const UINT8 type = Field<UINT8>(op, offsetof(IfrOneOfOption, Type));
  UINT16 width = scan.width;
  ByteSpan value = op.subspan(kOptionValueOffset);
  if (flags & kOptionStandardDefault) ReadIfrDefaultValue(type, value, width, scan.standard, next);
  width = scan.width;
  if (flags & kOptionManufacturingDefault) ReadIfrDefaultValue(type, value, width, scan.manufacturing, next);
}

void ScanDefault(ByteSpan op, ByteSpan next, UINT16 questionWidth, QuestionScan& scan) {
  const EFI_DEFAULT_ID id = Field<UINT16>(op, offsetof(IfrDefault, DefaultId));
  const UINT8 type = Field<UINT8>(op, offsetof(IfrDefault, Type));
  UINT16 width = 0;
  if (type == static_cast<UINT8>(IfrValueType::Buffer)) width = static_cast<UINT16>(op.size() - sizeof(IfrDefault));
  if (type == static_cast<UINT8>(IfrValueType::Ref)) width = kRefDefaultWidth;
  if (HasScope(op) && type > static_cast<UINT8>(IfrValueType::Buffer)) {
    scan.flags |= kControlDefaultByExpression;
    return;
  }
  UINT8 value[kMaximumDefaultWidth] = {};
  ReadIfrDefaultValue(type, op.subspan(sizeof(IfrDefault)), width, value, next);
  if (type == static_cast<UINT8>(IfrValueType::Other) && width == 0) scan.flags |= kControlDefaultByExpression;
  if (questionWidth != 0) width = questionWidth;
  if (width > scan.width) scan.width = width;
  const UINTN copied = width < kMaximumDefaultWidth ? width : kMaximumDefaultWidth;
  if (id == kStandardDefaultStore) __builtin_memcpy(scan.standard, value, copied);
  if (id == kManufacturingDefaultStore) __builtin_memcpy(scan.manufacturing, value, copied);
  IgnoreStatus(AddDefaultEntry(scan, id, width, value));
}

void ScanRefresh(ByteSpan op, QuestionScan& scan) {
  const UINT8 interval = Field<UINT8>(op, offsetof(IfrRefresh, RefreshInterval));
  SetRefresh(scan, interval >= kLongestRefreshInterval ? kLongestRefresh : interval * kRefreshPerSecond);
}

// Control flags that mirror the question flags.
void ApplyQuestionFlags(const QuestionFields& q, QuestionScan& scan) {
  scan.flags &= ~(kControlResetRequired | kControlReadOnly | kControlInteractive);
  if (q.flags & kQuestionResetRequired) scan.flags |= kControlResetRequired;
  if (q.flags & kQuestionReadOnly) scan.flags |= kControlReadOnly;
  if (q.flags & kQuestionCallback) scan.flags |= kControlInteractive;
}

// A store with flags keeps the offset of its last question, and a
// nameless one takes that question's name.
void NoteStoreOfQuestion(FormSetParse& fs, const QuestionFields& q, const QuestionScan& scan) {
  VariableRecord* r = scan.variableIndex == kNoStorageVariable ? nullptr : WorkVariable(scan.variableIndex);
  if (r == nullptr || r->StoreFlags == 0) return;
  r->VarStoreInfo = q.varStoreInfo;
  if (r->Name[0] != 0) return;
  PoolPtr<CHAR16> name = ReadString(fs.handle, q.varStoreInfo);
  for (UINTN i = 0; name && i + 1 < kVariableNameChars && name.Get()[i] != 0; ++i) r->Name[i] = name.Get()[i];
}

}  // namespace

void ReadIfrDefaultValue(UINT8 type, ByteSpan value, UINT16& width, UINT8* out, ByteSpan next) {
  switch (static_cast<IfrValueType>(type)) {
    case IfrValueType::Uint8:
    case IfrValueType::Boolean:
      width = 1;
      break;
    case IfrValueType::Uint16:
    case IfrValueType::String:
      width = 2;
      break;
    case IfrValueType::Uint32:
    case IfrValueType::Date:
      width = 4;
      break;
    case IfrValueType::Time:
      width = 3;
      break;
    case IfrValueType::Uint64:
      width = 8;
      break;
    case IfrValueType::Buffer:
    case IfrValueType::Ref:
      break;
    case IfrValueType::Other: {
      // A constant VALUE behind the DEFAULT; anything else is an expression.
      auto op = FrontOpcode(next);
      width = 0;
      if (!op || KindOf(*op) != IfrOpcode::Value || !HasScope(*op)) return;
      auto constant = FrontOpcode(next.subspan(op->size()));
      if (!constant) return;
      const UINT8 kind = (*constant)[0];
      if (kind < static_cast<UINT8>(IfrOpcode::Uint8) || kind > static_cast<UINT8>(IfrOpcode::Uint64)) return;
      width = static_cast<UINT16>(1u << (kind - static_cast<UINT8>(IfrOpcode::Uint8)));
      value = constant->subspan(sizeof(IfrOpHeader));
      break;
    }
    default:
      width = 0;
      return;
  }
  const UINTN copied = width < kMaximumDefaultWidth ? width : kMaximumDefaultWidth;
  const UINTN present = copied < value.size() ? copied : value.size();
  __builtin_memset(out, 0, copied);
  if (present != 0) __builtin_memcpy(out, value.data(), present);
}

UINTN ScanQuestionScope(FormSetParse& fs, ByteSpan scope, const UINT8* condition, bool checkPass, QuestionScan& scan) {
  auto first = FrontOpcode(scope);
  if (!first) return 0;
  const QuestionFields q = ScanQuestion(fs, *first, condition, scan);
  const UINT16 questionWidth = scan.width;
  UINTN depth = HasScope(*first) ? 1 : 0;
  for (UINTN offset = first->size(); depth != 0 && offset < scope.size();) {
    auto op = FrontOpcode(scope.subspan(offset));
    if (!op) break;
    offset += op->size();
    ByteSpan next = scope.subspan(offset);
    switch (KindOf(*op)) {
      case OneOfOption:
        ScanOption(*op, next, scan);
        break;
      case Locked:
        scan.flags |= kControlReadOnly;
        break;
      case Refresh:
        ScanRefresh(*op, scan);
        break;
      case Default:
        ScanDefault(*op, next, questionWidth, scan);
        break;
      case VarStoreDevice:
        if (scan.devicePath == 0) scan.devicePath = Field<UINT16>(*op, offsetof(IfrVarStoreDevice, DevicePath));
        break;
      case NoSubmitIf:
        scan.wantsNoSubmitPass |= !checkPass;
        break;
      case InconsistentIf:
        scan.wantsInconsistentPass |= !checkPass;
        break;
      case RefreshId:
        scan.refreshGroup = Field<EFI_GUID>(*op, offsetof(IfrRefreshId, RefreshEventGroupId));
        scan.flags |= kControlRefreshByEvent;
        break;
      default:
        break;
    }
    if (HasScope(*op)) {
      ++depth;
    } else if (KindOf(*op) == End) {
      --depth;
    }
  }
  const bool question = first->size() >= kIfrQuestionEnd && KindOf(*first) != Subtitle && KindOf(*first) != Text;
  if (question) ApplyQuestionFlags(q, scan);
  if (question) NoteStoreOfQuestion(fs, q, scan);
  return scan.DefaultCount();
}
