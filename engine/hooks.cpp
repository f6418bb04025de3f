// The dispatchers of the hook table. They hold no state, so a hook may be
// raised again from inside one of its functions.
#include "engine/hooks.h"

namespace {

// Runs `call` on every registered function of the hook, or on the default
// when the hook has no row.
template <typename Function, typename Call>
void Dispatch(HookTableView table, HookId id, Function fallback, Call call) {
  const auto functions = FindHookFunctions<Function>(table, id);
  if (!functions) {
    if (fallback != nullptr) call(fallback);
    return;
  }
  for (Function function : *functions) call(function);
}

}  // namespace

void CallHook(HookTableView table, HookId id, HookAction fallback) {
  Dispatch(table, id, fallback, [](HookAction function) { function(); });
}

void CallHookWithArgs(HookTableView table, HookId id, HookArgsAction fallback, UINT64 first, UINT64 second) {
  Dispatch(table, id, fallback, [=](HookArgsAction function) { function(first, second); });
}

UINT64 CallHookWithResult(HookTableView table, HookId id, HookQuery fallback, void* argument) {
  UINT64 result = 0;
  Dispatch(table, id, fallback, [&](HookQuery function) { result = function(argument); });
  return result;
}

UINT8 CallCheckHook(HookTableView table, HookId id, HookCheck fallback) {
  UINT8 result = 0;
  Dispatch(table, id, fallback, [&](HookCheck function) { result |= function(); });
  return result;
}

void CallPasswordEncoderHook(HookTableView table, HookId id, HookPasswordEncoder fallback, CHAR16* password,
                             UINTN byteLength) {
  Dispatch(table, id, fallback, [=](HookPasswordEncoder function) { function(password, byteLength); });
}

UINT64 CallColorHook(HookTableView table, HookId id, HookColorQuery fallback, const ControlColorOutputs& colors) {
  UINT64 result = 0;
  Dispatch(table, id, fallback, [&](HookColorQuery function) { result = function(colors); });
  return result;
}

UINT32 CallKeyMapHook(HookTableView table, HookId id, HookKeyMap fallback, const KeyEventRecord& key) {
  UINT32 result = 0;
  Dispatch(table, id, fallback, [&](HookKeyMap function) {
    KeyEventRecord copy = key;
    result = function(&copy);
  });
  return result;
}

UINT32 CallClickMapHook(HookTableView table, HookId id, HookClickMap fallback, const ClickRecord* click) {
  UINT32 result = 0;
  Dispatch(table, id, fallback, [&](HookClickMap function) { result = function(click); });
  return result;
}

void CallDefaultsLoaderHook(HookTableView table, HookId id, HookDefaultsLoader fallback, void* defaultsCache,
                            void* promptRecord) {
  Dispatch(table, id, fallback, [=](HookDefaultsLoader function) { function(defaultsCache, promptRecord); });
}

void EmptyHookFunction() {}
void EmptyHookArgsFunction(UINT64, UINT64) {}
UINT64 ZeroHookFunction(void*) { return 0; }
