#include "update/net/configure_ip.h"

#include <array>

#include "platform/board/address_config.h"
#include "platform/debug_port.h"
#include "platform/owned.h"
#include "update/net/http_text.h"

namespace {

using AddressText = std::array<CHAR16, kAddressTextCapacity>;

AddressText Widen(const Ipv4Address& address) {
  const auto narrow = FormatAddress(address);
  AddressText text{};
  for (UINTN i = 0; i + 1 < text.size() && narrow[i] != '\0'; ++i) text[i] = static_cast<CHAR16>(narrow[i]);
  return text;
}

}  // namespace

EFI_STATUS ConfigureIP(const Ipv4Address& station, const Ipv4Address& mask, const Ipv4Address& gateway) {
  constexpr UINTN kFixedAddress = 1;
  auto* setup = LocateProtocolInterface<ADDRESS_CONFIG_PROTOCOL>(ADDRESS_CONFIG_PROTOCOL_GUID);
  if (setup == nullptr) return EFI_NOT_FOUND;
  UINTN everyCard = ~UINTN{0};
  AddressText stationText = Widen(station);
  AddressText maskText = Widen(mask);
  AddressText gatewayText = Widen(gateway);
  AddressText noDns{};
  const EFI_STATUS status = setup->SetAddress(kFixedAddress, &everyCard, stationText.data(), maskText.data(),
                                              gatewayText.data(), FALSE, noDns.data());
  DebugPortWrite("ConfigureIP() = ");
  DebugPortHex(StatusValue(status));
  DebugPortLine("");
  return status;
}
