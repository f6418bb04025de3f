// The list box of the POST menu: the cursor passes over what it cannot
// stand on, stops when nothing is left, scrolls long lists and answers hot
// keys.
#include <gtest/gtest.h>

#include <vector>

#include "engine/forms_sources.h"
#include "tests/firmware/ifr_builder.h"
#include "tests/host/textui/box_fixture.h"
#include "textui/built_opcodes.h"
#include "textui/screen.h"

namespace {

PostMenuItem Item(EFI_STRING_ID id, PostMenuItemKind kind = PostMenuItemKind::Normal) {
  PostMenuItem item{};
  item.StringId = id;
  item.Kind = kind;
  return item;
}

class ListBoxTest : public BoxTest {
 protected:
  void TearDown() override {
    IgnoreStatus(ListBoxControlClass.Control.Object.Destroy(list_, true));
    BoxTest::TearDown();
  }
  ListBoxControl& Make(const std::vector<PostMenuItem>& items, UINT16 neverSelected = 0) {
    BaseObject* object = nullptr;
    EXPECT_EQ(ListBoxControlClass.Control.Object.Create(&object), EFI_SUCCESS);
    list_ = static_cast<ListBoxControl*>(object);
    const ListBoxSetup setup = {.TitleId = kTitleId,
                                .ItemCount = static_cast<UINT16>(items.size()),
                                .Items = items.data(),
                                .LegendId = 0,
                                .Record = &record_,
                                .NeverSelectedCount = neverSelected};
    EXPECT_EQ(ListBoxControlClass.SetListItems(list_, &setup), EFI_SUCCESS);
    IgnoreStatus(list_->Methods->SetCallback(list_, nullptr, Store, nullptr));
    return *list_;
  }
  static void Store(BaseObject*, BaseObject*, void* data) {
    reported = data == nullptr ? -1 : *static_cast<UINT16*>(data);
  }
  void Press(UINT16 scan, CHAR16 character = 0) {
    IgnoreStatus(list_->Methods->HandleAction(list_, &Key(scan, character)));
  }

  static inline int reported = -2;
  ListBoxControl* list_ = nullptr;
  ControlRecord record_ = RecordForOpcode(nullptr, kEngineStringsHandle, ControlType::Locked);
};

TEST_F(ListBoxTest, TheCursorPassesOverSeparatorsAndGreyedItemsAndWraps) {
  ListBoxControl& list = Make({Item(kFirstItemId), Item(0), Item(kFirstItemId + 1, PostMenuItemKind::Greyed),
                               Item(kFirstItemId + 2), Item(kFirstItemId + 3, PostMenuItemKind::NeverSelected)},
                              1);
  Press(SCAN_DOWN);
  EXPECT_EQ(list.Selected, 3);
  Press(SCAN_DOWN);  // the never-selected item is not listed: back to the top
  EXPECT_EQ(list.Selected, 0);
  Press(SCAN_UP);
  EXPECT_EQ(list.Selected, 3);
  Press(0, u'\r');
  EXPECT_EQ(reported, 3);
  Press(SCAN_ESC);
  EXPECT_EQ(reported, -1);
}

TEST_F(ListBoxTest, UpAndDownEndWhenEveryItemIsGreyed) {
  ListBoxControl& list = Make({Item(kFirstItemId), Item(kFirstItemId + 1), Item(kFirstItemId + 2)});
  for (UINT16 i = 0; i < list.ItemCount; ++i) list.Items[i].Kind = PostMenuItemKind::Greyed;
  Press(SCAN_DOWN);
  Press(SCAN_UP);
  EXPECT_EQ(list.Selected, 0);
}

TEST_F(ListBoxTest, ALongListScrollsWithTheSelection) {
  std::vector<PostMenuItem> items(25, Item(kFirstItemId));
  ListBoxControl& list = Make(items);
  ASSERT_EQ(list.Methods->Draw(&list), EFI_SUCCESS);
  EXPECT_EQ(list.ScrollBarShown, 1);
  EXPECT_EQ(list.Height, ScreenRows - 10);
  const UINT32 column = list.Left + list.Width - 2u;
  EXPECT_EQ(Screen.Current->Characters[(list.Top + 1) * ScreenColumns + column], u'▲');
  EXPECT_EQ(Screen.Current->Characters[(list.Top + list.Height - 2) * ScreenColumns + column], u'▼');
  for (int i = 0; i < 24; ++i) Press(SCAN_DOWN);
  ASSERT_EQ(list.Methods->Draw(&list), EFI_SUCCESS);
  EXPECT_EQ(list.Selected, 24);
  EXPECT_EQ(list.LastVisible, 24);
  EXPECT_EQ(list.FirstVisible, 24 - (list.Height - 2) + 1);
  Press(SCAN_DOWN);
  ASSERT_EQ(list.Methods->Draw(&list), EFI_SUCCESS);
  EXPECT_EQ(list.FirstVisible, 0);
}

TEST_F(ListBoxTest, AHotKeySelectsANormalItemAndReportsANeverSelectedOneInPlace) {
  std::vector<PostMenuItem> items = {Item(kFirstItemId), Item(kFirstItemId + 1),
                                     Item(kFirstItemId + 2, PostMenuItemKind::NeverSelected)};
  items[1].HotKeyCharacter = u'b';
  items[2].HotKeyScanCode = SCAN_F8;
  ListBoxControl& list = Make(items, 1);
  Press(0, u'b');
  EXPECT_EQ(list.Selected, 1);
  EXPECT_EQ(reported, 1);
  Press(SCAN_F8);
  EXPECT_EQ(reported, 2);
  EXPECT_EQ(list.Selected, 1);
}

// The choices of a question: its options become the items, its prompt the
// title, and Page Up and Page Down move by a window within the list.
std::vector<UINT8> questionIfr;
ByteSpan QuestionBytesFrom(const UINT8* opcode) {
  if (opcode < questionIfr.data() || opcode >= questionIfr.data() + questionIfr.size()) return {};
  return ByteSpan(opcode, questionIfr.data() + questionIfr.size() - opcode);
}

TEST_F(ListBoxTest, QuestionOptionsAreListedAndPagedThrough) {
  IfrBuilder ifr;
  ifr.OneOf({.prompt = kTitleId, .help = 0, .questionId = 1, .varStoreId = 1, .varOffset = 0, .flags = 0}, 1);
  for (UINT16 i = 0; i < 30; ++i) ifr.Option(kFirstItemId + i % 4, i);
  ifr.End();
  questionIfr = ifr.Bytes();
  const FormsSources saved = Forms;
  Forms.packageBytesFrom = QuestionBytesFrom;
  BaseObject* object = nullptr;
  ASSERT_EQ(ListBoxControlClass.Control.Object.Create(&object), EFI_SUCCESS);
  list_ = static_cast<ListBoxControl*>(object);
  const ControlRecord question = RecordForOpcode(questionIfr.data(), kEngineStringsHandle, ControlType::OneOf);
  ASSERT_EQ(list_->Methods->Initialize(list_, &question), EFI_SUCCESS);
  Forms = saved;
  ASSERT_EQ(list_->ItemCount, 30);
  ASSERT_NE(list_->Title, nullptr);
  EXPECT_EQ(std::u16string(list_->Title), u"Question");
  EXPECT_EQ(list_->Height, ScreenRows - 10);
  IgnoreStatus(list_->Methods->SetCallback(list_, nullptr, Store, nullptr));
  const UINT16 page = static_cast<UINT16>(list_->Height - 3);
  Press(SCAN_PAGE_DOWN);
  EXPECT_EQ(list_->Selected, page);
  Press(SCAN_PAGE_DOWN);
  Press(SCAN_PAGE_DOWN);
  EXPECT_EQ(list_->Selected, 29);
  Press(SCAN_PAGE_UP);
  EXPECT_EQ(list_->Selected, 29 - page);
  ASSERT_EQ(list_->Methods->Draw(list_), EFI_SUCCESS);
  Press(0, u'\r');
  EXPECT_EQ(reported, 29 - page);
}

}  // namespace
