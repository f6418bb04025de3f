/*
 * Backs the HII string protocol with the string tables kept in FakeHiiDatabase. Calls through the
 * installed protocol enter static thunks, which pass them to the live FakeHiiString; that finds
 * the package list's record, then the language's table in it, then the string by id. Edits are
 * made in the database's own records. The object must outlive every call through the protocol,
 * since the thunks reach it by one file-wide pointer.
 */
#include "tests/firmware/hii_string.h"

#include <strings.h>

#include <cstring>

namespace {

// Set by the constructor and cleared by the destructor; a second FakeHiiString would take over the
// calls of the first.
FakeHiiString* current = nullptr;

EFI_STATUS EFIAPI NewStringThunk(const EFI_HII_STRING_PROTOCOL*, EFI_HII_HANDLE list, EFI_STRING_ID* id,
                                 const CHAR8* language, const CHAR16*, const CHAR16* string, const EFI_FONT_INFO*) {
  return current->NewString(list, id, language, string);
}
EFI_STATUS EFIAPI GetStringThunk(const EFI_HII_STRING_PROTOCOL*, const CHAR8* language, EFI_HII_HANDLE list,
                                 EFI_STRING_ID id, CHAR16* string, UINTN* size, EFI_FONT_INFO** fontInfo) {
  // No font is kept with a string, so a caller that asks gets null, even when the lookup then
  // fails.
  if (fontInfo != nullptr) *fontInfo = nullptr;
  return current->GetString(language, list, id, string, size);
}
EFI_STATUS EFIAPI SetStringThunk(const EFI_HII_STRING_PROTOCOL*, EFI_HII_HANDLE list, EFI_STRING_ID id,
                                 const CHAR8* language, const CHAR16* string, const EFI_FONT_INFO*) {
  return current->SetString(list, id, language, string);
}
EFI_STATUS EFIAPI GetLanguagesThunk(const EFI_HII_STRING_PROTOCOL*, EFI_HII_HANDLE list, CHAR8* languages,
                                    UINTN* size) {
  return current->GetLanguages(list, languages, size);
}
// Secondary languages (the "x-UEFI" name spaces) are not modelled.
EFI_STATUS EFIAPI GetSecondaryLanguagesThunk(const EFI_HII_STRING_PROTOCOL*, EFI_HII_HANDLE, const CHAR8*, CHAR8*,
                                             UINTN*) {
  return EFI_NOT_FOUND;
}

}  // namespace

FakeHiiString::FakeHiiString(FakeProtocols& protocols, FakeHiiDatabase& database) : database_(database) {
  current = this;
  // Filled by position, so the order must match the members of EFI_HII_STRING_PROTOCOL. The
  // address of this member is what gets installed, so the object must stay where it is.
  protocol_ = {NewStringThunk, GetStringThunk, SetStringThunk, GetLanguagesThunk, GetSecondaryLanguagesThunk};
  IgnoreStatus(protocols.InstallProtocolInterface(&handle_, &EFI_HII_STRING_PROTOCOL_GUID, &protocol_));
}

FakeHiiString::~FakeHiiString() { current = nullptr; }

// Language tags compare without regard to case.
HiiStringTable* FakeHiiString::Table(FakeHiiDatabase::Record& record, const CHAR8* language) const {
  for (HiiStringTable& table : record.languages) {
    if (strcasecmp(table.language.c_str(), language) == 0) return &table;
  }
  return nullptr;
}

EFI_STATUS FakeHiiString::NewString(EFI_HII_HANDLE list, EFI_STRING_ID* id, const CHAR8* language,
                                    const CHAR16* string) {
  if (id == nullptr || language == nullptr || string == nullptr) return EFI_INVALID_PARAMETER;
  FakeHiiDatabase::Record* record = database_.Find(list);
  if (record == nullptr) return EFI_NOT_FOUND;
  // A new id is one past the highest in any language, so ids stay aligned.
  EFI_STRING_ID highest = 0;
  // The maps are sorted by id, so the last key is the highest. With ids 1-2 in one language and
  // 1-3 in another the new id is 4; with no strings at all it is 1.
  for (const HiiStringTable& table : record->languages) {
    if (!table.strings.empty()) highest = std::max(highest, table.strings.rbegin()->first);
  }
  HiiStringTable* table = Table(*record, language);
  // Only NewString adds a language; GetString and SetString answer EFI_INVALID_LANGUAGE instead.
  if (table == nullptr) table = &record->languages.emplace_back(HiiStringTable{language, 0, {}});
  *id = static_cast<EFI_STRING_ID>(highest + 1);
  table->strings[*id] = string;
  return EFI_SUCCESS;
}

EFI_STATUS FakeHiiString::GetString(const CHAR8* language, EFI_HII_HANDLE list, EFI_STRING_ID id, CHAR16* string,
                                    UINTN* size) {
  if (language == nullptr || size == nullptr || id == 0) return EFI_INVALID_PARAMETER;
  // A null buffer with size 0 asks for the size: even an empty string needs 2 bytes, so that call
  // returns before the copy.
  if (string == nullptr && *size != 0) return EFI_INVALID_PARAMETER;
  FakeHiiDatabase::Record* record = database_.Find(list);
  if (record == nullptr) return EFI_NOT_FOUND;
  HiiStringTable* table = Table(*record, language);
  if (table == nullptr) return EFI_INVALID_LANGUAGE;
  auto found = table->strings.find(id);
  if (found == table->strings.end()) return EFI_NOT_FOUND;
  // In bytes, with the terminator: "OK" needs (2 + 1) * 2 = 6.
  const UINTN needed = (found->second.size() + 1) * sizeof(CHAR16);
  if (*size < needed) {
    *size = needed;
    return EFI_BUFFER_TOO_SMALL;
  }
  std::memcpy(string, found->second.c_str(), needed);
  *size = needed;
  return EFI_SUCCESS;
}

EFI_STATUS FakeHiiString::SetString(EFI_HII_HANDLE list, EFI_STRING_ID id, const CHAR8* language,
                                    const CHAR16* string) {
  if (language == nullptr || string == nullptr) return EFI_INVALID_PARAMETER;
  FakeHiiDatabase::Record* record = database_.Find(list);
  if (record == nullptr) return EFI_NOT_FOUND;
  HiiStringTable* table = Table(*record, language);
  if (table == nullptr) return EFI_INVALID_LANGUAGE;
  auto found = table->strings.find(id);
  // Replaces a string this language already has; an id known only in another language is not
  // found.
  if (found == table->strings.end()) return EFI_NOT_FOUND;
  found->second = string;
  return EFI_SUCCESS;
}

// The languages of the list, separated by ';' and terminated.
EFI_STATUS FakeHiiString::GetLanguages(EFI_HII_HANDLE list, CHAR8* languages, UINTN* size) {
  if (size == nullptr || (languages == nullptr && *size != 0)) return EFI_INVALID_PARAMETER;
  FakeHiiDatabase::Record* record = database_.Find(list);
  if (record == nullptr) return EFI_NOT_FOUND;
  std::string joined;
  for (const HiiStringTable& table : record->languages) {
    if (!joined.empty()) joined.push_back(';');
    joined += table.language;
  }
  // The text is CHAR8, so "en;fr" needs 5 + 1 = 6 bytes, and a list without languages needs 1.
  const UINTN needed = joined.size() + 1;
  if (*size < needed) {
    *size = needed;
    return EFI_BUFFER_TOO_SMALL;
  }
  std::memcpy(languages, joined.c_str(), needed);
  *size = needed;
  return EFI_SUCCESS;
}
