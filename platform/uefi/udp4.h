// The UDP4 protocol and its service binding: datagrams to one remote
// address and port, sent and received through completion tokens.
#pragma once

#include "platform/uefi/ip4_address.h"

inline constexpr EFI_GUID EFI_UDP4_SERVICE_BINDING_PROTOCOL_GUID = {
    0x83F01464, 0x99BD, 0x45E5, {0xB3, 0x83, 0xAF, 0x63, 0x05, 0xD8, 0xE9, 0xE6}};
inline constexpr EFI_GUID EFI_UDP4_PROTOCOL_GUID = {
    0x3AD9DF29, 0x4501, 0x478D, {0xB1, 0xF8, 0x7F, 0x7F, 0xE7, 0x0E, 0x50, 0xF3}};

struct EFI_UDP4_CONFIG_DATA {
  BOOLEAN AcceptBroadcast;
  BOOLEAN AcceptPromiscuous;
  BOOLEAN AcceptAnyPort;
  BOOLEAN AllowDuplicatePort;
  UINT8 TypeOfService;
  UINT8 TimeToLive;
  BOOLEAN DoNotFragment;
  UINT32 ReceiveTimeout;
  UINT32 TransmitTimeout;
  BOOLEAN UseDefaultAddress;
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  UINT16 StationPort;
  EFI_IPv4_ADDRESS RemoteAddress;
  UINT16 RemotePort;
};
static_assert(offsetof(EFI_UDP4_CONFIG_DATA, ReceiveTimeout) == 8);
static_assert(offsetof(EFI_UDP4_CONFIG_DATA, StationPort) == 26);
static_assert(offsetof(EFI_UDP4_CONFIG_DATA, RemotePort) == 32);

struct EFI_UDP4_SESSION_DATA {
  EFI_IPv4_ADDRESS SourceAddress;
  UINT16 SourcePort;
  EFI_IPv4_ADDRESS DestinationAddress;
  UINT16 DestinationPort;
};
static_assert(sizeof(EFI_UDP4_SESSION_DATA) == 12);

struct EFI_UDP4_FRAGMENT_DATA {
  UINT32 FragmentLength;
  void* FragmentBuffer;
};

struct EFI_UDP4_TRANSMIT_DATA {
  EFI_UDP4_SESSION_DATA* UdpSessionData;
  EFI_IPv4_ADDRESS* GatewayAddress;
  UINT32 DataLength;
  UINT32 FragmentCount;
  EFI_UDP4_FRAGMENT_DATA FragmentTable[1];
};
static_assert(offsetof(EFI_UDP4_TRANSMIT_DATA, FragmentTable) == 24);

struct EFI_UDP4_RECEIVE_DATA {
  EFI_TIME TimeStamp;
  EFI_EVENT RecycleSignal;
  EFI_UDP4_SESSION_DATA UdpSession;
  UINT32 DataLength;
  UINT32 FragmentCount;
  EFI_UDP4_FRAGMENT_DATA FragmentTable[1];
};
static_assert(offsetof(EFI_UDP4_RECEIVE_DATA, RecycleSignal) == 16);
static_assert(offsetof(EFI_UDP4_RECEIVE_DATA, FragmentTable) == 48);

struct EFI_UDP4_COMPLETION_TOKEN {
  EFI_EVENT Event;
  EFI_STATUS Status;
  union {
    EFI_UDP4_RECEIVE_DATA* RxData;
    EFI_UDP4_TRANSMIT_DATA* TxData;
  } Packet;
};

struct EFI_UDP4_PROTOCOL {
  EFI_STATUS(EFIAPI* GetModeData)(EFI_UDP4_PROTOCOL* This, EFI_UDP4_CONFIG_DATA* config, void* ip4Mode, void* mnpConfig,
                                  void* snpMode);
  EFI_STATUS(EFIAPI* Configure)(EFI_UDP4_PROTOCOL* This, EFI_UDP4_CONFIG_DATA* config);
  void* Groups;
  EFI_STATUS(EFIAPI* Routes)(EFI_UDP4_PROTOCOL* This, BOOLEAN deleteRoute, EFI_IPv4_ADDRESS* subnet,
                             EFI_IPv4_ADDRESS* mask, EFI_IPv4_ADDRESS* gateway);
  EFI_STATUS(EFIAPI* Transmit)(EFI_UDP4_PROTOCOL* This, EFI_UDP4_COMPLETION_TOKEN* token);
  EFI_STATUS(EFIAPI* Receive)(EFI_UDP4_PROTOCOL* This, EFI_UDP4_COMPLETION_TOKEN* token);
  EFI_STATUS(EFIAPI* Cancel)(EFI_UDP4_PROTOCOL* This, EFI_UDP4_COMPLETION_TOKEN* token);
  EFI_STATUS(EFIAPI* Poll)(EFI_UDP4_PROTOCOL* This);
};
static_assert(offsetof(EFI_UDP4_PROTOCOL, Poll) == 56);
