// The connection page's edit boxes: the PPPoE account and password, and the
// sixteen octets of the fixed addresses. Each box shows the value stored
// here and commits into it.
#include <algorithm>
#include <cstring>

#include "engine/memory.h"
#include "frontend/owned_fields.h"
#include "gui/widgets/widget.h"
#include "gui/widgets/widget_value.h"
#include "textui/control_actions.h"
#include "update/connection_page.h"

namespace {

using namespace NetItem;

constexpr uint32_t kAccountKind = 0x10039;
constexpr uint32_t kPasswordKind = 0x1003A;
constexpr uint32_t kFirstOctetKind = 0x1003B;
constexpr uint32_t kLastOctetKind = kFirstOctetKind + kOctetCount - 1;
// The login fields of the link hold 40 characters.
constexpr uint16_t kLoginChars = kLoginFieldCapacity - 1;
// A first octet above 223 is a multicast or reserved address, which no
// station, gateway or DNS server has; a mask's first octet may be 255.
constexpr UINT16 kFirstOctetLimit = 223;
constexpr UINT16 kOctetLimit = 255;
constexpr UINTN kMaskAddress = 1;

bool OnPage(const ItemDescriptor& descriptor) {
  return Connection.root != nullptr && FindItemByDescriptor(&descriptor, Connection.root) != nullptr;
}

bool Owns(const ItemDescriptor& descriptor) {
  return descriptor.origin == ItemOrigin::kStatic && descriptor.kind >= kAccountKind &&
         descriptor.kind <= kLastOctetKind && OnPage(descriptor);
}

CHAR16* LoginBuffer(uint32_t kind) {
  return kind == kAccountKind ? Connection.account.Get() : Connection.password.Get();
}

ItemValue TextValue(const CHAR16* text) {
  const UINTN chars = text != nullptr ? StringLength(text) : 0;
  const UINTN size = (chars + 1) * sizeof(CHAR16);
  ItemValue value{AllocateZeroed<uint8_t>(size), size};
  if (value.bytes && chars != 0) std::memcpy(value.bytes.Get(), text, chars * sizeof(CHAR16));
  return value;
}

ItemValue Value(const ItemDescriptor& descriptor) {
  if (descriptor.kind < kFirstOctetKind) return TextValue(LoginBuffer(descriptor.kind));
  const auto octet = static_cast<INT16>(Connection.octets[descriptor.kind - kFirstOctetKind]);
  ItemValue value{AllocateZeroed<uint8_t>(sizeof(octet)), sizeof(octet)};
  if (value.bytes) std::memcpy(value.bytes.Get(), &octet, sizeof(octet));
  return value;
}

QuestionBindingRecord* Binding(const ItemDescriptor& descriptor) {
  if (descriptor.kind < kFirstOctetKind) {
    auto record = AllocateZeroed<TextLengthBinding>();
    if (!record) return nullptr;
    record->kind = BindingKind::kTextLength;
    record->maximum_length = kLoginChars;
    return record.Release();
  }
  auto record = AllocateZeroed<RangeBinding>();
  if (!record) return nullptr;
  record->kind = BindingKind::kSigned16Range;
  record->minimum = 0;
  record->maximum = kOctetLimit;
  record->step = 1;
  record->display = DisplayFlag::kUnsignedDecimal;
  return record.Release();
}

void StoreText(CHAR16* buffer, std::span<const uint8_t> text) {
  if (buffer == nullptr) return;
  const UINTN chars = std::min<UINTN>(text.size() / sizeof(CHAR16), kLoginChars);
  UINTN used = 0;
  for (; used < chars; ++used) {
    CHAR16 c = 0;
    std::memcpy(&c, text.data() + used * sizeof(CHAR16), sizeof(c));
    if (c == 0) break;
    buffer[used] = c;
  }
  std::fill(buffer + used, buffer + kLoginBufferChars, CHAR16{0});
}

void StoreOctet(UINTN index, std::span<const uint8_t> bytes) {
  INT16 typed = 0;
  if (bytes.size() < sizeof(typed)) return;
  std::memcpy(&typed, bytes.data(), sizeof(typed));
  const bool first = index % 4 == 0 && index / 4 != kMaskAddress;
  const UINT16 limit = first ? kFirstOctetLimit : kOctetLimit;
  Connection.octets[index] = static_cast<UINT16>(std::clamp<INT32>(typed, 0, limit));
}

void OfferEnter(uint32_t item) {
  ItemNode* node = ConnectionItem(item);
  if (node != nullptr && node->widget != nullptr) {
    static_cast<void>(node->widget->OnKey(static_cast<uint32_t>(ControlActionCode::Select)));
  }
}

}  // namespace

void InstallConnectionFields() { OwnedFields = {Owns, Value, Binding}; }

void CommitConnectionField(uint32_t item) {
  ItemNode* node = ConnectionItem(item);
  if (node == nullptr || !HasDescriptor(*node)) return;
  const uint32_t kind = node->descriptor->kind;
  if (kind == kAccountKind || kind == kPasswordKind) {
    StoreText(LoginBuffer(kind), LentCommitValue);
  } else if (kind >= kFirstOctetKind && kind <= kLastOctetKind) {
    StoreOctet(kind - kFirstOctetKind, LentCommitValue);
  }
}

void CommitConnectionBoxes(LinkType type) {
  if (type == LinkType::kPppoe) {
    OfferEnter(kAccountBox);
    OfferEnter(kPasswordBox);
  }
  if (type == LinkType::kFixed) {
    for (UINTN i = 0; i < kOctetCount; ++i) OfferEnter(OctetBox(i));
  }
}
