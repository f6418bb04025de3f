// The DHCP4 protocol and its service binding: one lease for one interface.
#pragma once

#include "platform/uefi/ip4_address.h"

inline constexpr EFI_GUID EFI_DHCP4_SERVICE_BINDING_PROTOCOL_GUID = {
    0x9D9A39D8, 0xBD42, 0x4A73, {0xA4, 0xD5, 0x8E, 0xE9, 0x4B, 0xE1, 0x13, 0x80}};
inline constexpr EFI_GUID EFI_DHCP4_PROTOCOL_GUID = {
    0x8A219718, 0x4EF5, 0x4761, {0x91, 0xC8, 0xC0, 0xF0, 0x4B, 0xDA, 0x9E, 0x56}};

enum class EFI_DHCP4_STATE : UINT32 {
  Stopped = 0,
  Init = 1,
  Selecting = 2,
  Requesting = 3,
  Bound = 4,
  Renewing = 5,
  Rebinding = 6,
  InitReboot = 7,
  Rebooting = 8,
};

struct EFI_DHCP4_PACKET_OPTION {
  UINT8 OpCode;
  UINT8 Length;
  UINT8 Data[1];
};

struct EFI_DHCP4_PACKET;
struct EFI_DHCP4_PROTOCOL;

using EFI_DHCP4_CALLBACK = EFI_STATUS(EFIAPI*)(EFI_DHCP4_PROTOCOL* This, void* context, UINT32 state, UINT32 event,
                                               EFI_DHCP4_PACKET* packet, EFI_DHCP4_PACKET** newPacket);

struct EFI_DHCP4_CONFIG_DATA {
  UINT32 DiscoverTryCount;
  UINT32* DiscoverTimeout;
  UINT32 RequestTryCount;
  UINT32* RequestTimeout;
  EFI_IPv4_ADDRESS ClientAddress;
  EFI_DHCP4_CALLBACK Dhcp4Callback;
  void* CallbackContext;
  UINT32 OptionCount;
  EFI_DHCP4_PACKET_OPTION** OptionList;
};
static_assert(offsetof(EFI_DHCP4_CONFIG_DATA, OptionList) == 64);

struct EFI_DHCP4_MODE_DATA {
  EFI_DHCP4_STATE State;
  EFI_DHCP4_CONFIG_DATA ConfigData;
  EFI_IPv4_ADDRESS ClientAddress;
  EFI_MAC_ADDRESS ClientMacAddress;
  EFI_IPv4_ADDRESS ServerAddress;
  EFI_IPv4_ADDRESS RouterAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  UINT32 LeaseTime;
  EFI_DHCP4_PACKET* ReplyPacket;
};
static_assert(offsetof(EFI_DHCP4_MODE_DATA, ClientAddress) == 80);
static_assert(offsetof(EFI_DHCP4_MODE_DATA, RouterAddress) == 120);
static_assert(offsetof(EFI_DHCP4_MODE_DATA, ReplyPacket) == 136);

struct EFI_DHCP4_PROTOCOL {
  EFI_STATUS(EFIAPI* GetModeData)(EFI_DHCP4_PROTOCOL* This, EFI_DHCP4_MODE_DATA* modeData);
  EFI_STATUS(EFIAPI* Configure)(EFI_DHCP4_PROTOCOL* This, EFI_DHCP4_CONFIG_DATA* configData);
  EFI_STATUS(EFIAPI* Start)(EFI_DHCP4_PROTOCOL* This, EFI_EVENT completionEvent);
  void* RenewRebind;
  void* Release;
  EFI_STATUS(EFIAPI* Stop)(EFI_DHCP4_PROTOCOL* This);
  void* Build;
  void* TransmitReceive;
  void* Parse;
};
static_assert(offsetof(EFI_DHCP4_PROTOCOL, Stop) == 40);
