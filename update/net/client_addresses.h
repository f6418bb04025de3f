// The addresses the network client's members hand each other: the consumer
// writes the DNS end points before DNSInit, the lookup writes the server it
// found, DNSConnect the last gateway it installed. They live as long as the
// driver and are not reset between update attempts.
#pragma once

#include "update/net/wire.h"

struct NetClientAddresses {
  Ipv4Address DnsServerAddress{};
  Ipv4Address DnsStationAddress{};
  Ipv4Address SessionLocalAddress{};
  Ipv4Address ResolvedServerAddress{};
  Ipv4Address GatewayAddress{};
  EFI_HANDLE NetDeviceHandle = nullptr;
};

NetClientAddresses& ClientAddresses();
