// The information box: drawn and left on the screen while the caller goes
// on; with a timeout a one-shot timer takes it away. There is only ever
// one: a new box first takes the old one and its timer away.
#include "engine/firmware_services.h"
#include "platform/services.h"
#include "textui/built_opcodes.h"
#include "textui/modal_dialog.h"
#include "textui/post_dialogs.h"
#include "textui/screen.h"

namespace {

constinit MessageBoxPrompt InfoBoxTexts = {
    .Reserved0 = 0, .Title = 0, .Reserved4 = 0, .TextHandle = kEngineStringsHandle, .Text = 0};
constexpr UINT64 kTimerUnitsPerSecond = 10'000'000;
// A longer timeout would not fit the timer's units; it is as good as none.
constexpr UINT64 kLongestTimeout = ~UINT64{0} / kTimerUnitsPerSecond;

struct InfoBoxState {
  MessageBoxControl* Box;
  EFI_EVENT Timer;
};
constinit InfoBoxState InfoBox = {};

// Puts back what the box covered and shows it at once: the box leaves the
// screen even when nothing else is drawn afterwards.
void CloseInfoBox() {
  CloseEventAndClear(&InfoBox.Timer);
  if (InfoBox.Box == nullptr) return;
  IgnoreStatus(InfoBox.Box->Methods->Destroy(InfoBox.Box, true));
  InfoBox.Box = nullptr;
  FlushScreenBuffer();
}

void EFIAPI InfoBoxTimeout(EFI_EVENT event, void*) {
  // Only the timer of the box on screen closes it.
  if (event == InfoBox.Timer) CloseInfoBox();
}

EFI_STATUS StartTimeout(UINT64 seconds, EFI_EVENT* timer) {
  const UINT64 units =
      seconds > kLongestTimeout ? kLongestTimeout * kTimerUnitsPerSecond : seconds * kTimerUnitsPerSecond;
  const EFI_STATUS status =
      CreateTimerEvent(&InfoBox.Timer, InfoBoxTimeout, nullptr, TimerRelative, units, TPL_CALLBACK);
  if (timer != nullptr) *timer = InfoBox.Timer;
  return status;
}

}  // namespace

MessageBoxControl* OpenInfoBox() { return InfoBox.Box; }

EFI_STATUS ShowTextInfoBox(const CHAR16* title, const CHAR16* text, UINT64 timeoutSeconds, EFI_EVENT* timer) {
  CloseInfoBox();
  PutPromptTexts(InfoBoxTexts, title, text);
  OwnedBox box;
  if (const EFI_STATUS status = MakeMessageBox(InfoBoxTexts, 0, 0, box); EFI_ERROR(status)) return status;
  IgnoreStatus(box.As<MessageBoxControl>()->Methods->Draw(box.As<BaseObject>()));
  InfoBox.Box = static_cast<MessageBoxControl*>(box.Release());
  if (timeoutSeconds == 0) return EFI_SUCCESS;
  return StartTimeout(timeoutSeconds, timer);
}
