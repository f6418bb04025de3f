// The POST flow: hot keys and their actions, passwords at POST and at setup
// entry, the post-state services, sign-on and logo, and secure-boot state.
// What the hook table registers from here is declared below.
#pragma once

#include "engine/hooks.h"

// Hot keys and actions.
void InitPostScreenDefaults();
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
void InstallPostStateProtocol();
void InstallSetupServicesProtocol();

// Sign-on and logo.
void ShowLogoAndPrompt();
void ShowHiResPromptImage();
void SelectEdidNativeMode();

// Secure boot.
void RefreshSecureBootKeyState();
