// What the three pages' own items show: the two orders as records for
// their containers, and a boot option's name on its entry.
#include <cstring>

#include "boot/bootoptions.h"
#include "engine/memory.h"
#include "frontend/dashboard.h"
#include "frontend/front_page.h"
#include "platform/owned.h"

namespace {

ItemValue RecordValue(const ItemIdList& record) {
  ItemValue value{AllocateZeroed<uint8_t>(sizeof(record)), sizeof(record)};
  if (!value.bytes) return {};
  std::memcpy(value.bytes.Get(), &record, sizeof(record));
  return value;
}

ItemValue OptionName(uint16_t option) {
  const BootOptionRecord* record = FindBootOption(option);
  const CHAR16* name = record != nullptr ? GetBootOptionName(*record) : nullptr;
  if (name == nullptr) return {};
  const UINTN size = (StringLength(name) + 1) * sizeof(CHAR16);
  ItemValue value{AllocateZeroed<uint8_t>(size), size};
  if (!value.bytes) return {};
  std::memcpy(value.bytes.Get(), name, size);
  return value;
}

}  // namespace

ItemIdList FrontPageLayoutValue() {
  return {BindingKind::kOptionList, static_cast<uint16_t>(FrontPageLayout.count), FrontPageLayout.entries};
}

ItemValue FrontPageItemValue(const ItemDescriptor& descriptor) {
  const StaticItemData* data = descriptor.Static();
  if (data == nullptr) return {};
  switch (descriptor.kind) {
    case FrontPageKind::kButtons:
      return FrontPageLayout.entries != nullptr ? RecordValue(FrontPageLayoutValue()) : ItemValue{};
    case FrontPageKind::kBootOrder:
      return RecordValue(IsDashboardBootList(descriptor) ? DashboardBootListValue() : BootListOrderValue());
    case FrontPageKind::kBootOrderEntry:
      return OptionName(data->string_id);
    default:
      return {};
  }
}
