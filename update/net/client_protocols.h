// The interfaces the network client is offered through. Each record's
// leading data fields are filled by the installer before it is published;
// the members follow. The consumer opens them on the client's handle.
#pragma once

#include "platform/uefi/ip4_address.h"
#include "platform/uefi/managed_network.h"
#include "platform/uefi/tcp4.h"

inline constexpr EFI_GUID CABLE_PROTOCOL_GUID = {
    0xAD5308BB, 0x8507, 0x4A42, {0xA9, 0x17, 0x45, 0x37, 0x0E, 0xDB, 0xCF, 0xFB}};
inline constexpr EFI_GUID PPPOE_PROTOCOL_GUID = {
    0x22F737C9, 0xF55B, 0x4DAF, {0xAC, 0x4E, 0xD7, 0x5E, 0xB6, 0x0F, 0xE6, 0x5A}};
inline constexpr EFI_GUID DNS_PROTOCOL_GUID = {
    0x523E5D4F, 0x0EEA, 0x44E3, {0x95, 0x13, 0xD1, 0x5B, 0x92, 0xD2, 0x0F, 0x96}};
inline constexpr EFI_GUID HTTP_PROTOCOL_GUID = {
    0x91B026B9, 0x6411, 0x4E82, {0x84, 0x26, 0x3A, 0xB1, 0x7C, 0x27, 0xFC, 0x56}};
inline constexpr EFI_GUID DOWNLOAD_PROTOCOL_GUID = {
    0xF43B7AC1, 0xF230, 0x4037, {0xB2, 0x08, 0x09, 0x5D, 0x64, 0x85, 0x8C, 0xB6}};

// The handles that carry one service binding; the caller frees the buffer.
[[nodiscard]] EFI_STATUS LocateServiceHandles(const EFI_GUID& binding, UINTN* count, EFI_HANDLE** handles);

struct CableProtocol {
  EFI_HANDLE ImageHandle;
  EFI_STATUS(EFIAPI* DeviceHandle)(CableProtocol* This, UINTN* count, EFI_HANDLE** handles);
  EFI_STATUS(EFIAPI* Start)(CableProtocol* This, EFI_HANDLE controller, EFI_IP4_IPCONFIG_DATA* result);
  EFI_STATUS(EFIAPI* Stop)(CableProtocol* This);
};
static_assert(offsetof(CableProtocol, Stop) == 24);

// The cable interface with its members set; the installer fills ImageHandle.
CableProtocol CableInterface();
