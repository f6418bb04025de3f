// The boot manager's model of the boot and driver options: one record per
// Boot####/Driver#### variable, built once per POST by InitBootOptions, and
// the orders "BootOrder" and "DriverOrder" kept consistent with them. The
// launch, the option names, the order lists of the forms, the boot-now list,
// the variable cache and the save step all read the model through the
// lookups declared here. What the hook table registers from here is
// declared at the end.
#pragma once

#include <span>

#include "boot/load_option.h"
#include "engine/boot_upcalls.h"
#include "platform/owned.h"

// One device of a legacy option's class, filled by the legacy order rebuild.
inline constexpr UINTN kLegacyDeviceNameLength = 50;
struct LegacyDeviceEntry {
  UINT16 BbsIndex;
  CHAR16 Name[kLegacyDeviceNameLength + 1];
};

// One boot or driver option. The record owns every buffer it points to.
struct BootOptionRecord {
  UINT16 OptionNumber;
  UINT32 Attributes;  // as stored; only LOAD_OPTION_ACTIVE is ever changed
  PoolPtr<CHAR16> Description;
  PoolPtr<UINT8> FilePathList;  // every path of the option; the first boots
  UINTN FilePathListLength;
  PoolPtr<UINT8> OptionalData;
  UINT64 OptionalDataSize;
  UINT64 LegacyGroupOffset;
  UINT16 LegacyDeviceCount;
  PoolPtr<LegacyDeviceEntry> LegacyDevices;

  ByteSpan Path() const { return {FilePathList.Get(), FilePathList ? FilePathListLength : 0}; }
  bool IsActive() const { return (Attributes & LOAD_OPTION_ACTIVE) != 0; }
  bool IsHidden() const { return (Attributes & LOAD_OPTION_HIDDEN) != 0; }
  bool IsLegacy() const { return IsLegacyBootPath(Path()); }
};

// The options of one kind, in the order the variables were found. Grows by
// kOptionArrayStep records and is shrunk to the exact count once filled.
class OptionArray {
 public:
  static constexpr UINTN kOptionArrayStep = 10;

  constexpr OptionArray() = default;
  OptionArray(const OptionArray&) = delete;
  OptionArray& operator=(const OptionArray&) = delete;
  ~OptionArray() { Clear(); }

  std::span<BootOptionRecord> Records() const { return {records_.Get(), count_}; }
  UINTN Count() const { return count_; }
  // A new zeroed record at the end; NULL when the array cannot grow.
  BootOptionRecord* Append();
  // Drops the record at `index`; later records move one place forward.
  void Remove(UINTN index);
  bool ShrinkToFit();
  void Clear();

 private:
  bool Reserve(UINTN capacity);

  PoolPtr<BootOptionRecord> records_;
  UINTN count_ = 0;
  UINTN capacity_ = 0;
};

// The model: both arrays and the markers that stand for "disabled" in the
// edited form of the orders (the highest UINT16 that no option of the kind
// uses). Built by InitBootOptions.
struct BootOptionModel {
  OptionArray Boot;
  OptionArray Driver;
  UINT16 BootDisabledMarker = 0xFFFF;
  UINT16 DriverDisabledMarker = 0xFFFF;
  // Only the first "BootOrder" entry was loaded: a setup session that saved
  // the orders from this model would cut them to one entry.
  bool SingleOptionOnly = false;
};
extern BootOptionModel BootOptions;

// Moves hidden options behind the visible ones whenever an order is written;
// off in this configuration.
inline constexpr bool kHideHiddenOptionsSwitch = false;

// Vendor GUIDs of the boot manager's own variables.
inline constexpr EFI_GUID kBootFlowVariableGuid = {
    0xEF152FB4, 0x7B2F, 0x427D, {0xBD, 0xB4, 0x7E, 0x0A, 0x05, 0x82, 0x6E, 0x64}};
inline constexpr EFI_GUID kBootManagerVariableGuid = {
    0xB4909CF3, 0x7B93, 0x4751, {0x9B, 0xD8, 0x5B, 0xA8, 0x22, 0x0B, 0x9B, 0xB2}};
inline constexpr EFI_GUID kDriverManagerVariableGuid = {
    0xC0B4FB05, 0x15E5, 0x4588, {0x9F, 0xE9, 0xB3, 0xD3, 0x9C, 0x06, 0x77, 0x15}};
inline constexpr EFI_GUID kBootNowCountVariableGuid = {
    0x052E6EB0, 0xF240, 0x42C5, {0x83, 0x09, 0x45, 0x87, 0x45, 0x45, 0xC6, 0xB4}};

// "BootFlow" value that loads only the option of the first "BootOrder"
// entry and leaves the stored orders as they are.
inline constexpr UINT32 kBootFlowSingleOption = 7;

// Builds the whole model from NVRAM: reads every option variable (a
// malformed one is skipped), hands Key#### names to the hot-key table, fixes
// the markers and rewrites the stored orders so that they list every option.
// The collation lookup's status when there is none; EFI_OUT_OF_RESOURCES
// when an array cannot grow (the records read so far stay).
EFI_STATUS InitBootOptions();
// The same for every option, whatever "BootFlow" asks: the model that a
// setup session edits.
EFI_STATUS InitAllBootOptions();

// Linear searches by option number; NULL when absent. The record is borrowed
// from the model and lives until the next rebuild or deletion.
BootOptionRecord* FindBootOption(UINT16 number);
BootOptionRecord* FindDriverOption(UINT16 number);

// Writes the stored orders: the stored entries whose option exists and is
// active, then the other active options, then the inactive ones.
void RebuildBootOrder();
void RebuildDriverOrder();
// The order built from a stored one and the options of its kind (pure).
// `out` has room for one entry per option; the result is the count written.
UINTN BuildStoredOrder(std::span<const BootOptionRecord> options, std::span<const UINT16> stored, bool haveStored,
                       std::span<UINT16> out);
void MoveHiddenOptionsLast(bool driver, UINT16* order, UINTN count);

// The boot list: the boot options in array order, where a legacy option
// stands for each of its devices.
UINT16 GetBootListEntryCount();
const CHAR16* GetBootListEntryName(UINT16 index, UINTN, UINTN);
bool IsBootListEntryDisabled(UINT16 index, UINTN, UINTN, bool edited);
const CHAR16* GetBootOptionName(const BootOptionRecord& option);

// Whether an option counts as disabled: by its attributes, or in the edited
// order of the variable cache (where an absent entry counts as disabled).
bool IsOptionDisabled(const BootOptionRecord& option, bool edited);
bool IsLegacyDeviceEntryDisabled(const BootOptionRecord& option, UINT16 device, bool edited);

// The edit of one entry of an edited order (the converters that the variable
// cache runs, engine/boot_upcalls.h) on a list of `order.size()` entries (pure).
void ApplyOrderEdit(std::span<UINT16> order, UINTN index, UINT16 value, UINT16 marker);

// " (NNNMB) " for a path through a drive, from its whole disk's size; a new
// pool string, or NULL when the path names no drive or the size is unknown.
CHAR16* GetDevicePathSizeSuffix(ByteSpan path);
CHAR16* GetDriveSizeSuffix(ByteSpan path);

void RenameHardDriveBootOptions();
// Arms the prompt for locked drives; answers 0, as a password check.
UINT8 RegisterHddSecurityNotify();

// "Boot####" or "Driver####" of an option number, upper-case digits.
struct OptionVariableName {
  CHAR16 Text[sizeof("Driver####")];
};
OptionVariableName FormatOptionVariableName(bool driver, UINT16 number);
