// POST services that several parts of the boot manager share: the hand-over
// of the shared POST state to the graphical POST, the once-per-boot work at
// the first entry into setup or the boot menu, and two machine probes that
// the front end asks.
#pragma once

#include "platform/uefi/device_path.h"

// Hands the graphical POST the shared state and initialises it. The
// protocol's lookup error when it is absent: the caller then draws in
// character cells.
EFI_STATUS ShareDataWithGraphicalPost();
// Once per boot, at the first entry into setup or the boot menu.
void ProcessSetupEntry();
// Forgets that the setup entry ran (a new POST in the host tests).
void ResetSetupEntryState();

// True for a processor of family 17h, model 08h.
bool IsCpuFamily17hModel08h();
// True when the path leads to a SATA (AHCI) or NVM Express controller, not
// counting the chipset's own SATA function behind its bridge.
bool ClassifyStorageController(const EFI_DEVICE_PATH_PROTOCOL* path);
