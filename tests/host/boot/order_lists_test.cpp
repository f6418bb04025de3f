#include "boot/order_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot/bootoptions.h"
#include "boot/legacy_order.h"
#include "engine/engine.h"
#include "engine/forms_sources.h"
#include "engine/ifr_opcodes.h"
#include "engine/save_upcalls.h"
#include "engine/strings.h"
#include "engine/variables.h"
#include "platform/board/post_manager.h"
#include "tests/firmware/hii_config_routing.h"
#include "tests/firmware/hii_font.h"
#include "tests/firmware/hii_package_list_builder.h"
#include "tests/firmware/ifr_builder.h"
#include "tests/host/boot/boot_fixture.h"

namespace {

constexpr EFI_GUID kFormsList = {0xA1, 0xB2, 0xC3, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr EFI_GUID kEngineList = {0xA2, 0xB2, 0xC3, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr UINT32 kOrderCacheEntries = 24;

std::vector<UINT8> ifrBytes;
ByteSpan PackageFrom(const UINT8* opcode) {
  const UINT8* start = ifrBytes.data();
  if (opcode < start || opcode >= start + ifrBytes.size()) return {};
  return ByteSpan(opcode, static_cast<UINTN>(start + ifrBytes.size() - opcode));
}

std::u16string shownText;
EFI_STATUS EFIAPI RecordBox(const CHAR16*, const CHAR16* text, UINT8, UINT8*) {
  shownText = text;
  return EFI_SUCCESS;
}

struct Option {
  EFI_STRING_ID string;
  UINT8 flags;
  UINT16 value;
};

class OrderListsTest : public BootTest {
 protected:
  OrderListsTest() {
    saved_forms_ = Forms;
    saved_languages_ = Languages;
    Forms.packageBytesFrom = PackageFrom;
    languages_[0] = {const_cast<char*>("en-US"), const_cast<CHAR16*>(u"en-US"), const_cast<CHAR16*>(u"English"), 1};
    Languages = {languages_, 1};
    forms_handle_ = Register(HiiPackageListBuilder(kFormsList)
                                 .Strings("en-US", {{1, u"English"}, {10, u"Boot order"}, {11, u"Order help"}}));
    EngineHiiHandle =
        Register(HiiPackageListBuilder(kEngineList).Strings("en-US", {{1, u"English"}, {6, u"Disabled"}}));
    fake.Variables().Put(u"PlatformLang", EFI_GLOBAL_VARIABLE, {'e', 'n', '-', 'U', 'S', 0});
    ForgetStringLanguage();
    manager_.ShowPostMessageBox = RecordBox;
    shownText.clear();
    Changes = {};
  }
  ~OrderListsTest() override {
    Forms = saved_forms_;
    Languages = saved_languages_;
    EngineHiiHandle = nullptr;
    CurrentLegacyGroup = {};
  }
  void TearDown() override {
    ReleaseOrderLists();
    ForgetPendingOptionDeletions();
    ForgetStringLanguage();
    // Without the variable the engine gives back its copy of the language.
    IgnoreStatus(RuntimeServices().SetVariable(u"PlatformLang", &EFI_GLOBAL_VARIABLE, 0, 0, nullptr));
    static_cast<void>(GetPlatformLanguage(true));
    BootTest::TearDown();
  }

  EFI_HII_HANDLE Register(const HiiPackageListBuilder& builder) {
    const std::vector<UINT8> list = builder.Build();
    EFI_HII_HANDLE handle = nullptr;
    EXPECT_EQ(fake.HiiDatabase().NewPackageList(reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list.data()),
                                                nullptr, &handle),
              EFI_SUCCESS);
    return handle;
  }
  // A one-of question whose first option has the given value type.
  ControlRecord OrderControl(IfrValueType type = IfrValueType::Uint16) {
    IfrBuilder ifr;
    ifr.OneOf({.prompt = 10, .help = 11, .questionId = 1}, 1).Option(20, 0, type).End();
    ifrBytes.assign(ifr.Bytes().begin(), ifr.Bytes().end());
    ControlRecord control{};
    control.HiiHandle = reinterpret_cast<UINT64>(forms_handle_);
    control.Opcode = reinterpret_cast<UINT64>(ifrBytes.data());
    return control;
  }
  static std::vector<Option> OptionsOf(const ControlRecord& control) {
    const UINT8* at = OpcodeOf(control);
    at += at[1] & 0x7F;
    std::vector<Option> options;
    while (at[0] == static_cast<UINT8>(IfrOpcode::OneOfOption)) {
      Option option{};
      __builtin_memcpy(&option.string, at + 2, 2);
      option.flags = at[4];
      __builtin_memcpy(&option.value, at + 6, 2);
      options.push_back(option);
      at += at[1] & 0x7F;
    }
    EXPECT_EQ(at[0], static_cast<UINT8>(IfrOpcode::End));
    EXPECT_EQ(at[1], 2);
    return options;
  }
  std::u16string Text(EFI_STRING_ID id) {
    PoolPtr<CHAR16> text(GetHiiString(forms_handle_, id, nullptr));
    return text ? std::u16string(reinterpret_cast<const char16_t*>(text.Get())) : u"(none)";
  }
  void PutThreeOptions() {
    PutOption(u"Boot0001", LOAD_OPTION_ACTIVE, u"One", PathOf({FileNode(u"\\one.efi")}));
    PutOption(u"Boot0002", LOAD_OPTION_ACTIVE, u"Two", PathOf({FileNode(u"\\two.efi")}));
    PutOption(u"Boot0004", 0, u"Four", PathOf({FileNode(u"\\four.efi")}));
    PutOrder({1, 2, 4});
    ASSERT_EQ(InitBootOptions(), EFI_SUCCESS);
  }
  // The engine's cache with the edited boot order and the two counts.
  void CacheEditedOrder(const std::vector<UINT16>& order) {
    ReleaseVariableCache();  // what the option load left
    BindVariableTable(kOrderCacheEntries, [](UINT32, VariableRecord&) {});
    PoolPtr<VariableCacheEntry> cache = AllocateZeroed<VariableCacheEntry>(kOrderCacheEntries);
    for (UINT32 i = 0; i < kOrderCacheEntries; ++i) cache.Get()[i] = {AllocateZeroed<UINT8>(2).Release(), 2};
    VariableCacheEntry& entry = cache.Get()[IndexOf(VariableIndex::BootOrder)];
    IgnoreStatus(BootServices().FreePool(entry.Buffer));
    entry = {AllocateZeroed<UINT8>(order.size() * 2).Release(), order.size() * 2};
    __builtin_memcpy(entry.Buffer, order.data(), entry.Size);
    VariableCache = cache.Release();
    EFI_HANDLE handle = nullptr;
    ASSERT_EQ(fake.Protocols().InstallProtocolInterface(&handle, &POST_MANAGER_PROTOCOL_GUID, &manager_), EFI_SUCCESS);
  }
  std::vector<UINT16> CachedOrder() {
    const VariableCacheEntry& entry = VariableCache[IndexOf(VariableIndex::BootOrder)];
    std::vector<UINT16> order(entry.Size / 2);
    __builtin_memcpy(order.data(), entry.Buffer, entry.Size);
    return order;
  }
  UINT16 CachedCount(UINT32 index) {
    UINT16 value = 0;
    __builtin_memcpy(&value, VariableCache[index].Buffer, 2);
    return value;
  }

  // The string writes want every HII protocol of the firmware.
  FakeHiiFont font_{fake.Protocols(), fake.Pool()};
  FakeConfigRouting routing_{fake.Protocols(), fake.Pool()};
  EFI_HII_HANDLE forms_handle_ = nullptr;
  POST_MANAGER_PROTOCOL manager_{};

 private:
  FormsSources saved_forms_{};
  LanguageList saved_languages_{};
  LanguageRecord languages_[1]{};
};

TEST_F(OrderListsTest, BootOrderListsEveryOptionThenDisabled) {
  PutThreeOptions();
  ControlRecord control = OrderControl();
  BuildBootOrderOptions(control, 1);
  const std::vector<Option> options = OptionsOf(control);
  ASSERT_EQ(options.size(), 4u);
  const UINT16 values[] = {1, 2, 4, BootOptions.BootDisabledMarker};
  const UINT8 flags[] = {0x01, 0x11, 0x01, 0x01};
  const std::u16string names[] = {u"One", u"Two", u"Four", u"Disabled"};
  for (UINTN i = 0; i < options.size(); ++i) {
    EXPECT_EQ(options[i].value, values[i]);
    EXPECT_EQ(options[i].flags, flags[i]);
    EXPECT_EQ(Text(options[i].string), names[i]) << options[i].string;
  }
  EXPECT_EQ(control.HelpStringId, 11);
}

TEST_F(OrderListsTest, RebuildKeepsTheIdsAndFollowsARename) {
  PutThreeOptions();
  ControlRecord first = OrderControl();
  BuildBootOrderOptions(first, 0);
  const std::vector<Option> before = OptionsOf(first);
  FindBootOption(2)->Description.Reset(AllocateZeroed<CHAR16>(8).Release());
  __builtin_memcpy(FindBootOption(2)->Description.Get(), u"Renamed", 16);
  ControlRecord second = OrderControl();
  BuildBootOrderOptions(second, 0);
  const std::vector<Option> after = OptionsOf(second);
  ASSERT_EQ(after.size(), before.size());
  for (UINTN i = 0; i < 3; ++i) EXPECT_EQ(after[i].string, before[i].string) << i;
  EXPECT_EQ(Text(after[1].string), u"Renamed");
  EXPECT_EQ(Text(after[0].string), u"One");
}

TEST_F(OrderListsTest, ATemplateTooShortForTheValueLeavesTheControl) {
  PutThreeOptions();
  ControlRecord control = OrderControl(IfrValueType::Uint8);  // a 7-byte option
  const UINT64 opcode = control.Opcode;
  BuildBootOrderOptions(control, 0);
  EXPECT_EQ(control.Opcode, opcode);
  CurrentLegacyGroup = {};
  ControlRecord legacy = OrderControl();
  BuildLegacyOrderOptions(legacy, 0);  // no group: nothing to list
  EXPECT_EQ(legacy.Opcode, reinterpret_cast<UINT64>(ifrBytes.data()));
}

TEST_F(OrderListsTest, DeletingADisabledOptionDropsOneMarkerAndTheSaveDeletesItsVariable) {
  PutThreeOptions();
  const UINT16 marker = BootOptions.BootDisabledMarker;
  CacheEditedOrder({2, 1, marker});  // option 4 is off
  EXPECT_EQ(DeleteBootOption(4), EFI_SUCCESS);
  EXPECT_EQ(shownText, u"Boot Option Deleted Successfully");
  EXPECT_EQ(CachedOrder(), (std::vector<UINT16>{2, 1}));
  EXPECT_EQ(BootOptions.Boot.Count(), 2u);
  EXPECT_EQ(CachedCount(11), 2);
  EXPECT_EQ(CachedCount(12), 2);
  ASSERT_TRUE(fake.Variables().Data(u"Boot0004", EFI_GLOBAL_VARIABLE)) << "kept until the changes are saved";
  EXPECT_EQ(SaveBootOrderFromCache(ByteSpan(VariableCache[7].Buffer, VariableCache[7].Size), nullptr), EFI_SUCCESS);
  EXPECT_FALSE(fake.Variables().Data(u"Boot0004", EFI_GLOBAL_VARIABLE));
  EXPECT_EQ(StoredOrder(), (std::vector<UINT16>{2, 1}));
  ASSERT_EQ(InitBootOptions(), EFI_SUCCESS);
  EXPECT_EQ(BootOptions.Boot.Count(), 2u) << "gone after the next POST";
}

TEST_F(OrderListsTest, DeletingTakesTheNumberOutOfTheOrderAndRefusesAnUnknownOne) {
  PutThreeOptions();
  CacheEditedOrder({2, 1, BootOptions.BootDisabledMarker});
  EXPECT_EQ(DeleteBootOption(7), EFI_NOT_FOUND);
  EXPECT_EQ(shownText, u"");
  EXPECT_EQ(DeleteBootOption(2), EFI_SUCCESS);
  EXPECT_EQ(CachedOrder(), (std::vector<UINT16>{1, BootOptions.BootDisabledMarker}));
  EXPECT_EQ(DeleteBootOption(1), EFI_SUCCESS);
  EXPECT_EQ(DeleteBootOption(4), EFI_SUCCESS);
  EXPECT_EQ(BootOptions.Boot.Count(), 0u);
  EXPECT_TRUE(CachedOrder().empty());
  EXPECT_EQ(DeleteDriverOption(1), EFI_NOT_FOUND);
}

}  // namespace
