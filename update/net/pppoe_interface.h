// The PPPoE interface of the network client: the link's discovery and PPP
// set-up on one card, with the login and the discovery results exchanged
// through the consumer's configuration record.
#pragma once

#include "update/net/client_protocols.h"
#include "update/net/pppoe_client.h"

// The login fields hold 40 characters and their terminator.
inline constexpr UINTN kLoginFieldCapacity = kLoginCapacity + 1;

struct NetworkConfigRecord {
  const UINT8* ServiceName;
  UINT32 ServiceNameLength;
  const UINT8* ACName;
  UINT32 ACNameLength;
  const UINT8* ACCookie;
  UINT32 ACCookieLength;
  UINT32 RetryCount;
  UINT16 PppProtocol;
  UINT16 LcpRequestLength;
  UINT16 MRU;
  UINT8 AccmFlag;
  UINT8 MruFlag;
  UINT8 LoginNameLength;
  UINT8 LoginPasswordLength;
  CHAR8 Login_Name[kLoginFieldCapacity];
  CHAR8 Login_Password[kLoginFieldCapacity];
  UINT8 IpAddress[4];
  UINT8 PrimaryDns[4];
  UINT8 SecondaryDns[4];
};

struct PPPOEProtocol {
  EFI_HANDLE ImageHandle;
  EFI_HANDLE Handle;
  EFI_STATUS(EFIAPI* DeviceHandle)(PPPOEProtocol* This, UINTN* count, EFI_HANDLE** handles);
  EFI_STATUS(EFIAPI* PPPOEInit)(PPPOEProtocol* This, EFI_HANDLE controller, PppoeClient** service,
                                NetworkConfigRecord* config);
  EFI_STATUS(EFIAPI* Discovery)(PPPOEProtocol* This, PppoeClient* service);
  EFI_STATUS(EFIAPI* Session)(PPPOEProtocol* This, PppoeClient* service, EFI_IPv4_ADDRESS* local,
                              EFI_IPv4_ADDRESS* dns);
  EFI_STATUS(EFIAPI* PPPOE_Stop)(PPPOEProtocol* This, PppoeClient* service);
};
static_assert(offsetof(PPPOEProtocol, PPPOE_Stop) == 48);

// The PPPoE interface with its members set; the installer fills ImageHandle
// and Handle. The service from PPPOEInit is the caller's to release with
// ReleasePppoeService, which stops the link first.
PPPOEProtocol PppoeInterface();
void ReleasePppoeService(PppoeClient* service);
