// The "Vimo System Tuning" choice ("Setup" byte 446) and the overclocking
// settings it stands for: bytes 8 and 13 of the overclocking variable. A
// change of those settings behind the choice's back makes it "customised".
#include "frontend/board_caches.h"
#include "frontend/page_display.h"
#include "frontend/system_info.h"

namespace {

constexpr UINTN kChoiceByte = 446;
constexpr UINTN kAnimationByte = 447;
constexpr UINT8 kChoiceCount = 4;
constexpr UINT8 kCustomised = 3;
constexpr UINTN kBoostByte = 8;
constexpr UINTN kEfficiencyByte = 13;
constexpr UINT8 kNotTaken = 0xFF;

// The choice and both settings as the last synchronisation left them.
struct OcCopies {
  UINT8 choice = kNotTaken;
  UINT8 boost = kNotTaken;
  UINT8 efficiency = kNotTaken;
};
constinit OcCopies Copies{};

std::span<UINT8> Setup() { return FindBoardCache(kSetupVariableName, kBoardSetupGuid); }
std::span<UINT8> Overclock() { return FindBoardCache(kOverclockSettingsName, kOverclockSettingsGuid); }

bool Holds(std::span<UINT8> bytes, UINTN at) { return at < bytes.size(); }

}  // namespace

void ReadSetupChoiceByte(UINT8* current, UINT8* count) {
  const std::span<UINT8> setup = Setup();
  if (!Holds(setup, kChoiceByte)) return;
  if (current != nullptr) *current = setup[kChoiceByte];
  if (count != nullptr) *count = kChoiceCount;
}

void WriteSetupChoiceByte(UINT8 value) {
  const std::span<UINT8> setup = Setup();
  if (!Holds(setup, kChoiceByte) || setup[kChoiceByte] == value) return;
  setup[kChoiceByte] = value;
  ApplyTuningChoiceToOcSettings();
  Session.reset_required = 1;
}

void ApplyTuningChoiceToOcSettings() {
  const std::span<UINT8> setup = Setup();
  const std::span<UINT8> oc = Overclock();
  if (!Holds(setup, kChoiceByte) || !Holds(oc, kEfficiencyByte)) return;
  switch (setup[kChoiceByte]) {
    case 0:  // power saving
      oc[kEfficiencyByte] = 1;
      oc[kBoostByte] = 0;
      break;
    case 1:  // normal
      oc[kEfficiencyByte] = 0;
      oc[kBoostByte] = 0;
      break;
    case 2:  // optimal
      oc[kEfficiencyByte] = 0;
      oc[kBoostByte] = 1;
      break;
    default:  // customised: the settings stay as the user left them
      return;
  }
  SnapshotOcSettings();
}

void CheckOcSettingsChanged() {
  const std::span<UINT8> setup = Setup();
  const std::span<UINT8> oc = Overclock();
  if (!Holds(setup, kChoiceByte) || !Holds(oc, kEfficiencyByte)) return;
  if (Copies.efficiency == kNotTaken || Copies.boost == kNotTaken) {
    Copies.efficiency = oc[kEfficiencyByte];
    Copies.boost = oc[kBoostByte];
  }
  if (oc[kEfficiencyByte] != Copies.efficiency || oc[kBoostByte] != Copies.boost) {
    setup[kChoiceByte] = kCustomised;
    Copies.choice = kCustomised;
  }
}

void SnapshotOcSettings() {
  const std::span<UINT8> setup = Setup();
  const std::span<UINT8> oc = Overclock();
  if (!Holds(setup, kChoiceByte) || !Holds(oc, kEfficiencyByte)) return;
  Copies = {setup[kChoiceByte], oc[kBoostByte], oc[kEfficiencyByte]};
}

void ResetOcSettingsCopies() { Copies = {}; }

UINT8 IsSetupByte447Clear() {
  const std::span<UINT8> setup = Setup();
  return Holds(setup, kAnimationByte) && setup[kAnimationByte] == 0 ? 1 : 0;
}
