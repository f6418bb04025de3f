// What the text screens ask of the POST and boot manager (boot/), which
// sits above them: the password record, the POST key poll, the hot keys
// and the pictures of the firmware volume. boot/ defines these.
#pragma once

#include "platform/uefi/graphics_output.h"

// The password record (the quiet-boot byte is in it) in a new pool block
// that the caller frees.
EFI_STATUS GetPasswordVariable(void** buffer, UINTN* size);
void StartPostKeyPollTimer();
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
// The POST message services answer only while this holds; setup clears it
// while it runs.
bool PostManagerIsReady();
// The first member of the post manager's table.
EFI_STATUS EFIAPI PostManagerHandshake();
