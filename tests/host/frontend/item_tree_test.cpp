// Item trees, style tables and page display over the real runtime, with a
// plain widget standing in for every class: what is checked is the tree
// machinery, not the classes.
#include "frontend/item_tree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/engine.h"
#include "engine/strings.h"
#include "frontend/confirm_box.h"
#include "frontend/item_events.h"
#include "frontend/page_display.h"
#include "frontend/style_table.h"
#include "gui/focus_manager.h"
#include "platform/owned.h"
#include "platform/uefi/hii_font.h"
#include "tests/firmware/hii_package_list_builder.h"
#include "tests/host/gui/runtime_fixture.h"

namespace {

using Id = StylePropertyId;

// Records the type of every widget it makes and what the passes gave it.
class TypedWidget final : public CWidget {
 public:
  TypedWidget(CLayer* parent, WidgetType type) : CWidget(parent), type(type) {}
  void ApplyProperties(const StylePropertyList* list) override {
    applied = list;
    CWidget::ApplyProperties(list);
  }
  void SetCallback(WidgetCallback callback) override {
    has_callback = callback != nullptr;
    CWidget::SetCallback(callback);
  }
  WidgetType type;
  const StylePropertyList* applied = nullptr;
  bool has_callback = false;
};

CWidget* MakeTypedWidget(CLayer* parent, WidgetType type) {
  // A list of the known codes stands in for the library's own factory.
  switch (type) {
    case WidgetType::kTextLabel:
    case WidgetType::kItemButton:
    case WidgetType::kPageContainer:
    case WidgetType::kStackContainer:
      return new TypedWidget(parent, type);
    default:
      return nullptr;
  }
}

constexpr EFI_GUID kStringsGuid = {0x5D1E0C7A, 0x3B42, 0x4E8F, {0x91, 0x0A, 0x6C, 0x2D, 0x7E, 0x35, 0xB8, 0x14}};

constexpr EFI_GUID kGlobalVariableGuid = {0x8BE4DF61, 0x93CA, 0x11D2, {0xAA, 0x0D, 0x00, 0xE0, 0x98, 0x03, 0x2B, 0x8C}};

int handled = 0;
void Handler(ItemDescriptor*) { ++handled; }

constexpr uint32_t kPage = 1, kTitle = 2, kButton = 3, kQuiet = 4, kLost = 5, kUnderLost = 6, kPlain = 7;
constexpr uint32_t kPageItem = 0x500, kTitleItem = 0x501, kButtonItem = 0x502, kQuietItem = 0x503;

// Rows out of order on purpose: children link by parent row id.
constexpr ItemTableRow kRows[] = {
    {nullptr, 0, 0, WidgetType::kPageContainer, 0, kPage, kPageItem},
    {nullptr, 10, 105, WidgetType::kTextLabel, kPage, kTitle, kTitleItem},
    {Handler, 11, 0, WidgetType::kItemButton, kPage, kButton, kButtonItem},
    {Handler, 12, 0, WidgetType::kItemButton, kPage, kQuiet, kQuietItem},
    {nullptr, 0, 0, WidgetType::kNoWidget, kPage, kLost, 0x504},
    {nullptr, 0, 0, WidgetType::kTextLabel, kLost, kUnderLost, 0x505},
    {nullptr, 0, 0, static_cast<WidgetType>(999), kPage, kPlain, kPageItem},
};
constexpr RowKind kKinds[] = {{kQuiet, ItemKind::kNeverFocused}};

constexpr StyleTableRow kStyles[] = {
    StyleRow(kPageItem, Id::kPosX, 100),
    StyleRow(kPageItem, Id::kFontSize, 14),
    StyleRow(kPageItem, static_cast<Id>(9999), 7),  // no value form: left out
    StyleRow(kPageItem, Id::kBackgroundColor, 0xFF2B2C2D),
    EndOfRun(kPageItem),
    EndOfRun(kTitleItem),  // an empty run: an empty list
    kEndOfStyleTable,
};

class ItemTreeTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    WidgetConstructorOverride = MakeTypedWidget;
    DesktopLayer = root;
    focus.listener_slot = AddKeyListener(GetApplication(), &focus);
    handled = 0;
    // The driver's own strings, which static labels show.
    EngineServices = LibraryServices;
    EFI_HANDLE font_handle = nullptr;
    ASSERT_EQ(fake.Protocols().InstallProtocolInterface(&font_handle, &EFI_HII_FONT_PROTOCOL_GUID, &font), EFI_SUCCESS);
    HiiProtocols.configRoutingFound = true;
    fake.Variables().Put(u"PlatformLang", kGlobalVariableGuid, {'e', 'n', '-', 'U', 'S', 0});
    const std::vector<UINT8> list =
        HiiPackageListBuilder(kStringsGuid).Strings("en-US", {{10, u"Main"}, {11, u"Save"}}).Build();
    ASSERT_EQ(fake.HiiDatabase().NewPackageList(reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list.data()),
                                                nullptr, &EngineHiiHandle),
              EFI_SUCCESS);
  }
  void TearDown() override {
    if (nodes != nullptr) {
      DetachItemWidgets(TableTreeRoot(nodes, kRows));
      ReleaseItemTree(TableTreeRoot(nodes, kRows));
      FreePoolBlock(nodes);
    }
    focus.DiscardAll();
    GetApplication().key_listeners[static_cast<UINTN>(focus.listener_slot)] = nullptr;
    WidgetConstructorOverride = nullptr;
    DesktopLayer = nullptr;
    Pages = {};
    SetupScreenScale = {};
    ForgetStringLanguage();
    // With the variable gone, the string readers' cache goes back to its
    // literal and frees its copy.
    IgnoreStatus(
        fake.RuntimeServices()->SetVariable(const_cast<CHAR16*>(u"PlatformLang"), &kGlobalVariableGuid, 0, 0, nullptr));
    (void)GetPlatformLanguage(true);
    EngineHiiHandle = nullptr;
    HiiProtocols = {};
    EngineServices = {};
    RuntimeTest::TearDown();
  }
  ItemNode* Build() {
    nodes = BuildTableTree(kRows, kKinds, kStyles);
    return TableTreeRoot(nodes, kRows);
  }
  ItemNode& Node(uint32_t row) {
    for (UINTN i = 0; i < std::size(kRows); ++i) {
      if (kRows[i].row == row) return nodes[i];
    }
    return nodes[0];
  }
  static TypedWidget* Widget(const ItemNode& node) { return static_cast<TypedWidget*>(node.widget); }

  ItemNode* nodes = nullptr;
  CFocusManager focus;
  EFI_HII_FONT_PROTOCOL font{};
};

uint32_t Number(const StylePropertyList* list, Id id) {
  for (; list != nullptr; list = list->next) {
    if (list->id == static_cast<uint32_t>(id)) return ReadPropertyNumber(*list).value_or(0);
  }
  return 0xDEADBEEF;
}

TEST_F(ItemTreeTest, TableRowsLinkByParentAndKeepTheirOrder) {
  ItemNode* page = Build();
  ASSERT_NE(page, nullptr);
  std::vector<uint32_t> children;
  for (ItemNode* child = page->first_child; child != nullptr; child = child->next) children.push_back(child->row_id);
  EXPECT_EQ(children, (std::vector<uint32_t>{kTitle, kButton, kQuiet, kLost, kPlain}));
  EXPECT_EQ(Node(kUnderLost).parent, &Node(kLost));
  EXPECT_EQ(Node(kPlain).previous, &Node(kLost));

  EXPECT_EQ(Node(kTitle).descriptor->kind, ItemKind::kTextLabel);
  EXPECT_EQ(Node(kTitle).descriptor->Static()->string_id, 10);
  EXPECT_EQ(Node(kQuiet).descriptor->kind, ItemKind::kNeverFocused);
  EXPECT_EQ(Node(kTitle).interactive, 0);
  EXPECT_EQ(Node(kButton).interactive, 1);
  EXPECT_EQ(Node(kButton).refresh, RefreshLevel::kFullUpdate);

  // The root is never its own match, even when its id is asked for.
  EXPECT_EQ(FindItemById(page, kPageItem), &Node(kPlain));
  EXPECT_EQ(FindItemById(page, 0x777), nullptr);
  EXPECT_EQ(FindItemByDescriptor(Node(kUnderLost).descriptor, page), &Node(kUnderLost));
}

TEST_F(ItemTreeTest, StylesScaleToTheScreenAndDropWhatTheyCannotForm) {
  SetupScreenScale = {1280, 1024};
  ItemNode* page = Build();
  EXPECT_EQ(Number(page->style, Id::kPosX), 125U);     // 100 x 1.25
  EXPECT_EQ(Number(page->style, Id::kFontSize), 18U);  // 14 x 1.333, truncated
  EXPECT_EQ(Number(page->style, Id::kBackgroundColor), 0xFF2B2C2DU);
  EXPECT_EQ(Number(page->style, static_cast<Id>(9999)), 0xDEADBEEF);
  EXPECT_EQ(Node(kTitle).style, nullptr);   // its run is empty
  EXPECT_EQ(Node(kButton).style, nullptr);  // it has no run

  SetupScreenScale = {};
  StylePropertyList* design = nullptr;
  BuildStylePropertyList(&design, &kStyles[0]);
  EXPECT_EQ(Number(design, Id::kPosX), 100U);
  EXPECT_EQ(Number(design, Id::kFontSize), 14U);
  FreeStyleList(design);
}

TEST_F(ItemTreeTest, WidgetsFollowTheTreeAndUnknownTypesGetNone) {
  ItemNode* page = Build();
  AttachItemWidgets(page);
  ApplyItemPass(page, ItemPass::kBind);
  ApplyItemPass(page, ItemPass::kUpdate);

  ASSERT_NE(page->widget, nullptr);
  EXPECT_EQ(page->widget->GetLayer()->GetParent(), root);
  EXPECT_EQ(page->widget->GetLayer()->GetId(), PageKeyOf(*page));
  EXPECT_EQ(Widget(*page)->applied, page->style);
  EXPECT_EQ(Node(kTitle).widget->GetLayer()->GetParent(), page->widget->GetContentLayer());
  ASSERT_NE(Node(kTitle).widget->Value(), nullptr);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(Node(kTitle).widget->Value())), u"Main");
  EXPECT_EQ(Node(kTitle).widget->ValueType(), WidgetValueType::kString);
  // A row without a widget takes its subtree with it; an unknown code too.
  EXPECT_EQ(Node(kLost).widget, nullptr);
  EXPECT_EQ(Node(kUnderLost).widget, nullptr);
  EXPECT_EQ(Node(kPlain).widget, nullptr);

  EXPECT_TRUE(Widget(Node(kButton))->has_callback);
  EXPECT_FALSE(Widget(Node(kTitle))->has_callback);
  EXPECT_TRUE(Node(kButton).widget->GetLayer()->focusable);
  EXPECT_FALSE(Node(kQuiet).widget->GetLayer()->focusable);  // a button of a never-focused kind
  EXPECT_FALSE(Node(kTitle).widget->GetLayer()->focusable);
  EXPECT_EQ(focus.count, 1);

  DetachItemWidgets(page);
  EXPECT_EQ(root->GetFirstChild(), nullptr);
  EXPECT_EQ(Node(kButton).widget, nullptr);
  EXPECT_NE(Node(kButton).descriptor, nullptr);  // the tree stays for the next attach
}

TEST_F(ItemTreeTest, ARebuildMakesNewWidgetsAndLeavesTheChildrensLevels) {
  ItemNode* page = Build();
  AttachItemWidgets(page);
  ApplyItemPass(page, ItemPass::kBind);
  RefreshItem(page);
  const CWidget* old_button = Node(kButton).widget;
  EXPECT_EQ(Node(kButton).refresh, RefreshLevel::kNone);

  Node(kButton).refresh = RefreshLevel::kState;
  page->refresh = RefreshLevel::kRebuild;
  RefreshItem(page);
  EXPECT_EQ(page->refresh, RefreshLevel::kNone);
  EXPECT_EQ(Node(kButton).refresh, RefreshLevel::kState);
  ASSERT_NE(Node(kButton).widget, nullptr);
  EXPECT_NE(Node(kButton).widget, old_button);
  EXPECT_TRUE(Node(kButton).widget->GetLayer()->focusable);
}

TEST_F(ItemTreeTest, AFreshPageRegistersItsWidgetsAndShowingItAgainKeepsTheFocus) {
  ItemNode* page = Build();
  ShowPage(page, Node(kButton).descriptor);
  EXPECT_EQ(Pages.current, page);
  EXPECT_EQ(focus.FocusedLayer(), Node(kButton).widget->GetLayer());
  ASSERT_NE(Pages.timer_slot, -1);
  EXPECT_EQ(GetTimerService().layer_timers[static_cast<UINTN>(Pages.timer_slot)].layer, page->widget->GetLayer());

  // Once on screen, a page at level 0 registers again only when fresh.
  focus.ClearTargets();
  ShowPage(page, nullptr);
  EXPECT_EQ(focus.count, 0);
  Pages.last_shown = nullptr;
  ShowPage(page, nullptr);
  EXPECT_EQ(focus.count, 1);
  EXPECT_EQ(root->GetFirstChild(), page->widget->GetLayer());
}

TEST_F(ItemTreeTest, AnActivatedItemRunsItsHandlerAndAPageRootWithoutOneIsSkipped) {
  ItemNode* page = Build();
  OnItemWidgetEvent(Node(kButton).descriptor, WidgetNotifyCode::kActivated, std::nullopt);
  EXPECT_EQ(handled, 1);
  OnItemWidgetEvent(page->descriptor, WidgetNotifyCode::kActivated, std::nullopt);
  OnItemWidgetEvent(NoDescriptor(), WidgetNotifyCode::kActivated, std::nullopt);
  EXPECT_EQ(handled, 1);
}

// Every class as a plain widget: frames, fills and backgrounds, no text.
CWidget* MakePlainWidget(CLayer* parent, WidgetType) { return new CWidget(parent); }

TEST_F(ItemTreeTest, TheConfirmBoxDimsTheScreenAndShowsItsBandAndButtons) {
  WidgetConstructorOverride = MakePlainWidget;
  AddColourLayer(root, 0, 0, 1024, 768, 0xFFFFFFFF);  // a white page below the box
  BuildConfirmBoxPage();
  ShowConfirmBox(ConfirmBoxes::kExitWithoutSaving, ConfirmAction::kLeaveWithoutSaving);
  Pass();
  FakeGraphicsOutput& screen = fake.GraphicsOutput();
  const auto pixel = [&screen](UINT32 x, UINT32 y) {
    const EFI_GRAPHICS_OUTPUT_BLT_PIXEL p = screen.Pixel(x, y);
    return (static_cast<uint32_t>(p.Red) << 16) | (static_cast<uint32_t>(p.Green) << 8) | p.Blue;
  };
  if (const char* dir = std::getenv("NORV_SCENE_DIR")) {
    std::ofstream out(std::string(dir) + "/confirm_box.pam", std::ios::binary);
    out << "P7\nWIDTH " << screen.Width() << "\nHEIGHT " << screen.Height()
        << "\nDEPTH 3\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR\n";
    for (UINT32 y = 0; y < screen.Height(); ++y) {
      for (UINT32 x = 0; x < screen.Width(); ++x) {
        const EFI_GRAPHICS_OUTPUT_BLT_PIXEL p = screen.Pixel(x, y);
        out.put(static_cast<char>(p.Red)).put(static_cast<char>(p.Green)).put(static_cast<char>(p.Blue));
      }
    }
  }
  // Above the band the white page shows through the dimming, darkened.
  const uint32_t dimmed = pixel(10, 10);
  EXPECT_LT(dimmed & 0xFF, 0xFFU);
  EXPECT_GT(dimmed & 0xFF, 0x00U);
  EXPECT_EQ(pixel(100, 400), 0x2B2C2DU);  // the band
  ReleaseConfirmBoxPage();
}

struct RowRemoval {
  const char* name;
  std::vector<uint32_t> ids;
  std::vector<uint32_t> left;
};

class RemoveRowsTest : public FirmwareTest, public testing::WithParamInterface<RowRemoval> {};

TEST_P(RemoveRowsTest, RemovesListedRowsUpToTheTerminator) {
  // Rows 1-4, the terminator, then a row that lies beyond it.
  std::vector<ItemTableRow> rows;
  for (uint32_t id : {1U, 2U, 3U, 4U, 0U, 9U}) rows.push_back({nullptr, 0, 0, WidgetType::kTextLabel, 0, id, id});
  UINTN count = rows.size();
  ASSERT_EQ(RemoveItemRowsById(rows.data(), &count, GetParam().ids), EFI_SUCCESS);
  EXPECT_EQ(count, GetParam().left.size() + 1);
  std::vector<uint32_t> left;
  for (UINTN i = 0; i + 1 < count; ++i) left.push_back(rows[i].row);
  EXPECT_EQ(left, GetParam().left);
  EXPECT_EQ(rows[count - 1].row, 0U);
}

INSTANTIATE_TEST_SUITE_P(Rows, RemoveRowsTest,
                         testing::Values(RowRemoval{"none", {7}, {1, 2, 3, 4}},
                                         RowRemoval{"first_and_last", {1, 4}, {2, 3}},
                                         RowRemoval{"beyond_the_end", {9}, {1, 2, 3, 4}},
                                         RowRemoval{"all", {2, 1, 3, 4}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RemoveRows, RefusesAnEmptyTable) {
  UINTN count = 0;
  ItemTableRow row{};
  EXPECT_EQ(RemoveItemRowsById(&row, &count, {}), EFI_UNSUPPORTED);
  EXPECT_EQ(RemoveItemRowsById(nullptr, &count, {}), EFI_UNSUPPORTED);
}

}  // namespace
