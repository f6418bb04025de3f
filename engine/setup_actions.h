// The whole-configuration actions of setup: save, Load Previous Values and
// Load Defaults, which the front end runs after its own confirmation boxes,
// and the actions that drivers may ask for from their callbacks.
#pragma once

#include "engine/variables.h"
#include "platform/uefi/hii_config.h"

// SavedThisSessionFlag: a save-and-reset was done in this session; it keeps
// ResetNeededFlag set through Load Previous Values and discard.
// DefaultsLoadingFlag: set while defaults are loaded, for the drivers'
// callbacks to see.
struct SetupActionFlags {
  UINT8 SavedThisSessionFlag;
  UINT8 DefaultsLoadingFlag;
};
extern constinit SetupActionFlags SetupActions;

// The option chosen in the boot-override control (its number also lives in
// cached variable 15); kept across the reloads while the option exists.
struct BootOverrideChoice {
  bool Chosen;
  UINT16 OptionNumber;
};
extern constinit BootOverrideChoice BootOverride;
// Forgets the boot override when its option no longer exists, as the load
// actions do before they rewrite the orders.
void RevalidateBootOverride();

// Writes every cached variable back to its store, and the boot and driver
// orders, between the before-save and after-save events. EFI_ABORTED when a
// no-submit check holds (it showed its message; nothing is written).
// Otherwise every variable is written even when one fails, and the result is
// the first failure of a variable whose stored value differs from the
// cached one.
EFI_STATUS SaveAllSetupVariables();
// Reads every value again from the stores; the language returns to its
// value at setup entry.
EFI_STATUS LoadPreviousValuesAction();
// Copies the forms' defaults from `defaults` (a defaults cache) into the
// variable cache, control by control.
EFI_STATUS LoadDefaultsAction(const VariableCacheEntry* defaults);

// A confirmation prompt: a title and a question of the engine's own strings.
struct EnginePromptIds {
  EFI_STRING_ID Title;
  EFI_STRING_ID Text;
};
inline constexpr EnginePromptIds kSaveAndResetPrompt{0x2B, 0x2D};  // "Save & reset"

// The text-mode browser's actions: save after the prompt's confirmation
// (NULL: none), true when saved — a no-submit condition or an inconsistent
// page of the text-mode browser saves nothing; save and reset, which marks
// the reset as needed; discard and exit, whose low byte is 1 when the user
// confirmed.
bool SaveChangesAction(const EnginePromptIds* prompt);
bool SaveChangesAndResetAction();
EFI_STATUS DiscardAndExitAction();
// The defaults of one default store for every control of the control's page.
EFI_STATUS LoadPageDefaults(const ControlRecord& control, UINT16 defaultStoreId);
// The value of the first DEFAULT expression in the control's scope, at most
// kMaximumDefaultWidth bytes into `value`; its width, 0 when there is none.
UINT16 EvaluateDefaultExpression(const ControlRecord& control, UINT8* value);

// Carries out what a driver's callback asked of the browser (submit,
// discard, exit, reset).
EFI_STATUS ApplyBrowserActionRequest(EFI_BROWSER_ACTION_REQUEST request);
