// Configuration routing (the database-wide router) and configuration access
// (installed by each driver that owns a varstore), with the value union that
// question callbacks carry.
#pragma once

#include "platform/uefi/device_path.h"
#include "platform/uefi/hii.h"

inline constexpr EFI_GUID EFI_HII_CONFIG_ROUTING_PROTOCOL_GUID = {
    0x587E72D7, 0xCC50, 0x4F79, {0x82, 0x09, 0xCA, 0x29, 0x1F, 0xC1, 0xA1, 0x0F}};
inline constexpr EFI_GUID EFI_HII_CONFIG_ACCESS_PROTOCOL_GUID = {
    0x330D4706, 0xF2A0, 0x4E4F, {0xA3, 0x69, 0xB6, 0x6F, 0xA8, 0xD5, 0x43, 0x85}};

struct EFI_HII_TIME {
  UINT8 Hour;
  UINT8 Minute;
  UINT8 Second;
};

struct EFI_HII_DATE {
  UINT16 Year;
  UINT8 Month;
  UINT8 Day;
};

struct EFI_HII_REF {
  EFI_QUESTION_ID QuestionId;
  EFI_FORM_ID FormId;
  EFI_GUID FormSetGuid;
  EFI_STRING_ID DevicePath;
};

union EFI_IFR_TYPE_VALUE {
  UINT8 u8;
  UINT16 u16;
  UINT32 u32;
  UINT64 u64;
  BOOLEAN b;
  EFI_HII_TIME time;
  EFI_HII_DATE date;
  EFI_STRING_ID string;
  EFI_HII_REF ref;
};
static_assert(sizeof(EFI_IFR_TYPE_VALUE) == 24);

using EFI_BROWSER_ACTION = UINTN;
using EFI_BROWSER_ACTION_REQUEST = UINTN;

inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_CHANGING = 0;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_CHANGED = 1;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_RETRIEVE = 2;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_FORM_OPEN = 3;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_FORM_CLOSE = 4;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_SUBMITTED = 5;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_DEFAULT_STANDARD = 0x1000;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_DEFAULT_MANUFACTURING = 0x1001;

inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_NONE = 0;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_RESET = 1;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_SUBMIT = 2;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_EXIT = 3;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT = 4;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT = 5;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_APPLY = 6;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD = 7;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_RECONNECT = 8;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_QUESTION_APPLY = 9;

struct EFI_HII_CONFIG_ROUTING_PROTOCOL {
  EFI_STATUS(EFIAPI* ExtractConfig)(const EFI_HII_CONFIG_ROUTING_PROTOCOL* self, const CHAR16* request,
                                    CHAR16** progress, CHAR16** results);
  EFI_STATUS(EFIAPI* ExportConfig)(const EFI_HII_CONFIG_ROUTING_PROTOCOL* self, CHAR16** results);
  EFI_STATUS(EFIAPI* RouteConfig)(const EFI_HII_CONFIG_ROUTING_PROTOCOL* self, const CHAR16* configuration,
                                  CHAR16** progress);
  EFI_STATUS(EFIAPI* BlockToConfig)(const EFI_HII_CONFIG_ROUTING_PROTOCOL* self, const CHAR16* configRequest,
                                    const UINT8* block, UINTN blockSize, CHAR16** config, CHAR16** progress);
  EFI_STATUS(EFIAPI* ConfigToBlock)(const EFI_HII_CONFIG_ROUTING_PROTOCOL* self, const CHAR16* configResp, UINT8* block,
                                    UINTN* blockSize, CHAR16** progress);
  EFI_STATUS(EFIAPI* GetAltConfig)(const EFI_HII_CONFIG_ROUTING_PROTOCOL* self, const CHAR16* configResp,
                                   const EFI_GUID* guid, const CHAR16* name, const EFI_DEVICE_PATH_PROTOCOL* devicePath,
                                   const UINT16* altCfgId, CHAR16** altCfgResp);
};

struct EFI_HII_CONFIG_ACCESS_PROTOCOL {
  EFI_STATUS(EFIAPI* ExtractConfig)(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self, const CHAR16* request,
                                    CHAR16** progress, CHAR16** results);
  EFI_STATUS(EFIAPI* RouteConfig)(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self, const CHAR16* configuration,
                                  CHAR16** progress);
  EFI_STATUS(EFIAPI* Callback)(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self, EFI_BROWSER_ACTION action,
                               EFI_QUESTION_ID questionId, UINT8 type, EFI_IFR_TYPE_VALUE* value,
                               EFI_BROWSER_ACTION_REQUEST* actionRequest);
};
