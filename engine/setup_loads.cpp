// Load Previous Values and Load Defaults over the whole configuration. The
// boot-override choice is kept across both by its option number.
#include <algorithm>

#include "engine/boot_upcalls.h"
#include "engine/control_callbacks.h"
#include "engine/forms_session.h"
#include "engine/forms_sources.h"
#include "engine/hooks.h"
#include "engine/ifr_access.h"
#include "engine/memory.h"
#include "engine/named_events.h"
#include "engine/setup_actions.h"
#include "engine/setup_data.h"
#include "engine/upcalls.h"

constinit SetupActionFlags SetupActions = {};
constinit BootOverrideChoice BootOverride = {};

namespace {

// The confirmation of a discard, and the status whose low byte tells the
// text-mode browser that the user confirmed it.
constexpr EFI_STRING_ID kExitWithoutSavingTitle = 0x30;  // "Exit Without Saving"
constexpr EFI_STRING_ID kExitWithoutSavingText = 0x31;   // "Quit without saving?"
constexpr auto kDiscardConfirmed = static_cast<EFI_STATUS>(1);

constexpr UINT32 kBootOverrideIndex = 15;
constexpr UINT16 kNoVarOffset = 0xFFFF;
// Variables whose values are the user's own or the boot manager's, which
// Load Defaults never touches: the language, the user-defaults image, the
// drive-security state, the boot override and other per-machine state.
constexpr UINT32 kKeptOnLoadDefaults[] = {1, 3, 6, 9, 10, 13, 15, 24, 25};

// The option number of the chosen override while that option still exists.
std::optional<UINT16> NoteBootOverride() {
  if (!BootOverride.Chosen || !BootOptionAttributes(BootOverride.OptionNumber)) {
    BootOverride = {};
    return std::nullopt;
  }
  return BootOverride.OptionNumber;
}

void RestoreBootOverride(std::optional<UINT16> number) {
  if (!number || !BootOptionAttributes(*number)) {
    BootOverride = {};
    return;
  }
  BootOverride = {true, *number};
  IgnoreStatus(SetVariableBytes(kBootOverrideIndex, 0, sizeof(UINT16), &*number));
}

// A control whose driver handled the default itself keeps the driver's value.
bool DriverHandledDefault(const ControlRecord& control) {
  if ((control.Flags & kControlInteractive) == 0) return false;
  return InvokeControlCallback(control, control.QuestionId, nullptr, kCallbackDefaultStandard) != EFI_UNSUPPORTED;
}

void ReplaceCached(UINT32 index, const VariableCacheEntry& value) {
  auto* copy = static_cast<UINT8*>(EngineAllocatePool(value.Size));
  if (copy == nullptr) return;
  __builtin_memcpy(copy, value.Buffer, value.Size);
  IgnoreStatus(FreePoolAndClear(&VariableCache[index].Buffer));
  VariableCache[index] = {copy, value.Size};
}

void ReplaceLegacyOrder(UINT32 index, const VariableCacheEntry& value) {
  UINTN size = 0;
  UINT8* reordered = ReorderDefaultLegacyDevOrder(value.Buffer, value.Size, &size);
  if (reordered == nullptr) return;
  IgnoreStatus(FreePoolAndClear(&VariableCache[index].Buffer));
  VariableCache[index] = {reordered, size};
}

void ApplyControlDefault(const ControlRecord& control, const VariableCacheEntry* defaults) {
  const UINT32 index = control.VariableIndex;
  if ((control.Flags & kControlDefaultByExpression) != 0 || index >= VariableCount()) return;
  if (std::ranges::find(kKeptOnLoadDefaults, index) != std::end(kKeptOnLoadDefaults)) return;
  const VariableCacheEntry& value = defaults[index];
  if (value.Buffer == nullptr || value.Size == 0) return;
  const UINT8* opcode = OpcodeOf(control);
  const UINTN width = TypeOf(control) == ControlType::OrderedList ? control.DefaultWidth : GetQuestionWidth(opcode);
  const UINT16 offset = GetQuestionVarOffset(opcode);
  if (width == 0 || offset == kNoVarOffset || offset + width > value.Size) return;
  switch (static_cast<VariableIndex>(index)) {
    case VariableIndex::BootOrder:
    case VariableIndex::DriverOrder:
      return ReplaceCached(index, value);
    case VariableIndex::LegacyDevOrder:
      return ReplaceLegacyOrder(index, value);
    default:
      IgnoreStatus(CopyCacheBytes(true, VariableCache, index, offset, width, value.Buffer + offset));
  }
}

void ApplyAllControlDefaults(const VariableCacheEntry* defaults) {
  PageRecord* page = nullptr;
  for (UINT32 p = 0; !EFI_ERROR(FindPage(p, &page)); ++p) {
    if (page->HiiHandle == 0 || page->ControlCount == 0) continue;
    ControlRecord* control = nullptr;
    for (UINT32 i = 0; !EFI_ERROR(FindPageControl(p, i, &control)); ++i) {
      if (control->Opcode == 0 || DriverHandledDefault(*control)) continue;
      ApplyControlDefault(*control, defaults);
    }
  }
}

}  // namespace

void RevalidateBootOverride() { static_cast<void>(NoteBootOverride()); }

EFI_STATUS LoadPreviousValuesAction() {
  const std::optional<UINT16> override = NoteBootOverride();
  FreeVariableSnapshot();
  const EFI_STATUS status = ReloadVariableCache(&VariableCache, nullptr);
  if (EFI_ERROR(status)) return status;
  const VariableCacheEntry& language = SetupEntryLanguage;
  if (language.Buffer != nullptr) {
    IgnoreStatus(WriteVariableToStore(IndexOf(VariableIndex::Language), language.Buffer, language.Size));
  }
  PreviousValuesLoadedHook();
  RestoreBootOverride(override);
  if (SetupActions.SavedThisSessionFlag == 0) Changes.ResetNeededFlag = 0;
  InvokeAllFormOpenCallbacks(EFI_BROWSER_ACTION_RETRIEVE);
  SignalNamedEvent(kPreviousValuesLoadedEventGuid);
  return EFI_SUCCESS;
}

EFI_STATUS DiscardAndExitAction() {
  if (!ConfirmEnginePrompt(kExitWithoutSavingTitle, kExitWithoutSavingText)) return EFI_SUCCESS;
  if (SetupActions.SavedThisSessionFlag == 0) Changes.ResetNeededFlag = 0;
  IgnoreStatus(LoadPreviousValuesAction());
  SetupActions.SavedThisSessionFlag = 0;
  return kDiscardConfirmed;
}

EFI_STATUS LoadDefaultsAction(const VariableCacheEntry* defaults) {
  if (defaults == nullptr || VariableCache == nullptr) return EFI_NOT_READY;
  const std::optional<UINT16> override = NoteBootOverride();
  SetupActions.DefaultsLoadingFlag = 1;
  ApplyAllControlDefaults(defaults);
  SignalNamedEvent(kDefaultsLoadedEventGuid);
  SetupActions.DefaultsLoadingFlag = 0;
  RestoreBootOverride(override);
  Changes.ResetNeededFlag = 1;
  DefaultsLoadedHook();
  return EFI_SUCCESS;
}
