// The graphical boot menu: F8 only where the board allows it, the list of
// enabled entries, and the line chosen mapped past the disabled ones.
#include "frontend/boot_menu.h"

#include <gtest/gtest.h>

#include <vector>

#include "boot/post_state.h"
#include "frontend/dashboard.h"
#include "frontend/page_display.h"
#include "gui/layer.h"
#include "gui/widgets/widget.h"
#include "tests/host/frontend/front_pages_fixture.h"

namespace {

constexpr EFI_GUID kBoardItemControlGuid = {
    0x0024FD50, 0x3BC1, 0x436C, {0xBD, 0xDD, 0x2C, 0x92, 0x51, 0x5C, 0x12, 0x85}};

TEST(BootMenuLines, ALineStepsOverTheDisabledEntries) {
  struct Case {
    const char* name;
    std::vector<uint8_t> disabled;
    uint16_t line;
    uint16_t entry;
  };
  std::vector<uint8_t> many(70, 1);
  many[60] = 0;
  const Case cases[] = {
      {"0 and 2 of 4, first line", {1, 0, 1, 0}, 0, 1},
      {"0 and 2 of 4, second line", {1, 0, 1, 0}, 1, 3},
      {"entry 0", {1, 0, 0}, 0, 1},
      {"none", {0, 0, 0}, 2, 2},
      {"sixty before the only enabled one", many, 0, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ListedLineToEntry(c.disabled, c.line), c.entry);
  }
}

class BootMenuTest : public FrontPagesTest {
 protected:
  void SetUp() override {
    FrontPagesTest::SetUp();
    PostFlow = {};
    dashboard = BuildTableTree(kDashboardRows, {}, nullptr);
    DashboardRoot = dashboard;
    AttachItemWidgets(dashboard);
  }
  void TearDown() override {
    ReleaseBootMenu();
    DetachItemWidgets(dashboard);
    ReleaseItemTree(dashboard);
    FreePoolBlock(dashboard);
    DashboardRoot = nullptr;
    FrontPagesTest::TearDown();
  }
  void AllowBootMenuKey(UINT8 allowed) {
    std::vector<UINT8> control(29, 0);
    control[1] = allowed;
    fake.Variables().Put(u"SIBoardItemControl", kBoardItemControlGuid, control);
  }
  std::vector<std::u16string> ListedNames() {
    std::vector<std::u16string> names;
    for (uint16_t i = 0; i < BootMenu.list.count; ++i) names.emplace_back(BootMenu.list.names[i]);
    return names;
  }

  static constexpr ItemTableRow kDashboardRows[] = {{nullptr, 0, 0, WidgetType::kPageContainer, 0, 1, 0xB800}};
  ItemNode* dashboard = nullptr;
};

TEST_F(BootMenuTest, F8OpensTheMenuOnlyOnTheDashboardWhenTheBoardAllowsIt) {
  PutBootOptions(2);
  ItemNode other{};
  struct Case {
    const char* name;
    ItemNode* page;
    int allowed;  // -1: no variable
    bool opens;
  };
  const Case cases[] = {
      {"no variable", dashboard, -1, false},
      {"not allowed", dashboard, 0, false},
      {"another page", &other, 1, false},
      {"the dashboard", dashboard, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.allowed >= 0) AllowBootMenuKey(static_cast<UINT8>(c.allowed));
    Pages.current = c.page;
    OpenBootMenuKey();
    EXPECT_EQ(BootMenu.root != nullptr && Pages.current == BootMenu.root, c.opens);
  }
  // The dashboard's button opens it whatever the board says.
  AllowBootMenuKey(0);
  ShowPage(dashboard, nullptr);
  OpenBootMenu(nullptr);
  EXPECT_EQ(Pages.current, BootMenu.root);
}

TEST_F(BootMenuTest, WithoutEntriesTheMenuStaysClosed) {
  ShowPage(dashboard, nullptr);
  OpenBootMenu(nullptr);
  EXPECT_EQ(BootMenu.root, nullptr);
  EXPECT_EQ(Pages.current, dashboard);
}

TEST_F(BootMenuTest, TheListHoldsTheEnabledEntriesAndAChoiceBootsItsEntry) {
  PutBootOptions(4, {1, 3});
  ShowPage(dashboard, nullptr);
  Pages.return_page = dashboard;
  OpenBootMenu(nullptr);
  ASSERT_NE(BootMenu.root, nullptr);
  EXPECT_EQ(ListedNames(), (std::vector<std::u16string>{u"Entry 2", u"Entry 4"}));
  ASSERT_NE(BootMenu.root->widget, nullptr);
  EXPECT_EQ(BootMenu.root->widget->GetLayer()->GetWidth(), 1024);
  EXPECT_EQ(BootMenu.root->widget->GetLayer()->GetHeight(), 768) << "the menu covers the screen and no more";

  ItemNode* list = FindItemById(BootMenu.root, 0xA010);
  ASSERT_NE(list, nullptr);
  Report(*list, WidgetNotifyCode::kActivated, 1);
  EXPECT_EQ(started, (std::vector<UINTN>{4}));
  EXPECT_EQ(Pages.current, dashboard);

  // Setup that may not boot lists the entries but boots none.
  started.clear();
  OpenBootMenu(nullptr);
  PostFlow.SetupOnly = 1;
  Report(*FindItemById(BootMenu.root, 0xA010), WidgetNotifyCode::kActivated, 0);
  EXPECT_TRUE(started.empty());
  // A line beyond the list boots nothing either.
  PostFlow.SetupOnly = 0;
  OpenBootMenu(nullptr);
  Report(*FindItemById(BootMenu.root, 0xA010), WidgetNotifyCode::kActivated, 2);
  EXPECT_TRUE(started.empty());
}

TEST_F(BootMenuTest, CancelGoesBackToTheDashboard) {
  PutBootOptions(1);
  ShowPage(dashboard, nullptr);
  Pages.return_page = dashboard;
  OpenBootMenu(nullptr);
  Report(*FindItemById(BootMenu.root, 0xA011), WidgetNotifyCode::kActivated);
  EXPECT_EQ(Pages.current, dashboard);
}

}  // namespace
