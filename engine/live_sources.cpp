// The forms readers over the live tables: before the first rebuild the
// setup data's own, afterwards the merged ones and the ControlArea.
#include "engine/engine.h"
#include "engine/forms_rebuild.h"
#include "engine/forms_sources.h"
#include "engine/parse_tables.h"
#include "engine/strings.h"

namespace {

// The bytes that hold the page records and those that hold the controls.
ByteSpan PageBytes() {
  if (SetupData.PageRecordArea == nullptr) return {};
  if (Rebuild.PageArea != nullptr) return ByteSpan(Rebuild.PageArea, Rebuild.PageAreaSize);
  return ByteSpan(StaticSetup.Blob, StaticBlobSize());
}

ByteSpan ControlBytes() {
  if (Rebuild.PageArea != nullptr) return ByteSpan(ControlArea.Data(), ControlArea.Used());
  if (SetupData.ControlArea == nullptr) return {};
  const UINTN start = static_cast<UINTN>(SetupData.ControlArea - StaticSetup.Blob);
  return ByteSpan(SetupData.ControlArea, StaticBlobSize() - start);
}

EFI_STATUS LivePage(UINT32 index, PageRecord** page) {
  const CountedTable* table = SetupData.PageTable;
  if (table == nullptr) return EFI_NOT_READY;
  if (index >= table->Count) return EFI_INVALID_PARAMETER;
  const ByteSpan bytes = PageBytes();
  const UINTN at = table->Offsets[index];
  if (at > bytes.size() || bytes.size() - at < sizeof(PageRecord)) return EFI_INVALID_PARAMETER;
  auto* record = reinterpret_cast<PageRecord*>(const_cast<UINT8*>(bytes.data()) + at);
  if (PageRecordSize(record->ControlCount) > bytes.size() - at) return EFI_INVALID_PARAMETER;
  *page = record;
  return EFI_SUCCESS;
}

EFI_STATUS LiveControl(UINT32 pageIndex, UINT32 position, ControlRecord** control) {
  PageRecord* page = nullptr;
  if (EFI_STATUS status = LivePage(pageIndex, &page); EFI_ERROR(status)) return status;
  if (position >= page->ControlCount) return EFI_INVALID_PARAMETER;
  const ByteSpan bytes = ControlBytes();
  const UINTN at = page->ControlOffsets[position];
  if (at > bytes.size() || bytes.size() - at < sizeof(ControlRecord)) return EFI_INVALID_PARAMETER;
  *control = reinterpret_cast<ControlRecord*>(const_cast<UINT8*>(bytes.data()) + at);
  return EFI_SUCCESS;
}

EFI_STATUS LiveFormSetGuid(UINT16 row, EFI_GUID* guid) {
  const CountedTable* table = SetupData.FormSetTable;
  if (table == nullptr || row >= table->Count) return EFI_NOT_FOUND;
  __builtin_memcpy(guid, reinterpret_cast<const UINT8*>(table) + table->Offsets[row], sizeof(EFI_GUID));
  return EFI_SUCCESS;
}

// A row holds the GUID at 0 and the kind, the last field read, at 100.
constexpr UINTN kSpecialRowBytes = 104;

// The rows lie in the blob behind the table's own offsets.
const UINT8* LiveSpecialVariableRow(const EFI_GUID& guid) {
  const CountedTable* table = SetupData.SpecialVariableTable;
  if (table == nullptr || StaticSetup.Blob == nullptr) return nullptr;
  const auto* start = reinterpret_cast<const UINT8*>(table);
  const UINT8* end = StaticSetup.Blob + StaticBlobSize();
  if (start < StaticSetup.Blob || start + sizeof(UINT32) > end) return nullptr;
  const UINTN room = static_cast<UINTN>(end - start);
  if (table->Count > (room - sizeof(UINT32)) / sizeof(UINT32)) return nullptr;
  for (UINT32 i = 0; i < table->Count; ++i) {
    const UINTN at = table->Offsets[i];
    if (at > room || room - at < kSpecialRowBytes) continue;
    EFI_GUID rowGuid;
    __builtin_memcpy(&rowGuid, start + at, sizeof(rowGuid));
    if (rowGuid == guid) return start + at;
  }
  return nullptr;
}

ByteSpan Within(const UINT8* start, UINTN size, const UINT8* opcode) {
  if (start == nullptr || opcode < start || opcode >= start + size) return {};
  return ByteSpan(opcode, static_cast<UINTN>(start + size - opcode));
}

ByteSpan LivePackageBytes(const UINT8* opcode) {
  for (UINTN i = 0; i < Rebuild.EntryCount; ++i) {
    ByteSpan found = Within(Rebuild.Entries[i].Package, Rebuild.Entries[i].PackageSize, opcode);
    if (!found.empty()) return found;
  }
  return Within(Rebuild.RootLinkIfr, Rebuild.RootLinkIfrUsed, opcode);
}

EFI_UNICODE_COLLATION_PROTOCOL* LiveCollation() {
  EFI_UNICODE_COLLATION_PROTOCOL* collation = nullptr;
  return EFI_ERROR(LocateUnicodeCollation(&collation)) ? nullptr : collation;
}

}  // namespace

void BindFormsSources() {
  Forms.pageRecord = LivePage;
  Forms.pageControl = LiveControl;
  Forms.formSetGuid = LiveFormSetGuid;
  Forms.packageBytesFrom = LivePackageBytes;
  Forms.getString = [](EFI_HII_HANDLE handle, EFI_STRING_ID id) { return GetHiiString(handle, id, nullptr); };
  Forms.newString = [](EFI_HII_HANDLE handle, const CHAR16* text) {
    const EFI_STRING_ID id = NewStringAllLanguages(handle, text);
    return id == kNoStringId ? EFI_STRING_ID{0} : id;
  };
  Forms.collation = LiveCollation;
  Forms.specialVariableRow = LiveSpecialVariableRow;
}
