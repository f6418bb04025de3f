// The advanced frame's build over a small page table: its fixed rows, a tab
// for each top-level page in table order, and nothing left behind when it
// is released.
#include "frontend/advanced_frame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/ifr_records.h"
#include "engine/setup_data.h"
#include "frontend/static_values.h"
#include "tests/firmware/firmware_test.h"

namespace {

constexpr uint32_t kTabListItem = 0x7818;
constexpr uint32_t kTabItem = 0x7819;
constexpr UINT64 kHandle = 0x4000;

struct PageRow {
  UINT64 handle;
  EFI_FORM_ID form;
  UINT16 parent;
  UINT32 flags;
};

class AdvancedFrameTest : public FirmwareTest {
 protected:
  // Lays the pages out as the engine's table does: one record each, found
  // through the offsets of a counted table.
  void SetPages(const std::vector<PageRow>& rows) {
    area_.assign(rows.size() * sizeof(PageRecord), 0);
    table_.assign(sizeof(UINT32) * (rows.size() + 1), 0);
    auto* table = reinterpret_cast<CountedTable*>(table_.data());
    table->Count = static_cast<UINT32>(rows.size());
    for (UINTN i = 0; i < rows.size(); ++i) {
      PageRecord page{};
      page.HiiHandle = rows[i].handle;
      page.FormId = rows[i].form;
      page.TitleStringId = static_cast<EFI_STRING_ID>(0x100 + i);
      page.PageIndex = static_cast<UINT16>(i);
      page.ParentPageIndex = rows[i].parent;
      page.Flags = rows[i].flags;
      std::memcpy(area_.data() + i * sizeof(PageRecord), &page, sizeof(page));
      table->Offsets[i] = static_cast<UINT32>(i * sizeof(PageRecord));
    }
    SetupData.PageRecordArea = area_.data();
    SetupData.PageTable = table;
  }

  void TearDown() override {
    ReleaseAdvancedFrame();
    SetupData = {};
    FirmwareTest::TearDown();
  }

  std::vector<UINT8> area_;
  std::vector<UINT8> table_;
};

std::vector<EFI_FORM_ID> TabForms(ItemNode* root) {
  std::vector<EFI_FORM_ID> forms;
  ItemNode* tabs = FindItemById(root, kTabListItem);
  if (tabs == nullptr) return forms;
  for (ItemNode* tab = tabs->first_child; tab != nullptr; tab = tab->next) {
    EXPECT_EQ(tab->item_id, kTabItem);
    EXPECT_EQ(tab->widget_type, WidgetType::kItemButton);
    EXPECT_EQ(tab->interactive, 1);  // its widget reports, or its page never opens
    EXPECT_EQ(tab->descriptor->kind, StaticKind::kMenuTab);
    EXPECT_EQ(tab->parent, tabs);
    forms.push_back(tab->descriptor->form_id);
  }
  return forms;
}

TEST_F(AdvancedFrameTest, TopLevelPagesGetTabsInTableOrder) {
  SetPages({
      {0, 0, 0, 0},              // the root page
      {kHandle, 10004, 0, 0},    // before the top page: its parent is the root
      {kHandle, 10001, 0, 0},    // the top page itself gets none
      {kHandle, 10009, 2, 0},    // under the top page
      {kHandle, 20000, 3, 0},    // a sub-page
      {kHandle, 10010, 2, 0x1},  // flagged: no tab
      {0, 10013, 2, 0},          // no HII handle: a free slot
      {kHandle, 10003, 2, 0},
  });
  ItemNode* frame = BuildAdvancedFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame, AdvancedFrameRoot);
  EXPECT_EQ(frame->item_id, 0x7800U);
  EXPECT_EQ(frame->interactive, 1);
  EXPECT_EQ(TabForms(frame), (std::vector<EFI_FORM_ID>{10004, 10009, 10003}));
  // The fixed rows that the other screens look for are there.
  for (const uint32_t item : {0x7806U, 0x7809U, 0x781BU, 0x7821U, 0x7823U, 0x7826U, 0x7835U}) {
    EXPECT_NE(FindItemById(frame, item), nullptr) << std::hex << item;
  }
  // A second call in the same session keeps the frame it built.
  EXPECT_EQ(BuildAdvancedFrame(), frame);
}

TEST_F(AdvancedFrameTest, APageTableWithoutTopPagesGivesAFrameWithoutTabs) {
  SetPages({{0, 0, 0, 0}, {kHandle, 10001, 0, 0}, {kHandle, 30000, 1, 0x1}});
  ItemNode* frame = BuildAdvancedFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(TabForms(frame).empty());
  ReleaseAdvancedFrame();
  EXPECT_EQ(AdvancedFrameRoot, nullptr);
}

}  // namespace
