// The IPv4 configuration protocol of a network card. The update only tests
// that a card carries it before it gives the card a fixed address.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID EFI_IP4_CONFIG_PROTOCOL_GUID = {
    0x3B95AA31, 0x3793, 0x434B, {0x86, 0x67, 0xC8, 0x07, 0x08, 0x92, 0xE0, 0x5E}};

struct EFI_IP4_CONFIG_PROTOCOL {
  EFI_STATUS(EFIAPI* Start)(EFI_IP4_CONFIG_PROTOCOL* This, EFI_EVENT doneEvent, EFI_EVENT reconfigEvent);
  EFI_STATUS(EFIAPI* Stop)(EFI_IP4_CONFIG_PROTOCOL* This);
  EFI_STATUS(EFIAPI* GetData)(EFI_IP4_CONFIG_PROTOCOL* This, UINTN* size, void* data);
};
