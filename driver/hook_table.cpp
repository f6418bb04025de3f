// The hook table of this firmware: which functions run when each hook is
// raised, in order. A row that wants its hook's default behaviour lists the
// default itself, since a present row never runs the default.
#include "boot/board_hooks.h"
#include "boot/bootflow.h"
#include "boot/bootoptions.h"
#include "engine/hooks.h"
#include "textui/postmanager.h"

namespace {

constexpr HookAction Empty = EmptyHookFunction;

constexpr HookAction kPostScreenLogo[] = {ShowLogoAndPrompt,    HidePostPromptLine,    ResetIfBoardRequested,
                                          ShowHiResPromptImage, SignalConInReadyGroup, DrawBoardPromptImage};
constexpr HookCheck kPostPasswordCheck[] = {CheckUserPasswordAtPost, RegisterHddSecurityNotify};
constexpr HookAction kSetupEntry[] = {PasswordCheckAtSetupEntry, RenameHardDriveBootOptions, NotifyBoardSetupEntry};
constexpr HookAction kOnlyEmpty[] = {Empty};
constexpr HookAction kDriverEntry[] = {InitPostScreenDefaults, InstallPostStateProtocol};
constexpr HookKeyMap kMapKeyToAction[] = {MapKeyToAction};
constexpr HookArgsAction kPollPostKeys[] = {PollPostKeys, CallBoardKeyPollProtocol};
constexpr HookAction kBeforeLegacyBoot[] = {Empty, SelectEdidNativeMode, SetLegacyRegionReadWrite};
constexpr HookAction kAfterLegacyBoot[] = {DeleteLastBootVariable, Empty, RetryLegacyBootDevices};
constexpr HookAction kBeforeEfiBoot[] = {CancelBootWaitTimer, SelectEdidNativeMode, CallBoardAcpiProtocolBeforeBoot,
                                         NotifyBoardBeforeBoot, BootOsLoaderOnRequest};
constexpr HookAction kAfterEfiBoot[] = {Empty, NotifyBoardAfterBoot};
constexpr HookAction kChangesSaved[] = {Empty, IncrementUpdateCount};
constexpr HookAction kDefaultsLoaded[] = {Empty, RefreshSecureBootKeyState, MirrorTpmStateIntoSetup};
constexpr HookQuery kZero[] = {ZeroHookFunction};
constexpr HookPasswordEncoder kEncodePassword[] = {EncodePassword};
constexpr HookColorQuery kGetControlColors[] = {GetControlColors};
constexpr HookAction kPreviousValuesLoaded[] = {Empty, RefreshSecureBootKeyState};
constexpr HookAction kBbsPopupMenu[] = {ShowBbsMenuViaPostManager};
constexpr HookAction kBootPopupSelection[] = {MarkBbsPopupCalled};
constexpr HookDefaultsLoader kLoadOptimizedDefaults[] = {LoadDefaultsForward};
constexpr HookAction kBeforeSystemReset[] = {ClearExtendedCmosFlag, Empty, Empty, Empty, SendAtaSetFeaturesBeforeReset};
constexpr HookClickMap kMapClickToAction[] = {MapClickToAction};
constexpr HookAction kSetupSessionStart[] = {ApplySetupStartFixups, InstallDateTimeActionHandlers,
                                             SelectCpuPageFamily17Model00, SelectCpuPageFamily17Model10};
constexpr HookAction kPostScreenDrawn[] = {Empty, SignalConInReadyGroup};
constexpr HookArgsAction kEmptyArgs[] = {EmptyHookArgsFunction};
constexpr HookAction kGraphicalSetupInit[] = {Empty, Empty, InitCsmPolicyHook, InstallSetupServicesProtocol};
constexpr std::span<const HookAction> kNothing;

constexpr HookRow kRows[] = {
    {.id = HookId::PostScreenLogo, .functions = kPostScreenLogo},
    {.id = HookId::PostPasswordCheck, .functions = kPostPasswordCheck},
    {.id = HookId::SetupEntry, .functions = kSetupEntry},
    {.id = HookId::BeforeBoot, .functions = kOnlyEmpty},
    {.id = HookId::DriverEntry, .functions = kDriverEntry},
    {.id = HookId::PostHandshakeStart, .functions = kOnlyEmpty},
    {.id = HookId::MapKeyToAction, .functions = kMapKeyToAction},
    {.id = HookId::PollPostKeys, .functions = kPollPostKeys},
    {.id = HookId::BeforeLegacyBoot, .functions = kBeforeLegacyBoot},
    {.id = HookId::AfterLegacyBoot, .functions = kAfterLegacyBoot},
    {.id = HookId::BeforeEfiBoot, .functions = kBeforeEfiBoot},
    {.id = HookId::AfterEfiBoot, .functions = kAfterEfiBoot},
    {.id = HookId::ChangesSaved, .functions = kChangesSaved},
    {.id = HookId::DefaultsLoaded, .functions = kDefaultsLoaded},
    {.id = HookId::PostWaitLoop, .functions = kOnlyEmpty},
    {.id = HookId::SpareQuery10, .functions = kZero},
    {.id = HookId::SpareQuery11, .functions = kZero},
    {.id = HookId::SpareQuery12, .functions = kZero},
    {.id = HookId::SpareQuery13, .functions = kZero},
    {.id = HookId::EncodePassword, .functions = kEncodePassword},
    {.id = HookId::GetControlColors, .functions = kGetControlColors},
    {.id = HookId::InvalidKey, .functions = kOnlyEmpty},
    {.id = HookId::UserDefaultsRestored, .functions = kOnlyEmpty},
    {.id = HookId::DefaultCachesBuilt, .functions = kOnlyEmpty},
    {.id = HookId::PreviousValuesLoaded, .functions = kPreviousValuesLoaded},
    {.id = HookId::ControlValueChanged, .functions = kOnlyEmpty},
    {.id = HookId::BbsPopupMenu, .functions = kBbsPopupMenu},
    {.id = HookId::BootPopupSelection, .functions = kBootPopupSelection},
    {.id = HookId::LoadOptimizedDefaults, .functions = kLoadOptimizedDefaults},
    {.id = HookId::BeforeSystemReset, .functions = kBeforeSystemReset},
    {.id = HookId::MapClickToAction, .functions = kMapClickToAction},
    {.id = HookId::BeforeBootOption, .functions = kOnlyEmpty},
    {.id = HookId::ConsoleInitDone, .functions = kOnlyEmpty},
    {.id = HookId::SetupSessionStart, .functions = kSetupSessionStart},
    {.id = HookId::PostScreenDrawn, .functions = kPostScreenDrawn},
    {.id = HookId::Spare24, .functions = kEmptyArgs},
    {.id = HookId::QuietBootExit, .functions = kOnlyEmpty},
    {.id = HookId::GraphicalSetupInit, .functions = kGraphicalSetupInit},
    {.id = HookId::Spare27, .functions = kNothing},
};
static_assert(HookTableIsWellFormed(kRows));
static_assert(std::size(kRows) == 39);

}  // namespace

const HookTableView HookTable = kRows;

void PostScreenLogoHook() { CallHook(HookTable, HookId::PostScreenLogo, ShowLogoAndPrompt); }
UINT8 PostPasswordCheckHook() { return CallCheckHook(HookTable, HookId::PostPasswordCheck, PasswordCheckAtPost); }
void SetupEntryHook() { CallHook(HookTable, HookId::SetupEntry, PasswordCheckAtSetupEntry); }
void BeforeBootHook() { CallHook(HookTable, HookId::BeforeBoot, Empty); }
void DriverEntryHook() { CallHook(HookTable, HookId::DriverEntry, InitPostScreenDefaults); }
void PostHandshakeStartHook() { CallHook(HookTable, HookId::PostHandshakeStart, Empty); }
UINT32 MapKeyToActionHook(const KeyEventRecord& key) {
  return CallKeyMapHook(HookTable, HookId::MapKeyToAction, MapKeyToAction, key);
}
void PollPostKeysHook(UINT64 first, UINT64 second) {
  CallHookWithArgs(HookTable, HookId::PollPostKeys, PollPostKeys, first, second);
}
void BeforeLegacyBootHook() { CallHook(HookTable, HookId::BeforeLegacyBoot, Empty); }
void AfterLegacyBootHook() { CallHook(HookTable, HookId::AfterLegacyBoot, Empty); }
void BeforeEfiBootHook() { CallHook(HookTable, HookId::BeforeEfiBoot, CancelBootWaitTimer); }
void AfterEfiBootHook() { CallHook(HookTable, HookId::AfterEfiBoot, Empty); }
void ChangesSavedHook() { CallHook(HookTable, HookId::ChangesSaved, Empty); }
void DefaultsLoadedHook() { CallHook(HookTable, HookId::DefaultsLoaded, Empty); }
void PostWaitLoopHook() { CallHook(HookTable, HookId::PostWaitLoop, Empty); }
UINT64 SpareQueryHook10(void* argument) {
  return CallHookWithResult(HookTable, HookId::SpareQuery10, ZeroHookFunction, argument);
}
UINT64 SpareQueryHook11(void* argument) {
  return CallHookWithResult(HookTable, HookId::SpareQuery11, ZeroHookFunction, argument);
}
UINT64 SpareQueryHook12(void* argument) {
  return CallHookWithResult(HookTable, HookId::SpareQuery12, ZeroHookFunction, argument);
}
UINT64 SpareQueryHook13(void* argument) {
  return CallHookWithResult(HookTable, HookId::SpareQuery13, ZeroHookFunction, argument);
}
void EncodePasswordHook(CHAR16* password, UINTN byteLength) {
  CallPasswordEncoderHook(HookTable, HookId::EncodePassword, EncodePassword, password, byteLength);
}
UINT64 GetControlColorsHook(const ControlColorOutputs& colors) {
  return CallColorHook(HookTable, HookId::GetControlColors, GetControlColors, colors);
}
void InvalidKeyHook() { CallHook(HookTable, HookId::InvalidKey, Empty); }
void UserDefaultsRestoredHook() { CallHook(HookTable, HookId::UserDefaultsRestored, Empty); }
void DefaultCachesBuiltHook() { CallHook(HookTable, HookId::DefaultCachesBuilt, Empty); }
void PreviousValuesLoadedHook() { CallHook(HookTable, HookId::PreviousValuesLoaded, Empty); }
void ControlValueChangedHook() { CallHook(HookTable, HookId::ControlValueChanged, Empty); }
void BbsPopupMenuHook() { CallHook(HookTable, HookId::BbsPopupMenu, ShowBbsPopupMenu); }
void BootPopupSelectionHook() { CallHook(HookTable, HookId::BootPopupSelection, BootSelectedThenOthers); }
void LoadOptimizedDefaultsHook(void* defaultsCache, void* promptRecord) {
  CallDefaultsLoaderHook(HookTable, HookId::LoadOptimizedDefaults, LoadDefaultsForward, defaultsCache, promptRecord);
}
void BeforeSystemResetHook() { CallHook(HookTable, HookId::BeforeSystemReset, Empty); }
UINT32 MapClickToActionHook(const ClickRecord* click) {
  return CallClickMapHook(HookTable, HookId::MapClickToAction, MapClickToAction, click);
}
void BeforeBootOptionHook() { CallHook(HookTable, HookId::BeforeBootOption, Empty); }
void ConsoleInitDoneHook() { CallHook(HookTable, HookId::ConsoleInitDone, Empty); }
void SetupSessionStartHook() { CallHook(HookTable, HookId::SetupSessionStart, ApplySetupStartFixups); }
void PostScreenDrawnHook() { CallHook(HookTable, HookId::PostScreenDrawn, Empty); }
void SpareHook24(UINT64 first, UINT64 second) {
  CallHookWithArgs(HookTable, HookId::Spare24, EmptyHookArgsFunction, first, second);
}
void QuietBootExitHook() { CallHook(HookTable, HookId::QuietBootExit, Empty); }
void GraphicalSetupInitHook() { CallHook(HookTable, HookId::GraphicalSetupInit, Empty); }
void SpareHook27() { CallHook(HookTable, HookId::Spare27, Empty); }
