// The board's drive controllers: each instance links the records of its
// drives and sends ATA commands to one of them. Only the list head, the
// command member and the record fields named here are used; the rest of
// the layout is the board's.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

inline constexpr EFI_GUID BOARD_DEVICE_PROTOCOL_GUID = {
    0xB2FA4764, 0x3B6E, 0x43D3, {0x91, 0xDF, 0x87, 0xD1, 0x5A, 0x3E, 0x56, 0x68}};

struct BoardListLink {
  BoardListLink* Next;
  BoardListLink* Previous;
};

// A drive record: the link lies this far into it.
inline constexpr UINTN kBoardDriveLinkOffset = 0x398;
inline constexpr UINTN kBoardDriveRecordSize = kBoardDriveLinkOffset + sizeof(BoardListLink);
inline constexpr UINTN kBoardDriveSetupOffset = 0xBB;      // UINT16, 0xFFFF: not set up
inline constexpr UINTN kBoardDriveCapsOffset = 0xBF;       // UINT8, bit 6: SATA
inline constexpr UINTN kBoardDriveFeaturesOffset = 0x123;  // UINT16, bits 1 and 2

// The 49-byte command block that the command member takes.
inline constexpr UINTN kBoardAtaCommandSize = 49;
inline constexpr UINTN kBoardAtaFeaturesOffset = 12;
inline constexpr UINTN kBoardAtaCountOffset = 14;
inline constexpr UINTN kBoardAtaCommandOffset = 23;

struct BOARD_DEVICE_PROTOCOL {
  void* Unused[11];
  BoardListLink Drives;  // the head of the list of drive records
  void* Unused2[9];
  EFI_STATUS(EFIAPI* SendAtaCommand)(BOARD_DEVICE_PROTOCOL* self, void* drive, const UINT8* command);
};
static_assert(offsetof(BOARD_DEVICE_PROTOCOL, Drives) == 11 * 8);
static_assert(offsetof(BOARD_DEVICE_PROTOCOL, SendAtaCommand) == 22 * 8);
