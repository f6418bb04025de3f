// The HII string protocol over the database's string tables, with the
// status codes and size rules of real firmware: EFI_NOT_FOUND for an
// unknown package list or string id, EFI_INVALID_LANGUAGE for a language
// the list does not carry, EFI_BUFFER_TOO_SMALL with the size in bytes.
#pragma once

#include <set>
#include <string>

#include "platform/uefi/hii_string.h"
#include "tests/firmware/hii_database.h"

class FakeHiiString {
 public:
  FakeHiiString(FakeProtocols& protocols, FakeHiiDatabase& database);
  ~FakeHiiString();
  FakeHiiString(const FakeHiiString&) = delete;
  FakeHiiString& operator=(const FakeHiiString&) = delete;

  // Test side: SetString in this language fails as a full package would
  // (EFI_OUT_OF_RESOURCES); NewString calls are counted.
  void RefuseSetString(std::string language) { refused_.insert(std::move(language)); }
  UINTN NewStringCalls() const { return new_strings_; }

  EFI_STATUS NewString(EFI_HII_HANDLE list, EFI_STRING_ID* id, const CHAR8* language, const CHAR16* string);
  EFI_STATUS GetString(const CHAR8* language, EFI_HII_HANDLE list, EFI_STRING_ID id, CHAR16* string, UINTN* size);
  EFI_STATUS SetString(EFI_HII_HANDLE list, EFI_STRING_ID id, const CHAR8* language, const CHAR16* string);
  EFI_STATUS GetLanguages(EFI_HII_HANDLE list, CHAR8* languages, UINTN* size);

 private:
  HiiStringTable* Table(FakeHiiDatabase::Record& record, const CHAR8* language) const;

  FakeHiiDatabase& database_;
  EFI_HII_STRING_PROTOCOL protocol_{};
  EFI_HANDLE handle_ = nullptr;
  std::set<std::string> refused_;
  UINTN new_strings_ = 0;
};
