#include "tests/host/textui/browser/browser_fixture.h"

#include <deque>
#include <fstream>
#include <iterator>

#include "engine/engine.h"
#include "engine/expression_stack.h"
#include "engine/forms_rebuild.h"
#include "engine/forms_sources.h"
#include "engine/ifr_access.h"
#include "engine/refresh_events.h"
#include "engine/strings.h"
#include "engine/upcalls.h"
#include "engine/variables.h"
#include "tests/firmware/fv_section_builder.h"
#include "tests/firmware/hii_package_list_builder.h"
#include "textui/browser/browser.h"
#include "textui/browser/frames.h"
#include "textui/screen.h"

namespace {

using Bytes = std::vector<UINT8>;

constexpr EFI_GUID kListGuid = {0x51D2A7C3, 0x0E64, 0x4B88, {0xA3, 0x19, 0x7C, 0x2F, 0x60, 0xD4, 0x8E, 0x15}};
constexpr EFI_GUID kEngineListGuid = {0x6A1F22C4, 0x9B3E, 0x4D71, {0x8E, 0x0A, 0x52, 0xC4, 0x1B, 0x7D, 0x33, 0x90}};

Bytes BoardBlob() {
  std::ifstream file(NORV_SETUP_DATA_BLOB, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), {});
}

std::string Narrow(const std::u16string& text) {
  std::string out;
  for (const char16_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// What the modal boxes read while the application runs them.
std::deque<KeyPress> ScriptedKeys;
const ActionMethods* RealActionMethods = nullptr;

EFI_STATUS ScriptedGetAction(ActionObject* object) {
  if (object->Kind != ActionKind::None) return EFI_SUCCESS;
  KeyPress key = kEscapeKey;
  if (!ScriptedKeys.empty()) {
    key = ScriptedKeys.front();
    ScriptedKeys.pop_front();
  }
  object->Kind = ActionKind::Key;
  object->Data = {};
  object->Data.Key.KeyData.Key = {key.scan, key.character};
  return EFI_SUCCESS;
}

ActionMethods ScriptedActionMethods = {};

}  // namespace

BrowserTest::BrowserTest() {
  PutFreeformSection(fake.Volume(), FakeFirmware::kDriverFile, kSetupDataSectionGuid, BoardBlob());
  EXPECT_EQ(LoadSetupDataBlob(fake.ImageHandle()), EFI_SUCCESS);
  BindSetupDataTables();
  BindVariableSources();
  BindFormsSources();
  IgnoreStatus(LocateHiiProtocols());
  fake.Variables().Put(u"PlatformLang", EFI_GLOBAL_VARIABLE, {'e', 'n', '-', 'U', 'S', 0});
  ForgetStringLanguage();
}

void BrowserTest::TearDown() {
  ScriptedKeys.clear();
  if (ActiveApplication != nullptr && ActiveApplication->Action != nullptr && RealActionMethods != nullptr) {
    ActiveApplication->Action->Methods = RealActionMethods;
  }
  EndTextModeApplication();
  TextLayout = {.Frames = kNarrowFrameLayout, .Indent = 2, .ValueColumn = 24, .ControlIndent = 2};
  const UINT32 entries = std::max(VariableCount(), Rebuild.CacheEntries);
  FreeCacheArray(&VariableCache, entries);
  FreeCacheArray(&StandardDefaultsCache, entries);
  FreeCacheArray(&ManufacturingDefaultsCache, entries);
  FreeVariableSnapshot();
  IgnoreStatus(FreePoolAndClear(&SetupEntryLanguage.Buffer));
  SetupEntryLanguage = {};
  Rebuild.CacheEntries = 0;
  ReleaseExpressionStacks();
  IgnoreStatus(ResetToStaticSetupData());
  ReleaseRefreshEventTable();
  IgnoreStatus(fake.BootServices()->FreePool(StaticSetup.Blob - sizeof(EFI_GUID)));
  SetupData = {};
  StaticSetup = {};
  Forms = {};
  EngineHiiHandle = nullptr;
  QuestionContextPage = 0;
  ReleaseLanguageList();
  ForgetStringLanguage();
  // With the variable gone, the readers' cache goes back to the literal.
  IgnoreStatus(
      fake.RuntimeServices()->SetVariable(const_cast<CHAR16*>(u"PlatformLang"), &EFI_GLOBAL_VARIABLE, 0, 0, nullptr));
  static_cast<void>(GetPlatformLanguage(true));
  TextScreenTest::TearDown();
}

void BrowserTest::Start(const IfrBuilder& forms, std::span<const HiiStringEntry> strings, UINT32 columns, UINT32 rows) {
  // The engine's own strings that the frames show.
  const Bytes engine = HiiPackageListBuilder(kEngineListGuid)
                           .Strings("en-US", {{3, u"Norv Setup Utility"},
                                              {5, u"Enabled"},
                                              {6, u"Disabled"},
                                              {0x3C, u"Sunday"},
                                              {0x3D, u"Monday"},
                                              {0x3E, u"Tuesday"},
                                              {0x3F, u"Wednesday"},
                                              {0x40, u"Thursday"},
                                              {0x41, u"Friday"},
                                              {0x42, u"Saturday"},
                                              {0x4B, u"Select an item"},
                                              {0x97, u"\u2192\u2190: Select Screen\r\n\u2191\u2193: Select Item"}})
                           .Build();
  lists_.push_back(engine);
  EXPECT_EQ(fake.HiiDatabase().NewPackageList(
                reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(lists_.back().data()), nullptr, &EngineHiiHandle),
            EFI_SUCCESS);
  lists_.push_back(HiiPackageListBuilder(kListGuid).Strings("en-US", strings).Forms(forms.Bytes()).Build());
  EFI_HII_HANDLE handle = nullptr;
  EXPECT_EQ(fake.HiiDatabase().NewPackageList(
                reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(lists_.back().data()), nullptr, &handle),
            EFI_SUCCESS);
  ASSERT_EQ(ParseAllHiiForms(), EFI_SUCCESS);
  // As at setup entry: the questions' defaults, then the cache that the
  // value controls read and write (the parse may have built one already;
  // the reload replaces it).
  ASSERT_EQ(BuildDefaultCaches(), EFI_SUCCESS);
  ASSERT_EQ(ReloadVariableCache(&VariableCache, StandardDefaultsCache), EFI_SUCCESS);
  ScreenColumns = columns;
  ScreenRows = rows;
  SetTextLayoutForScreen();
  BaseObject* object = nullptr;
  ASSERT_EQ(ApplicationObjectClass.Object.Create(&object), EFI_SUCCESS);
  ActiveApplication = static_cast<ApplicationObject*>(object);
  ASSERT_EQ(ApplicationObjectClass.Initialize(ActiveApplication, SetupData.PageRecordArea), EFI_SUCCESS);
  SwitchToPage(1, PageSwitch::None);
  Draw();
}

void BrowserTest::Press(std::initializer_list<KeyPress> keys) {
  for (const KeyPress& key : keys) {
    ActionObject& action = *ActiveApplication->Action;
    action.Kind = ActionKind::Key;
    action.Data = {};
    action.Data.Key.KeyData.Key = {key.scan, key.character};
    // The page is offered the key first, so that Escape leaves a page; what
    // no page took goes to the function keys and hot clicks.
    PageObject* page = CurrentPageObject();
    const bool taken = page != nullptr && page->Methods->HandleAction(page, &action) == EFI_SUCCESS;
    if (!taken && action.Kind != ActionKind::None) {
      IgnoreStatus(ApplicationObjectClass.Object.HandleAction(ActiveApplication, &action));
    }
    IgnoreStatus(action.Methods->ClearAction(&action));
    Draw();
  }
}

void BrowserTest::Script(const std::vector<KeyPress>& keys) {
  ActionObject& action = *ActiveApplication->Action;
  if (action.Methods != &ScriptedActionMethods) {
    RealActionMethods = action.Methods;
    ScriptedActionMethods = *action.Methods;
    ScriptedActionMethods.GetAction = ScriptedGetAction;
    action.Methods = &ScriptedActionMethods;
  }
  ScriptedKeys.assign(keys.begin(), keys.end());
}

size_t BrowserTest::ScriptLeft() { return ScriptedKeys.size(); }

std::vector<KeyPress> BrowserTest::Typed(std::u16string_view text) {
  std::vector<KeyPress> keys;
  for (const char16_t c : text) keys.push_back(Char(c));
  keys.push_back(kEnter);
  return keys;
}

void BrowserTest::Tick(UINT32 ticks) {
  ActionObject& action = *ActiveApplication->Action;
  for (UINT32 i = 0; i < ticks; ++i) {
    action.Kind = ActionKind::Tick;
    action.Data = {};
    action.Data.Ticks = 1;
    if (PageObject* page = CurrentPageObject(); page != nullptr)
      IgnoreStatus(page->Methods->HandleAction(page, &action));
    IgnoreStatus(action.Methods->ClearAction(&action));
    Draw();
  }
}

void BrowserTest::Draw() {
  PageObject* page = CurrentPageObject();
  ASSERT_NE(page, nullptr);
  IgnoreStatus(page->Methods->Draw(page));
  ActiveApplication->RedrawNeeded = 0;
}

UINT32 BrowserTest::CurrentPage() const { return ActiveApplication->CurrentPage; }

std::string BrowserTest::ScreenText() const {
  std::string text;
  for (UINT32 row = 0; row < ScreenRows; ++row) text += Narrow(BufferRow(row)) + "\n";
  return text;
}

bool BrowserTest::ScreenShows(std::u16string_view wanted) const {
  for (UINT32 row = 0; row < ScreenRows; ++row) {
    if (BufferRow(row).find(wanted) != std::u16string::npos) return true;
  }
  return false;
}

UINT8 BrowserTest::AttributeAt(UINT32 column, UINT32 row) const {
  return Screen.Current->Attributes[row * ScreenColumns + column];
}

std::vector<UINT8> BrowserTest::SetupBytes(UINTN offset, UINTN width) const {
  std::vector<UINT8> bytes(width);
  EXPECT_EQ(GetVariableBytes(0, offset, width, bytes.data(), false), EFI_SUCCESS);
  return bytes;
}

void BrowserTest::SetSetupBytes(UINTN offset, std::vector<UINT8> bytes) {
  EXPECT_EQ(SetVariableBytes(0, offset, bytes.size(), bytes.data()), EFI_SUCCESS);
}
