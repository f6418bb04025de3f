// The fan tuning page over the fan model and a recording monitor chip: F6
// opens it only from the frame or the dashboard, a profile programs the
// chip at once and lands in "Tavo", and in the manual profile a moved
// point enables Undo, which puts the point back.
#include "frontend/fan_tuning.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "boot/bootflow.h"
#include "engine/strings.h"
#include "engine/variables.h"
#include "frontend/advanced_frame.h"
#include "frontend/dashboard.h"
#include "frontend/fan_tuning_page.h"
#include "frontend/page_display.h"
#include "frontend/system_info.h"
#include "gui/animation.h"
#include "gui/layer.h"
#include "platform/board/monitor_registers.h"
#include "tests/host/frontend/front_pages_fixture.h"

// The page's widget classes: the chart is real.
WidgetConstructor DashboardWidgetClasses();
void ResetFanModel();

namespace {

constexpr EFI_GUID kSetupGuid = {0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};
constexpr UINT32 kTavo = 1, kTavoConfig = 2, kCount = 3;
constexpr UINTN kProfileByte = 1;

// The board's defaults and the user's settings, as the fan model's tests
// have them: both fans on their stored profile 0.
const std::vector<UINT8> kDefaults = {
    30, 45, 60, 70, 80, 51, 102, 166, 217, 30, 45, 60, 70, 80,  153, 178, 204, 230, 30,
    40, 50, 60, 70, 51, 90, 140, 200, 30,  40, 50, 60, 70, 153, 170, 200, 230, 0,   5,
    8,  8,  8,  0,  5,  8,  8,   8,   0,   5,  5,  5,  5,  0,   5,   5,   5,   5,
};
const std::vector<UINT8> kSettings = {
    1, 0, 0, 0, 1, 70, 90, 55, 55, 60, 70, 40, 40, 30, 60, 0,  0,
    0, 1, 0, 0, 0, 0,  65, 90, 50, 50, 50, 70, 35, 35, 30, 60, 0,
};

struct Access {
  char op;
  UINT8 bank, reg, value;
};
std::vector<Access>* Recorded = nullptr;
EFI_STATUS EFIAPI ReadRegister(UINT8 bank, UINT8 reg, UINT8* value) {
  *value = 0;
  Recorded->push_back({'R', bank, reg, 0});
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI WriteRegister(UINT8 bank, UINT8 reg, UINT8 value) {
  Recorded->push_back({'W', bank, reg, value});
  return EFI_SUCCESS;
}
MONITOR_REGISTERS_PROTOCOL Chip{ReadRegister, WriteRegister};

class FanTuningTest : public FrontPagesTest {
 protected:
  void SetUp() override {
    FrontPagesTest::SetUp();
    WidgetConstructorOverride = DashboardWidgetClasses();
    Recorded = &accesses;
    BindVariableTable(kCount, [](UINT32 i, VariableRecord& record) {
      const char16_t* names[] = {u"Setup", u"Tavo", u"TavoConfig"};
      std::memset(record.Name, 0, sizeof(record.Name));
      std::memcpy(record.Name, names[i], std::char_traits<char16_t>::length(names[i]) * 2);
      record.Guid = kSetupGuid;
    });
    auto cache = AllocateZeroed<VariableCacheEntry>(kCount);
    ASSERT_TRUE(cache);
    VariableCache = cache.Release();
    Put(0, std::vector<UINT8>(450, 0));
    Put(kTavo, kSettings);
    Put(kTavoConfig, kDefaults);
    InstallSetupServicesProtocol();
    EFI_HANDLE handle = nullptr;
    ASSERT_EQ(fake.Protocols().InstallProtocolInterface(&handle, &MONITOR_REGISTERS_PROTOCOL_GUID, &Chip), EFI_SUCCESS);
    frame = BuildTableTree(kFrameRows, {}, nullptr);
    AdvancedFrameRoot = frame;
    ShowPage(frame, frame->descriptor);
    Pages.return_page = frame;
  }
  void TearDown() override {
    ReleaseFanTuningPage();
    DetachItemWidgets(frame);
    ReleaseItemTree(frame);
    FreePoolBlock(frame);
    AdvancedFrameRoot = nullptr;
    FreeCacheArray(&VariableCache, kCount);
    ResetFanModel();
    ReleaseAnimationManager();
    Recorded = nullptr;
    FrontPagesTest::TearDown();
  }
  void Put(UINT32 index, const std::vector<UINT8>& value) {
    auto bytes = AllocateZeroed<UINT8>(value.size());
    ASSERT_TRUE(bytes);
    std::memcpy(bytes.Get(), value.data(), value.size());
    VariableCache[index] = {bytes.Release(), value.size()};
  }
  ItemNode& Item(uint32_t id) {
    ItemNode* node = FindItemById(FanTuningRoot, id);
    EXPECT_NE(node, nullptr);
    return *node;
  }
  ItemNode& Profile(UINT32 row) { return Item(FanItem::kFirstProfile + row); }
  bool Disabled(uint32_t id) { return Item(id).widget->GetState() == WidgetState::kDisabled; }
  CLayer* Handle(int i) { return LayerOf(*FindItemById(FanTuning.chart, FanItem::kFirstHandle + i)); }
  std::vector<Access> Writes() const {
    std::vector<Access> writes;
    for (const Access& a : accesses) {
      if (a.op == 'W') writes.push_back(a);
    }
    return writes;
  }

  static constexpr ItemTableRow kFrameRows[] = {{nullptr, 0, 0, WidgetType::kPageContainer, 0, 1, 0x7800}};
  ItemNode* frame = nullptr;
  std::vector<Access> accesses;
};

TEST_F(FanTuningTest, F6OpensThePageOnlyFromTheFrameOrTheDashboard) {
  ItemNode other = {};
  other.descriptor = NoDescriptor();
  Pages.current = &other;
  OpenFanTuningKey();
  EXPECT_EQ(FanTuningRoot, nullptr);
  ShowPage(frame, frame->descriptor);
  OpenFanTuningKey();
  ASSERT_NE(FanTuningRoot, nullptr);
  EXPECT_EQ(Pages.current, FanTuningRoot);
  // The CPU fan has no fan-off option: its switch and label are hidden.
  EXPECT_FALSE(LayerOf(Item(FanItem::kFanOffSwitch))->GetVisible());
  EXPECT_FALSE(LayerOf(Item(FanItem::kFanOffLabel))->GetVisible());
  // A second opening builds the page again and shows the first fan.
  Report(Item(FanItem::kFanButton), WidgetNotifyCode::kActivated);
  OpenFanTuningPage(nullptr);
  ASSERT_NE(FanTuning.chart, nullptr);
  EXPECT_EQ(FanTuning.chart->descriptor->Static()->action, 14u);
  // Exit goes back to where the page was opened from.
  LeaveFanTuningPage(nullptr);
  EXPECT_EQ(Pages.current, frame);
}

TEST_F(FanTuningTest, AProfileProgramsTheFanAtOnceAndIsKeptInTavo) {
  OpenFanTuningKey();
  ASSERT_NE(FanTuningRoot, nullptr);
  accesses.clear();
  Report(Profile(1), WidgetNotifyCode::kActivated);  // Silent
  EXPECT_EQ(VariableCache[kTavo].Buffer[kProfileByte], 1);
  const std::vector<Access> writes = Writes();
  ASSERT_FALSE(writes.empty());
  // The curve's end: the update bit of the fan's register 0x14 + 1, set
  // and the chip's bank-0 register 0x0A pulsed.
  EXPECT_EQ(writes.back().reg, 0x0A);
  EXPECT_EQ(writes.back().value & 0x80, 0);
  // Full Speed writes no curve and leaves register 0x15 alone.
  accesses.clear();
  Report(Profile(3), WidgetNotifyCode::kActivated);
  EXPECT_EQ(VariableCache[kTavo].Buffer[0], 0);  // the full-speed selection
  for (const Access& a : Writes()) EXPECT_FALSE(a.bank == 0 && a.reg == 0x15);
}

TEST_F(FanTuningTest, InManualAMovedPointEnablesUndoWhichPutsItBack) {
  OpenFanTuningKey();
  ASSERT_NE(FanTuningRoot, nullptr);
  Report(Profile(4), WidgetNotifyCode::kActivated);  // Manual
  EXPECT_TRUE(Disabled(FanItem::kUndo));
  EXPECT_TRUE(Disabled(FanItem::kApply));
  CLayer* point = Handle(2);
  const int32_t x = point->GetX(), y = point->GetY();
  // A drag: the point moves, then the chart reports its release.
  point->SetY(y - 40);
  Report(*FanTuning.chart, WidgetNotifyCode::kActivated);
  EXPECT_FALSE(Disabled(FanItem::kUndo));
  EXPECT_FALSE(Disabled(FanItem::kApply));
  Report(Item(FanItem::kUndo), WidgetNotifyCode::kActivated);
  EXPECT_EQ(point->GetX(), x);
  EXPECT_EQ(point->GetY(), y);
  EXPECT_TRUE(Disabled(FanItem::kUndo));
}

}  // namespace
