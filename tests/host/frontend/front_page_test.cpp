// The front page, the boot list and the BBS menu: the kept button order,
// the reorders the containers report, the boot order written back, and the
// boots that setup may or may not start.
#include "frontend/front_page.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "boot/post_state.h"
#include "frontend/confirm_box.h"
#include "frontend/exit_actions.h"
#include "frontend/page_display.h"
#include "gui/application.h"
#include "tests/host/frontend/front_pages_fixture.h"

namespace {

// Tests both plant and read back the stored layout under this GUID, so it has to match the one the
// page code uses or every lookup comes back empty.
constexpr EFI_GUID kLayoutOrderGuid = {0x4DB88A62, 0x6721, 0x47A0, {0x90, 0x82, 0x28, 0x0B, 0x00, 0x32, 0x35, 0x94}};
constexpr uint32_t kButtonsItem = 0x102, kBootOrderItem = 0x10006, kBbsListItem = 0x16;

// Variables hold raw bytes, so each word is split low byte first: {9, 5} becomes 09 00 05 00.
std::vector<UINT8> Bytes(const std::vector<UINT16>& words) {
  std::vector<UINT8> bytes;
  for (const UINT16 w : words) {
    bytes.push_back(static_cast<UINT8>(w));
    bytes.push_back(static_cast<UINT8>(w >> 8));
  }
  return bytes;
}

// Follows the sibling chain, so the result is in the containers' current order. A parent without
// children gives an empty list; the parent itself must not be null.
std::vector<uint32_t> ChildItems(ItemNode* parent) {
  std::vector<uint32_t> items;
  for (ItemNode* child = parent->first_child; child != nullptr; child = child->next) items.push_back(child->item_id);
  return items;
}

class FrontPageTest : public FrontPagesTest {
 protected:
  void SetUp() override {
    FrontPagesTest::SetUp();
    // PostFlow is global and some tests set SetupOnly, so each test starts from a cleared one.
    PostFlow = {};
    BuildConfirmBoxPage();
  }
  void TearDown() override {
    // Pages are released before the base teardown, while the root layer, compositor and timer
    // service they were built over still exist.
    ReleaseFrontPages();
    ReleaseConfirmBoxPage();
    FrontPagesTest::TearDown();
  }
  // The pages as the session builds them: attached and bound.
  void BuildPages() {
    // The two lists are built from the boot options, so a test that needs entries calls
    // PutBootOptions first. The confirm box already exists from SetUp and only needs attaching and
    // binding here. A failed ASSERT leaves just this helper, not the calling test.
    BuildFrontPage();
    BuildBootListPage();
    BuildBbsMenuPage();
    for (ItemNode* page : {FrontPage.root, BootListPage.root, BbsMenuPage.root, ConfirmBox.root}) {
      ASSERT_NE(page, nullptr);
      AttachItemWidgets(page);
      ApplyItemPass(page, ItemPass::kBind);
    }
  }
  std::vector<UINT8> StoredLayout() {
    // An absent variable and an empty one both come back as an empty vector.
    const auto* stored = fake.Variables().Find(u"FPLayoutOrder", kLayoutOrderGuid);
    return stored != nullptr ? stored->data : std::vector<UINT8>{};
  }
};

TEST(LayoutOrder, OnlyAPermutationOfTheButtonsIsTaken) {
  struct Case {
    const char* name;
    std::vector<UINT16> stored;
    std::vector<UINT16> chosen;
  };
  // Positions 5 to 9 in their default order, which is also what a refused layout must yield.
  const std::vector<UINT16> table{5, 6, 7, 8, 9};
  // The repeated, fixed and out-of-range rows keep the right length, so a length check alone
  // cannot refuse them. The first five words of the too long case are a valid order, so the whole
  // length has to count.
  const Case cases[] = {
      {"absent", {}, table},
      {"the BBS menu first", {9, 5, 6, 7, 8}, {9, 5, 6, 7, 8}},
      {"reversed", {9, 8, 7, 6, 5}, {9, 8, 7, 6, 5}},
      {"a row twice", {9, 9, 6, 7, 8}, table},
      {"a row that does not move", {3, 5, 6, 7, 8}, table},
      {"beyond the table", {12, 5, 6, 7, 8}, table},
      {"too short", {9, 5, 6, 7}, table},
      {"too long", {9, 5, 6, 7, 8, 5}, table},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts as five zeros, so the default order can only appear if the call writes it, even when
    // it refuses the stored bytes.
    std::vector<UINT16> order(5);
    const std::vector<UINT8> bytes = Bytes(c.stored);
    ChooseLayoutOrder(bytes, order);
    EXPECT_EQ(order, c.chosen);
  }
  std::vector<UINT16> order(5);
  // Eleven bytes: the first ten are the valid order 9, 5, 6, 7, 8. Halving the length would round
  // 11 down to five words and hide the stray byte.
  const std::vector<UINT8> odd{9, 0, 5, 0, 6, 0, 7, 0, 8, 0, 1};
  ChooseLayoutOrder(odd, order);
  EXPECT_EQ(order, table);
}

TEST_F(FrontPageTest, TheStoredOrderPlacesTheButtonsAndHoldsInALaterSession) {
  fake.Variables().Put(u"FPLayoutOrder", kLayoutOrderGuid, Bytes({9, 5, 6, 7, 8}));
  for (int session = 0; session < 2; ++session) {
    SCOPED_TRACE(session);
    BuildPages();
    ItemNode* buttons = FindItemById(FrontPage.root, kButtonsItem);
    ASSERT_NE(buttons, nullptr);
    // A button's item id is 0x100 plus its position, so stored position 9 puts 0x109 first.
    EXPECT_EQ(ChildItems(buttons), (std::vector<uint32_t>{0x109, 0x105, 0x106, 0x107, 0x108}));
    // The count is the buttons', however many sessions ran before.
    EXPECT_EQ(FrontPageLayout.count, 5u);
    // The container is told the positions its children stand for.
    const ItemValue value = FrontPageItemValue(*buttons->descriptor);
    ASSERT_EQ(value.size, sizeof(ItemIdList));
    ItemIdList ids{};
    std::memcpy(&ids, value.bytes.Get(), sizeof(ids));
    EXPECT_EQ(ids.kind, BindingKind::kOptionList);
    ASSERT_EQ(ids.count, 5u);
    EXPECT_EQ(std::vector<UINT16>(ids.ids, ids.ids + 5), (std::vector<UINT16>{9, 5, 6, 7, 8}));
    // Lets the second round build from nothing but the stored variable. TearDown releases once
    // more, so releasing must tolerate pages that are already gone.
    ReleaseFrontPages();
  }
}

TEST_F(FrontPageTest, AReorderIsWrittenOnceBySaving) {
  BuildPages();
  ItemNode* buttons = FindItemById(FrontPage.root, kButtonsItem);
  ReportOrder(*buttons, {6, 5, 7, 9, 8});
  ReportOrder(*buttons, {6, 6, 7, 9, 8});  // not a reorder: ignored
  SaveFrontPageLayout();
  EXPECT_EQ(StoredLayout(), Bytes({6, 5, 7, 9, 8}));
  // A different order is planted behind the page's back. If the second save still had the reorder
  // pending, it would put 6, 5, 7, 9, 8 back over it.
  fake.Variables().Put(u"FPLayoutOrder", kLayoutOrderGuid, Bytes({5, 6, 7, 8, 9}));
  SaveFrontPageLayout();
  EXPECT_EQ(StoredLayout(), Bytes({5, 6, 7, 8, 9}));
}

TEST_F(FrontPageTest, TheDeviceKindFollowsTheFirstNodeOfThePath) {
  struct Case {
    const char* name;
    std::vector<UINT8> path;
    BootDeviceKind kind;
  };
  // A BBS node is type 5, subtype 1. Its data opens with a 16-bit device type and 16-bit status
  // flags, followed by the description, here the one-letter string "n".
  const auto bbs = [](UINT8 type) { return PathOf({Node(5, 1, {type, 0, 0, 0, 'n', 0})}); };
  // Hard disk is also the answer for whatever is not recognised: a network BBS type, a path
  // starting with a PCI node, and a single byte that is too short for a four-byte node header.
  const Case cases[] = {
      {"BBS floppy", bbs(1), BootDeviceKind::kFloppy},
      {"BBS CD/DVD", bbs(3), BootDeviceKind::kCdDvd},
      {"BBS USB", bbs(5), BootDeviceKind::kUsb},
      {"BBS hard disk", bbs(2), BootDeviceKind::kHardDisk},
      {"BBS network", bbs(6), BootDeviceKind::kHardDisk},
      {"CD-ROM media", PathOf({Node(4, 2, std::vector<UINT8>(20, 0))}), BootDeviceKind::kCdDvd},
      {"hard drive media", PathOf({Node(4, 1, std::vector<UINT8>(38, 0))}), BootDeviceKind::kHardDisk},
      {"PCI first", OptionPath(1), BootDeviceKind::kHardDisk},
      {"cut short", {5}, BootDeviceKind::kHardDisk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DeviceKindOfPath(c.path), c.kind);
  }
  EXPECT_EQ(GetBootOptionDeviceKind(0x77), BootDeviceKind::kHardDisk);  // no such option
}

TEST_F(FrontPageTest, TheBootListShowsTheOrderAndWritesTheReorderOnOk) {
  PutBootOptions(3);
  // Replaces the 1, 2, 3 that PutBootOptions stored, so it has to come after that call and before
  // the pages are built.
  PutOrder({3, 1, 2});
  BuildPages();
  ItemNode* order = FindItemById(BootListPage.root, kBootOrderItem);
  ASSERT_NE(order, nullptr);
  std::vector<UINT16> options;
  for (ItemNode* entry = order->first_child; entry != nullptr; entry = entry->next) {
    // In this list the descriptor's string_id carries the boot option number.
    options.push_back(entry->descriptor->Static()->string_id);
  }
  EXPECT_EQ(options, (std::vector<UINT16>{3, 1, 2}));
  // Reports that are no reorder of the entries shown are refused.
  ReportOrder(*order, {3, 3, 2});
  ReportOrder(*order, {3, 1});
  EXPECT_EQ(PendingBootOrder.entries, nullptr);
  ReportOrder(*order, {1, 2, 3});
  ASSERT_NE(PendingBootOrder.entries, nullptr);

  // Esc on the page asks; Cancel stays on the boot list; Ok writes.
  ShowPage(BootListPage.root, nullptr);
  Report(*BootListPage.root, static_cast<WidgetNotifyCode>(13));
  ASSERT_EQ(Pages.current, ConfirmBox.root);
  ItemNode* ok = FindItemById(ConfirmBox.root, 0x1005);
  ItemNode* cancel = FindItemById(ConfirmBox.root, 0x1006);
  Report(*cancel, WidgetNotifyCode::kActivated);
  EXPECT_EQ(Pages.current, BootListPage.root);
  EXPECT_EQ(StoredOrder(), (std::vector<UINT16>{3, 1, 2}));
  // No order is reported again after Cancel, so the write below shows that Cancel kept the pending
  // 1, 2, 3.
  Report(*BootListPage.root, static_cast<WidgetNotifyCode>(13));
  Report(*ok, WidgetNotifyCode::kActivated);
  EXPECT_EQ(StoredOrder(), (std::vector<UINT16>{1, 2, 3}));
  EXPECT_EQ(PendingBootOrder.entries, nullptr);
  EXPECT_EQ(Pages.current, FrontPage.root);
  EXPECT_EQ(Pages.return_page, FrontPage.root);
  // The list shows the new order, with a widget for each entry.
  options.clear();
  // The walk starts again from first_child, so no entry pointer from before the write is relied
  // on.
  for (ItemNode* entry = order->first_child; entry != nullptr; entry = entry->next) {
    EXPECT_NE(entry->widget, nullptr);
    options.push_back(entry->descriptor->Static()->string_id);
  }
  EXPECT_EQ(options, (std::vector<UINT16>{1, 2, 3}));
  EXPECT_NE(order->widget, nullptr);
}

TEST_F(FrontPageTest, ABbsMenuEntryBootsUnlessSetupMayNotBoot) {
  PutBootOptions(3);
  BuildPages();
  ItemNode* list = FindItemById(BbsMenuPage.root, kBbsListItem);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(ChildItems(list).size(), 3u);
  ItemNode* second = list->first_child->next;
  // The page is opened directly here, so the place to return to after the boot is set by hand.
  Pages.return_page = FrontPage.root;
  ShowPage(BbsMenuPage.root, nullptr);

  PostFlow.SetupOnly = 1;
  Report(*second, WidgetNotifyCode::kActivated);
  EXPECT_TRUE(started.empty());

  // The same entry is reported again with only the flag changed, so the flag alone decides. The
  // recorder adds 2, the second option of the default order.
  PostFlow.SetupOnly = 0;
  Report(*second, WidgetNotifyCode::kActivated);
  EXPECT_EQ(started, (std::vector<UINTN>{2}));
  // The boot came back: setup goes on where it was opened from.
  EXPECT_EQ(Pages.current, FrontPage.root);
}

TEST_F(FrontPageTest, TheShellIsNotLaunchedWhileSetupMayNotBoot) {
  BuildPages();
  PostFlow.SetupOnly = 1;
  LaunchShellAction(nullptr);
  // Load attempts are checked, not started images, since no shell image is registered here. The
  // blocked call goes first, while the record is still empty.
  EXPECT_TRUE(fake.Images().Loads().empty());
  PostFlow.SetupOnly = 0;
  LaunchShellAction(nullptr);
  EXPECT_FALSE(fake.Images().Loads().empty());
}

TEST_F(FrontPageTest, LeavingWithoutSavingAndTheContinueButtonReachTheBootPath) {
  BuildPages();
  ShowConfirmBox(ConfirmBoxes::kExitWithoutSaving, ConfirmAction::kLeaveWithoutSaving);
  Report(*FindItemById(ConfirmBox.root, 0x1005), WidgetNotifyCode::kActivated);
  EXPECT_EQ(Pages.current, FrontPage.root);
  // Confirming the exit only returns to the front page; the session loop is asked to stop only by
  // the button below.
  EXPECT_EQ(GetApplication().stop, 0);
  Report(*FindItemById(FrontPage.root, 0x106), WidgetNotifyCode::kActivated);
  EXPECT_EQ(GetApplication().stop, 1);
  GetApplication().stop = 0;
}

}  // namespace
