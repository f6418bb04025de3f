// A forms package becomes pages, controls, variables and form-set rows.
#include "engine/form_parse_internal.h"
#include "engine/ifr_validate.h"
#include "engine/parse_tables.h"

constinit ParseContext ParseSettings{};
constinit UINT16 DynamicPageParentIndex = 0;

namespace {

using enum IfrOpcode;

constexpr EFI_GUID kUserCredentialFormSetGuid = {
    0x337F4407, 0x5AEE, 0x4B83, {0xB2, 0xA7, 0x4E, 0xAD, 0xCA, 0x30, 0x88, 0xCD}};
constexpr UINT32 kSetupAttributes = 7;
constexpr UINT8 kGuidKindClass = 3;
constexpr UINT8 kGuidKindSubClass = 4;
constexpr UINTN kGuidKindOffset = 18;
constexpr UINTN kGuidValueOffset = 19;
constexpr UINT32 kExtraRootLinkAt = 7;

bool IsPageCondition(IfrOpcode kind) { return kind == SuppressIf || kind == GrayOutIf || kind == DisableIf; }

bool IsStaticFormSet(const EFI_GUID& guid) {
  for (UINTN i = 0; i < ParseSettings.staticPageGuidCount; ++i) {
    if (ParseSettings.staticPageGuids[i] == guid) return true;
  }
  return false;
}

UINT16 NextFreePage() {
  return WorkTables.pageOffsets.InUse() ? static_cast<UINT16>(WorkTables.pageOffsets.Count()) : 1;
}

// The root page links to the first page of every form set.
EFI_STATUS LinkFromRootPage(const FormSetParse& fs, UINT16 firstPage) {
  const PageRecord emptyRoot{};
  const UINTN spacers = RootLinkCount == kExtraRootLinkAt ? 2 : 1;
  for (UINTN i = 0; i < spacers; ++i) {
    if (EFI_STATUS status = AppendPageEntry(WorkTables.rootPage, emptyRoot, 0); EFI_ERROR(status)) return status;
  }
  ControlRecord link{};
  link.HiiHandle = fs.HandleValue();
  link.VariableIndex = kNoStorageVariable;
  link.Type = static_cast<UINT16>(ControlType::Link);
  link.DestinationPage = firstPage;
  link.Flags = kControlParsed;
  UINT32 offset = 0;
  if (EFI_STATUS status = AppendControlRecord(link, sizeof(link), &offset); EFI_ERROR(status)) return status;
  if (EFI_STATUS status = AppendPageEntry(WorkTables.rootPage, emptyRoot, offset); EFI_ERROR(status)) return status;
  ++RootLinkCount;
  return EFI_SUCCESS;
}

bool AcceptedClass(ByteSpan op) {
  if ((op[offsetof(IfrFormSet, Flags)] & 0x03) == 0) return false;
  const EFI_GUID classGuid = Field<EFI_GUID>(op, sizeof(IfrFormSet));
  return classGuid == EFI_HII_PLATFORM_SETUP_FORMSET_GUID || classGuid == EFI_HII_DRIVER_HEALTH_FORMSET_GUID;
}

EFI_STATUS StartFormSet(FormSetParse& fs, UINTN offset, ByteSpan op) {
  fs.guid = Field<EFI_GUID>(op, offsetof(IfrFormSet, Guid));
  fs.title = Field<UINT16>(op, offsetof(IfrFormSet, FormSetTitle));
  UINT32 setup = 0;
  if (!FindSetupVariableOfFormSet(fs.guid, &setup)) {
    VariableRecord record{};
    record.Guid = fs.guid;
    __builtin_memcpy(record.Name, u"Setup", sizeof(u"Setup"));
    record.Attributes = kSetupAttributes;
    if (EFI_STATUS status = AppendVariableRecord(record); EFI_ERROR(status)) return status;
    setup = LastAppendedVariable;
  }
  // Bound without a package list, so that no question takes it by id 0.
  if (EFI_STATUS status = AddVarStoreBinding(fs, 0, setup, nullptr); EFI_ERROR(status)) return status;
  const UINT16 firstPage = NextFreePage();
  if (EFI_STATUS status = BuildFormMap(fs, offset, firstPage); EFI_ERROR(status)) return status;
  fs.rootPage = firstPage;
  return LinkFromRootPage(fs, firstPage);
}

EFI_STRING_ID FormTitle(ByteSpan op, UINT32& flags) {
  if (KindOf(op) == Form) return Field<UINT16>(op, offsetof(IfrForm, FormTitle));
  const UINTN methods = (op.size() - sizeof(IfrFormMap)) / sizeof(IfrFormMapMethod);
  for (UINTN i = 0; i < methods; ++i) {
    const UINTN at = sizeof(IfrFormMap) + i * sizeof(IfrFormMapMethod);
    if (Field<EFI_GUID>(op, at + offsetof(IfrFormMapMethod, MethodIdentifier)) == EFI_HII_STANDARD_FORM_GUID) {
      flags |= kPageStandardMap;
      return Field<UINT16>(op, at);
    }
  }
  return Field<UINT16>(op, sizeof(IfrFormMap));
}

// Where the first page of a form set that the setup data does not know
// is placed, and whether it is shown as its own tab.
void PlaceUnknownPage(FormSetParse& fs, PageRecord& head) {
  const bool health = fs.guid == EFI_HII_DRIVER_HEALTH_FORMSET_GUID;
  const bool credential = fs.guid == kUserCredentialFormSetGuid;
  if (head.PageIndex != fs.rootPage) {
    // A form that nothing in its set links to still belongs to the set;
    // only the set's own first page stands for it among the others.
    head.ParentPageIndex = fs.rootPage;
    head.Flags |= kPageShown;
    return;
  }
  head.TitleStringId = fs.title;
  if (ParseSettings.sendFormHandles.empty()) {
    if (!health && !credential) {
      head.Flags |= kPageDynamicTopLevel;
      head.ParentPageIndex = DynamicPageParentIndex;
    }
    if (health) fs.result = EFI_ABORTED;
  }
  head.Flags |= kPageShown;
  if (!ParseSettings.sendFormHandles.empty()) {
    const EFI_GUID* filter = ParseSettings.sendFormGuidFilter;
    if ((filter != nullptr && *filter == fs.guid) || (filter == nullptr && !health && !credential)) {
      head.Flags &= ~kPageShown;
    }
  }
}

EFI_STATUS CreatePage(FormSetParse& fs, ByteSpan op, GrowBuffer& page) {
  PageRecord head{};
  head.HiiHandle = fs.HandleValue();
  head.FormId = Field<UINT16>(op, offsetof(IfrForm, FormId));
  head.PageIndex = NextFreePage();
  auto row = FindOrAddFormSetRow(fs.guid, fs.classId, fs.subClass);
  if (!row) return EFI_OUT_OF_RESOURCES;
  head.FormSetRow = *row;
  head.ParentPageIndex = GetParentOfPage(fs, head.PageIndex);
  head.TitleStringId = FormTitle(op, head.Flags);
  if (!IsStaticFormSet(fs.guid) && head.ParentPageIndex == 0) PlaceUnknownPage(fs, head);
  fs.pageFlags = head.Flags;
  fs.pageIndex = head.PageIndex;
  fs.ordinal = 0;
  fs.listTemplates = 0;
  fs.nested = 0;
  fs.locked = false;
  page.Reset();
  return page.Append(&head, offsetof(PageRecord, ControlOffsets)) ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

// One FORM or FORM_MAP: its page, its controls, then the page itself.
EFI_STATUS ParseOneForm(FormSetParse& fs, UINTN offset, ByteSpan op, UINTN& consumed) {
  GrowBuffer page{sizeof(PageRecord), 128};
  if (EFI_STATUS status = CreatePage(fs, op, page); EFI_ERROR(status)) return status;
  consumed = ParseForm(fs, fs.ifr.subspan(offset), page, false);
  const UINT32 controls = PageUnderConstruction(page)->ControlCount;
  if (controls > kMaximumPageControls) {
    IgnoreStatus(ShowUnrecoverableError(u"Reached QDM Maximum supported Controls"));
  }
  // A page without controls still has its one offset slot.
  if (EFI_STATUS status = page.Reserve(sizeof(PageRecord)); EFI_ERROR(status)) return status;
  return AppendPageRecord(*PageUnderConstruction(page), PageRecordSize(controls));
}

void ReadClassGuid(FormSetParse& fs, ByteSpan op) {
  const UINT8 kind = Field<UINT8>(op, kGuidKindOffset);
  if (op.size() < kGuidValueOffset + sizeof(UINT16)) return;
  if (kind == kGuidKindClass) fs.classId = Field<UINT16>(op, kGuidValueOffset);
  if (kind == kGuidKindSubClass) fs.subClass = Field<UINT16>(op, kGuidValueOffset);
}

EFI_STATUS WalkFormSet(FormSetParse& fs) {
  UINTN depth = 0;
  for (UINTN offset = 0; offset < fs.ifr.size();) {
    ByteSpan op = *FrontOpcode(fs.ifr.subspan(offset));
    const IfrOpcode kind = KindOf(op);
    if (kind == Form || kind == FormMap) {
      UINTN consumed = op.size();
      if (EFI_STATUS status = ParseOneForm(fs, offset, op, consumed); EFI_ERROR(status)) return status;
      offset += consumed;
      continue;
    }
    offset += op.size();
    if (kind == FormSet) {
      if (!AcceptedClass(op)) return EFI_ABORTED;
      if (EFI_STATUS status = StartFormSet(fs, offset - op.size(), op); EFI_ERROR(status)) return status;
    } else if (IsPageCondition(kind) && fs.formSetCondition == nullptr) {
      fs.formSetCondition = op.data();
      fs.formSetConditionDepth = depth + 1;
    } else if (kind == VarStore || kind == VarStoreNameValue || kind == VarStoreEfi) {
      if (EFI_STATUS status = BindVarStoreOpcode(fs, op); EFI_ERROR(status)) return status;
    } else if (kind == Guid) {
      ReadClassGuid(fs, op);
    }
    if (HasScope(op)) {
      ++depth;
    } else if (kind == End && depth != 0) {
      if (depth == fs.formSetConditionDepth) fs.formSetCondition = nullptr;
      --depth;
    }
  }
  return fs.result;
}

}  // namespace

ByteSpan PackageOf(const FormSetHandleRecord& entry) {
  if (entry.Package == nullptr || entry.PackageSize < sizeof(EFI_HII_PACKAGE_HEADER)) return {};
  return ByteSpan(entry.Package, entry.PackageSize);
}

EFI_STATUS ParseFormSet(FormSetHandleRecord& entry) {
  ByteSpan package = PackageOf(entry);
  EFI_STATUS status = ValidateFormsPackage(package);
  if (!EFI_ERROR(status)) {
    FormSetParse fs;
    fs.ifr = FormsPackageIfr(package);
    fs.handle = entry.Handle;
    status = WalkFormSet(fs);
  }
  entry.Parsed = 1;
  return status;
}
