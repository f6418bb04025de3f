// Which VariableRecord each varstore of a form set stands for.
#include "engine/form_parse_internal.h"
#include "engine/forms_sources.h"
#include "engine/ifr_access.h"
#include "engine/parse_tables.h"

namespace {

using enum IfrOpcode;

struct VarStoreFields {
  EFI_GUID guid{};
  UINT32 id = 0;
  UINT32 attributes = 0;
  UINT32 flags = 0;
  UINT16 size = 0;
  CHAR16 name[kVariableNameChars] = {};
};

// ASCII names are widened byte by byte and cut to the name field.
void WidenName(ByteSpan ascii, CHAR16* name) {
  for (UINTN i = 0; i + 1 < kVariableNameChars && i < ascii.size() && ascii[i] != 0; ++i) name[i] = ascii[i];
}

VarStoreFields ReadVarStore(ByteSpan op) {
  VarStoreFields f;
  switch (KindOf(op)) {
    case VarStore:
      f.guid = Field<EFI_GUID>(op, offsetof(IfrVarStore, Guid));
      f.id = Field<UINT16>(op, offsetof(IfrVarStore, VarStoreId));
      f.size = Field<UINT16>(op, offsetof(IfrVarStore, Size));
      WidenName(op.subspan(sizeof(IfrVarStore)), f.name);
      break;
    case VarStoreNameValue:
      f.id = Field<UINT16>(op, offsetof(IfrVarStoreNameValue, VarStoreId));
      f.guid = Field<EFI_GUID>(op, offsetof(IfrVarStoreNameValue, Guid));
      f.flags = kVariableNameValue;
      break;
    default:
      f.id = Field<UINT16>(op, offsetof(IfrVarStoreEfi, VarStoreId));
      f.guid = Field<EFI_GUID>(op, offsetof(IfrVarStoreEfi, Guid));
      f.attributes = Field<UINT32>(op, offsetof(IfrVarStoreEfi, Attributes));
      f.size = Field<UINT16>(op, offsetof(IfrVarStoreEfi, Size));
      WidenName(op.subspan(sizeof(IfrVarStoreEfi)), f.name);
      f.flags = kVariableUefi;
      break;
  }
  return f;
}

bool SameName(const CHAR16* a, const CHAR16* b) {
  for (UINTN i = 0; i < kVariableNameChars; ++i) {
    if (a[i] != b[i]) return false;
    if (a[i] == 0) return true;
  }
  return true;
}

// A name/value store takes only a name/value record of its own package
// list; a buffer store needs its name, and a record that is its own, entry
// 0, a UEFI variable, or unclaimed and of the same size.
bool Takes(const FormSetParse& fs, const VarStoreFields& f, UINT32 index, const VariableRecord& r) {
  if (!(r.Guid == f.guid)) return false;
  if (f.flags == kVariableNameValue) {
    return (r.StoreFlags & kVariableNameValue) != 0 && r.HiiHandle == fs.HandleValue();
  }
  if (!SameName(r.Name, f.name) || (r.StoreFlags & kVariableNameValue) != 0) return false;
  return r.HiiHandle == fs.HandleValue() || index == 0 || IsNvramVariable(index, r) ||
         (r.HiiHandle == 0 && r.Size == f.size);
}

VariableRecord NewRecord(const FormSetParse& fs, const VarStoreFields& f) {
  VariableRecord r{};
  r.Guid = f.guid;
  __builtin_memcpy(r.Name, f.name, sizeof(r.Name));
  r.Attributes = f.attributes;
  r.VarStoreId = f.id;
  r.StoreFlags = f.flags;
  r.HiiHandle = fs.HandleValue();
  r.Size = f.size;
  return r;
}

const VarStoreBinding* FindBinding(const FormSetParse& fs, UINT32 id) {
  const auto* b = reinterpret_cast<const VarStoreBinding*>(fs.bindings.Data());
  for (UINTN i = 0; i < fs.bindings.Used() / sizeof(VarStoreBinding); ++i) {
    if (b[i].varStoreId == id && b[i].handle == fs.handle) return &b[i];
  }
  return nullptr;
}

// A question of a name/value store names its own variable.
UINT32 NameValueVariable(FormSetParse& fs, UINT32 index, ByteSpan question, UINT16 width) {
  VariableRecord* r = WorkVariable(index);
  PoolPtr<CHAR16> name = ReadString(fs.handle, Field<UINT16>(question, kIfrVarStoreInfoOffset));
  if (r == nullptr || !name) return index;
  CHAR16 wanted[kVariableNameChars] = {};
  for (UINTN i = 0; i + 1 < kVariableNameChars && name.Get()[i] != 0; ++i) wanted[i] = name.Get()[i];
  if (r->Name[0] == 0 || SameName(r->Name, wanted)) {
    __builtin_memcpy(r->Name, wanted, sizeof(wanted));
    r->Size = width;
    return index;
  }
  // The same name met again is the same variable.
  for (UINT32 i = 0; i < WorkVariableCount(); ++i) {
    const VariableRecord* other = WorkVariable(i);
    if (other->Guid == r->Guid && other->HiiHandle == r->HiiHandle && (other->StoreFlags & kVariableNameValue) &&
        SameName(other->Name, wanted)) {
      return i;
    }
  }
  VariableRecord copy = *r;
  __builtin_memcpy(copy.Name, wanted, sizeof(wanted));
  copy.Size = width;
  if (EFI_ERROR(AppendVariableRecord(copy))) return index;
  return LastAppendedVariable;
}

}  // namespace

EFI_STATUS AddVarStoreBinding(FormSetParse& fs, UINT32 id, UINT32 index, EFI_HII_HANDLE handle) {
  const VarStoreBinding binding{id, index, handle};
  return fs.bindings.Append(&binding, sizeof(binding)) ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS BindVarStoreOpcode(FormSetParse& fs, ByteSpan op) {
  const VarStoreFields f = ReadVarStore(op);
  for (UINT32 index = 0; index < WorkVariableCount(); ++index) {
    VariableRecord* r = WorkVariable(index);
    if (!Takes(fs, f, index, *r)) continue;
    r->HiiHandle = fs.HandleValue();
    r->StoreFlags = f.flags;
    r->VarStoreId = f.id;
    if (f.flags != kVariableNameValue) r->Size = f.size;
    return AddVarStoreBinding(fs, f.id, index, fs.handle);
  }
  if (EFI_STATUS status = AppendVariableRecord(NewRecord(fs, f)); EFI_ERROR(status)) return status;
  return AddVarStoreBinding(fs, f.id, LastAppendedVariable, fs.handle);
}

UINT32 GetVariableIndexOfVarStoreId(FormSetParse& fs, EFI_VARSTORE_ID id, ByteSpan question, UINT16 width) {
  const VarStoreBinding* binding = FindBinding(fs, id);
  if (binding == nullptr) return kNoStorageVariable;
  const VariableRecord* r = WorkVariable(binding->variableIndex);
  if (r != nullptr && (r->StoreFlags & kVariableNameValue) != 0) {
    return NameValueVariable(fs, binding->variableIndex, question, width);
  }
  return binding->variableIndex;
}

bool FindSetupVariableOfFormSet(const EFI_GUID& guid, UINT32* index) {
  for (UINT32 i = 0; i < WorkVariableCount(); ++i) {
    const VariableRecord* r = WorkVariable(i);
    if (r->Guid == guid && (SameName(r->Name, u"Setup") || SameName(r->Name, u"setup"))) {
      *index = i;
      return true;
    }
  }
  return false;
}
