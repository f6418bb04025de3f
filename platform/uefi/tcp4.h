// The TCP4 protocol and its service binding: one connection per child,
// opened, fed and closed through completion tokens.
#pragma once

#include "platform/uefi/ip4_address.h"

inline constexpr EFI_GUID EFI_TCP4_SERVICE_BINDING_PROTOCOL_GUID = {
    0x00720665, 0x67EB, 0x4A99, {0xBA, 0xF7, 0xD3, 0xC3, 0x3A, 0x1C, 0x7C, 0xC9}};
inline constexpr EFI_GUID EFI_TCP4_PROTOCOL_GUID = {
    0x65530BC7, 0xA359, 0x410F, {0xB0, 0x10, 0x5A, 0xAD, 0xC7, 0xEC, 0x2B, 0x62}};

// Token statuses of the TCP4 protocol: the peer closed its side, or reset
// the connection.
inline constexpr EFI_STATUS EFI_CONNECTION_FIN = EfiErrorCode(104);
inline constexpr EFI_STATUS EFI_CONNECTION_RESET = EfiErrorCode(105);

struct EFI_TCP4_ACCESS_POINT {
  BOOLEAN UseDefaultAddress;
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  UINT16 StationPort;
  EFI_IPv4_ADDRESS RemoteAddress;
  UINT16 RemotePort;
  BOOLEAN ActiveFlag;
};
static_assert(offsetof(EFI_TCP4_ACCESS_POINT, StationPort) == 10);
static_assert(offsetof(EFI_TCP4_ACCESS_POINT, RemotePort) == 16);
static_assert(sizeof(EFI_TCP4_ACCESS_POINT) == 20);

struct EFI_TCP4_OPTION {
  UINT32 ReceiveBufferSize;
  UINT32 SendBufferSize;
  UINT32 MaxSynBackLog;
  UINT32 ConnectionTimeout;  // seconds
  UINT32 DataRetries;
  UINT32 FinTimeout;
  UINT32 TimeWaitTimeout;
  UINT32 KeepAliveProbes;
  UINT32 KeepAliveTime;
  UINT32 KeepAliveInterval;
  BOOLEAN EnableNagle;
  BOOLEAN EnableTimeStamp;
  BOOLEAN EnableWindowScaling;
  BOOLEAN EnableSelectiveAck;
  BOOLEAN EnablePathMtuDiscovery;
};
static_assert(offsetof(EFI_TCP4_OPTION, EnableNagle) == 40);
static_assert(sizeof(EFI_TCP4_OPTION) == 48);

struct EFI_TCP4_CONFIG_DATA {
  UINT8 TypeOfService;
  UINT8 TimeToLive;
  EFI_TCP4_ACCESS_POINT AccessPoint;
  EFI_TCP4_OPTION* ControlOption;
};
static_assert(offsetof(EFI_TCP4_CONFIG_DATA, ControlOption) == 24);

enum class EFI_TCP4_CONNECTION_STATE : UINT32 {
  Closed = 0,
  Listen,
  SynSent,
  SynReceived,
  Established,
  FinWait1,
  FinWait2,
  Closing,
  TimeWait,
  CloseWait,
  LastAck,
};

struct EFI_TCP4_COMPLETION_TOKEN {
  EFI_EVENT Event;
  EFI_STATUS Status;
};

struct EFI_TCP4_CONNECTION_TOKEN {
  EFI_TCP4_COMPLETION_TOKEN CompletionToken;
};

struct EFI_TCP4_LISTEN_TOKEN {
  EFI_TCP4_COMPLETION_TOKEN CompletionToken;
  EFI_HANDLE NewChildHandle;
};

struct EFI_TCP4_FRAGMENT_DATA {
  UINT32 FragmentLength;
  void* FragmentBuffer;
};

struct EFI_TCP4_RECEIVE_DATA {
  BOOLEAN UrgentFlag;
  UINT32 DataLength;
  UINT32 FragmentCount;
  EFI_TCP4_FRAGMENT_DATA FragmentTable[1];
};
static_assert(offsetof(EFI_TCP4_RECEIVE_DATA, FragmentTable) == 16);

struct EFI_TCP4_TRANSMIT_DATA {
  BOOLEAN Push;
  BOOLEAN Urgent;
  UINT32 DataLength;
  UINT32 FragmentCount;
  EFI_TCP4_FRAGMENT_DATA FragmentTable[1];
};
static_assert(offsetof(EFI_TCP4_TRANSMIT_DATA, FragmentTable) == 16);

struct EFI_TCP4_IO_TOKEN {
  EFI_TCP4_COMPLETION_TOKEN CompletionToken;
  union {
    EFI_TCP4_RECEIVE_DATA* RxData;
    EFI_TCP4_TRANSMIT_DATA* TxData;
  } Packet;
};

struct EFI_TCP4_CLOSE_TOKEN {
  EFI_TCP4_COMPLETION_TOKEN CompletionToken;
  BOOLEAN AbortOnClose;
};
static_assert(offsetof(EFI_TCP4_CLOSE_TOKEN, AbortOnClose) == 16);

struct EFI_TCP4_PROTOCOL {
  EFI_STATUS(EFIAPI* GetModeData)(EFI_TCP4_PROTOCOL* This, EFI_TCP4_CONNECTION_STATE* state,
                                  EFI_TCP4_CONFIG_DATA* config, void* ip4Mode, void* mnpConfig, void* snpMode);
  EFI_STATUS(EFIAPI* Configure)(EFI_TCP4_PROTOCOL* This, EFI_TCP4_CONFIG_DATA* config);
  EFI_STATUS(EFIAPI* Routes)(EFI_TCP4_PROTOCOL* This, BOOLEAN deleteRoute, EFI_IPv4_ADDRESS* subnet,
                             EFI_IPv4_ADDRESS* mask, EFI_IPv4_ADDRESS* gateway);
  EFI_STATUS(EFIAPI* Connect)(EFI_TCP4_PROTOCOL* This, EFI_TCP4_CONNECTION_TOKEN* token);
  EFI_STATUS(EFIAPI* Accept)(EFI_TCP4_PROTOCOL* This, EFI_TCP4_LISTEN_TOKEN* token);
  EFI_STATUS(EFIAPI* Transmit)(EFI_TCP4_PROTOCOL* This, EFI_TCP4_IO_TOKEN* token);
  EFI_STATUS(EFIAPI* Receive)(EFI_TCP4_PROTOCOL* This, EFI_TCP4_IO_TOKEN* token);
  EFI_STATUS(EFIAPI* Close)(EFI_TCP4_PROTOCOL* This, EFI_TCP4_CLOSE_TOKEN* token);
  EFI_STATUS(EFIAPI* Cancel)(EFI_TCP4_PROTOCOL* This, EFI_TCP4_COMPLETION_TOKEN* token);
  EFI_STATUS(EFIAPI* Poll)(EFI_TCP4_PROTOCOL* This);
};
static_assert(offsetof(EFI_TCP4_PROTOCOL, Poll) == 72);
