// The Legacy BIOS that the legacy order and the board's legacy retries use,
// located once and kept, and a bounded view of its BBS table.
#pragma once

#include <optional>
#include <span>

#include "platform/bytes.h"
#include "platform/uefi/legacy_bios.h"

extern constinit EFI_LEGACY_BIOS_PROTOCOL* LegacyBios;

// The BBS table as GetBbsInfo gives it: `count` entries of 69 packed bytes
// in the compatibility code's memory. Indexes at or past the count read as
// nothing and write nothing.
class BbsTableView {
 public:
  BbsTableView() = default;
  BbsTableView(UINT8* table, UINT16 count, ByteSpan hddInfo = {})
      : bytes_(table, table == nullptr ? 0 : count * kBbsEntrySize), hddInfo_(hddInfo) {}

  UINT16 Count() const { return static_cast<UINT16>(bytes_.size() / kBbsEntrySize); }
  bool Has(UINTN index) const { return index < Count(); }
  UINT16 Priority(UINTN index) const { return Read<UINT16>(index, kBbsPriorityOffset).value_or(kBbsIgnoreEntry); }
  void SetPriority(UINTN index, UINT16 priority);
  UINT16 DeviceType(UINTN index) const { return Read<UINT16>(index, kBbsDeviceTypeOffset).value_or(0); }
  UINT32 Bus(UINTN index) const { return Read<UINT32>(index, kBbsBusOffset).value_or(0); }
  UINT32 Device(UINTN index) const { return Read<UINT32>(index, kBbsDeviceOffset).value_or(0); }
  UINT32 Function(UINTN index) const { return Read<UINT32>(index, kBbsFunctionOffset).value_or(0); }
  UINT8 DriveNumber(UINTN index) const { return Read<UINT8>(index, kBbsDriveNumberOffset).value_or(0); }
  // The real-mode address of the description string; 0 for none.
  UINT32 DescriptionAddress(UINTN index) const;
  EFI_HANDLE Handle(UINTN index) const;
  // The compatibility code's IDENTIFY records of its IDE channels.
  ByteSpan HddInfo() const { return hddInfo_; }

 private:
  template <typename T>
  std::optional<T> Read(UINTN index, UINTN offset) const {
    if (!Has(index)) return std::nullopt;
    T value;
    __builtin_memcpy(&value, bytes_.data() + index * kBbsEntrySize + offset, sizeof(T));
    return value;
  }

  std::span<UINT8> bytes_;
  ByteSpan hddInfo_;
};

// GetBbsInfo of the located Legacy BIOS; the lookup's or the call's error.
EFI_STATUS GetBbsTable(BbsTableView* table);
