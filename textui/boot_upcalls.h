// What the text screens ask of the POST and boot manager (boot/), which
// sits above them: the password record, the POST key poll, the hot keys
// and the pictures of the firmware volume. boot/ defines these.
#pragma once

#include <span>

#include "engine/ifr_records.h"
#include "platform/uefi/graphics_output.h"

// The password record (the quiet-boot byte is in it) in a new pool block
// that the caller frees.
EFI_STATUS GetPasswordVariable(void** buffer, UINTN* size);
void StartPostKeyPollTimer();
// Whether an actual shift state satisfies a wanted one (the hot keys').
bool KeyDataMatches(UINT32 actual, UINT32 wanted);

// The password questions of the text-mode browser: whether one holds a
// password; the stored form of a typed one (a new pool block of
// `byteLength` bytes, the text itself when empty, NULL when pool is out).
UINT8 IsPasswordControlSet(const ControlRecord& control);
CHAR16* EncodePasswordCopy(CHAR16* text, UINTN byteLength);
// Drive passwords (variable 6): EFI_UNSUPPORTED for any other control.
EFI_STATUS SetHddPasswordFromControl(const ControlRecord& control, const CHAR16* text);
// Success when the selected drive's state lets the password be changed
// without the current one.
EFI_STATUS CheckHddPasswordWithoutText(const ControlRecord& control);
void RefreshHddSecurityPage();
// The entry of the cached legacy group that an order question moves to.
EFI_STATUS GetLegacyOrderNeighbour(const ControlRecord& control, bool up, UINT16* value);
// The start pages that replace the tabs while they are in use.
struct StartPageRow {
  EFI_GUID FormSet;
  UINT16 FormId;
  UINT64 HiiHandle;  // 0: any
};
std::span<const StartPageRow> StartPageList();
void LoadBootHotKeys();
// The raw section of the first firmware volume that has the file, in a new
// pool block; frees `handles` in every case.
EFI_STATUS ReadFirmwareVolumeFile(const EFI_GUID& file, void** buffer, UINTN* size, UINTN handleCount,
                                  EFI_HANDLE* handles);
void ScaleImageBilinear(const EFI_GRAPHICS_OUTPUT_BLT_PIXEL* source, UINTN sourceWidth, UINTN sourceHeight,
                        EFI_GRAPHICS_OUTPUT_BLT_PIXEL* destination, UINTN destinationWidth, UINTN destinationHeight);
// Whether an actual shift state satisfies one that a caller listed.
bool KeyDataMatches(UINT32 actual, UINT32 wanted);
// Hands the board's graphical POST the driver's shared data; an error when
// it is absent, and the text screens then draw for themselves.
EFI_STATUS ShareDataWithGraphicalPost();
