// Deleting boot and driver options from setup: the record leaves the model,
// its entry leaves the edited order, and its variable is deleted when the
// changes are saved (until then the next POST would bring it back).
#include <algorithm>

#include "boot/bootoptions.h"
#include "boot/order_lists.h"
#include "engine/engine.h"
#include "engine/variables.h"
#include "platform/board/post_manager.h"

namespace {

constexpr UINT32 kBootOptionCountIndex = 11;
constexpr UINT32 kBootListCountIndex = 12;
constexpr UINT32 kDriverOptionCountIndex = 22;
constexpr UINT8 kBoxTypeOk = 1;

struct DeleteKind {
  bool Driver;
  OptionArray& Options;
  UINT16 Marker;
  UINT32 OrderIndex;
  const CHAR16* Message;
};

// The numbers deleted since the model was loaded, per kind.
struct PendingDeletions {
  PoolPtr<UINT16> Numbers[2];
  UINTN Counts[2] = {};
};
[[clang::no_destroy]] constinit PendingDeletions Pending;

void Remember(bool driver, UINT16 number) {
  UINTN& count = Pending.Counts[driver];
  PoolPtr<UINT16> grown = AllocateZeroed<UINT16>(count + 1);
  if (!grown) return;  // the option then comes back at the next POST
  if (count != 0) __builtin_memcpy(grown.Get(), Pending.Numbers[driver].Get(), count * sizeof(UINT16));
  grown.Get()[count++] = number;
  Pending.Numbers[driver] = std::move(grown);
}

// The edited order, one entry shorter: without the number, or, when the
// option was disabled and stands in the order only as a marker, without one
// marker. Entries that the cached value is too short for count as markers.
void DropFromOrder(ByteSpan cached, UINT16 number, UINT16 marker, std::span<UINT16> out) {
  const UINTN entries = out.size() + 1;
  auto entry = [&](UINTN i) { return ReadAt<UINT16>(cached, i * sizeof(UINT16)).value_or(marker); };
  UINTN drop = entries - 1;
  for (UINTN i = 0; i < entries; ++i) {
    if (entry(i) == number) {
      drop = i;
      break;
    }
    if (entry(i) == marker && drop == entries - 1) drop = i;
  }
  for (UINTN i = 0, k = 0; i < entries; ++i) {
    if (i != drop) out[k++] = entry(i);
  }
}

EFI_STATUS DeleteOption(const DeleteKind& kind, UINT16 number) {
  auto* manager = LocateProtocolInterface<POST_MANAGER_PROTOCOL>(POST_MANAGER_PROTOCOL_GUID);
  if (manager == nullptr) return EFI_NOT_FOUND;
  const std::span<BootOptionRecord> records = kind.Options.Records();
  const auto found = std::ranges::find(records, number, &BootOptionRecord::OptionNumber);
  if (found == records.end()) return EFI_NOT_FOUND;
  if (!kind.Driver && found->IsLegacy()) return EFI_SUCCESS;
  UINTN size = 0;
  PoolPtr<UINT8> cached(GetCachedVariableCopy(kind.OrderIndex, &size));
  if (!cached || VariableCache == nullptr) return EFI_NOT_READY;
  const UINTN remaining = records.size() - 1;
  PoolPtr<UINT16> order = AllocateZeroed<UINT16>(std::max<UINTN>(remaining, 1));
  if (!order) return EFI_OUT_OF_RESOURCES;
  DropFromOrder(ByteSpan(cached.Get(), size), number, kind.Marker, std::span<UINT16>(order.Get(), remaining));
  kind.Options.Remove(static_cast<UINTN>(found - records.begin()));
  Remember(kind.Driver, number);
  if (kHideHiddenOptionsSwitch) MoveHiddenOptionsLast(kind.Driver, order.Get(), remaining);
  VariableCacheEntry& entry = VariableCache[kind.OrderIndex];
  IgnoreStatus(FreePoolAndClear(&entry.Buffer));
  entry = {reinterpret_cast<UINT8*>(order.Release()), remaining * sizeof(UINT16)};
  const UINT16 count = static_cast<UINT16>(remaining);
  EFI_STATUS status =
      SetVariableBytes(kind.Driver ? kDriverOptionCountIndex : kBootOptionCountIndex, 0, sizeof count, &count);
  if (!kind.Driver) {
    const UINT16 entries = GetBootListEntryCount();
    status = SetVariableBytes(kBootListCountIndex, 0, sizeof entries, &entries);
  }
  if (EFI_ERROR(status)) return status;
  IgnoreStatus(manager->ShowPostMessageBox(u"SUCCESS", kind.Message, kBoxTypeOk, nullptr));
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS DeleteBootOption(UINT16 number) {
  return DeleteOption({false, BootOptions.Boot, BootOptions.BootDisabledMarker, IndexOf(VariableIndex::BootOrder),
                       u"Boot Option Deleted Successfully"},
                      number);
}

EFI_STATUS DeleteDriverOption(UINT16 number) {
  if (BootOptions.Driver.Count() == 0) return EFI_NOT_FOUND;
  return DeleteOption({true, BootOptions.Driver, BootOptions.DriverDisabledMarker, IndexOf(VariableIndex::DriverOrder),
                       u"Driver Deleted Successfully"},
                      number);
}

EFI_STATUS DeletePendingOptionVariables(bool driver) {
  EFI_STATUS first = EFI_SUCCESS;
  for (UINTN i = 0; i < Pending.Counts[driver]; ++i) {
    const OptionVariableName name = FormatOptionVariableName(driver, Pending.Numbers[driver].Get()[i]);
    const EFI_STATUS status = RuntimeServices().SetVariable(name.Text, &EFI_GLOBAL_VARIABLE, 0, 0, nullptr);
    if (!EFI_ERROR(first) && status != EFI_NOT_FOUND) first = status;
  }
  Pending.Numbers[driver].Reset();
  Pending.Counts[driver] = 0;
  return first;
}

void ForgetPendingOptionDeletions() {
  for (bool driver : {false, true}) {
    Pending.Numbers[driver].Reset();
    Pending.Counts[driver] = 0;
  }
}
