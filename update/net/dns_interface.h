// The DNS interface of the network client: a UDP4 session towards the DNS
// server that the consumer names before DNSInit, and A-record lookups that
// leave the address found for the HTTP connection.
#pragma once

#include "update/net/client_protocols.h"
#include "update/net/dns_client.h"

// The instance DNSInit hands out; the caller releases it with ReleaseDnsSession.
struct DnsSession {
  DnsClient Client;
  DnsEndpoints Endpoints;
  EFI_HANDLE ImageHandle = nullptr;
};

struct DNSProtocol {
  EFI_HANDLE ImageHandle;
  EFI_HANDLE Handle;
  EFI_STATUS(EFIAPI* DNSDeviceHandle)(DNSProtocol* This, UINTN* count, EFI_HANDLE** handles);
  EFI_STATUS(EFIAPI* DNSInit)(DNSProtocol* This, DnsSession** instance, const EFI_IPv4_ADDRESS* mask);
  EFI_STATUS(EFIAPI* DNSConnect)(DNSProtocol* This, EFI_HANDLE device, EFI_IP4_IPCONFIG_DATA* routes,
                                 DnsSession* instance);
  // A refused response gives kDnsResponseRefused, which is not an error
  // code: callers treat anything but EFI_SUCCESS as a failed lookup.
  EFI_STATUS(EFIAPI* DNS_GetIPbyName)(DNSProtocol* This, DnsSession* instance, const CHAR8* host);
  EFI_STATUS(EFIAPI* DNS_GetIdxIPbyName)(DNSProtocol* This, DnsSession* instance);
};
static_assert(offsetof(DNSProtocol, DNS_GetIdxIPbyName) == 48);

DNSProtocol DnsInterface();
void ReleaseDnsSession(DnsSession* instance);
