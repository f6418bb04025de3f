// The simple network protocol of a card's driver: raw frames in and out of
// the card, which the managed network shares among the IP stack and other
// users. The board finds the cards by it, and its IP layer for PPPoE sits
// in its Transmit, Receive and GetStatus members.
#pragma once

#include "platform/uefi/managed_network.h"

inline constexpr EFI_GUID EFI_SIMPLE_NETWORK_PROTOCOL_GUID = {
    0xA19832B9, 0xAC25, 0x11D3, {0x9A, 0x2D, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};

struct EFI_SIMPLE_NETWORK_PROTOCOL {
  UINT64 Revision;
  void* Start;
  void* Stop;
  void* Initialize;
  void* Reset;
  void* Shutdown;
  void* ReceiveFilters;
  void* StationAddress;
  void* Statistics;
  void* MCastIpToMac;
  void* NvData;
  // Gives back one transmit buffer that the card is done with (NULL when
  // none is), and the interrupt status when asked for.
  EFI_STATUS(EFIAPI* GetStatus)(EFI_SIMPLE_NETWORK_PROTOCOL* This, UINT32* interruptStatus, void** txBuf);
  // With a non-zero `headerSize` the card writes the media header from the
  // addresses and protocol; with 0 the buffer carries it. The buffer stays
  // the card's until GetStatus gives it back.
  EFI_STATUS(EFIAPI* Transmit)(EFI_SIMPLE_NETWORK_PROTOCOL* This, UINTN headerSize, UINTN bufferSize, void* buffer,
                               EFI_MAC_ADDRESS* srcAddr, EFI_MAC_ADDRESS* destAddr, UINT16* protocol);
  // Copies one received frame, media header included; EFI_NOT_READY when
  // none is waiting. Every output but the buffer may be NULL.
  EFI_STATUS(EFIAPI* Receive)(EFI_SIMPLE_NETWORK_PROTOCOL* This, UINTN* headerSize, UINTN* bufferSize, void* buffer,
                              EFI_MAC_ADDRESS* srcAddr, EFI_MAC_ADDRESS* destAddr, UINT16* protocol);
  EFI_EVENT WaitForPacket;
  EFI_SIMPLE_NETWORK_MODE* Mode;
};
static_assert(offsetof(EFI_SIMPLE_NETWORK_PROTOCOL, GetStatus) == 88);
static_assert(offsetof(EFI_SIMPLE_NETWORK_PROTOCOL, Mode) == 120);
