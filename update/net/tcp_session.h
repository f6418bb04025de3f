// The client's own TCP4 connection to the update server on port 80. It
// carries no data: the HTTPS transfers go through the board's transport, and
// this connection only proves the route to the server before they start.
// Every wait ends on completion or at its deadline; a token still queued at
// the deadline is cancelled before its memory goes away.
#pragma once

#include "platform/uefi/tcp4.h"
#include "update/net/net_child.h"
#include "update/net/wire.h"

inline constexpr UINT16 kHttpPort = 80;
// The stack gives up a connection after its own ConnectionTimeout (15 s);
// the client waits a little longer so that the stack's answer is the one seen.
inline constexpr UINT64 kTcpWaitUnits = 20 * 10'000'000ULL;  // 20 s in 100 ns units

struct TcpEndpoints {
  Ipv4Address Station{};
  Ipv4Address SubnetMask{};
  Ipv4Address Server{};
};

class TcpSession {
 public:
  // Makes and configures the TCP4 child on `device`, adds the routes with a
  // gateway and connects; returns the connection's status.
  [[nodiscard]] EFI_STATUS Connect(EFI_HANDLE agent, EFI_HANDLE device, const TcpEndpoints& endpoints,
                                   const EFI_IP4_IPCONFIG_DATA* routes);
  // Closes the connection gracefully and destroys the child once the close
  // has completed; a failed close keeps the child for its owner to destroy.
  [[nodiscard]] EFI_STATUS Disconnect();

  bool HasChild() const { return child_.Handle() != nullptr; }

 private:
  EFI_STATUS AddRoutes(const EFI_IP4_IPCONFIG_DATA& routes);

  NetChild child_;
};
