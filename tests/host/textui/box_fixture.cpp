#include "tests/host/textui/box_fixture.h"

#include <string>

#include "engine/engine.h"
#include "engine/strings.h"
#include "tests/firmware/hii_package_list_builder.h"
#include "textui/screen.h"

namespace {

constexpr EFI_GUID kEngineStrings = {0x61C4F0C6, 0x2E5B, 0x4D34, {0x9B, 0x51, 0x0B, 0x7A, 0x2C, 0x44, 0x0E, 0x21}};

FakeFirmware* keyboard = nullptr;
EFI_STATUS EFIAPI ReadKeyCode(KEY_CODE_PROTOCOL*, KeyEventRecord* record) {
  *record = {};
  return keyboard->TextInput().ReadKey(&record->KeyData);
}

const std::u16string kTallText = [] {
  std::u16string text;
  for (int i = 0; i < 40; ++i) text += u"Line of a very tall message\r\n";
  return text;
}();

std::vector<UINT8> EnginePackageList() {
  HiiPackageListBuilder builder(kEngineStrings);
  builder.Strings("en-US", {{1, u"English"},
                            {0x30, u"Exit Without Saving"},
                            {0x31, u"Quit without saving?"},
                            {0x2B, u"Save & reset"},
                            {0x2D, u"Save configuration and reset?"},
                            {56, u"Ok"},
                            {57, u"Cancel"},
                            {58, u"Yes"},
                            {59, u"No"},
                            {118, u" "},
                            {119, u" "},
                            {kTitleId, u"Question"},
                            {kShortTextId, u"Continue?"},
                            {kTallTextId, kTallText},
                            {kFirstItemId, u"Item 0"},
                            {kFirstItemId + 1, u"Item 1"},
                            {kFirstItemId + 2, u"Item 2"},
                            {kFirstItemId + 3, u"Item 3"}});
  return builder.Build();
}

}  // namespace

BoxTest::BoxTest() {
  keyboard = &fake;
  keys_ = {nullptr, ReadKeyCode, fake.TextInput().Extended()->WaitForKeyEx};
  EFI_HANDLE input = fake.TextInput().Handle();
  IgnoreStatus(fake.Protocols().InstallProtocolInterface(&input, &KEY_CODE_PROTOCOL_GUID, &keys_));
  const std::vector<UINT8> list = EnginePackageList();
  EXPECT_EQ(fake.HiiDatabase().NewPackageList(reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list.data()),
                                              fake.ImageHandle(), &EngineHiiHandle),
            EFI_SUCCESS);
  EXPECT_EQ(LocateHiiProtocols(), EFI_SUCCESS);
  const std::string_view language = "en-US";
  fake.Variables().Put(u"PlatformLang", EFI_GLOBAL_VARIABLE, std::vector<UINT8>(language.begin(), language.end() + 1));
  InitLanguageList();
}

void BoxTest::TearDown() {
  IgnoreStatus(ActionObjectClass.Destroy(action_, true));
  ReleaseLanguageList();
  ForgetStringLanguage();
  // With the variable gone, the language cache goes back to its literal.
  IgnoreStatus(
      fake.RuntimeServices()->SetVariable(const_cast<CHAR16*>(u"PlatformLang"), &EFI_GLOBAL_VARIABLE, 0, 0, nullptr));
  (void)GetPlatformLanguage(true);
  TextScreenTest::TearDown();
}

ActionObject& BoxTest::Key(UINT16 scanCode, CHAR16 character) {
  if (action_ == nullptr) EXPECT_EQ(ActionObjectClass.Create(&action_), EFI_SUCCESS);
  IgnoreStatus(action_->Methods->ClearAction(action_));
  action_->Kind = ActionKind::Key;
  action_->Data.Key.KeyData.Key = {.ScanCode = scanCode, .UnicodeChar = character};
  return *action_;
}

std::u16string BoxTest::RowText(UINT32 row, UINT32 column, UINT32 cells) const {
  return std::u16string(&Screen.Current->Characters[row * ScreenColumns + column], cells);
}
