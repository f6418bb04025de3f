#include "engine/ifr_validate.h"

#include "engine/ifr_walk.h"

namespace {

using enum IfrOpcode;

constexpr UINTN kPackageHeaderSize = sizeof(EFI_HII_PACKAGE_HEADER);
constexpr UINTN kClassGuidCountMask = 0x03;
constexpr UINTN kFormMapMinimum = sizeof(IfrFormMap) + sizeof(IfrFormMapMethod);

UINTN ValueBytes(UINT8 type) { return IfrValueWidth(static_cast<IfrValueType>(type)); }

UINTN FixedLength(IfrOpcode kind) {
  switch (kind) {
    case Form:
      return sizeof(IfrForm);
    case FormMap:
      return kFormMapMinimum;
    case FormSet:
      return sizeof(IfrFormSet);
    case Subtitle:
    case Text:
      return sizeof(IfrOpHeader) + sizeof(IfrStatementHeader);
    case Ref:
    case Action:
      return kIfrQuestionEnd;
    case OneOf:
    case Numeric:
    case CheckBox:
    case Date:
    case Time:
      return kIfrQuestionEnd + 1;
    case OrderedList:
      return offsetof(IfrOrderedList, MaxContainers) + 1;
    case String:
      return offsetof(IfrString, MaxSize) + 1;
    case Password:
      return sizeof(IfrPassword);
    case ResetButton:
      return sizeof(IfrResetButton);
    case OneOfOption:
      return sizeof(IfrOneOfOption);
    case Default:
      return sizeof(IfrDefault);
    case VarStore:
      return sizeof(IfrVarStore);
    case VarStoreNameValue:
      return sizeof(IfrVarStoreNameValue);
    case VarStoreEfi:
      return sizeof(IfrVarStoreEfi);
    case VarStoreDevice:
      return sizeof(IfrVarStoreDevice);
    case Guid:
      return sizeof(IfrGuid);
    case Refresh:
      return sizeof(IfrRefresh);
    case RefreshId:
      return sizeof(IfrRefreshId);
    case Rule:
      return sizeof(IfrRule);
    case NoSubmitIf:
    case InconsistentIf:
      return sizeof(IfrCheck);
    case EqIdVal:
      return sizeof(IfrEqIdVal);
    case EqIdValList:
      return sizeof(IfrEqIdValList);
    default:
      return sizeof(IfrOpHeader);
  }
}

bool IsFormOpcode(IfrOpcode kind) { return kind == Form || kind == FormMap; }

}  // namespace

ByteSpan FormsPackageIfr(ByteSpan package) {
  if (package.size() < kPackageHeaderSize || package[3] != EFI_HII_PACKAGE_FORMS) return {};
  const UINTN length = package[0] | (UINTN{package[1]} << 8) | (UINTN{package[2]} << 16);
  if (length < kPackageHeaderSize || length > package.size()) return {};
  return package.subspan(kPackageHeaderSize, length - kPackageHeaderSize);
}

UINTN MinimumOpcodeLength(ByteSpan op) {
  const IfrOpcode kind = KindOf(op);
  UINTN length = FixedLength(kind);
  if (kind == FormSet && op.size() >= sizeof(IfrFormSet)) {
    length += sizeof(EFI_GUID) * (op[offsetof(IfrFormSet, Flags)] & kClassGuidCountMask);
  } else if (kind == OneOfOption && op.size() >= sizeof(IfrOneOfOption)) {
    length += ValueBytes(op[offsetof(IfrOneOfOption, Type)]);
  } else if (kind == Default && op.size() >= sizeof(IfrDefault)) {
    length += ValueBytes(op[offsetof(IfrDefault, Type)]);
  } else if (kind == EqIdValList && op.size() >= sizeof(IfrEqIdValList)) {
    length += 2 * UINTN{*ReadAt<UINT16>(op, offsetof(IfrEqIdValList, ListLength))};
  }
  return length;
}

EFI_STATUS ValidateFormsPackage(ByteSpan package) {
  if (package.size() < kPackageHeaderSize || package[3] != EFI_HII_PACKAGE_FORMS) return EFI_UNSUPPORTED;
  ByteSpan ifr = FormsPackageIfr(package);
  if (ifr.data() == nullptr) return EFI_INVALID_PARAMETER;
  UINTN depth = 0;
  UINTN formDepth = 0;  // the depth at which a form is open, 0 for none
  for (UINTN offset = 0; offset < ifr.size();) {
    auto op = FrontOpcode(ifr.subspan(offset));
    if (!op || op->size() < MinimumOpcodeLength(*op)) return EFI_INVALID_PARAMETER;
    const IfrOpcode kind = KindOf(*op);
    if (IsFormOpcode(kind)) {
      // A form inside a form has no page to belong to.
      if (formDepth != 0 || !HasScope(*op)) return EFI_INVALID_PARAMETER;
      formDepth = depth + 1;
    }
    if (HasScope(*op)) {
      ++depth;
    } else if (kind == End) {
      if (depth == 0) return EFI_INVALID_PARAMETER;
      if (depth == formDepth) formDepth = 0;
      --depth;
    }
    offset += op->size();
  }
  return depth == 0 ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}
