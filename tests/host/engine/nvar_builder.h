// Builds NVAR stores for tests: records with inline GUIDs or GUID-table
// indices, ASCII or UCS-2 names, update records linked to their variable,
// and checksummed records; the GUID table is appended at the end.
#pragma once

#include <string>
#include <vector>

#include "platform/uefi/base.h"

class NvarBuilder {
 public:
  struct Options {
    bool ascii = false;
    bool inlineGuid = true;
    bool checksum = false;
    bool badChecksum = false;
  };

  // Returns the record's offset.
  UINTN Add(std::u16string_view name, const EFI_GUID& guid, std::vector<UINT8> data, Options options);
  UINTN Add(std::u16string_view name, const EFI_GUID& guid, std::vector<UINT8> data) {
    return Add(name, guid, std::move(data), Options{});
  }
  // A data-only update of the record at `previous`, linked from it.
  UINTN Update(UINTN previous, std::vector<UINT8> data);
  // Free space of erased flash.
  void Erased(UINTN bytes) { bytes_.insert(bytes_.end(), bytes, 0xFF); }
  std::vector<UINT8>& Bytes() { return bytes_; }
  // The records, then the GUID table (index 0 last).
  std::vector<UINT8> Build() const;

 private:
  UINT8 GuidIndex(const EFI_GUID& guid);

  std::vector<UINT8> bytes_;
  std::vector<EFI_GUID> guids_;
};
