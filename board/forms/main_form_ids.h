// The numbers of the board's main form set: its GUID, the forms that the
// setup pages open by id, the stores its questions live in and where each
// setting lies in "Setup". Question ids are fixed too: the setup pages find
// their readouts by them, and a saved favourite names a question's form.
#pragma once

#include "platform/uefi/base.h"

namespace main_forms {

inline constexpr EFI_GUID kFormSetGuid = {0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};
inline constexpr EFI_GUID kSetupGuid = {0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};
inline constexpr UINT16 kSetupSize = 449;

// The stores behind the list questions. Each one names a variable of the
// setup data whose GUID makes a condition on it special.
inline constexpr EFI_GUID kBootManagerGuid = {
    0xB4909CF3, 0x7B93, 0x4751, {0x9B, 0xD8, 0x5B, 0xA8, 0x22, 0x0B, 0x9B, 0xB2}};
inline constexpr EFI_GUID kBootNowCountGuid = {
    0x052E6EB0, 0xF240, 0x42C5, {0x83, 0x09, 0x45, 0x87, 0x45, 0x45, 0xC6, 0xB4}};
inline constexpr EFI_GUID kDriverManagerGuid = {
    0xC0B4FB05, 0x15E5, 0x4588, {0x9F, 0xE9, 0xB3, 0xD3, 0x9C, 0x06, 0x77, 0x15}};
inline constexpr EFI_GUID kDynamicPageCountGuid = {
    0xB63BF800, 0xF267, 0x4F55, {0x92, 0x17, 0xE9, 0x7F, 0xB3, 0xB6, 0x98, 0x46}};
inline constexpr EFI_GUID kExitActionGuid = {
    0x9D3E2B71, 0x46A8, 0x4C0F, {0xB5, 0x1E, 0x7A, 0x62, 0xC4, 0x08, 0xD9, 0x3B}};
inline constexpr EFI_GUID kPasswordGuid = {
    0xC811FA38, 0x42C8, 0x4579, {0xA9, 0xBB, 0x60, 0xE9, 0x4E, 0xDD, 0xFB, 0x34}};
inline constexpr EFI_GUID kGlobalVariableGuid = {
    0x8BE4DF61, 0x93CA, 0x11D2, {0xAA, 0x0D, 0x00, 0xE0, 0x98, 0x03, 0x2B, 0x8C}};

enum FormId : UINT16 {
  kMenuForm = 10001,
  kFavouritesForm = 10003,
  kMainForm = 10004,
  kTuningForm = 10009,
  kAdvancedForm = 10010,
  kMonitorForm = 10013,
  kBootForm = 10015,
  kToolForm = 10017,
  kExitForm = 10018,
  kCpuForm = 10037,
  kBootOptionsForm = 10089,
};

enum VarStoreId : UINT16 {
  kSetupStore = 1,
  kLanguageStore,
  kTimeoutStore,
  kPasswordStore,
  kBootOrderStore,
  kDriverOrderStore,
  kBootManagerStore,
  kBootNowStore,
  kDriverManagerStore,
  kLanguageCodesStore,
  kFormSetCountStore,
  kExitActionStore,
  kFanSettingsStore,
  kFanDefaultsStore,
  kOverclockStore,
};

// The fan control's settings and defaults (under the "Setup" GUID) and the
// overclocking settings, which no question shows: the setup's fan and
// tuning pages edit their caches, and a save stores them.
inline constexpr EFI_GUID kOverclockGuid = {
    0xC05FBA7D, 0x7A92, 0x49E0, {0xBC, 0xEE, 0x23, 0x3B, 0x14, 0xDC, 0xA8, 0x03}};
inline constexpr UINT16 kFanSettingsSize = 0x22;
inline constexpr UINT16 kFanDefaultsSize = 0x38;
inline constexpr UINT16 kOverclockSize = 16;

// Bytes of "Setup". 446 and 447 have meanings outside the forms: the tuning
// preset and the switch of page animations (0 animates).
enum SetupOffset : UINT16 {
  kCpuRatioOffset = 20,
  kVoltageModeOffset = 21,
  kVoltageOffsetOffset = 22,  // UINT16
  kMemoryFrequencyOffset = 24,
  kMemoryProfileOffset = 25,
  kCasLatencyOffset = 26,
  kDramVoltageOffset = 28,  // UINT16
  kVirtualizationOffset = 30,
  kSataModeOffset = 31,
  kNetworkStackOffset = 32,
  kPxeBootOffset = 33,
  kAbove4GOffset = 34,
  kResizableBarOffset = 35,
  kFanProfileOffset = 36,
  kFastBootOffset = 37,
  kBootLogoOffset = 38,
  kSetupModeOffset = 39,
  kDeviceOrderOffset = 40,  // three UINT8 entries
  kAssetTagOffset = 48,     // 16 characters
  kTuningOffset = 446,
  kAnimationOffset = 447,
};

enum QuestionId : UINT16 {
  kSystemDateQuestion = 0x1001,
  kSystemTimeQuestion,
  kLanguageQuestion,
  kPasswordQuestion,
  kAssetTagQuestion,
  kBootTimeoutQuestion,
  kFastBootQuestion,
  kBootLogoQuestion,
  kSetupModeQuestion,
  kBootOrderQuestion,
  kDriverOrderQuestion,
  kBootOverrideQuestion,
  kFormSetQuestion,
  kVirtualizationQuestion,
  kSataModeQuestion,
  kNetworkStackQuestion,
  kPxeBootQuestion,
  kAbove4GQuestion,
  kResizableBarQuestion,
  kDeviceOrderQuestion,
  kFanProfileQuestion,
  kExitActionQuestion,  // the first of the exit actions; one id each
  // The tool form's action that opens the settings profile page.
  kSettingsProfileQuestion = 0x1080,
  // Anchors: hidden questions on the list variables that the list
  // questions' conditions read.
  kBootManagerAnchor = 0x1100,
  kBootNowAnchor,
  kDriverManagerAnchor,
  kLanguageCodesAnchor,
  kFormSetCountAnchor,
  kExitActionAnchor,
  // Tuning questions carry the ids that their readouts are found by.
  kCpuVoltageModeQuestion = 1839,
  kMemoryFrequencyQuestion = 1842,
  kCpuVoltageOffsetQuestion = 1843,
  kMemoryProfileQuestion = 1846,
  kDramVoltageQuestion = 1938,
  kSystemTuningQuestion = 1975,
  kCasLatencyQuestion = 2007,
  kCpuRatioQuestion = 2021,
};

// Ids of the engine's exit actions, compared by the exit questions.
enum ExitAction : UINT16 {
  kSaveAndReset = 1,
  kDiscardAndExit = 2,
  kSaveChanges = 3,
  kLoadPrevious = 4,
  kLoadDefaults = 5,
  kSaveUserDefaults = 6,
  kRestoreUserDefaults = 7,
  kDiscardAndReset = 10,
  kOpenUpdateTool = 0x27,
};

// The compare value that marks a question as a template repeated per list
// entry.
inline constexpr UINT16 kListTemplate = 0xFFFF;

}  // namespace main_forms
