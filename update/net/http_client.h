// The HTTP interface of the network client: the platform's fixed address,
// the client's TCP connection to the update server, and the fetch of the
// update index over the board's HTTPS transport.
#pragma once

#include "update/net/client_protocols.h"
#include "update/net/tcp_session.h"
#include "update/netclient.h"

// The instance HTTPInit hands out: the shared download record, and the
// connection and addresses that belong to this client alone.
struct HttpSession : HTTPInstance {
  TcpSession Tcp;
  TcpEndpoints Endpoints;
  EFI_HANDLE ImageHandle = nullptr;
  EFI_HANDLE Handle = nullptr;
};

struct HTTPProtocol {
  EFI_HANDLE ImageHandle;
  EFI_HANDLE Handle;
  HttpSession* HTTPptr;  // stored by the consumer once HTTPConnect has succeeded
  EFI_STATUS(EFIAPI* DeviceHandle)(HTTPProtocol* This, UINTN* count, EFI_HANDLE** handles);
  EFI_STATUS(EFIAPI* HTTP_StrToIp)(const CHAR16* text, EFI_IPv4_ADDRESS* address);
  EFI_STATUS(EFIAPI* HTTPInit)(HTTPProtocol* This, HttpSession** instance, const EFI_IPv4_ADDRESS* station,
                               const EFI_IPv4_ADDRESS* mask);
  EFI_STATUS(EFIAPI* HTTPConnect)(HTTPProtocol* This, EFI_HANDLE device, EFI_IP4_IPCONFIG_DATA* routes,
                                  HttpSession* instance);
  EFI_STATUS(EFIAPI* HTTP_GetIdx)(HTTPProtocol* This, HttpSession* instance, const CHAR8* host, const CHAR8* path);
  void* Reserved;
  EFI_STATUS(EFIAPI* HTTP_Disconnect)(HTTPProtocol* This, HttpSession* instance);
  const CHAR16* DownloadFileName;
};
static_assert(offsetof(HTTPProtocol, Reserved) == 64);
static_assert(offsetof(HTTPProtocol, DownloadFileName) == 80);

// The HTTP interface with its members set; the installer fills ImageHandle
// and Handle. The instance from HTTPInit is the caller's to release with
// ReleaseHttpSession.
HTTPProtocol HttpInterface();
void ReleaseHttpSession(HttpSession* instance);
