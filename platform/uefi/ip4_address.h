// IPv4 and hardware addresses as the network protocols lay them out, and
// the route information that address configuration hands on.
#pragma once

#include "platform/uefi/base.h"

struct EFI_IPv4_ADDRESS {
  UINT8 Addr[4];
};

struct EFI_MAC_ADDRESS {
  UINT8 Addr[32];
};

struct EFI_IP4_ROUTE_TABLE {
  EFI_IPv4_ADDRESS SubnetAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  EFI_IPv4_ADDRESS GatewayAddress;
};
static_assert(sizeof(EFI_IP4_ROUTE_TABLE) == 12);

struct EFI_IP4_IPCONFIG_DATA {
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  UINT32 RouteTableSize;
  EFI_IP4_ROUTE_TABLE* RouteTable;
};
static_assert(offsetof(EFI_IP4_IPCONFIG_DATA, RouteTable) == 16);
