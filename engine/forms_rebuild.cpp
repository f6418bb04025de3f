// ParseAllHiiForms: the setup data's static pages and every form set of the
// HII database become new live tables; the static pages keep their indices
// unless the form set they were built from has changed since.
#include "engine/forms_rebuild.h"

#include <algorithm>

#include "engine/dynamic_pages.h"
#include "engine/engine.h"
#include "engine/forms_sources.h"
#include "engine/ifr_validate.h"
#include "engine/ifr_walk.h"
#include "engine/parse_tables.h"
#include "engine/variables.h"
#include "platform/uefi/hii_database.h"

[[clang::no_destroy]] constinit RebuildState Rebuild{};

namespace {

using enum IfrOpcode;

constexpr EFI_GUID kDynamicPageCountGuid = {
    0xB63BF800, 0xF267, 0x4F55, {0x92, 0x17, 0xE9, 0x7F, 0xB3, 0xB6, 0x98, 0x46}};
constexpr UINT32 kBootServiceAccess = 2;
constexpr EFI_HII_DATABASE_NOTIFY_TYPE kNotifyTypes[] = {
    EFI_HII_DATABASE_NOTIFY_NEW_PACK, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK, EFI_HII_DATABASE_NOTIFY_ADD_PACK};
constexpr UINT8 kPackageTypeForms = 0x02;
constexpr UINTN kRootFormSetHead = 27;  // package header and FORM_SET
constexpr UINTN kRootFormSetGuidAt = 6;
constexpr UINTN kRootRefLength = 15;
constexpr UINTN kRootLinkRows = 9;
constexpr UINT32 kPackageLengthMask = 0x00FFFFFF;
constexpr UINTN kFormSetTitleAt = 18;
constexpr UINTN kFormSetHelpAt = 20;

// The board's main form set: its tabs get links on the root page.
constexpr EFI_GUID kMainFormSetGuid = {0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};
constexpr EFI_FORM_ID kRootLinkForms[] = {10003, 10004, 10009, 10010, 10013, 10015, 10017, 10018};

// Guards all the static tables read here: the blob's offsets are checked.
template <typename T>
T* StaticAt(const CountedTable* table, UINT32 index, UINTN minimum = sizeof(T)) {
  if (table == nullptr || index >= table->Count) return nullptr;
  const auto* base = reinterpret_cast<const UINT8*>(table);
  const UINTN tableAt = static_cast<UINTN>(base - StaticSetup.Blob);
  const UINTN at = tableAt + table->Offsets[index];
  if (at < tableAt || at > StaticBlobSize() || StaticBlobSize() - at < minimum) return nullptr;
  return reinterpret_cast<T*>(StaticSetup.Blob + at);
}

// Static pages are relative to the blob itself.
PageRecord* StaticPage(UINT32 index) {
  const CountedTable* table = StaticSetup.PageTable;
  if (table == nullptr || index >= table->Count) return nullptr;
  const UINTN at = table->Offsets[index];
  if (at > StaticBlobSize() || StaticBlobSize() - at < sizeof(PageRecord)) return nullptr;
  auto* page = reinterpret_cast<PageRecord*>(StaticSetup.Blob + at);
  return PageRecordSize(page->ControlCount) <= StaticBlobSize() - at ? page : nullptr;
}

UINT32 StaticPageCount() { return StaticSetup.PageTable == nullptr ? 0 : StaticSetup.PageTable->Count; }

FormSetRow StaticRow(UINT16 row) {
  const FormSetRow* r = StaticAt<FormSetRow>(StaticSetup.FormSetTable, row);
  return r == nullptr ? FormSetRow{} : *r;
}

FormSetHandleRecord& RootEntry() { return Rebuild.Entries[Rebuild.EntryCount - 1]; }
UINTN RootIndex() { return Rebuild.EntryCount - 1; }

EFI_STATUS RegisterNotifications() {
  EFI_HII_DATABASE_PROTOCOL& db = *HiiProtocols.Database;
  for (UINTN i = 0; i < std::size(kNotifyTypes); ++i) {
    EFI_STATUS status = db.RegisterPackageNotify(&db, kPackageTypeForms, nullptr, OnHiiPackageNotify, kNotifyTypes[i],
                                                 &Rebuild.NotifyHandles[i]);
    if (EFI_ERROR(status)) return status;
  }
  return EFI_SUCCESS;
}

// The root entry's package: a FORM_SET of the root GUID, then one REF per
// top-level static page whose form set is present.
EFI_STATUS AllocateRootBuffers(UINTN staticPages) {
  PoolPtr<UINT8> links = AllocateZeroed<UINT8>(kRootLinkRows * kRootRefLength);
  PoolPtr<UINT8> root = AllocateZeroed<UINT8>(kRootFormSetHead + kRootRefLength * staticPages);
  if (!links || !root) return EFI_OUT_OF_RESOURCES;
  UINT8* p = root.Get();
  p[4] = static_cast<UINT8>(FormSet);
  p[5] = static_cast<UINT8>(sizeof(IfrFormSet));
  const EFI_GUID rootGuid = ReadAt<EFI_GUID>(ByteSpan(StaticSetup.Blob, StaticBlobSize()), 20).value_or(EFI_GUID{});
  __builtin_memcpy(p + kRootFormSetGuidAt, &rootGuid, sizeof(rootGuid));
  RootEntry().Package = root.Release();
  RootEntry().PackageSize = kRootFormSetHead;
  Rebuild.RootLinkIfr = links.Release();
  Rebuild.RootLinkIfrUsed = 0;
  return EFI_SUCCESS;
}

void WriteRef(UINT8* at, EFI_STRING_ID prompt, EFI_STRING_ID help) {
  at[0] = static_cast<UINT8>(Ref);
  at[1] = static_cast<UINT8>(kRootRefLength);
  __builtin_memcpy(at + kIfrPromptOffset, &prompt, sizeof(prompt));
  __builtin_memcpy(at + kIfrHelpOffset, &help, sizeof(help));
}

// A top-level static page whose form set is present gets a REF in the root
// package, with the form set's title and help.
void BindStaticRootPage() {
  RootLinkCount = 0;
  for (UINT32 j = 1; j < StaticPageCount(); ++j) {
    const PageRecord* page = StaticPage(j);
    if (page == nullptr || page->ParentPageIndex != 0) continue;
    ++RootLinkCount;
    const UINTN owner = FindFormSetOfStaticPage(StaticRow(page->FormSetRow), page->FormId);
    if (owner == RootIndex()) continue;
    ByteSpan set = PackageOf(Rebuild.Entries[owner]);
    FormSetHandleRecord& root = RootEntry();
    WriteRef(root.Package + root.PackageSize, ReadAt<UINT16>(set, 4 + kFormSetTitleAt).value_or(0),
             ReadAt<UINT16>(set, 4 + kFormSetHelpAt).value_or(0));
    root.PackageSize += kRootRefLength;
  }
  RootEntry().Handle = Rebuild.EntryCount > 1 ? Rebuild.Entries[0].Handle : nullptr;
  const UINT32 length = static_cast<UINT32>(RootEntry().PackageSize) | (UINT32{kPackageTypeForms} << 24);
  __builtin_memcpy(RootEntry().Package, &length, sizeof(length));
}

EFI_STATUS AppendStaticTables() {
  for (UINT32 i = 0; StaticSetup.VariableTable != nullptr && i < StaticSetup.VariableTable->Count; ++i) {
    const VariableRecord* r = StaticAt<VariableRecord>(StaticSetup.VariableTable, i);
    if (EFI_STATUS status = AppendVariableRecord(r ? *r : VariableRecord{}); EFI_ERROR(status)) return status;
  }
  for (UINT32 i = 0; StaticSetup.FormSetTable != nullptr && i < StaticSetup.FormSetTable->Count; ++i) {
    if (EFI_STATUS status = AppendFormSetRecord(StaticRow(static_cast<UINT16>(i))); EFI_ERROR(status)) return status;
  }
  return EFI_SUCCESS;
}

[[clang::no_destroy]] constinit GrowBuffer StaticPageGuids{16 * sizeof(EFI_GUID), 16 * sizeof(EFI_GUID)};

EFI_STATUS ListStaticPageGuids() {
  StaticPageGuids.Reset();
  for (UINT32 j = 0; j < StaticPageCount(); ++j) {
    const PageRecord* page = StaticPage(j);
    const EFI_GUID guid = page ? StaticRow(page->FormSetRow).Guid : EFI_GUID{};
    if (!StaticPageGuids.Append(&guid, sizeof(guid))) return EFI_OUT_OF_RESOURCES;
  }
  ParseSettings.staticPageGuids = reinterpret_cast<const EFI_GUID*>(StaticPageGuids.Data());
  ParseSettings.staticPageGuidCount = StaticPageGuids.Used() / sizeof(EFI_GUID);
  return EFI_SUCCESS;
}

// Whether the static pages of the entry still fit its forms package: the
// setup data records the length of the package its pages were built from.
bool StaticPagesStale(const FormSetHandleRecord& entry) {
  const CountedTable* table = StaticSetup.FormSetTable;
  const ByteSpan match(SetupData.FormSetMatchTable, SetupData.FormSetMatchTableSize);
  for (UINT32 k = 1; table != nullptr && k < table->Count; ++k) {
    const FormSetRow row = StaticRow(static_cast<UINT16>(k));
    auto owner = FrontOpcode(FormsPackageIfr(PackageOf(entry)));
    const EFI_GUID guid =
        owner ? ReadAt<EFI_GUID>(*owner, offsetof(IfrFormSet, Guid)).value_or(EFI_GUID{}) : EFI_GUID{};
    if (row.Class != entry.Class || row.SubClass != entry.SubClass || row.Guid != guid) continue;
    const UINT32 built = ReadAt<UINT32>(match, (k - 1) * 2 * sizeof(UINT32)).value_or(0) & kPackageLengthMask;
    return built != (entry.PackageSize & kPackageLengthMask);
  }
  return false;
}

EFI_STATUS ParseEntry(FormSetHandleRecord& entry, UINT64* successes) {
  if (entry.Parsed) return EFI_SUCCESS;
  const EFI_STATUS status = ParseFormSet(entry);
  if (status == EFI_SUCCESS && successes != nullptr) ++*successes;
  return status == EFI_OUT_OF_RESOURCES ? status : EFI_SUCCESS;
}

// A static page's root link to one of the main form set's tabs.
EFI_STATUS AddRootLink(const PageRecord& page, UINT16 pageIndex) {
  EFI_GUID guid{};
  if (Forms.formSetGuid == nullptr) return EFI_SUCCESS;
  guid = StaticRow(page.FormSetRow).Guid;
  if (guid != kMainFormSetGuid || std::ranges::find(kRootLinkForms, page.FormId) == std::end(kRootLinkForms)) {
    return EFI_SUCCESS;
  }
  if (Rebuild.RootLinkIfrUsed + kRootRefLength > kRootLinkRows * kRootRefLength) return EFI_SUCCESS;
  const PageRecord emptyRoot{};
  const UINTN spacers = RootLinkCount == 7 ? 2 : 1;
  for (UINTN i = 0; i < spacers; ++i) {
    if (EFI_STATUS status = AppendPageEntry(WorkTables.rootPage, emptyRoot, 0); EFI_ERROR(status)) return status;
  }
  UINT8* ref = Rebuild.RootLinkIfr + Rebuild.RootLinkIfrUsed;
  WriteRef(ref, page.TitleStringId, 0);
  Rebuild.RootLinkIfrUsed += kRootRefLength;
  ControlRecord link{};
  link.HiiHandle = page.HiiHandle;
  link.VariableIndex = kNoStorageVariable;
  link.Type = static_cast<UINT16>(ControlType::Link);
  link.DestinationPage = pageIndex;
  link.Flags = kControlParsed;
  link.Opcode = AddressOf(ref);
  UINT32 offset = 0;
  if (EFI_STATUS status = AppendControlRecord(link, sizeof(link), &offset); EFI_ERROR(status)) return status;
  ++RootLinkCount;
  return AppendPageEntry(WorkTables.rootPage, emptyRoot, offset);
}

// One static page: dropped when its form set changed (that form set is
// parsed instead), else copied with the handle of its form set.
EFI_STATUS CopyStaticPage(UINT32 j) {
  const PageRecord* stored = StaticPage(j);
  if (stored == nullptr) return EFI_SUCCESS;
  const UINTN owner = j == 0 ? RootIndex() : FindFormSetOfStaticPage(StaticRow(stored->FormSetRow), stored->FormId);
  FormSetHandleRecord& entry = Rebuild.Entries[owner];
  PageRecord head = *stored;
  head.ControlCount = 0;
  if (owner != RootIndex()) {
    // Only the form sets that no static page knows count as added.
    if (StaticPagesStale(entry)) return ParseEntry(entry, nullptr);
    entry.Parsed = 1;
    head.HiiHandle = reinterpret_cast<UINT64>(entry.Handle);
  } else {
    head.HiiHandle = 0;
  }
  // The setup data's pages carry no controls of their own; the forms of
  // their form sets give them.
  if (j == 0)
    return WorkTables.rootPage.Append(&head, offsetof(PageRecord, ControlOffsets)) ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
  head.PageIndex = static_cast<UINT16>(WorkTables.pageOffsets.InUse() ? WorkTables.pageOffsets.Count() : 1);
  if (EFI_STATUS status = AppendPageRecord(head, sizeof(PageRecord)); EFI_ERROR(status)) return status;
  return AddRootLink(head, head.PageIndex);
}

EFI_STATUS BuildWorkTables() {
  if (EFI_STATUS status = AllocateRootBuffers(StaticPageCount()); EFI_ERROR(status)) return status;
  BindStaticRootPage();
  if (EFI_STATUS status = AppendStaticTables(); EFI_ERROR(status)) return status;
  if (EFI_STATUS status = ListStaticPageGuids(); EFI_ERROR(status)) return status;
  Rebuild.DynamicPageCounter = 0;
  for (UINT32 j = 0; j < StaticPageCount(); ++j) {
    if (EFI_STATUS status = CopyStaticPage(j); EFI_ERROR(status)) return status;
  }
  for (UINTN i = 0; i < RootIndex(); ++i) {
    if (EFI_STATUS status = ParseEntry(Rebuild.Entries[i], &Rebuild.DynamicPageCounter); EFI_ERROR(status)) {
      return status;
    }
  }
  return EFI_SUCCESS;
}

void FreeEntries() {
  for (UINTN i = 0; i < Rebuild.EntryCount; ++i) FreePoolBlock(Rebuild.Entries[i].Package);
  FreePoolBlock(Rebuild.Entries);
  Rebuild.Entries = nullptr;
  Rebuild.EntryCount = 0;
}

bool RebuildInUse() {
  return Rebuild.PageArea != nullptr || Rebuild.Entries != nullptr || WorkTables.pageOffsets.InUse();
}

}  // namespace

void RecordDynamicPageCount() {
  UINT64 count = Rebuild.DynamicPageCounter;
  CHAR16 name[] = u"DynamicPageCount";
  EFI_GUID guid = kDynamicPageCountGuid;
  IgnoreStatus(EngineServices.RuntimeServices->SetVariable(name, &guid, kBootServiceAccess, sizeof(count), &count));
  RefreshCachedVariable(IndexOf(VariableIndex::DynamicPageCount));
}

EFI_STATUS ParseAllHiiForms() {
  if (RebuildInUse()) IgnoreStatus(ResetToStaticSetupData());
  IgnoreStatus(LocateHiiProtocols());
  if (HiiProtocols.Database == nullptr) return EFI_NOT_READY;
  if (EFI_STATUS status = RegisterNotifications(); EFI_ERROR(status)) return status;
  if (EFI_STATUS status = CollectHiiHandles(); EFI_ERROR(status)) return status;
  BindFormsSources();
  if (EFI_STATUS status = BuildWorkTables(); EFI_ERROR(status)) return status;
  RecordDynamicPageCount();
  if (EFI_STATUS status = MergeFormSetTables(); EFI_ERROR(status)) return status;
  if (EFI_STATUS status = MergeVariableTables(); EFI_ERROR(status)) return status;
  return MergePageTables();
}

EFI_STATUS ResetToStaticSetupData() {
  ReleaseQuestionIndex();
  FreeEntries();
  ResetWorkTables();
  for (UINT8** owned : {&Rebuild.RootLinkIfr, &Rebuild.PageArea, &Rebuild.VariableArea, &Rebuild.FormSetArea}) {
    FreePoolBlock(*owned);
    *owned = nullptr;
  }
  Rebuild.RootLinkIfrUsed = 0;
  Rebuild.PageAreaSize = 0;
  StaticPageGuids.Reset();
  ParseSettings.staticPageGuids = nullptr;
  ParseSettings.staticPageGuidCount = 0;
  SetupData.PageRecordArea = StaticSetup.Blob;
  SetupData.PageTable = StaticSetup.PageTable;
  SetupData.VariableTable = StaticSetup.VariableTable;
  SetupData.FormSetTable = StaticSetup.FormSetTable;
  SetupData.FirstFormSet = StaticSetup.FirstFormSet;
  for (EFI_HANDLE& notify : Rebuild.NotifyHandles) {
    if (notify != nullptr && HiiProtocols.Database != nullptr) {
      IgnoreStatus(HiiProtocols.Database->UnregisterPackageNotify(HiiProtocols.Database, notify));
    }
    notify = nullptr;
  }
  return EFI_SUCCESS;
}
