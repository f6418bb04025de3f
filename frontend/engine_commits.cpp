/*
 * Takes a value committed in a widget into the engine's variable cache, by a route that depends on
 * the control's type. The value arrives as an integer argument or, when that is empty, as bytes in
 * LentCommitValue, which must be filled before the call. One-of and plain values pass through
 * WriteAndCall, which runs the callback only after a successful write; dates and times are merged
 * into the current value instead. The page is refreshed last, so its rows show what the callback
 * left behind.
 */
#include "frontend/engine_commits.h"

#include <cstring>

#include "engine/control_callbacks.h"
#include "engine/control_values.h"
#include "engine/frontend_upcalls.h"
#include "engine/ifr_access.h"
#include "engine/variables.h"
#include "frontend/engine_items.h"
#include "frontend/page_display.h"
#include "frontend/row_refresh.h"
#include "frontend/special_actions.h"
#include "platform/bytes.h"
#include "platform/uefi/ifr_opcodes.h"

namespace {

using C = ControlType;

// The storage bits of a date or time question's flags byte; zero means that the question has
// ordinary storage and is not the system clock.
constexpr UINT8 kDateTimeStorageMask = 0x30;

struct Storage {
  UINT32 variable;
  UINT16 offset;
  UINT16 width;
};

Storage StorageOf(const ControlRecord& control) {
  const UINT8* opcode = OpcodeOf(control);
  return {control.VariableIndex, GetQuestionVarOffset(opcode), GetQuestionWidth(opcode)};
}

bool IsInteractive(const ControlRecord& control) { return (control.Flags & kControlInteractive) != 0; }

EFI_STATUS RunCallback(const ControlRecord& control) {
  if (!IsInteractive(control)) return EFI_SUCCESS;
  return InvokeControlCallback(control, control.QuestionId, nullptr, kBrowserActionChanged);
}

// The rows follow the engine: conditions may hide or grey out other rows.
void RefreshShownPage() { RefreshAfterControlChange(); }

// Writes the bytes, then the callback; a value that needs a reset asks for
// one only once both succeeded.
EFI_STATUS WriteAndCall(const ControlRecord& control, std::span<const uint8_t> bytes) {
  const Storage storage = StorageOf(control);
  // A question without storage ends here, so no old value is saved and its callback does not run.
  if (storage.variable == kNoStorageVariable || storage.width == 0) return EFI_UNSUPPORTED;
  SaveControlOldValue(&control);
  // The shorter length wins: a one-byte question given the eight bytes of 0x0102 takes only the
  // low byte, 0x02.
  EFI_STATUS status =
      SetVariableBytes(storage.variable, storage.offset, std::min<UINTN>(bytes.size(), storage.width), bytes.data());
  if (!EFI_ERROR(status)) status = RunCallback(control);
  if (!EFI_ERROR(status) && (control.Flags & kControlResetRequired) != 0) Session.reset_required = 1;
  return status;
}

// An integer argument as the question's bytes (sign-extended); a value the
// argument cannot hold arrives as lent bytes instead.
std::span<const uint8_t> ValueBytes(WidgetCallbackArgument argument, UINT64& scratch) {
  if (!argument) return LentCommitValue;
  // The span points into the caller's scratch, which must outlive it. Sign extension makes -1
  // eight 0xFF bytes, so it stays -1 at each width up to eight.
  scratch = static_cast<UINT64>(static_cast<int64_t>(*argument));
  return {reinterpret_cast<const uint8_t*>(&scratch), sizeof(scratch)};
}

void CommitOneOf(ItemDescriptor& descriptor, const ControlRecord& control, WidgetCallbackArgument argument) {
  if (!argument || descriptor.options == nullptr) return;
  const auto entries = descriptor.options->Entries();
  // The argument is a position in the option list, not the value to store; an index outside the
  // list writes nothing.
  if (*argument < 0 || static_cast<UINTN>(*argument) >= entries.size()) return;
  const UINT64 value = entries[static_cast<UINTN>(*argument)].value;
  if (EFI_ERROR(WriteAndCall(control, {reinterpret_cast<const uint8_t*>(&value), sizeof(value)}))) return;
  RefreshShownPage();
}

void CommitDateTime(const ControlRecord& control) {
  if (LentCommitValue.size() < sizeof(EFI_TIME)) return;
  EFI_TIME edited{};
  std::memcpy(&edited, LentCommitValue.data(), sizeof(edited));
  EFI_TIME time{};
  // The current value is read first because only half of it is replaced: editing the date keeps
  // the hour, minute and second, and editing the time keeps the date.
  if (EFI_ERROR(GetDateTimeValue(control, &time))) return;
  if (TypeOf(control) == C::Date) {
    time.Year = edited.Year;
    time.Month = edited.Month;
    time.Day = edited.Day;
  } else {
    time.Hour = edited.Hour;
    time.Minute = edited.Minute;
    time.Second = edited.Second;
  }
  SaveControlOldValue(&control);
  if (EFI_ERROR(SetDateTimeValue(control, time))) return;
  const auto op = OpcodeAt(OpcodeOf(control));
  // The flags byte follows the question header. If it cannot be read it counts as 0, and the
  // callback runs.
  const UINT8 flags = op ? ReadAt<UINT8>(*op, kIfrQuestionEnd).value_or(0) : 0;
  if ((flags & kDateTimeStorageMask) == 0) IgnoreStatus(RunCallback(control));
}

}  // namespace

void CommitEngineItem(ItemDescriptor& descriptor, WidgetCallbackArgument argument) {
  const ControlRecord* control = descriptor.Control();
  if (control == nullptr) return;
  switch (TypeOf(*control)) {
    case C::Link:
      SaveControlOldValue(nullptr);
      if (control->DestinationPage != kNoDestinationPage) OpenFormPage(control->DestinationPage);
      return;
    case C::Date:
    case C::Time:
      if (!argument) CommitDateTime(*control);
      RefreshShownPage();
      return;
    case C::OneOf:
      CommitOneOf(descriptor, *control, argument);
      return;
    case C::Action:
      // A special action replaces the driver's callback, which runs only when none took the
      // control.
      if (RunSpecialControlAction(*control)) return;
      if (IsInteractive(*control)) {
        SaveControlOldValue(nullptr);
        IgnoreStatus(InvokeControlCallback(*control, control->QuestionId, nullptr, kBrowserActionChanged));
      }
      return;
    case C::Password:
      return;  // the password dialog takes the typed text
    default: {
      UINT64 scratch = 0;
      const std::span<const uint8_t> bytes = ValueBytes(argument, scratch);
      if (bytes.empty()) return;
      IgnoreStatus(WriteAndCall(*control, bytes));
      if (Pages.return_page != nullptr) MarkQuestionValuesForUpdate(Pages.return_page);
      RefreshShownPage();
      return;
    }
  }
}
