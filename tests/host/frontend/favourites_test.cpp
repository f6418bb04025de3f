// The favourites over the board's own forms: the defaults of a first boot,
// "MyFav" and "CheckFavDelAll" from one boot to the next, additions and
// removals by the control's keys, "Delete All" and "Recover Default" on the
// tree map page, the page trees, and the saves that write the list.
#include "frontend/favourites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "engine/variables.h"
#include "frontend/advanced_frame.h"
#include "frontend/confirm_box.h"
#include "frontend/engine_items.h"
#include "frontend/form_pages.h"
#include "frontend/page_display.h"
#include "frontend/tree_map.h"
#include "gui/application.h"
#include "tests/host/board/main_forms_fixture.h"

namespace {

using Bytes = std::vector<UINT8>;
// The tests seed and read back both "MyFav" and "CheckFavDelAll" under this GUID, so a wrong value
// here would make the stored list look absent.
constexpr EFI_GUID kFavouritesGuid = {0x4034591C, 0x48EA, 0x4CDC, {0x86, 0x4F, 0xE7, 0xCB, 0x61, 0xCF, 0xD0, 0xF2}};
// The prompts that the built-in defaults name.
const std::set<EFI_STRING_ID> kDefaultPrompts = {1975, 2021, 1839, 1843, 1842, 1846, 1849, 1938,
                                                 195,  505,  2886, 38,   2338, 36,   1773, 1218};

// Drives the favourites over the parsed forms and compares three views of the list: the raw
// entries with their count, the controls they resolve to, and the entries in the tree map's
// column.
class FavouritesTest : public MainFormsTest {
 protected:
  void TearDown() override {
    ReleaseTreeMapPage();
    ReleaseFavourites();
    ReleaseConfirmBoxPage();
    // SaveAndExitWritesTheFavouritesToo leaves a pointer to a local ItemNode in Pages.return_page,
    // so the page state is cleared before the next test can follow it.
    Pages = {};
    ReleaseApplication();
    MainFormsTest::TearDown();
  }

  // A new boot: the list is read again from the variables.
  void Reboot() {
    // The fake variable store and the parsed forms stay as they are; only the in-memory list and
    // its page are dropped. Whatever shows up afterwards therefore came from a variable or from
    // the defaults.
    ReleaseTreeMapPage();
    ReleaseFavourites();
    StartFavourites();
  }

  // Resolves entries to control records in list order. An entry with no matching control is left
  // out, so the result can be shorter than Favourites.count. The pointers are the parsed records
  // themselves, which lets tests compare by identity.
  std::vector<const ControlRecord*> Shown() {
    std::vector<const ControlRecord*> controls;
    for (const MyFavEntry& entry : FavouriteEntries()) {
      if (const ControlRecord* control = FindFavouriteControl(entry)) controls.push_back(control);
    }
    return controls;
  }
  std::vector<EFI_STRING_ID> ShownPrompts() {
    std::vector<EFI_STRING_ID> prompts;
    for (const ControlRecord* control : Shown()) prompts.push_back(control->PromptStringId);
    return prompts;
  }
  // The prompts of the favourites column's entries, in order.
  std::vector<EFI_STRING_ID> ColumnPrompts() {
    std::vector<EFI_STRING_ID> prompts;
    ItemNode* column = FindItemById(TreeMap.root, TreeMapItem::kFavouritesList);
    // A missing column yields an empty list instead of a null dereference.
    for (ItemNode* entry = column != nullptr ? column->first_child : nullptr; entry != nullptr; entry = entry->next) {
      prompts.push_back(entry->descriptor->Static()->control->PromptStringId);
    }
    return prompts;
  }
  std::optional<Bytes> Stored(const char16_t* name) { return fake.Variables().Data(name, kFavouritesGuid); }
  // Returns the nth question, counted from 0, that can be a favourite but is not a default. The
  // walk follows page and control order, so the same nth gives the same record each time; tests
  // call it repeatedly and compare addresses. With nth = 1 the first match only raises seen to 1,
  // and the second is returned.
  const ControlRecord& NonDefault(UINT32 nth) {
    UINT32 seen = 0;
    for (UINT32 page : PagesOf(handle_)) {
      for (ControlRecord* c : Controls(page)) {
        const ControlType type = TypeOf(*c);
        if (type != ControlType::OneOf && type != ControlType::CheckBox && type != ControlType::Numeric) continue;
        if (kDefaultPrompts.contains(c->PromptStringId)) continue;
        // The same three values that a stored entry holds. Looking them up must lead back to this
        // very record, or the entry would stand for another control.
        const MyFavEntry entry{c->StatementOrdinal, c->ListKey, Page(c->PageIndex).FormId};
        if (FindFavouriteControl(entry) != c) continue;  // a list template: never a favourite
        if (seen++ == nth) return *c;
      }
    }
    // ADD_FAILURE does not stop the test and a reference has to be returned, so the main form's
    // first control stands in after the failure is recorded.
    ADD_FAILURE() << "too few questions";
    return *Controls(PageOfForm(main_forms::kMainForm)).front();
  }
};

TEST_F(FavouritesTest, AFirstBootListsTheDefaultsOfTheFormsInPageAndControlOrder) {
  InstallAndParse();
  StartFavourites();
  const std::vector<const ControlRecord*> shown = Shown();
  // Keeps the loop below from passing on an empty or nearly empty list.
  ASSERT_GE(shown.size(), 10u);
  EXPECT_EQ(static_cast<size_t>(Favourites.count), shown.size());
  for (UINTN i = 0; i < shown.size(); ++i) {
    EXPECT_TRUE(kDefaultPrompts.contains(shown[i]->PromptStringId)) << shown[i]->PromptStringId;
    if (i == 0) continue;
    // Pairs compare by page first and by ordinal only within one page, so (2, 9) comes before (3,
    // 1). The strict comparison also rules out the same question appearing twice.
    const auto before = std::make_pair(shown[i - 1]->PageIndex, shown[i - 1]->StatementOrdinal);
    EXPECT_LT(before, std::make_pair(shown[i]->PageIndex, shown[i]->StatementOrdinal));
  }
  EXPECT_EQ(ColumnPrompts(), ShownPrompts());
  // Nothing is written before a save.
  EXPECT_FALSE(Stored(u"MyFav"));
}

TEST_F(FavouritesTest, TheSavedListIsReadOnTheNextBootWithoutTheDefaults) {
  InstallAndParse();
  StartFavourites();
  const ControlRecord& added = NonDefault(0);
  ASSERT_TRUE(AddFavouriteEntry(added));
  EXPECT_FALSE(AddFavouriteEntry(added));  // already a favourite
  // Taken after the addition, so the reboot has to bring back the added question along with the
  // defaults.
  const std::vector<EFI_STRING_ID> before = ShownPrompts();
  SaveFavourites();
  ASSERT_TRUE(Stored(u"MyFav"));
  // The variable is a bare array of entries with no header: its size is the entry count times the
  // entry size.
  EXPECT_EQ(Stored(u"MyFav")->size(), before.size() * sizeof(MyFavEntry));
  Reboot();
  EXPECT_EQ(Favourites.load, FavouritesLoad::kStored);
  EXPECT_EQ(ShownPrompts(), before);
  // A loaded list gets spare room beyond its entries.
  EXPECT_EQ(Favourites.capacity, Favourites.count + kFavouritesRoom);
}

TEST_F(FavouritesTest, AnEntryWhoseQuestionIsGoneIsSkippedButKeptAndSavedAgain) {
  InstallAndParse();
  const ControlRecord& kept = NonDefault(1);
  const MyFavEntry gone{0x7FFF, 0, main_forms::kMainForm};
  const MyFavEntry real{kept.StatementOrdinal, kept.ListKey, Page(kept.PageIndex).FormId};
  // The unresolvable entry goes first, so skipping it must not end the walk before the real one.
  Bytes bytes(2 * sizeof(MyFavEntry));
  std::memcpy(bytes.data(), &gone, sizeof(gone));
  std::memcpy(bytes.data() + sizeof(gone), &real, sizeof(real));
  fake.Variables().Put(u"MyFav", kFavouritesGuid, bytes);
  StartFavourites();
  // The count covers both entries, while the two views below show just the one that resolves.
  EXPECT_EQ(Favourites.count, 2);
  EXPECT_EQ(Shown(), (std::vector<const ControlRecord*>{&kept}));
  EXPECT_EQ(ColumnPrompts(), (std::vector<EFI_STRING_ID>{kept.PromptStringId}));
  SaveFavourites();
  // Byte equality checks that the unresolved entry kept its contents and its place.
  EXPECT_EQ(Stored(u"MyFav"), bytes);
}

TEST_F(FavouritesTest, RemovingTheMiddleOfThreeKeepsTheOrderOfTheOthers) {
  InstallAndParse();
  fake.Variables().Put(u"MyFav", kFavouritesGuid, {});
  // With the flag set, an empty stored list stays empty instead of being filled with the defaults,
  // so the test controls every entry.
  fake.Variables().Put(u"CheckFavDelAll", kFavouritesGuid, {1});
  StartFavourites();
  EXPECT_EQ(Favourites.count, 0);
  const ControlRecord* three[] = {&NonDefault(0), &NonDefault(1), &NonDefault(2)};
  for (const ControlRecord* c : three) ASSERT_TRUE(AddFavouriteEntry(*c));
  EXPECT_TRUE(RemoveFavouriteEntry(*three[1]));
  EXPECT_FALSE(RemoveFavouriteEntry(*three[1]));
  EXPECT_EQ(Shown(), (std::vector<const ControlRecord*>{three[0], three[2]}));
}

// "Delete All", a save and a reboot leave the list empty; one addition
// clears the flag; "Recover Default" brings the defaults back.
TEST_F(FavouritesTest, DeleteAllLastsOverABootUntilAnAdditionOrARecovery) {
  InstallAndParse();
  StartFavourites();
  const std::vector<EFI_STRING_ID> defaults = ShownPrompts();
  DeleteAllFavourites(nullptr);
  EXPECT_EQ(Favourites.count, 0);
  EXPECT_TRUE(ColumnPrompts().empty());
  // The flag is written by the deletion itself, before SaveFavourites runs.
  EXPECT_EQ(Stored(u"CheckFavDelAll"), (Bytes{1}));
  SaveFavourites();
  Reboot();
  EXPECT_EQ(Favourites.count, 0);
  EXPECT_TRUE(ColumnPrompts().empty());

  // An addition from the tree map: a tree node's activation.
  ShowPageTree(Page(NonDefault(0).PageIndex).FormId);
  ItemNode* trees = FindItemById(TreeMap.root, TreeMapItem::kTrees);
  ASSERT_NE(trees, nullptr);
  ItemNode* node = nullptr;
  for (ItemNode* tree = trees->first_child; tree != nullptr && node == nullptr; tree = tree->next) {
    // Only the direct children of each tree are searched. That is enough because the tree shown is
    // that of the question's own page.
    for (ItemNode* n = tree->first_child; n != nullptr; n = n->next) {
      if (n->descriptor->Static()->control == &NonDefault(0)) node = n;
    }
  }
  ASSERT_NE(node, nullptr);
  OnTreeMapItemEvent(node->descriptor, 0, node->descriptor->kind, WidgetNotifyCode::kActivated);
  EXPECT_EQ(ColumnPrompts(), (std::vector<EFI_STRING_ID>{NonDefault(0).PromptStringId}));
  // The addition clears the flag at once, with no save in between.
  EXPECT_EQ(Stored(u"CheckFavDelAll"), (Bytes{0}));

  RecoverDefaultFavourites(nullptr);
  // Recovery replaces the list: the question added above is not a default and must be gone.
  EXPECT_EQ(ShownPrompts(), defaults);
  EXPECT_EQ(ColumnPrompts(), defaults);
  EXPECT_EQ(Stored(u"CheckFavDelAll"), (Bytes{0}));
}

// A favourite's Delete report removes it from the list and the column.
TEST_F(FavouritesTest, DeleteOnAFavouriteRemovesItsEntry) {
  InstallAndParse();
  StartFavourites();
  std::vector<EFI_STRING_ID> expected = ColumnPrompts();
  // Three entries guarantee that the second exists and has a neighbour on either side, so a wrong
  // removal shows up.
  ASSERT_GE(expected.size(), 3u);
  ItemNode* column = FindItemById(TreeMap.root, TreeMapItem::kFavouritesList);
  ItemNode* second = column->first_child->next;
  OnFavouriteEntryEvent(second->descriptor, 0, second->descriptor->kind, WidgetNotifyCode::kActivated);
  expected.erase(expected.begin() + 1);
  EXPECT_EQ(ColumnPrompts(), expected);
  EXPECT_EQ(ShownPrompts(), expected);
}

// Every node's links lead to pages not already open above it.
void ExpectNoRepeatedPage(const ItemNode* node, std::vector<UINT16>& path) {
  // The path holds the pages open from the root down to this node. If page 4 links to page 7, the
  // path under that link is {4, 7}; a link back to 4 may appear there, but only without children.
  // Popping after each child lets two sibling links expand the same page.
  for (const ItemNode* child = node->first_child; child != nullptr; child = child->next) {
    const ControlRecord* control = child->descriptor->Static()->control;
    if (child->first_child == nullptr) continue;
    ASSERT_EQ(TypeOf(*control), ControlType::Link);
    EXPECT_EQ(std::ranges::count(path, control->DestinationPage), 0);
    path.push_back(control->DestinationPage);
    ExpectNoRepeatedPage(child, path);
    path.pop_back();
  }
}

TEST_F(FavouritesTest, PageTreesFollowLinksButNeverBackToAnOpenPage) {
  InstallAndParse();
  UINTN expanded = 0;
  for (UINT32 page : PagesOf(handle_)) {
    ItemNode* tree = BuildPageTree(Page(page));
    ASSERT_NE(tree, nullptr);
    // Starting with the tree's own page also forbids expanding a link from a page to itself.
    std::vector<UINT16> path{Page(page).PageIndex};
    ExpectNoRepeatedPage(tree, path);
    for (ItemNode* n = tree->first_child; n != nullptr; n = n->next) expanded += n->first_child != nullptr ? 1 : 0;
    FreeItemSubtree(tree);
  }
  // Without at least one expanded link the recursive check would have had nothing to examine.
  EXPECT_GT(expanded, 0u);
}

TEST_F(FavouritesTest, SaveAndExitWritesTheFavouritesToo) {
  InstallAndParse();
  ASSERT_EQ(BuildDefaultCaches(), EFI_SUCCESS);
  ASSERT_EQ(ReloadVariableCache(&VariableCache, nullptr), EFI_SUCCESS);
  StartFavourites();
  ASSERT_TRUE(AddFavouriteEntry(NonDefault(0)));
  BuildConfirmBoxPage();
  // Stands in for the page behind the box and has to outlive the confirmed action, which is why it
  // is declared at test scope.
  ItemNode frame{};
  Pages.return_page = &frame;
  ShowConfirmBox({0x28, 0x2A}, ConfirmAction::kSaveAndExit);
  ItemNode* ok = ConfirmBox.root->first_child;
  while (ok != nullptr && ok->row_id != 67) ok = ok->next;
  ASSERT_NE(ok, nullptr);
  RunConfirmedAction(ok->descriptor);
  EXPECT_EQ(GetApplication().stop, 1);
  ASSERT_TRUE(Stored(u"MyFav"));
  // The size is taken from the live count, so the addition made above must be part of what was
  // written.
  EXPECT_EQ(Stored(u"MyFav")->size(), static_cast<size_t>(Favourites.count) * sizeof(MyFavEntry));
}

}  // namespace

namespace {

// The favourites tab's page holds one question row a favourite, in order.
TEST_F(FavouritesTest, TheFavouritesTabShowsARowForEachFavourite) {
  InstallAndParse();
  ASSERT_EQ(BuildDefaultCaches(), EFI_SUCCESS);
  ASSERT_EQ(ReloadVariableCache(&VariableCache, nullptr), EFI_SUCCESS);
  ItemNode* frame = BuildAdvancedFrame();
  ASSERT_NE(frame, nullptr);
  StartFavourites();
  ItemNode* tabs = FindItemById(frame, 0x7818);
  ItemNode* tab = tabs != nullptr ? tabs->first_child : nullptr;
  while (tab != nullptr && tab->descriptor->form_id != kFavouritesFormId) tab = tab->next;
  ASSERT_NE(tab, nullptr);
  // The handler is checked first because the next line calls it directly, without going through a
  // widget event.
  ASSERT_EQ(tab->descriptor->Static()->handler, &OnFavouritesTabActivated);
  tab->descriptor->Static()->handler(tab->descriptor);
  EXPECT_EQ(Favourites.changed, 0);
  ItemNode* page = FindFormPageItemByFormId(kFavouritesFormId);
  ASSERT_NE(page, nullptr);
  std::vector<const ControlRecord*> rows;
  for (ItemNode* row = FindItemById(page, 0x781E)->first_child; row != nullptr; row = row->next) {
    rows.push_back(row->descriptor->Control());
  }
  // Compares record addresses in order, so a missing, extra or misplaced row fails.
  EXPECT_EQ(rows, Shown());
  EXPECT_EQ(FormPages.current, page);
  // TearDown releases the tree map page again, so ReleaseTreeMapPage has to accept a repeated
  // call.
  ReleaseTreeMapPage();
  ReleaseAdvancedFrame();
}

}  // namespace
