// The IPv4 configuration of a card's stack: its policy (static or DHCP),
// manual address, gateways and DNS servers.
#pragma once

#include "platform/uefi/ip4_address.h"

inline constexpr EFI_GUID EFI_IP4_CONFIG2_PROTOCOL_GUID = {
    0x5B446ED1, 0xE30B, 0x4FAA, {0x87, 0x1A, 0x36, 0x54, 0xEC, 0xA3, 0x60, 0x80}};

enum class EFI_IP4_CONFIG2_DATA_TYPE : UINT32 { InterfaceInfo = 0, Policy, ManualAddress, Gateway, DnsServer };

enum class EFI_IP4_CONFIG2_POLICY : UINT32 { Static = 0, Dhcp };

struct EFI_IP4_CONFIG2_MANUAL_ADDRESS {
  EFI_IPv4_ADDRESS Address;
  EFI_IPv4_ADDRESS SubnetMask;
};

struct EFI_IP4_CONFIG2_PROTOCOL {
  EFI_STATUS(EFIAPI* SetData)(EFI_IP4_CONFIG2_PROTOCOL* This, EFI_IP4_CONFIG2_DATA_TYPE type, UINTN size, void* data);
  EFI_STATUS(EFIAPI* GetData)(EFI_IP4_CONFIG2_PROTOCOL* This, EFI_IP4_CONFIG2_DATA_TYPE type, UINTN* size, void* data);
  EFI_STATUS(EFIAPI* RegisterDataNotify)(EFI_IP4_CONFIG2_PROTOCOL* This, EFI_IP4_CONFIG2_DATA_TYPE type,
                                         EFI_EVENT event);
  EFI_STATUS(EFIAPI* UnregisterDataNotify)(EFI_IP4_CONFIG2_PROTOCOL* This, EFI_IP4_CONFIG2_DATA_TYPE type,
                                           EFI_EVENT event);
};
