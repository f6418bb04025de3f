// The dashboard over the boot model and the variable cache: its boot
// priority list has a row for each shown option and a reorder moves only
// those options in "BootOrder"; the dragged order reaches the cache once
// and is forgotten after that and on every discard; the tuning panel shows
// the committed choice; F7 goes both ways.
#include "frontend/dashboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "boot/bootflow.h"
#include "boot/bootoptions.h"
#include "boot/post_state.h"
#include "engine/strings.h"
#include "engine/variables.h"
#include "frontend/advanced_frame.h"
#include "frontend/change_review.h"
#include "frontend/confirm_box.h"
#include "frontend/fan_model.h"
#include "frontend/function_keys.h"
#include "frontend/page_display.h"
#include "frontend/system_info.h"
#include "gui/animation.h"
#include "tests/host/boot/boot_fixture.h"
#include "tests/host/frontend/front_pages_fixture.h"

namespace {

constexpr EFI_GUID kSetupGuid = {0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};
constexpr UINT32 kBootOrderIndex = 7;
constexpr UINTN kSetupBytes = 450;
constexpr UINTN kChoiceByte = 446;
constexpr UINT16 kF7 = 0x11, kF10 = 0x14;
constexpr UINT16 kHidden = 5;

}  // namespace

// The classes the dashboard reaches into are real, the rest plain; beside,
// since the previews' record type is the widgets' own.
WidgetConstructor DashboardWidgetClasses();

namespace {

void PressKey(UINT16 scan) {
  KeyEventRecord key{};
  key.KeyData.Key.ScanCode = scan;
  static_cast<void>(DispatchFunctionKey(key));
}

class DashboardTest : public FrontPagesTest {
 protected:
  void SetUp() override {
    FrontPagesTest::SetUp();
    WidgetConstructorOverride = DashboardWidgetClasses();
    PostFlow = {};
    fake.Hardware().SetCpuid(0x80000001, 0, {});
    frame = BuildTableTree(kFrameRows, {}, nullptr);
    AdvancedFrameRoot = frame;
  }
  void TearDown() override {
    ReleaseChangeReviewPage();
    ReleaseDashboard();
    DetachItemWidgets(frame);
    ReleaseItemTree(frame);
    FreePoolBlock(frame);
    AdvancedFrameRoot = nullptr;
    FreeCacheArray(&VariableCache, kBootOrderIndex + 1);
    ResetFanModel();
    ResetOcSettingsCopies();
    // The spinners ran; the strings were written.
    ReleaseAnimationManager();
    ReleaseLanguageList();
    ForgetStringLanguage();
    ReleaseGlyphWidthCache();
    FrontPagesTest::TearDown();
  }

  // Options 1..count, option kHidden hidden, in the order given.
  void PutOptions(UINTN count, const std::vector<UINT16>& order, std::vector<UINT8> setup = {}) {
    if (setup.empty()) setup.assign(kSetupBytes, 0);
    for (UINTN n = 1; n <= count; ++n) {
      CHAR16 name[9] = u"Boot0000";
      name[7] = u"0123456789ABCDEF"[n];
      const UINT32 attributes = LOAD_OPTION_ACTIVE | (n == kHidden ? LOAD_OPTION_HIDDEN : 0);
      PutOption(name, attributes, u"Entry " + std::u16string(1, name[7]), OptionPath(n));
    }
    PutOrder(order);
    ASSERT_EQ(InitAllBootOptions(), EFI_SUCCESS);
    // The board reaches the "Setup" cache through the setup services.
    InstallSetupServicesProtocol();
    BindVariableTable(kBootOrderIndex + 1, [](UINT32 i, VariableRecord& record) {
      if (i == 0) {
        std::memcpy(record.Name, u"Setup", sizeof(u"Setup"));
        record.Guid = kSetupGuid;
        record.Size = kSetupBytes;
      } else if (i == kBootOrderIndex) {
        std::memcpy(record.Name, u"BootOrder", sizeof(u"BootOrder"));
        record.Size = 0;
      }
    });
    // The cache as setup holds it: "Setup" and the order that POST left.
    // (The order's rebuild made one of the table without variables.)
    FreeCacheArray(&VariableCache, 0);
    FreeVariableSnapshot();
    auto cache = AllocateZeroed<VariableCacheEntry>(kBootOrderIndex + 1);
    ASSERT_TRUE(cache);
    VariableCache = cache.Release();
    SetCachedBytes(0, setup);
    SetCachedOrder(StoredOrder());
  }
  void OpenFromFrame() {
    ShowPage(frame, frame->descriptor);
    Pages.return_page = frame;
    PressKey(kF7);
    ASSERT_EQ(Pages.current, DashboardRoot);
  }
  ItemNode& BootList() { return *FindItemById(DashboardRoot, DashboardItem::kBootList); }
  std::vector<UINT16> Rows() {
    std::vector<UINT16> rows;
    for (ItemNode* row = BootList().first_child; row != nullptr; row = row->next) {
      rows.push_back(row->descriptor->Static()->string_id);
    }
    return rows;
  }
  std::vector<UINT16> CachedOrder() {
    const VariableCacheEntry& entry = VariableCache[kBootOrderIndex];
    std::vector<UINT16> order(entry.Size / 2);
    std::memcpy(order.data(), entry.Buffer, order.size() * 2);
    return order;
  }
  void SetCachedBytes(UINT32 index, const std::vector<UINT8>& value) {
    VariableCacheEntry& entry = VariableCache[index];
    FreePoolBlock(entry.Buffer);
    auto bytes = AllocateZeroed<UINT8>(value.size());
    ASSERT_TRUE(bytes);
    std::memcpy(bytes.Get(), value.data(), value.size());
    entry = {bytes.Release(), value.size()};
  }
  // The cache holds `order` as an edit would leave it.
  void SetCachedOrder(const std::vector<UINT16>& order) {
    std::vector<UINT8> bytes(order.size() * 2);
    std::memcpy(bytes.data(), order.data(), bytes.size());
    SetCachedBytes(kBootOrderIndex, bytes);
  }
  static std::vector<UINT16> Swapped(std::vector<UINT16> order, UINTN a, UINTN b) {
    std::swap(order[a], order[b]);
    return order;
  }
  void RunAction(ConfirmAction action) {
    StaticItemData data{};
    data.action = static_cast<uint32_t>(action);
    ItemDescriptor descriptor{};
    descriptor.origin = ItemOrigin::kStatic;
    descriptor.data = &data;
    RunConfirmedAction(&descriptor);
  }

  static constexpr ItemTableRow kFrameRows[] = {{nullptr, 0, 0, WidgetType::kPageContainer, 0, 1, 0x7800}};
  ItemNode* frame = nullptr;
  const std::vector<UINT16> twelve{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
};

TEST_F(DashboardTest, RowsCarryTheirOwnOptionsAndASwapMovesTwoEntries) {
  // Entries without a shown option keep their places: the hidden one, a
  // number with no option and an unused slot.
  const std::vector<UINT16> order{1, 2, 3, 4, kHidden, 6, 7, 0x30, 8, 9, 0xFFFF, 10, 11, 12};
  PutOptions(12, twelve);
  SetCachedOrder(order);
  OpenFromFrame();
  const std::vector<UINT16> rows = Rows();
  EXPECT_EQ(rows, (std::vector<UINT16>{1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12}));

  // Rows 4 and 5 (options 4 and 6) trade places across the hidden option.
  ReportOrder(BootList(), Swapped(rows, 3, 4));
  EXPECT_EQ(CachedOrder(), order) << "the cache waits for leaving or saving";
  PressKey(kF10);
  EXPECT_EQ(CachedOrder(), Swapped(order, 3, 5));
  EXPECT_EQ(StoredOrder(), twelve) << "the store waits for the save";
}

TEST_F(DashboardTest, AReportThatIsNoReorderOfTheRowsChangesNothing) {
  PutOptions(12, twelve);
  OpenFromFrame();
  const std::vector<UINT16> rows = Rows();
  struct Case {
    const char* name;
    std::vector<UINT16> report;
  };
  std::vector<UINT16> with_hidden = rows;
  with_hidden[0] = kHidden;
  std::vector<UINT16> twice = rows;
  twice[1] = twice[0];
  const Case cases[] = {
      {"the hidden option", with_hidden},
      {"an option twice", twice},
      {"one row short", std::vector<UINT16>(rows.begin(), rows.end() - 1)},
      {"the whole order", twelve},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReportOrder(BootList(), c.report);
    PressKey(kF10);
    EXPECT_EQ(CachedOrder(), twelve);
    EXPECT_EQ(Rows(), rows);
  }
}

TEST_F(DashboardTest, TheDraggedOrderIsStoredOnceAndDroppedOnDiscard) {
  PutOptions(12, twelve);
  OpenFromFrame();
  ReportOrder(BootList(), Swapped(Rows(), 0, 1));
  PressKey(kF7);
  ASSERT_EQ(Pages.current, frame);
  const std::vector<UINT16> dragged = Swapped(twelve, 0, 1);
  EXPECT_EQ(CachedOrder(), dragged);
  // An order edited in advanced mode afterwards is what a save keeps.
  const std::vector<UINT16> edited = Swapped(twelve, 10, 11);
  SetCachedOrder(edited);
  PressKey(kF10);
  EXPECT_EQ(CachedOrder(), edited);

  // A drag that the user then discards never comes back.
  for (const ConfirmAction discard : {ConfirmAction::kLoadPreviousValues, ConfirmAction::kLeaveWithoutSaving}) {
    SCOPED_TRACE(static_cast<int>(discard));
    SetCachedOrder(twelve);
    ShowPage(frame, frame->descriptor);
    PressKey(kF7);
    ReportOrder(BootList(), Swapped(Rows(), 2, 3));
    Pages.return_page = frame;
    RunAction(discard);
    SetCachedOrder(twelve);
    ShowPage(frame, frame->descriptor);
    PressKey(kF10);
    EXPECT_EQ(CachedOrder(), twelve);
  }
}

TEST_F(DashboardTest, F7GoesBothWaysAndOnlyBetweenTheFrameAndTheDashboard) {
  PutOptions(2, {1, 2});
  OpenFromFrame();
  EXPECT_EQ(Pages.return_page, DashboardRoot);
  PressKey(kF7);
  EXPECT_EQ(Pages.current, frame);
  EXPECT_EQ(Pages.return_page, frame);
  ItemNode other = {};
  other.descriptor = NoDescriptor();
  Pages.current = &other;
  PressKey(kF7);
  EXPECT_EQ(Pages.current, &other);
}

TEST_F(DashboardTest, TheTuningPanelShowsTheCommittedChoiceAndTheArrowsCycle) {
  std::vector<UINT8> setup(kSetupBytes, 0);
  setup[kChoiceByte] = 2;
  PutOptions(1, {1}, setup);
  OpenFromFrame();
  ItemNode* label = FindItemById(DashboardRoot, DashboardItem::kTuningLabel);
  ASSERT_NE(label, nullptr);
  constexpr UINT16 kFirstName = 0x172;
  EXPECT_EQ(label->descriptor->Static()->string_id, kFirstName + 2);
  // Without a restriction the choices run 0, 1, 2 and round again.
  ItemNode* next = FindItemById(DashboardRoot, DashboardItem::kNextChoice);
  std::vector<UINT8> seen;
  for (int i = 0; i < 4; ++i) {
    Report(*next, WidgetNotifyCode::kActivated);
    seen.push_back(DashboardTuningChoice());
  }
  EXPECT_EQ(seen, (std::vector<UINT8>{0, 1, 2, 0}));
  EXPECT_EQ(label->descriptor->Static()->string_id, kFirstName + 0);
}

}  // namespace
