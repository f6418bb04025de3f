// A driver's callbacks for its interactive controls, over the variable
// cache of variables_fixture.h: the driver owns a package list with strings
// in the three languages, and answers as each test scripts it.
#include "engine/control_callbacks.h"

#include <algorithm>
#include <functional>
#include <map>

#include "board/forms/ifr_builder.h"
#include "engine/callback_state.h"
#include "engine/form_browser.h"
#include "engine/forms_sources.h"
#include "engine/private_values.h"
#include "engine/strings.h"
#include "platform/uefi/hii_font.h"
#include "tests/firmware/hii_package_list_builder.h"
#include "tests/host/engine/variables_fixture.h"

namespace {

using Bytes = std::vector<UINT8>;
constexpr EFI_GUID kListGuid = {0x0C5E3B21, 0x7A14, 0x4D0B, {0x9E, 0x61, 0x2F, 0x83, 0xA4, 0x55, 0x10, 0xC7}};
constexpr const CHAR16* kLanguageCodes[] = {u"en-US", u"fr-FR", u"de-DE"};

struct Call {
  EFI_BROWSER_ACTION action;
  EFI_QUESTION_ID question;
  UINT8 type;
  EFI_IFR_TYPE_VALUE value;
  std::u16string text;  // of a string value, as the driver read it
  UINT64 contextHandle;
};

class CallbacksTest : public VariablesTest {
 protected:
  CallbacksTest() {
    current_ = this;
    Access().Callback = Callback;
    // The string writes want every HII protocol present and the languages
    // by their UCS-2 codes.
    EFI_HANDLE fontHandle = nullptr;
    EXPECT_EQ(fake.Protocols().InstallProtocolInterface(&fontHandle, &EFI_HII_FONT_PROTOCOL_GUID, &font_), EFI_SUCCESS);
    HiiProtocols.configRoutingFound = true;
    savedLanguages_ = Languages;
    Languages = {languages_, 3};
    const Bytes list = HiiPackageListBuilder(kListGuid)
                           .Strings("en-US", {{1, u"Prompt"}})
                           .Strings("fr-FR", {{1, u"Invite"}})
                           .Strings("de-DE", {{1, u"Frage"}})
                           .Build();
    EXPECT_EQ(fake.HiiDatabase().NewPackageList(reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list.data()),
                                                driver, &handle_),
              EFI_SUCCESS);
    savedForms_ = Forms;
    Forms.packageBytesFrom = BytesFrom;
    fake.Variables().Put(u"Setup", kSetupGuid, {0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(ReloadVariableCache(&VariableCache, nullptr), EFI_SUCCESS);
  }
  ~CallbacksTest() override {
    Forms = savedForms_;
    Languages = savedLanguages_;
    current_ = nullptr;
  }
  void TearDown() override {
    ReleasePrivateValues();
    VariablesTest::TearDown();
  }

  ControlRecord Control(const IfrBuilder& ifr, ControlType type, UINT32 variable) {
    ifr_ = ifr.Bytes();
    ControlRecord c{};
    c.HiiHandle = reinterpret_cast<UINT64>(handle_);
    c.VariableIndex = variable;
    c.QuestionId = ReadAt<UINT16>(ByteSpan(ifr_), kIfrQuestionIdOffset).value_or(0);
    c.Type = static_cast<UINT16>(type);
    c.Flags = kControlParsed | kControlInteractive;
    c.Opcode = AddressOf(ifr_.data());
    return c;
  }
  // The user's edit: the old value is kept, the new one committed.
  void Edit(const ControlRecord& c, UINTN offset, Bytes value) {
    SaveControlOldValue(&c);
    ASSERT_EQ(WriteControlBytes(c, offset, value.size(), value.data()), EFI_SUCCESS);
  }
  std::u16string StringIn(EFI_STRING_ID id, const CHAR16* language) {
    PoolPtr<CHAR16> text(GetHiiString(handle_, id, language));
    if (!text) return u"<none>";
    std::u16string copy(reinterpret_cast<const char16_t*>(text.Get()));
    std::ranges::fill(std::span(text.Get(), copy.size()), CHAR16{0});  // the driver's read is wiped too
    return copy;
  }

  std::vector<Call> calls;
  std::function<EFI_STATUS(Call&, EFI_IFR_TYPE_VALUE*)> answer = [](Call&, EFI_IFR_TYPE_VALUE*) { return EFI_SUCCESS; };
  EFI_HII_HANDLE handle_ = nullptr;

 private:
  static EFI_STATUS EFIAPI Callback(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, EFI_BROWSER_ACTION action,
                                    EFI_QUESTION_ID question, UINT8 type, EFI_IFR_TYPE_VALUE* value,
                                    EFI_BROWSER_ACTION_REQUEST*) {
    Call call{action, question, type, *value, {}, Callbacks.CurrentCallbackHandle};
    if (type == static_cast<UINT8>(CallbackValueType::String)) call.text = current_->StringIn(value->string, u"de-DE");
    const EFI_STATUS status = current_->answer(call, value);
    current_->calls.push_back(call);
    return status;
  }
  static ByteSpan BytesFrom(const UINT8* opcode) {
    const Bytes& ifr = current_->ifr_;
    if (opcode < ifr.data() || opcode >= ifr.data() + ifr.size()) return {};
    return ByteSpan(opcode, ifr.data() + ifr.size() - opcode);
  }

  static inline CallbacksTest* current_ = nullptr;
  Bytes ifr_;
  FormsSources savedForms_{};
  EFI_HII_FONT_PROTOCOL font_{};
  char english_[6] = "en-US", french_[6] = "fr-FR", german_[6] = "de-DE";
  LanguageRecord languages_[3] = {{english_, const_cast<CHAR16*>(kLanguageCodes[0]), nullptr, 0},
                                  {french_, const_cast<CHAR16*>(kLanguageCodes[1]), nullptr, 0},
                                  {german_, const_cast<CHAR16*>(kLanguageCodes[2]), nullptr, 0}};
  LanguageList savedLanguages_{};
};

TEST_F(CallbacksTest, AChangeCallsChangingThenChangedAndKeepsTheValue) {
  IfrBuilder ifr;
  ifr.CheckBox({.questionId = 5, .varStoreId = 1, .varOffset = 2, .flags = kQuestionCallback}).End();
  const ControlRecord box = Control(ifr, ControlType::CheckBox, kSetup);
  Edit(box, 2, {1});
  ASSERT_EQ(InvokeControlCallback(box, 5, nullptr, kBrowserActionChanged), EFI_SUCCESS);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].action, EFI_BROWSER_ACTION_CHANGING);
  EXPECT_EQ(calls[1].action, EFI_BROWSER_ACTION_CHANGED);
  for (const Call& call : calls) {
    EXPECT_EQ(call.question, 5);
    EXPECT_EQ(call.type, static_cast<UINT8>(CallbackValueType::Boolean));
    EXPECT_EQ(call.value.u8, 1);
    EXPECT_EQ(call.contextHandle, reinterpret_cast<UINT64>(handle_));
  }
  EXPECT_EQ(Cached(kSetup), (Bytes{0, 0, 1, 0, 0, 0, 0, 0}));
  // The context is gone once the driver has answered.
  EXPECT_EQ(Callbacks.ContextDepth, 0u);
  EXPECT_EQ(Callbacks.CurrentCallbackHandle, 0u);
}

TEST_F(CallbacksTest, TheDriversAnswerDecidesWhatTheCacheKeeps) {
  struct Case {
    const char* name;
    EFI_STATUS status;
    UINT8 returned;  // what the driver puts into the value
    UINT8 cached;
    UINTN calls;
  };
  const Case cases[] = {
      {"Unsupported keeps the old value", EFI_UNSUPPORTED, 9, 3, 1},
      {"Success stores the driver's value", EFI_SUCCESS, 9, 9, 2},
      {"Not found still stores it", EFI_NOT_FOUND, 9, 9, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    calls.clear();
    IfrBuilder ifr;
    ifr.Numeric({.questionId = 6, .varStoreId = 1, .varOffset = 4, .flags = kQuestionCallback}, 0, 20, 1, 0).End();
    const ControlRecord numeric = Control(ifr, ControlType::Numeric, kSetup);
    const UINT8 old = 3;
    ASSERT_EQ(SetVariableBytes(kSetup, 4, 1, &old), EFI_SUCCESS);
    Edit(numeric, 4, {7});
    answer = [&k](Call& call, EFI_IFR_TYPE_VALUE* value) {
      if (call.action == EFI_BROWSER_ACTION_CHANGING) value->u8 = k.returned;
      return k.status;
    };
    EXPECT_EQ(InvokeControlCallback(numeric, 6, nullptr, kBrowserActionChanged), k.status);
    ASSERT_EQ(calls.size(), k.calls);
    EXPECT_EQ(calls[0].value.u8, 7);  // the driver is asked about the new value
    EXPECT_EQ(Cached(kSetup)[4], k.cached);
  }
}

TEST_F(CallbacksTest, AQuestionWithoutStorageNeverTouchesSetup) {
  IfrBuilder ifr;
  ifr.Numeric({.questionId = 7, .varOffset = 0, .flags = kQuestionCallback}, 0, 0xFFFF, 1, 1).End();
  const ControlRecord numeric = Control(ifr, ControlType::Numeric, kNoStorageVariable);
  answer = [](Call&, EFI_IFR_TYPE_VALUE* value) {
    value->u16 = 0x1234;
    return EFI_SUCCESS;
  };
  const Bytes setup = Cached(kSetup);
  ASSERT_EQ(InvokeControlCallback(numeric, 7, nullptr, kBrowserActionChanged), EFI_SUCCESS);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].type, 1);  // UINT16
  EXPECT_EQ(Cached(kSetup), setup);
  UINT16 kept = 0;
  ASSERT_EQ(ReadControlBytes(numeric, 0, sizeof(kept), &kept), EFI_SUCCESS);
  EXPECT_EQ(kept, 0x1234);
}

TEST_F(CallbacksTest, ARefPassesAZeroReferenceAndStoresNothing) {
  IfrBuilder ifr;
  ifr.Ref({.questionId = 8, .varStoreId = 1, .varOffset = 0, .flags = kQuestionCallback}, 0x1000);
  const ControlRecord ref = Control(ifr, ControlType::Link, kSetup);
  answer = [](Call&, EFI_IFR_TYPE_VALUE* value) {
    value->u64 = ~UINT64{0};
    return EFI_SUCCESS;
  };
  const Bytes setup = Cached(kSetup);
  ASSERT_EQ(InvokeControlCallback(ref, 8, nullptr, kBrowserActionChanged), EFI_SUCCESS);
  // A link hears only of the change itself.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].type, static_cast<UINT8>(CallbackValueType::Ref));
  EXPECT_EQ(calls[0].value.u64, 0u);
  EXPECT_EQ(Cached(kSetup), setup);
}

TEST_F(CallbacksTest, RefusesUnknownKindsAndNeverCallsForTheEnginesOwnControls) {
  IfrBuilder ifr;
  ifr.CheckBox({.questionId = 5, .varStoreId = 1, .varOffset = 2, .flags = kQuestionCallback}).End();
  ControlRecord box = Control(ifr, ControlType::CheckBox, kSetup);
  EXPECT_EQ(InvokeControlCallback(box, 5, nullptr, EFI_BROWSER_ACTION_SUBMITTED), EFI_UNSUPPORTED);
  box.HiiHandle = ~UINT64{0};
  EXPECT_EQ(InvokeControlCallback(box, 5, nullptr, kBrowserActionChanged), EFI_SUCCESS);
  EXPECT_TRUE(calls.empty());
}

TEST_F(CallbacksTest, FormOpenPassesAnUndefinedValueForEveryInteractiveControl) {
  IfrBuilder ifr;
  ifr.CheckBox({.questionId = 5, .varStoreId = 1, .varOffset = 2, .flags = kQuestionCallback}).End();
  const ControlRecord box = Control(ifr, ControlType::CheckBox, kSetup);
  ASSERT_EQ(InvokeControlCallback(box, 5, nullptr, kCallbackFormOpen), EFI_SUCCESS);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].action, EFI_BROWSER_ACTION_FORM_OPEN);
  EXPECT_EQ(calls[0].type, static_cast<UINT8>(CallbackValueType::Undefined));
  EXPECT_EQ(calls[0].value.u64, 0u);
}

// Every pool block is checked for the password as it is freed.
struct PoolWatch {
  static inline std::map<void*, UINTN> sizes;
  static inline decltype(EFI_BOOT_SERVICES::AllocatePool) allocate = nullptr;
  static inline decltype(EFI_BOOT_SERVICES::FreePool) free = nullptr;
  static inline std::u16string secret;
  static inline UINTN leaks = 0;
  static EFI_STATUS EFIAPI Allocate(EFI_MEMORY_TYPE type, UINTN size, void** block) {
    const EFI_STATUS status = allocate(type, size, block);
    if (!EFI_ERROR(status)) sizes[*block] = size;
    return status;
  }
  static EFI_STATUS EFIAPI Free(void* block) {
    if (auto it = sizes.find(block); it != sizes.end()) {
      const auto* bytes = static_cast<const UINT8*>(block);
      const auto* pattern = reinterpret_cast<const UINT8*>(secret.data());
      const Bytes content(bytes, bytes + it->second);
      if (std::ranges::search(content, Bytes(pattern, pattern + secret.size() * 2)).begin() != content.end()) ++leaks;
      sizes.erase(it);
    }
    return free(block);
  }
};

TEST_F(CallbacksTest, ATypedPasswordReachesTheDriverAndIsBlankedEverywhereAfterwards) {
  IfrBuilder ifr;
  ifr.Password({.questionId = 9, .varStoreId = 2, .varOffset = 0, .flags = kQuestionCallback}, 0, 8).End();
  const ControlRecord password = Control(ifr, ControlType::Password, kScratch);
  EFI_BOOT_SERVICES& boot = *LibraryServices.BootServices;
  PoolWatch::allocate = boot.AllocatePool;
  PoolWatch::free = boot.FreePool;
  PoolWatch::secret = u"hunter2";
  PoolWatch::leaks = 0;
  boot.AllocatePool = PoolWatch::Allocate;
  boot.FreePool = PoolWatch::Free;

  SaveControlOldString(&password, u"hunter2");
  const EFI_STATUS status = InvokeControlCallback(password, 9, nullptr, kBrowserActionChanged);
  boot.AllocatePool = PoolWatch::allocate;
  boot.FreePool = PoolWatch::free;
  PoolWatch::sizes.clear();
  ASSERT_EQ(status, EFI_SUCCESS);

  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].type, static_cast<UINT8>(CallbackValueType::String));
  EXPECT_EQ(calls[0].text, u"hunter2");
  const EFI_STRING_ID id = calls[0].value.string;
  for (const CHAR16* language : kLanguageCodes) EXPECT_EQ(StringIn(id, language), u"");
  // No copy of it was handed back to the pool unwiped.
  EXPECT_EQ(PoolWatch::leaks, 0u);
}

}  // namespace

namespace {

TEST_F(CallbacksTest, ADriverReadsAndPatchesItsVarStoreThroughBrowserCallback) {
  ServeStore({0x34, 0x12, 0x56, 0x78});
  ASSERT_EQ(ReloadVariableCache(&VariableCache, nullptr), EFI_SUCCESS);
  IfrBuilder ifr;
  ifr.Numeric({.questionId = 4, .varStoreId = 3, .varOffset = 3, .flags = kQuestionCallback}, 0, 0xFF, 1, 0).End();
  const ControlRecord numeric = Control(ifr, ControlType::Numeric, kStore);
  struct Seen {
    EFI_STATUS sizing, retrieve, patch, outside;
    UINTN size;
    std::u16string text;
  } seen{};
  answer = [&seen](Call& call, EFI_IFR_TYPE_VALUE*) {
    if (call.action != EFI_BROWSER_ACTION_CHANGING) return EFI_SUCCESS;
    seen.size = 0;
    seen.sizing = BrowserCallback(nullptr, &seen.size, nullptr, TRUE, nullptr, nullptr);
    std::vector<CHAR16> text(seen.size / sizeof(CHAR16));
    UINTN size = seen.size;
    seen.retrieve = BrowserCallback(nullptr, &size, text.data(), TRUE, nullptr, nullptr);
    seen.text = reinterpret_cast<const char16_t*>(text.data());
    CHAR16 patch[] = u"OFFSET=1&WIDTH=1&VALUE=AB";
    UINTN patchSize = sizeof(patch);
    seen.patch = BrowserCallback(nullptr, &patchSize, patch, FALSE, nullptr, nullptr);
    CHAR16 outside[] = u"OFFSET=0&WIDTH=1&VALUE=00&OFFSET=3&WIDTH=2&VALUE=FFFF";
    UINTN outsideSize = sizeof(outside);
    seen.outside = BrowserCallback(nullptr, &outsideSize, outside, FALSE, nullptr, nullptr);
    return EFI_SUCCESS;
  };
  ASSERT_EQ(InvokeControlCallback(numeric, 4, nullptr, kBrowserActionChanged), EFI_SUCCESS);
  EXPECT_EQ(seen.sizing, EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(seen.retrieve, EFI_SUCCESS);
  EXPECT_EQ(seen.text, u"OFFSET=0&WIDTH=4&VALUE=78561234");
  EXPECT_EQ(seen.size, (seen.text.size() + 1) * sizeof(CHAR16));
  EXPECT_EQ(seen.patch, EFI_SUCCESS);
  // A block past the variable refuses the request before any block of it is applied.
  EXPECT_EQ(seen.outside, EFI_INVALID_PARAMETER);
  EXPECT_EQ(Cached(kStore), (Bytes{0x34, 0xAB, 0x56, 0x78}));

  // Outside a callback nobody may touch the cache this way.
  UINTN size = 0;
  EXPECT_EQ(BrowserCallback(nullptr, &size, nullptr, TRUE, nullptr, nullptr), EFI_UNSUPPORTED);
}

}  // namespace
