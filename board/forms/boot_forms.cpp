// The tabs whose questions the setup pages repeat per list entry: boot with
// its boot and driver orders and the boot override, the other devices'
// form sets, and the exit actions.
#include "board/forms/form_helpers.h"
#include "board/forms/main_forms.h"

namespace main_forms {

namespace {

using enum BoardStringId;

constexpr UINT64 kTimeoutMaximum = 30;  // seconds
constexpr UINT64 kTimeoutDefault = 3;
constexpr UINT8 kDefaultId = 0;
constexpr UINT16 kNoOption = 0;

struct ExitRow {
  ExitAction action;
  BoardStringId prompt;
};

constexpr ExitRow kExitRows[] = {
    {kSaveAndReset, SaveAndReset},
    {kDiscardAndExit, DiscardAndExit},
    {kSaveChanges, SaveChanges},
    {kLoadPrevious, LoadPrevious},
    {kLoadDefaults, LoadDefaults},
    {kSaveUserDefaults, SaveUserDefaults},
    {kRestoreUserDefaults, RestoreUserDefaults},
    {kDiscardAndReset, DiscardAndReset},
    {kOpenUpdateTool, UpdateFirmware},
};

QuestionSpec InSetup(BoardStringId prompt, QuestionId id, SetupOffset offset) {
  return {.prompt = S(prompt), .questionId = id, .varStoreId = kSetupStore, .varOffset = offset};
}

// One entry of an order: a UINT16 option number at the entry's offset. The
// setup pages write the options; the one here is the template they copy.
void OrderEntry(IfrBuilder& ifr, QuestionId anchor, BoardStringId prompt, QuestionId id, VarStoreId store) {
  ForEachEntry(ifr, anchor).OneOf({.prompt = S(prompt), .questionId = id, .varStoreId = store}, kNumericSize16);
  ifr.Option(S(Disabled), kNoOption, IfrValueType::Uint16).End().End();
}

}  // namespace

void AddBootForms(IfrBuilder& ifr) {
  ifr.Form(kBootForm, S(BootTitle));
  ifr.Numeric({.prompt = S(BootTimeout),
               .help = S(TimeoutHelp),
               .questionId = kBootTimeoutQuestion,
               .varStoreId = kTimeoutStore},
              0, kTimeoutMaximum, 1, kNumericSize16)
      .Default(kDefaultId, kTimeoutDefault, IfrValueType::Uint16)
      .End();
  ifr.CheckBox(InSetup(FastBoot, kFastBootQuestion, kFastBootOffset)).End();
  ifr.OneOf(InSetup(BootLogo, kBootLogoQuestion, kBootLogoOffset))
      .Option(S(Enabled), 0, IfrValueType::Uint8, kOptionStandardDefault)
      .Option(S(Disabled), 1)
      .End();
  ifr.OneOf(InSetup(SetupMode, kSetupModeQuestion, kSetupModeOffset))
      .Option(S(SetupAdvanced), 0, IfrValueType::Uint8, kOptionStandardDefault)
      .Option(S(SetupBasic), 1)
      .End();
  ifr.Ref({.prompt = S(BootOptionsTitle)}, kBootOptionsForm);
  ifr.End();

  ifr.Form(kBootOptionsForm, S(BootOptionsTitle));
  Anchor(ifr, kBootManagerAnchor, kBootManagerStore);
  OrderEntry(ifr, kBootManagerAnchor, BootOptionNumber, kBootOrderQuestion, kBootOrderStore);
  Anchor(ifr, kDriverManagerAnchor, kDriverManagerStore);
  OrderEntry(ifr, kDriverManagerAnchor, DriverOptionNumber, kDriverOrderQuestion, kDriverOrderStore);
  // The boot override: one action per boot option, named by the option.
  Anchor(ifr, kBootNowAnchor, kBootNowStore);
  ForEachEntry(ifr, kBootNowAnchor).Action({.prompt = S(BootOverride), .questionId = kBootOverrideQuestion}).End();
  ifr.End();
}

// Other drivers' form sets are reached only from here: one link per form set
// that the setup data does not know.
void AddToolForm(IfrBuilder& ifr) {
  ifr.Form(kToolForm, S(ToolTitle)).Subtitle(S(OtherSettings));
  Anchor(ifr, kFormSetCountAnchor, kFormSetCountStore);
  ForEachEntry(ifr, kFormSetCountAnchor).Ref({.prompt = S(OtherSettings), .questionId = kFormSetQuestion}, kToolForm);
  ifr.End();
  ifr.Action({.prompt = S(SettingsProfile),
              .help = S(SettingsProfileHelp),
              .questionId = kSettingsProfileQuestion,
              .flags = kQuestionCallback});
  ifr.End();
}

void AddExitForm(IfrBuilder& ifr) {
  ifr.Form(kExitForm, S(ExitTitle));
  Anchor(ifr, kExitActionAnchor, kExitActionStore);
  UINT16 question = kExitActionQuestion;
  for (const ExitRow& row : kExitRows) {
    ifr.SuppressIf(ifr::EqIdVal(kExitActionAnchor, row.action))
        .Action({.prompt = S(row.prompt), .questionId = question++})
        .End();
  }
  ifr.End();
}

}  // namespace main_forms
