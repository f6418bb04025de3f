// The DNS client: one UDP4 child towards the DNS server on port 53, and an
// A-record lookup over it whose every wait ends within its deadline. A
// response that arrives but is refused gives kDnsResponseRefused, which is
// not an error code: callers treat anything but EFI_SUCCESS as a failure.
#pragma once

#include <string_view>

#include "platform/uefi/udp4.h"
#include "update/net/net_child.h"
#include "update/net/wire.h"

inline constexpr EFI_STATUS kDnsResponseRefused = EfiWarningCode(1);
inline constexpr UINT16 kDnsPort = 53;
inline constexpr UINT64 kDnsWaitUnits = 10 * 10'000'000ULL;  // 10 s in 100 ns units

struct DnsEndpoints {
  Ipv4Address Station{};
  Ipv4Address SubnetMask{};
  Ipv4Address Server{};
};

class DnsClient {
 public:
  // Makes and configures the UDP4 child on `device`, and installs the routes
  // with a gateway; `gateway` receives the last one installed.
  [[nodiscard]] EFI_STATUS Connect(EFI_HANDLE agent, EFI_HANDLE device, const DnsEndpoints& endpoints,
                                   const EFI_IP4_IPCONFIG_DATA* routes, Ipv4Address& gateway);
  // Looks `host` up; on EFI_SUCCESS `address` holds its first A record.
  [[nodiscard]] EFI_STATUS Resolve(std::string_view host, UINT16 transactionId, Ipv4Address& address);

 private:
  EFI_STATUS AddRoutes(const EFI_IP4_IPCONFIG_DATA& routes, Ipv4Address& gateway);
  EFI_STATUS Exchange(ByteSpan query, EFI_UDP4_RECEIVE_DATA*& received);

  NetChild child_;
  EFI_UDP4_SESSION_DATA session_{};
};
