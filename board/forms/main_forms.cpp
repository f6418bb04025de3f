#include "board/forms/main_forms.h"

#include "board/forms/form_helpers.h"

namespace main_forms {

namespace {

// Class 1, subclass 0: the class that the setup data lists for this form set
// and that the boot flow looks for.
constexpr UINT8 kClassKind = 3;
constexpr UINT8 kSubclassKind = 4;
constexpr UINT16 kSetupClass = 1;

// Variable sizes as the forms see them; the list variables' real sizes come
// from their stores.
constexpr UINT16 kOrderSize = 64;
constexpr UINT16 kCountSize = 2;
constexpr UINT16 kFormSetCountSize = 8;
constexpr UINT16 kPasswordSize = 81;
constexpr UINT16 kLanguageCodesSize = 64;

constexpr UINT16 kPasswordMinimum = 3;
constexpr UINT16 kPasswordMaximum = 20;
constexpr UINT8 kAssetTagMaximum = 16;

struct TabLink {
  FormId form;
  BoardStringId title;
};

constexpr TabLink kTabs[] = {
    {kFavouritesForm, BoardStringId::FavouritesTitle},
    {kMainForm, BoardStringId::MainTitle},
    {kTuningForm, BoardStringId::TuningTitle},
    {kAdvancedForm, BoardStringId::AdvancedTitle},
    {kMonitorForm, BoardStringId::MonitorTitle},
    {kBootForm, BoardStringId::BootTitle},
    {kToolForm, BoardStringId::ToolTitle},
    {kExitForm, BoardStringId::ExitTitle},
};

// The languages in the order of "PlatformLangCodes"; the setup pages
// rewrite this list from the codes when they show it.
constexpr BoardStringId kLanguageNames[] = {
    BoardStringId::NameEnglish,
    BoardStringId::NameFrench,
    BoardStringId::NameGerman,
    BoardStringId::NameSpanish,
    BoardStringId::NameRussian,
    BoardStringId::NameJapanese,
    BoardStringId::NameKorean,
    BoardStringId::NameSimplifiedChinese,
    BoardStringId::NameTraditionalChinese,
};

}  // namespace

void AddStores(IfrBuilder& ifr) {
  ifr.VarStoreEfi(kSetupGuid, kSetupStore, 7, kSetupSize, "Setup")
      .VarStoreEfi(kGlobalVariableGuid, kLanguageStore, 7, 1, "PlatformLang")
      .VarStoreEfi(kGlobalVariableGuid, kTimeoutStore, 7, 2, "Timeout")
      .VarStoreEfi(kPasswordGuid, kPasswordStore, 3, kPasswordSize, "VTLQDMSetup")
      .VarStoreEfi(kGlobalVariableGuid, kBootOrderStore, 7, kOrderSize, "BootOrder")
      .VarStoreEfi(kGlobalVariableGuid, kDriverOrderStore, 7, kOrderSize, "DriverOrder")
      .VarStoreEfi(kBootManagerGuid, kBootManagerStore, 2, kCountSize, "BootManager")
      .VarStoreEfi(kBootNowCountGuid, kBootNowStore, 2, kCountSize, "BootNowCount")
      .VarStoreEfi(kDriverManagerGuid, kDriverManagerStore, 2, kCountSize, "DriverManager")
      .VarStoreEfi(kGlobalVariableGuid, kLanguageCodesStore, 6, kLanguageCodesSize, "PlatformLangCodes")
      .VarStoreEfi(kDynamicPageCountGuid, kFormSetCountStore, 2, kFormSetCountSize, "DynamicPageCount")
      .VarStoreEfi(kExitActionGuid, kExitActionStore, 2, kCountSize, "SetupExitAction")
      .VarStoreEfi(kSetupGuid, kFanSettingsStore, 7, kFanSettingsSize, "Tavo")
      .VarStoreEfi(kSetupGuid, kFanDefaultsStore, 7, kFanDefaultsSize, "TavoConfig")
      .VarStoreEfi(kOverclockGuid, kOverclockStore, 7, kOverclockSize, "VARSTORE_OCMR_SETTINGS_NAME");
}

// The menu comes first: the setup pages take its links as their tabs. The
// favourites form is filled by the setup pages from the saved favourites.
void AddMenuForms(IfrBuilder& ifr) {
  ifr.Form(kMenuForm, S(BoardStringId::MenuTitle));
  for (const TabLink& tab : kTabs) ifr.Ref({.prompt = S(tab.title)}, tab.form);
  ifr.End();
  ifr.Form(kFavouritesForm, S(BoardStringId::FavouritesTitle)).Subtitle(S(BoardStringId::FavouritesTitle)).End();
}

void AddMainForm(IfrBuilder& ifr) {
  ifr.Form(kMainForm, S(BoardStringId::MainTitle));
  ifr.Date({.prompt = S(BoardStringId::SystemDate),
            .help = S(BoardStringId::DateHelp),
            .questionId = kSystemDateQuestion},
           kDateTimeInClock)
      .End();
  ifr.Time({.prompt = S(BoardStringId::SystemTime),
            .help = S(BoardStringId::TimeHelp),
            .questionId = kSystemTimeQuestion},
           kDateTimeInClock)
      .End();
  Anchor(ifr, kLanguageCodesAnchor, kLanguageCodesStore);
  ForEachEntry(ifr, kLanguageCodesAnchor)
      .OneOf(
          {.prompt = S(BoardStringId::SystemLanguage), .questionId = kLanguageQuestion, .varStoreId = kLanguageStore});
  for (UINTN i = 0; i < std::size(kLanguageNames); ++i) ifr.Option(S(kLanguageNames[i]), i);
  ifr.End().End();
  ifr.Password({.prompt = S(BoardStringId::AdminPassword),
                .help = S(BoardStringId::PasswordHelp),
                .questionId = kPasswordQuestion,
                .varStoreId = kPasswordStore},
               kPasswordMinimum, kPasswordMaximum)
      .End();
  ifr.String({.prompt = S(BoardStringId::AssetTag),
              .questionId = kAssetTagQuestion,
              .varStoreId = kSetupStore,
              .varOffset = kAssetTagOffset},
             0, kAssetTagMaximum)
      .End();
  ifr.End();
}

}  // namespace main_forms

ifr::Bytes BuildMainFormsPackage() {
  using namespace main_forms;
  IfrBuilder ifr;
  ifr.FormSet(kFormSetGuid, S(BoardStringId::FormSetTitle), S(BoardStringId::FormSetHelp))
      .ClassGuid(kClassKind, kSetupClass)
      .ClassGuid(kSubclassKind, 0);
  AddStores(ifr);
  AddMenuForms(ifr);
  AddMainForm(ifr);
  AddTuningForm(ifr);
  AddAdvancedForms(ifr);
  AddMonitorForm(ifr);
  AddBootForms(ifr);
  AddToolForm(ifr);
  AddExitForm(ifr);
  ifr.End();
  if (!ifr.Complete()) return {};
  return ifr.FormsPackage();
}
