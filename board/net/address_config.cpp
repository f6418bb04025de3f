#include "board/net/address_config.h"

#include "platform/board/address_config.h"
#include "platform/owned.h"
#include "platform/uefi/ip4_config2.h"

namespace {

constexpr UINTN kFixedAddressMode = 1;

bool IsBlank(CHAR16 c) { return c == u' ' || c == u'\t'; }

bool IsZero(const EFI_IPv4_ADDRESS& address) {
  return address.Addr[0] == 0 && address.Addr[1] == 0 && address.Addr[2] == 0 && address.Addr[3] == 0;
}

struct FixedAddress {
  EFI_IP4_CONFIG2_MANUAL_ADDRESS Station;
  EFI_IPv4_ADDRESS Gateway;
  std::optional<EFI_IPv4_ADDRESS> Dns;
};

// The first failure of a card's set-up, in the order the stack needs:
// the policy first, since switching it clears the manual values.
EFI_STATUS Apply(EFI_IP4_CONFIG2_PROTOCOL& config, FixedAddress fixed) {
  auto policy = EFI_IP4_CONFIG2_POLICY::Static;
  EFI_STATUS status = config.SetData(&config, EFI_IP4_CONFIG2_DATA_TYPE::Policy, sizeof(policy), &policy);
  if (EFI_ERROR(status)) return status;
  status = config.SetData(&config, EFI_IP4_CONFIG2_DATA_TYPE::ManualAddress, sizeof(fixed.Station), &fixed.Station);
  // The stack answers EFI_NOT_READY while it checks that nobody else holds
  // the address; it takes the address when that ends.
  if (EFI_ERROR(status) && status != EFI_NOT_READY) return status;
  if (!IsZero(fixed.Gateway)) {
    status = config.SetData(&config, EFI_IP4_CONFIG2_DATA_TYPE::Gateway, sizeof(fixed.Gateway), &fixed.Gateway);
    if (EFI_ERROR(status)) return status;
  }
  if (fixed.Dns) {
    status = config.SetData(&config, EFI_IP4_CONFIG2_DATA_TYPE::DnsServer, sizeof(*fixed.Dns), &*fixed.Dns);
    if (EFI_ERROR(status)) return status;
  }
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetAddress(UINTN mode, UINTN* cards, CHAR16* station, CHAR16* mask, CHAR16* gateway, BOOLEAN,
                             CHAR16* dns) {
  if (mode != kFixedAddressMode) return EFI_UNSUPPORTED;
  if (cards == nullptr || station == nullptr || mask == nullptr || gateway == nullptr) return EFI_INVALID_PARAMETER;
  const auto stationAddress = ParseAddressText(station);
  const auto maskAddress = ParseAddressText(mask);
  const auto gatewayAddress = ParseAddressText(gateway);
  const auto dnsAddress = dns == nullptr ? std::nullopt : ParseAddressText(dns);
  const bool dnsGiven = dns != nullptr && dns[0] != 0;
  if (!stationAddress || !maskAddress || !gatewayAddress || (dnsGiven && !dnsAddress)) return EFI_INVALID_PARAMETER;
  const FixedAddress fixed = {.Station = {.Address = *stationAddress, .SubnetMask = *maskAddress},
                              .Gateway = *gatewayAddress,
                              .Dns = dnsAddress};
  const HandleBuffer found = HandleBuffer::Locate(EFI_IP4_CONFIG2_PROTOCOL_GUID);
  const auto handles = found.Handles();
  EFI_STATUS status = EFI_NOT_FOUND;
  for (UINTN index = 0; index < handles.size(); ++index) {
    if (index >= sizeof(UINTN) * 8 || (*cards & (UINTN{1} << index)) == 0) continue;
    auto* config = HandleProtocolOn<EFI_IP4_CONFIG2_PROTOCOL>(handles[index], EFI_IP4_CONFIG2_PROTOCOL_GUID);
    if (config == nullptr) continue;
    const EFI_STATUS applied = Apply(*config, fixed);
    if (status == EFI_NOT_FOUND || EFI_ERROR(applied)) status = applied;
  }
  return status;
}

constinit ADDRESS_CONFIG_PROTOCOL addressConfig = {.SetAddress = SetAddress};

}  // namespace

std::optional<EFI_IPv4_ADDRESS> ParseAddressText(const CHAR16* text) {
  UINTN at = 0;
  while (IsBlank(text[at])) ++at;
  EFI_IPv4_ADDRESS address{};
  for (UINTN part = 0; part < 4; ++part) {
    if (part != 0 && text[at] != u'.') return std::nullopt;
    if (part != 0) ++at;
    UINTN value = 0;
    UINTN digits = 0;
    for (; text[at] >= u'0' && text[at] <= u'9' && digits < 3; ++at, ++digits) value = value * 10 + (text[at] - u'0');
    if (digits == 0 || value > 255) return std::nullopt;
    address.Addr[part] = static_cast<UINT8>(value);
  }
  while (IsBlank(text[at])) ++at;
  if (text[at] != 0) return std::nullopt;
  return address;
}

EFI_STATUS InstallAddressConfig() {
  EFI_HANDLE handle = nullptr;
  return BootServices().InstallProtocolInterface(&handle, &ADDRESS_CONFIG_PROTOCOL_GUID, EFI_NATIVE_INTERFACE,
                                                 &addressConfig);
}
