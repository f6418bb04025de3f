// The HII database: package lists by handle, and notifications of changes.
#pragma once

#include "platform/uefi/hii.h"

inline constexpr EFI_GUID EFI_HII_DATABASE_PROTOCOL_GUID = {
    0xEF9FC172, 0xA1B2, 0x4693, {0xB3, 0x27, 0x6D, 0x32, 0xFC, 0x41, 0x60, 0x42}};

using EFI_HII_DATABASE_NOTIFY = EFI_STATUS(EFIAPI*)(UINT8 packageType, const EFI_GUID* packageGuid,
                                                    const EFI_HII_PACKAGE_HEADER* package, EFI_HII_HANDLE handle,
                                                    EFI_HII_DATABASE_NOTIFY_TYPE notifyType);

struct EFI_HII_DATABASE_PROTOCOL {
  EFI_STATUS(EFIAPI* NewPackageList)(const EFI_HII_DATABASE_PROTOCOL* self,
                                     const EFI_HII_PACKAGE_LIST_HEADER* packageList, EFI_HANDLE driverHandle,
                                     EFI_HII_HANDLE* handle);
  EFI_STATUS(EFIAPI* RemovePackageList)(const EFI_HII_DATABASE_PROTOCOL* self, EFI_HII_HANDLE handle);
  EFI_STATUS(EFIAPI* UpdatePackageList)(const EFI_HII_DATABASE_PROTOCOL* self, EFI_HII_HANDLE handle,
                                        const EFI_HII_PACKAGE_LIST_HEADER* packageList);
  EFI_STATUS(EFIAPI* ListPackageLists)(const EFI_HII_DATABASE_PROTOCOL* self, UINT8 packageType,
                                       const EFI_GUID* packageGuid, UINTN* handleBufferLength, EFI_HII_HANDLE* handle);
  EFI_STATUS(EFIAPI* ExportPackageLists)(const EFI_HII_DATABASE_PROTOCOL* self, EFI_HII_HANDLE handle,
                                         UINTN* bufferSize, EFI_HII_PACKAGE_LIST_HEADER* buffer);
  EFI_STATUS(EFIAPI* RegisterPackageNotify)(const EFI_HII_DATABASE_PROTOCOL* self, UINT8 packageType,
                                            const EFI_GUID* packageGuid, EFI_HII_DATABASE_NOTIFY packageNotifyFn,
                                            EFI_HII_DATABASE_NOTIFY_TYPE notifyType, EFI_HANDLE* notifyHandle);
  EFI_STATUS(EFIAPI* UnregisterPackageNotify)(const EFI_HII_DATABASE_PROTOCOL* self, EFI_HANDLE notificationHandle);
  EFI_STATUS(EFIAPI* FindKeyboardLayouts)(const EFI_HII_DATABASE_PROTOCOL* self, UINT16* keyGuidBufferLength,
                                          EFI_GUID* keyGuidBuffer);
  EFI_STATUS(EFIAPI* GetKeyboardLayout)(const EFI_HII_DATABASE_PROTOCOL* self, const EFI_GUID* keyGuid,
                                        UINT16* keyboardLayoutLength, void* keyboardLayout);
  EFI_STATUS(EFIAPI* SetKeyboardLayout)(const EFI_HII_DATABASE_PROTOCOL* self, const EFI_GUID* keyGuid);
  EFI_STATUS(EFIAPI* GetPackageListHandle)(const EFI_HII_DATABASE_PROTOCOL* self, EFI_HII_HANDLE packageListHandle,
                                           EFI_HANDLE* driverHandle);
};
