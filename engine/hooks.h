// Hooks: the driver's extension points. A hook id names a list of functions
// fixed when the firmware is built (the HookTable, driver/hook_table.cpp).
// Raising a hook runs the functions of its row in order; a hook without a
// row runs its default instead. A present row never runs the default, also
// when it registers nothing.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <variant>

#include "platform/board/key_code.h"

enum class HookId : UINT32 {
  PostScreenLogo = 0xFFFF0001,
  PostPasswordCheck = 0xFFFF0002,
  SetupEntry = 0xFFFF0003,
  BeforeBoot = 0xFFFF0004,
  DriverEntry = 0xFFFF0005,
  PostHandshakeStart = 0xFFFF0006,
  MapKeyToAction = 0xFFFF0007,
  PollPostKeys = 0xFFFF0008,
  BeforeLegacyBoot = 0xFFFF0009,
  AfterLegacyBoot = 0xFFFF000A,
  BeforeEfiBoot = 0xFFFF000B,
  AfterEfiBoot = 0xFFFF000C,
  ChangesSaved = 0xFFFF000D,
  DefaultsLoaded = 0xFFFF000E,
  PostWaitLoop = 0xFFFF000F,
  SpareQuery10 = 0xFFFF0010,
  SpareQuery11 = 0xFFFF0011,
  SpareQuery12 = 0xFFFF0012,
  SpareQuery13 = 0xFFFF0013,
  EncodePassword = 0xFFFF0014,
  GetControlColors = 0xFFFF0015,
  InvalidKey = 0xFFFF0016,
  UserDefaultsRestored = 0xFFFF0017,
  DefaultCachesBuilt = 0xFFFF0018,
  PreviousValuesLoaded = 0xFFFF0019,
  ControlValueChanged = 0xFFFF001A,
  BbsPopupMenu = 0xFFFF001B,
  BootPopupSelection = 0xFFFF001C,
  LoadOptimizedDefaults = 0xFFFF001D,
  BeforeSystemReset = 0xFFFF001E,
  MapClickToAction = 0xFFFF001F,
  BeforeBootOption = 0xFFFF0020,
  ConsoleInitDone = 0xFFFF0021,
  SetupSessionStart = 0xFFFF0022,
  PostScreenDrawn = 0xFFFF0023,
  Spare24 = 0xFFFF0024,
  QuietBootExit = 0xFFFF0025,
  GraphicalSetupInit = 0xFFFF0026,
  Spare27 = 0xFFFF0027,
};

// The fifteen colour attributes of a text control; a NULL slot is skipped.
inline constexpr UINTN kControlColorCount = 15;
using ControlColorOutputs = std::array<UINT8*, kControlColorCount>;

// Produced by the pointer input of the text screens (textui/).
struct ClickRecord;

// The function kinds, one per way of raising a hook.
using HookAction = void (*)();
using HookArgsAction = void (*)(UINT64 first, UINT64 second);
using HookQuery = UINT64 (*)(void* argument);
using HookCheck = UINT8 (*)();
using HookPasswordEncoder = void (*)(CHAR16* password, UINTN byteLength);
using HookColorQuery = UINT64 (*)(const ControlColorOutputs& colors);
using HookKeyMap = UINT32 (*)(KeyEventRecord* key);
using HookClickMap = UINT32 (*)(const ClickRecord* click);
using HookDefaultsLoader = void (*)(void* defaultsCache, void* promptRecord);

using HookFunctions =
    std::variant<std::span<const HookAction>, std::span<const HookArgsAction>, std::span<const HookQuery>,
                 std::span<const HookCheck>, std::span<const HookPasswordEncoder>, std::span<const HookColorQuery>,
                 std::span<const HookKeyMap>, std::span<const HookClickMap>, std::span<const HookDefaultsLoader>>;

struct HookRow {
  HookId id;
  HookFunctions functions;
};
using HookTableView = std::span<const HookRow>;

// The table of this firmware, defined with the registrations in driver/.
extern const HookTableView HookTable;

// True when every row holds the function kind of its hook and no id stands
// twice; the table checks itself with it at compile time.
constexpr bool HookTableIsWellFormed(HookTableView table);

// The registered functions of a hook, or nothing when its id has no row.
template <typename Function>
constexpr std::optional<std::span<const Function>> FindHookFunctions(HookTableView table, HookId id) {
  for (const HookRow& row : table) {
    if (row.id != id) continue;
    if (const auto* functions = std::get_if<std::span<const Function>>(&row.functions)) return *functions;
    return std::span<const Function>();
  }
  return std::nullopt;
}

// The dispatchers. Each searches the table from its start on every raise.
void CallHook(HookTableView table, HookId id, HookAction fallback);
void CallHookWithArgs(HookTableView table, HookId id, HookArgsAction fallback, UINT64 first, UINT64 second);
// The last function's result; 0 for an empty row.
UINT64 CallHookWithResult(HookTableView table, HookId id, HookQuery fallback, void* argument);
// The OR of the low bytes of every result; 0 for an empty row.
UINT8 CallCheckHook(HookTableView table, HookId id, HookCheck fallback);
void CallPasswordEncoderHook(HookTableView table, HookId id, HookPasswordEncoder fallback, CHAR16* password,
                             UINTN byteLength);
UINT64 CallColorHook(HookTableView table, HookId id, HookColorQuery fallback, const ControlColorOutputs& colors);
// Every function gets its own copy of the key, so none can change what the
// caller holds or what the next function sees. The last result wins.
UINT32 CallKeyMapHook(HookTableView table, HookId id, HookKeyMap fallback, const KeyEventRecord& key);
UINT32 CallClickMapHook(HookTableView table, HookId id, HookClickMap fallback, const ClickRecord* click);
void CallDefaultsLoaderHook(HookTableView table, HookId id, HookDefaultsLoader fallback, void* defaultsCache,
                            void* promptRecord);

// The entry functions: each raises its hook in HookTable with the hook's
// fixed default. Defined with the table.
void PostScreenLogoHook();
UINT8 PostPasswordCheckHook();
void SetupEntryHook();
void BeforeBootHook();
void DriverEntryHook();
void PostHandshakeStartHook();
UINT32 MapKeyToActionHook(const KeyEventRecord& key);
void PollPostKeysHook(UINT64 first, UINT64 second);
void BeforeLegacyBootHook();
void AfterLegacyBootHook();
void BeforeEfiBootHook();
void AfterEfiBootHook();
void ChangesSavedHook();
void DefaultsLoadedHook();
void PostWaitLoopHook();
UINT64 SpareQueryHook10(void* argument);
UINT64 SpareQueryHook11(void* argument);
UINT64 SpareQueryHook12(void* argument);
UINT64 SpareQueryHook13(void* argument);
void EncodePasswordHook(CHAR16* password, UINTN byteLength);
UINT64 GetControlColorsHook(const ControlColorOutputs& colors);
void InvalidKeyHook();
void UserDefaultsRestoredHook();
void DefaultCachesBuiltHook();
void PreviousValuesLoadedHook();
void ControlValueChangedHook();
void BbsPopupMenuHook();
void BootPopupSelectionHook();
void LoadOptimizedDefaultsHook(void* defaultsCache, void* promptRecord);
void BeforeSystemResetHook();
UINT32 MapClickToActionHook(const ClickRecord* click);
void BeforeBootOptionHook();
void ConsoleInitDoneHook();
void SetupSessionStartHook();
void PostScreenDrawnHook();
void SpareHook24(UINT64 first, UINT64 second);
void QuietBootExitHook();
void GraphicalSetupInitHook();
void SpareHook27();

// The shared functions of many rows.
void EmptyHookFunction();
void EmptyHookArgsFunction(UINT64 first, UINT64 second);
UINT64 ZeroHookFunction(void* argument);

// -- Implementation of the compile-time checks.

namespace hook_detail {
template <typename Function>
constexpr bool Holds(const HookFunctions& functions) {
  return std::holds_alternative<std::span<const Function>>(functions);
}
}  // namespace hook_detail

constexpr bool HookRowIsWellTyped(const HookRow& row) {
  using hook_detail::Holds;
  switch (row.id) {
    case HookId::PostPasswordCheck:
      return Holds<HookCheck>(row.functions);
    case HookId::MapKeyToAction:
      return Holds<HookKeyMap>(row.functions);
    case HookId::PollPostKeys:
    case HookId::Spare24:
      return Holds<HookArgsAction>(row.functions);
    case HookId::SpareQuery10:
    case HookId::SpareQuery11:
    case HookId::SpareQuery12:
    case HookId::SpareQuery13:
      return Holds<HookQuery>(row.functions);
    case HookId::EncodePassword:
      return Holds<HookPasswordEncoder>(row.functions);
    case HookId::GetControlColors:
      return Holds<HookColorQuery>(row.functions);
    case HookId::LoadOptimizedDefaults:
      return Holds<HookDefaultsLoader>(row.functions);
    case HookId::MapClickToAction:
      return Holds<HookClickMap>(row.functions);
    default:
      return Holds<HookAction>(row.functions);
  }
}

constexpr bool HookTableIsWellFormed(HookTableView table) {
  for (UINTN i = 0; i < table.size(); ++i) {
    if (!HookRowIsWellTyped(table[i])) return false;
    for (UINTN j = 0; j < i; ++j) {
      if (table[j].id == table[i].id) return false;
    }
  }
  return true;
}
