// Status-code reporting: progress and error codes of the boot manager.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID EFI_STATUS_CODE_RUNTIME_PROTOCOL_GUID = {
    0xD2B2B828, 0x0826, 0x48A7, {0xB3, 0xDF, 0x98, 0x3C, 0x00, 0x6D, 0x24, 0xF0}};
inline constexpr EFI_GUID EFI_RSC_HANDLER_PROTOCOL_GUID = {
    0x86212936, 0x0E76, 0x41C8, {0xA0, 0x3A, 0x2A, 0xF2, 0xFC, 0x1C, 0x39, 0xE2}};

using EFI_STATUS_CODE_TYPE = UINT32;
using EFI_STATUS_CODE_VALUE = UINT32;

inline constexpr EFI_STATUS_CODE_TYPE EFI_PROGRESS_CODE = 0x00000001;
inline constexpr EFI_STATUS_CODE_TYPE EFI_ERROR_CODE = 0x00000002;
inline constexpr EFI_STATUS_CODE_TYPE EFI_DEBUG_CODE = 0x00000003;
inline constexpr EFI_STATUS_CODE_TYPE EFI_ERROR_MAJOR = 0x80000000;

struct EFI_STATUS_CODE_DATA {
  UINT16 HeaderSize;
  UINT16 Size;
  EFI_GUID Type;
};

struct EFI_STATUS_CODE_PROTOCOL {
  EFI_STATUS(EFIAPI* ReportStatusCode)(EFI_STATUS_CODE_TYPE type, EFI_STATUS_CODE_VALUE value, UINT32 instance,
                                       const EFI_GUID* callerId, const EFI_STATUS_CODE_DATA* data);
};

// The router with which a listener registers to see every reported code.
using EFI_RSC_HANDLER_CALLBACK = EFI_STATUS(EFIAPI*)(EFI_STATUS_CODE_TYPE type, EFI_STATUS_CODE_VALUE value,
                                                     UINT32 instance, const EFI_GUID* callerId,
                                                     const EFI_STATUS_CODE_DATA* data);
struct EFI_RSC_HANDLER_PROTOCOL {
  EFI_STATUS(EFIAPI* Register)(EFI_RSC_HANDLER_CALLBACK callback, EFI_TPL tpl);
  EFI_STATUS(EFIAPI* Unregister)(EFI_RSC_HANDLER_CALLBACK callback);
};
