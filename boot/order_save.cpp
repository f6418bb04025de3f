// The save of the edited orders: the options' active bits follow the
// edited order, each load option whose bits changed is written back, and
// the order is stored with its disabled entries filled by the inactive
// options.
#include <algorithm>

#include "boot/bootoptions.h"
#include "boot/order_lists.h"
#include "engine/engine.h"
#include "engine/save_upcalls.h"

namespace {

constexpr UINT32 kSavedAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

struct OrderKind {
  bool Driver;
  OptionArray& Options;
  UINT16 Marker;
  const CHAR16* OrderName;
};

void KeepFirstError(EFI_STATUS& first, EFI_STATUS status) {
  if (!EFI_ERROR(first)) first = status;
}

EFI_STATUS WriteGlobal(const CHAR16* name, UINTN size, const void* data) {
  return EngineServices.RuntimeServices->SetVariable(name, &EFI_GLOBAL_VARIABLE, kSavedAttributes, size,
                                                     const_cast<void*>(data));
}

// A visible option is active exactly when the edited order lists it; hidden
// options keep their bits.
void MarkActive(std::span<BootOptionRecord> options, std::span<const UINT16> order) {
  for (BootOptionRecord& option : options) {
    if (option.IsHidden()) continue;
    const bool listed = std::ranges::find(order, option.OptionNumber) != order.end();
    option.Attributes = listed ? option.Attributes | LOAD_OPTION_ACTIVE : option.Attributes & ~LOAD_OPTION_ACTIVE;
  }
}

// An option whose variable is missing or too short for a load option is
// left out; one whose stored bits already match is not written again.
EFI_STATUS WriteOptionAttributes(bool driver, const BootOptionRecord& option) {
  const OptionVariableName name = FormatOptionVariableName(driver, option.OptionNumber);
  UINTN size = 0;
  PoolPtr<UINT8> bytes(static_cast<UINT8*>(GetVariableAlloc(name.Text, EFI_GLOBAL_VARIABLE, nullptr, &size)));
  if (!bytes || size < kLoadOptionMinimumSize) return EFI_SUCCESS;
  UINT32 stored;
  __builtin_memcpy(&stored, bytes.Get(), sizeof(stored));
  if (stored == option.Attributes) return EFI_SUCCESS;
  __builtin_memcpy(bytes.Get(), &option.Attributes, sizeof(option.Attributes));
  return WriteGlobal(name.Text, size, bytes.Get());
}

// Each marker takes the next option, in array order, that is neither active
// nor hidden, so each such option is used once; a marker with none left is
// dropped. Returns the number of entries kept at the front of `order`.
UINTN FillDisabledEntries(std::span<const BootOptionRecord> options, std::span<UINT16> order, UINT16 marker) {
  UINTN cursor = 0;
  UINTN kept = 0;
  for (UINT16 entry : order) {
    if (entry == marker) {
      while (cursor < options.size() && (options[cursor].IsActive() || options[cursor].IsHidden())) ++cursor;
      if (cursor == options.size()) continue;
      entry = options[cursor++].OptionNumber;
    }
    order[kept++] = entry;
  }
  return kept;
}

bool StoredOrderEquals(const CHAR16* name, std::span<const UINT16> order) {
  UINTN size = 0;
  PoolPtr<UINT8> stored(static_cast<UINT8*>(GetVariableAlloc(name, EFI_GLOBAL_VARIABLE, nullptr, &size)));
  // No stored order and nothing to store: writing would only fail.
  if (!stored) return order.empty();
  return size == order.size_bytes() && __builtin_memcmp(stored.Get(), order.data(), size) == 0;
}

EFI_STATUS SaveOrder(const OrderKind& kind, ByteSpan edited, void (*onOrderChange)()) {
  // A model of one option cannot stand for the whole order.
  if (BootOptions.SingleOptionOnly) return EFI_SUCCESS;
  const std::span<BootOptionRecord> options = kind.Options.Records();
  PoolPtr<UINT16> entries = AllocateZeroed<UINT16>(std::max<UINTN>(options.size(), 1));
  if (!entries) return EFI_OUT_OF_RESOURCES;
  const std::span<UINT16> order(entries.Get(), options.size());
  for (UINTN i = 0; i < order.size(); ++i) order[i] = ReadAt<UINT16>(edited, i * sizeof(UINT16)).value_or(kind.Marker);
  MarkActive(options, order);
  EFI_STATUS first = EFI_SUCCESS;
  for (const BootOptionRecord& option : options) KeepFirstError(first, WriteOptionAttributes(kind.Driver, option));
  const std::span<const UINT16> filled = order.first(FillDisabledEntries(options, order, kind.Marker));
  KeepFirstError(first, DeletePendingOptionVariables(kind.Driver));
  if (StoredOrderEquals(kind.OrderName, filled)) return first;
  if (onOrderChange != nullptr) onOrderChange();
  KeepFirstError(first, WriteGlobal(kind.OrderName, filled.size_bytes(), filled.data()));
  return first;
}

}  // namespace

EFI_STATUS SaveBootOrderFromCache(ByteSpan edited, void (*onOrderChange)()) {
  return SaveOrder({false, BootOptions.Boot, BootOptions.BootDisabledMarker, u"BootOrder"}, edited, onOrderChange);
}

EFI_STATUS SaveDriverOrderFromCache(ByteSpan edited, void (*onOrderChange)()) {
  return SaveOrder({true, BootOptions.Driver, BootOptions.DriverDisabledMarker, u"DriverOrder"}, edited, onOrderChange);
}
