// The modal message boxes: the one that ends on a button, and the one that
// also ends on keys its caller lists.
#include <algorithm>

#include "engine/engine.h"
#include "engine/memory.h"
#include "engine/strings.h"
#include "platform/owned.h"
#include "platform/services.h"
#include "textui/boot_upcalls.h"
#include "textui/built_opcodes.h"
#include "textui/modal_dialog.h"
#include "textui/post_dialogs.h"
#include "textui/screen.h"

namespace {

// A Yes/No box answers 0 for Yes.
constexpr UINT8 kConfirmedChoice = 0;

// The ids stay here between calls, so that each new box rewrites the same strings instead of
// adding more. The keyed box has a set of its own, so filling one set leaves the texts of the
// other alone.
constinit MessageBoxPrompt MessageBoxTexts = {
    .Reserved0 = 0, .Title = 0, .Reserved4 = 0, .TextHandle = kEngineStringsHandle, .Text = 0};
constinit MessageBoxPrompt KeyedBoxTexts = {
    .Reserved0 = 0, .Title = 0, .Reserved4 = 0, .TextHandle = kEngineStringsHandle, .Text = 0};

// Runs until a choice is reported; there is no timeout. The result is filled in while HandleAction
// runs, through the link that ReportChoiceInto sets up. It is a local, so the box must not report
// again once this function has returned.
EFI_STATUS RunMessageBoxLoop(MessageBoxControl& box, ActionObject& actions, UINT8& choice) {
  MessageBoxResult result{};
  ReportChoiceInto(box, result);
  while (result.Choice == kNoChoice) {
    if (!NextAction(box, actions)) continue;
    IgnoreStatus(box.Methods->HandleAction(&box, &actions));
    FlushScreenBuffer();
  }
  choice = result.Choice;
  return EFI_SUCCESS;
}

EFI_STATUS RunModalMessageBox(const MessageBoxPrompt& prompt, UINT8 type, UINT8& choice) {
  // Set before anything can fail, so that an error leaves the caller with kNoChoice.
  choice = kNoChoice;
  ModalActions actions;
  if (actions.Get() == nullptr) return EFI_OUT_OF_RESOURCES;
  // Declared after the actions, so on every return the box is destroyed before them.
  OwnedBox box;
  if (const EFI_STATUS status = MakeMessageBox(prompt, 0, type, box); EFI_ERROR(status)) return status;
  return RunMessageBoxLoop(*box.As<MessageBoxControl>(), *actions.Get(), choice);
}

bool KeyIs(const KeyEventRecord& key, const MessageBoxHotkey& listed) {
  return key.KeyData.Key.ScanCode == listed.ScanCode && key.KeyData.Key.UnicodeChar == listed.Character &&
         KeyDataMatches(key.KeyData.KeyState.KeyShiftState, listed.ShiftState);
}

// The result points into the caller's list and is valid only as long as that list. If several
// entries match, the first one wins.
const MessageBoxHotkey* ListedKey(const ActionObject& action, std::span<const MessageBoxHotkey> keys) {
  if (action.Kind != ActionKind::Key) return nullptr;
  const auto found =
      std::ranges::find_if(keys, [&](const MessageBoxHotkey& key) { return KeyIs(action.Data.Key, key); });
  return found == keys.end() ? nullptr : &*found;
}

EFI_STATUS CheckKeyedBoxArguments(const CHAR16* title, const CHAR16* text, UINT8 type, const UINT16* optionIds,
                                  UINT32 optionCount, const MessageBoxHotkey* keys, UINT32 keyCount) {
  if (title == nullptr || text == nullptr) return EFI_INVALID_PARAMETER;
  const bool options = ButtonsOf(type) == MessageBoxButtons::Options;
  // A count without ids is refused for every type, not just for option boxes, because the ids are
  // copied whatever the type is.
  if ((options && optionIds == nullptr) || (optionCount != 0 && optionIds == nullptr)) return EFI_INVALID_PARAMETER;
  if (keyCount != 0 && keys == nullptr) return EFI_INVALID_PARAMETER;
  // The count is limited only when the options are shown as buttons; there it must be from 1 to
  // the maximum.
  if (options && (optionCount == 0 || optionCount > kMaximumMessageBoxOptions)) return EFI_UNSUPPORTED;
  return EFI_SUCCESS;
}

// The legend and the option ids are the box's own copies.
EFI_STATUS MakeKeyedBox(UINT32 style, UINT8 type, const CHAR16* legend, std::span<const UINT16> options,
                        OwnedBox& box) {
  if (const EFI_STATUS status = MessageBoxControlClass.Control.Object.Create(box.OutParam()); EFI_ERROR(status)) {
    return status;
  }
  MessageBoxControl& message = *box.As<MessageBoxControl>();
  // The clear flag is an instruction to the caller of this function. Left in, it would change the
  // number that MessageBoxStyleAttribute compares.
  message.Style = style & ~kClearScreenFirst;
  if (legend != nullptr) {
    // Copied into pool memory, because MessageBoxDestroy frees the legend and the options. If a
    // later step fails, the half-filled box stays in the caller's OwnedBox, which still has charge
    // of it.
    message.BoxLegend = DuplicateString(legend);
    if (message.BoxLegend == nullptr) return EFI_OUT_OF_RESOURCES;
  }
  if (!options.empty()) {
    message.Options = static_cast<UINT16*>(EngineAllocatePool(options.size_bytes()));
    if (message.Options == nullptr) return EFI_OUT_OF_RESOURCES;
    std::ranges::copy(options, message.Options);
    message.OptionCount = static_cast<UINT16>(options.size());
  }
  // The record points at the file's own prompt and not at a local, since the box reads its prompt
  // again through the record.
  const ControlRecord record = RecordForOpcode(&KeyedBoxTexts, kEngineStringsHandle, ControlType::Locked);
  if (const EFI_STATUS status = message.Methods->Initialize(&message, &record); EFI_ERROR(status)) return status;
  // The type comes last, since it adds the button rows to the height that Initialize has just
  // computed.
  return MessageBoxControlClass.SetMessageBoxType(&message, type);
}

// Key is set when a listed key ended the box, and Choice is then still kNoChoice. If neither is
// set, a plain key press closed a box without buttons.
struct KeyedOutcome {
  UINT8 Choice = kNoChoice;
  const MessageBoxHotkey* Key = nullptr;
};

KeyedOutcome RunKeyedLoop(MessageBoxControl& box, ActionObject& actions, std::span<const MessageBoxHotkey> keys) {
  MessageBoxResult result{};
  ReportChoiceInto(box, result);
  KeyedOutcome outcome;
  while (result.Choice == kNoChoice) {
    if (!NextAction(box, actions)) continue;
    // Listed keys are looked up before the box sees the action. A listed Enter or Escape therefore
    // ends the box as that key and does not press a button.
    outcome.Key = ListedKey(actions, keys);
    if (outcome.Key != nullptr) break;
    // Read before HandleAction, because the box clears the action on Escape.
    const bool key = actions.Kind == ActionKind::Key;
    IgnoreStatus(box.Methods->HandleAction(&box, &actions));
    FlushScreenBuffer();
    // With no listed keys and no buttons, any key closes the box. The box has handled the key by
    // then, so an Escape it reported still reaches the outcome.
    if (keys.empty() && key && ButtonsOf(box.Type) == MessageBoxButtons::None) break;
  }
  outcome.Choice = result.Choice;
  return outcome;
}

// An id whose string is gone (the package list was installed anew) is
// replaced by a new one.
EFI_STRING_ID PutText(EFI_STRING_ID id, const CHAR16* text) {
  if (id != 0 && !PoolPtr<CHAR16>(GetHiiString(EngineHiiHandle, id, nullptr))) id = 0;
  return SetStringAllLanguages(EngineHiiHandle, id, text != nullptr ? text : u"");
}

}  // namespace

// The ids in the prompt are both input and output: an id of 0 is replaced by a new one, which
// later calls then reuse.
void PutPromptTexts(MessageBoxPrompt& prompt, const CHAR16* title, const CHAR16* text) {
  prompt.Title = PutText(prompt.Title, title);
  prompt.Text = PutText(prompt.Text, text);
}

// The status is dropped, so a box that could not be shown looks to the caller like one without an
// answer: kNoChoice.
UINT8 ShowModalMessageBox(const MessageBoxPrompt& prompt, UINT8 type) {
  UINT8 choice = kNoChoice;
  IgnoreStatus(RunModalMessageBox(prompt, type, choice));
  return choice;
}

bool ConfirmEnginePrompt(EFI_STRING_ID title, EFI_STRING_ID text) {
  const MessageBoxPrompt prompt = {
      .Reserved0 = 0, .Title = title, .Reserved4 = 0, .TextHandle = kEngineStringsHandle, .Text = text};
  // A box that could not be shown counts as not confirmed, because kNoChoice differs from the
  // answer for Yes.
  return ShowModalMessageBox(prompt, static_cast<UINT8>(MessageBoxButtons::YesNo)) == kConfirmedChoice;
}

EFI_STATUS ShowTextMessageBox(const CHAR16* title, const CHAR16* text, UINT8 type, UINT8* choice) {
  PutPromptTexts(MessageBoxTexts, title, text);
  UINT8 chosen = kNoChoice;
  const EFI_STATUS status = RunModalMessageBox(MessageBoxTexts, type, chosen);
  // Written on failure too, where it is kNoChoice; the caller tells the cases apart by the status.
  if (choice != nullptr) *choice = chosen;
  return status;
}

// A listed key fills pressed and a button fills choice, never both in one call. The status is
// success either way, and an output that does not apply is left untouched, so callers should
// preset both to see which one ended the box.
EFI_STATUS ShowTextMessageBoxWithKeys(const CHAR16* title, const CHAR16* text, const CHAR16* legend, UINT32 style,
                                      UINT8 type, const UINT16* optionIds, UINT32 optionCount,
                                      const MessageBoxHotkey* keys, UINT32 keyCount, UINT8* choice,
                                      MessageBoxHotkey* pressed) {
  if (SystemTable().ConOut == nullptr) return EFI_NOT_READY;
  if (const EFI_STATUS status = CheckKeyedBoxArguments(title, text, type, optionIds, optionCount, keys, keyCount);
      EFI_ERROR(status)) {
    return status;
  }
  // Done only after the arguments have passed, so a refused call leaves the stored texts alone.
  PutPromptTexts(KeyedBoxTexts, title, text);
  ModalActions actions;
  if (actions.Get() == nullptr) return EFI_OUT_OF_RESOURCES;
  OwnedBox box;
  // A null pointer gets a length of 0, whatever count came with it.
  const std::span<const UINT16> options(optionIds, optionIds == nullptr ? 0 : optionCount);
  if (const EFI_STATUS status = MakeKeyedBox(style, type, legend, options, box); EFI_ERROR(status)) return status;
  // Cleared only once the box has been built, so that a failure above never gets this far.
  if ((style & kClearScreenFirst) != 0) ClearScreen();
  const KeyedOutcome outcome = RunKeyedLoop(*box.As<MessageBoxControl>(), *actions.Get(),
                                            std::span<const MessageBoxHotkey>(keys, keys == nullptr ? 0 : keyCount));
  // The loop stopped before the box handled this key, so the action still holds it. The caller
  // gets the key as it was pressed, not the entry of its list that matched.
  if (outcome.Key != nullptr && pressed != nullptr) *pressed = actions.Pressed();
  if (outcome.Key == nullptr && outcome.Choice != kNoChoice && choice != nullptr) *choice = outcome.Choice;
  return EFI_SUCCESS;
}
