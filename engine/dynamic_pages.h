// Pages of packages that are added, replaced or removed while setup runs.
#pragma once

#include "engine/ifr_records.h"

// Gives a new page the slot of a removed one; false when none fits.
bool ReuseRemovedPage(const PageRecord& page, UINTN size);
// True while HII package notifications wait in the queue.
bool HiiChangePending();
// Merges what the last parse added and finishes the removals.
EFI_STATUS FinishDynamicPageUpdate();
// Handles the HII package notifications queued since the last call: new,
// removed and extended package lists become or stop being pages.
void ProcessHiiPackageChanges();
// Set while changes wait in the queue.
extern constinit bool HiiChangePendingFlag;
// Forgets every queued change unapplied.
void DropHiiPackageChanges();
// Hears of forms packages that are added, replaced or removed.
EFI_STATUS EFIAPI OnHiiPackageNotify(UINT8 packageType, const EFI_GUID* packageGuid,
                                     const EFI_HII_PACKAGE_HEADER* package, EFI_HII_HANDLE handle,
                                     EFI_HII_DATABASE_NOTIFY_TYPE notifyType);
