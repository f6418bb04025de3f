/*
 * Stands up the graphical runtime over the fake firmware and gives the tests ways to act on it.
 * SetUp binds the fake screen, makes a root layer for the compositor and pointer dispatcher,
 * installs a widget factory and registers a small string package; TearDown undoes this before the
 * boot fixture goes. The helpers plant boot options whose images record their start, and send item
 * events directly to the handler, without real input.
 */
#include "tests/host/frontend/front_pages_fixture.h"

#include <cstring>

#include "engine/engine.h"
#include "engine/strings.h"
#include "frontend/item_events.h"
#include "frontend/page_display.h"
#include "gui/application.h"
#include "gui/compositor.h"
#include "gui/layer.h"
#include "gui/pointer_dispatcher.h"
#include "gui/timer_service.h"
#include "gui/widgets/reorderable_list.h"
#include "platform/uefi/hii_font.h"
#include "tests/firmware/hii_font.h"
#include "tests/firmware/hii_package_list_builder.h"

namespace {

// The reorderable container is the real one: the pages lay it out again.
CWidget* MakePlainWidget(CLayer* parent, WidgetType type) {
  if (type == WidgetType::kScrollFlowContainer) return NewScrollFlowContainer(parent);
  // An item of type kNoWidget gets null, and Report refuses such a node.
  return type == WidgetType::kNoWidget ? nullptr : new CWidget(parent);
}

constexpr EFI_GUID kStringsGuid = {0x2F0C6B1D, 0x8E4A, 0x4C77, {0xA1, 0x5E, 0x3B, 0x90, 0x6D, 0x12, 0xC4, 0x58}};
const std::vector<UINT8> kPci = Node(HARDWARE_DEVICE_PATH, HW_PCI_DP, {0, 1});

}  // namespace

// The number picks the file name: 1 gives \b, 2 gives \c. Equal numbers give equal bytes, which
// ties an option to its registered image.
std::vector<UINT8> OptionPath(UINTN n) { return PathOf({kPci, FileNode(u"\\" + std::u16string(1, u'a' + n))}); }

void FrontPagesTest::SetUp() {
  BootTest::SetUp();
  FakeGraphicsOutput& screen = fake.GraphicsOutput();
  BindScreenBuffer(GetScreenBuffer(), screen.Protocol());
  root = new CLayer();
  root->SetWidth(static_cast<int32_t>(screen.Width()));
  root->SetHeight(static_cast<int32_t>(screen.Height()));
  ASSERT_TRUE(GetCompositor().Bind(root));
  GetPointerDispatcher().hit_test_root = root;
  static_cast<void>(GetTimerService());
  // Must be set before any page attaches its widgets, so derived fixtures call this SetUp first.
  WidgetConstructorOverride = MakePlainWidget;
  DesktopLayer = root;
  const std::vector<UINT8> list = HiiPackageListBuilder(kStringsGuid).Strings("en-US", {{0xA6, u"Setup"}}).Build();
  ASSERT_EQ(fake.HiiDatabase().NewPackageList(reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list.data()),
                                              nullptr, &EngineHiiHandle),
            EFI_SUCCESS);
}

void FrontPagesTest::TearDown() {
  WidgetConstructorOverride = nullptr;
  DesktopLayer = nullptr;
  Pages = {};
  // The dispatcher holds root as its hit-test layer, so it is released before root.
  ReleasePointerDispatcher();
  ReleaseTimerService();
  root->Release();
  GetCompositor().Unbind();
  BindScreenBuffer(GetScreenBuffer(), nullptr);
  ReleaseApplication();
  EngineHiiHandle = nullptr;
  BootTest::TearDown();
}

void FrontPagesTest::Pass() {
  CApplication& app = GetApplication();
  // Makes RunModalLoop return after a single pass; it is cleared again so that later loops run
  // normally.
  ModalOnePassFlag = 1;
  RunModalLoop(app);
  ModalOnePassFlag = 0;
}

void FrontPagesTest::PutBootOptions(UINTN count, const std::vector<UINTN>& inactive) {
  std::vector<UINT16> order;
  for (UINTN n = 1; n <= count; ++n) {
    bool off = false;
    for (const UINTN i : inactive) off = off || i == n;
    CHAR16 name[9] = {};
    const char16_t digits[] = u"0123456789ABCDEF";
    std::memcpy(name, u"Boot000", 7 * sizeof(CHAR16));
    // One hex digit is filled in, so count may be at most 15: option 10 becomes Boot000A. The
    // zeroed ninth element ends the name.
    name[7] = digits[n];
    PutOption(name, off ? 0 : LOAD_OPTION_ACTIVE, u"Entry " + std::u16string(1, digits[n]), OptionPath(n));
    order.push_back(static_cast<UINT16>(n));
    fake.Images().AddImage(OptionPath(n), [this, n](EFI_HANDLE, EFI_SYSTEM_TABLE*) {
      started.push_back(n);
      return EFI_SUCCESS;
    });
  }
  PutOrder(order);
  // Runs last, once the options and their order are stored. Inactive options stay in the order
  // too.
  ASSERT_EQ(InitAllBootOptions(), EFI_SUCCESS);
}

void FrontPagesTest::Report(const ItemNode& node, WidgetNotifyCode code, WidgetCallbackArgument argument) {
  ASSERT_NE(node.widget, nullptr);
  OnItemWidgetEvent(node.descriptor, code, argument);
}

void FrontPagesTest::ReportOrder(const ItemNode& node, const std::vector<UINT16>& order) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(order.data());
  // Borrows the vector's memory for the one call, with the size in bytes: five entries make 10. It
  // is cleared afterwards so no dangling pointer remains.
  LentCommitValue = {bytes, order.size() * sizeof(UINT16)};
  Report(node, WidgetNotifyCode::kActivated);
  LentCommitValue = {};
}
