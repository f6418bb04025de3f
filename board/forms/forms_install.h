// Puts the board's main form set with its strings into the HII database, on
// a handle of its own that a vendor device path names, so that the setup
// finds it among every driver's forms.
#pragma once

#include <vector>

#include "platform/uefi/hii_database.h"
#include "platform/uefi/system_table.h"

// The package list: the forms, the strings of every language, the end. Empty
// when the forms did not come out whole.
std::vector<UINT8> BuildMainFormsPackageList();

// Installs the device path and the package list; the HII handle is returned.
EFI_STATUS InstallMainForms(const EFI_HII_DATABASE_PROTOCOL& hii, EFI_BOOT_SERVICES& boot, EFI_HII_HANDLE* handle);
