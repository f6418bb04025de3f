// The POST flow: hot keys and their actions, passwords at POST and at setup
// entry, the post-state services, sign-on and logo, and secure-boot state.
// What the hook table registers from here is declared below.
#pragma once

#include <span>

#include "boot/launch.h"
#include "engine/hooks.h"
#include "platform/uefi/hii.h"
#include "textui/boot_upcalls.h"

// The boot-flow code of this POST ("BootFlow"); kBootFlowHandoff hands every
// launch to the platform.
extern constinit UINT32 PostBootFlowCode;
inline constexpr UINT32 kBootFlowHandoff = 7;

// The boot hot-key table that the Key#### variables fill.
void ClearBootHotKeys();
void AddBootHotKey(const CHAR16* keyVariableName);

// Hot keys and actions.
void InitPostScreenDefaults();
// Announces the setup request to the operating system and turns its request
// ("OsIndications" bit 0) into the setup flow code, clearing it.
EFI_STATUS UpdateOsIndications();
UINT32 MapKeyToAction(KeyEventRecord* key);
void PollPostKeys(UINT64 event, UINT64 context);
void CancelBootWaitTimer();
UINT64 GetControlColors(const ControlColorOutputs& colors);
void LoadDefaultsForward(void* defaultsCache, void* promptRecord);
UINT32 MapClickToAction(const ClickRecord* click);

// Passwords.
UINT8 PasswordCheckAtPost();
void PasswordCheckAtSetupEntry();
UINT8 CheckUserPasswordAtPost();

// Post-state and setup services.
void ApplySetupStartFixups();
// The start pages of the text-mode tab bar for a boot flow, out of a table
// of groups: the group of `flowCode`, else that of flow 0; empty when
// neither is there.
std::span<const StartPageRow> FlowStartPages(std::span<const StartPageRow> table, UINT32 flowCode);
void InstallPostStateProtocol();
void InstallSetupServicesProtocol();

// Sign-on and logo.
// Tells the user why an image was refused (security violations and access
// denials only) or why a legacy boot failed.
void ShowImageLoadDeniedMessage(EFI_STATUS status);
void ShowSecurityViolationMessage(EFI_STATUS status);
// Takes the logo's BGRT table away before a legacy boot.
void RemoveBgrt();
void ShowLogoAndPrompt();
void ShowHiResPromptImage();
void SelectEdidNativeMode();
// Draws the board's boot bitmap for the boot-flow code that asks for it.
void DrawOemBootBitmap();
// The class and subclass of the form set of a package list; for the front
// end. EFI_INVALID_PARAMETER for a list that holds no form set.
EFI_STATUS GetHandleFormSetClass(EFI_HII_HANDLE handle, UINT16* formSetClass, UINT16* subClass);

// Secure boot.
void RefreshSecureBootKeyState();
