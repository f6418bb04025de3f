// The option popup and the progress box through the event loop.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/engine.h"
#include "engine/strings.h"
#include "frontend/confirm_box.h"
#include "frontend/dialogs/modal_dialog.h"
#include "frontend/dialogs/option_popup.h"
#include "frontend/dialogs/progress_box.h"
#include "frontend/page_display.h"
#include "gui/layer.h"
#include "gui/widgets/controls/progress_bar.h"
#include "tests/host/frontend/dialog_fixture.h"

namespace {

using Kind = PostMenuItemKind;

// Both boxes are driven through their public calls and checked by the rows they show, the page
// that is current and the blocks left in the pool. ShowOptionPopup runs the event loop until the
// popup ends, so its tests queue keys and checks on the input first and then make the call.
// DisplayGraphicalProgress instead returns after each drawing, and its box stays the current page
// between calls until a closing call brings the old page back.
constexpr uint32_t kTitleRow = 0x14, kLegendRow = 0x1B, kOkRow = 0x16;
constexpr UINT16 kDown = 0x02;
// Strings of the driver's package that serve as the items' texts.
constexpr EFI_STRING_ID kSunday = 0x3C, kMonday = 0x3D, kTuesday = 0x3E, kWednesday = 0x3F;
constexpr EFI_STRING_ID kBootMenuTitle = 0x4E;

PostMenuItem Item(EFI_STRING_ID id, Kind kind = Kind::Normal) {
  PostMenuItem item{};
  item.StringId = id;
  item.Kind = kind;
  return item;
}

class OptionPopupTest : public DialogsTest {
 protected:
  // Passes no legend string, so the popup shows its own.
  EFI_STATUS Show(PostMenuItem* items, UINT16 count, UINT16* selection) {
    return ShowOptionPopup(nullptr, kBootMenuTitle, kNoStringId, items, count, selection);
  }
};

TEST_F(OptionPopupTest, TheListHoldsTheSelectableItemsAndTheChoiceIsTheCallersPosition) {
  // Positions 0 and 2 can be chosen; the others are barred by their kind or by the hidden string.
  // The list therefore has two entries, and one Down lands on its index 1, which must come back as
  // position 2 of this array.
  std::array items{Item(kSunday), Item(kMonday, Kind::NeverSelected), Item(kTuesday),
                   Item(kWednesday, Kind::HotKeyOnly), Item(kHiddenMenuItemId)};
  // These checks run inside Show, while the popup is up; once it has returned, the list is empty
  // and the old page is current again.
  input.Then([&] {
    EXPECT_EQ(Pages.current, OptionPopup.root);
    ASSERT_EQ(PopupList.count, 2);
    EXPECT_EQ(PopupList.strings[0], kSunday);
    EXPECT_EQ(PopupList.strings[1], kTuesday);
    EXPECT_EQ(TextOf(*Row(OptionPopup.root, kTitleRow)), u"Please select boot device:");
    // Without a legend of the caller's, the popup names its keys.
    EXPECT_EQ(TextOf(*Row(OptionPopup.root, kLegendRow)).substr(0, 3), u"↑↓:");
    Snapshot("option_popup");
  });
  Key(kDown);
  Enter();
  UINT16 selection = 0xFFFF;
  EXPECT_EQ(Show(items.data(), items.size(), &selection), EFI_SUCCESS);
  EXPECT_EQ(selection, 2);
  // The popup writes to the caller's array: the item with the hidden string comes back marked as
  // never selected.
  EXPECT_EQ(items[4].Kind, Kind::NeverSelected);
  EXPECT_EQ(Pages.current, &page_);
  EXPECT_EQ(PopupList.count, 0);
}

TEST_F(OptionPopupTest, TwoItemsOfOneStringAnswerTheFirstPosition) {
  // Down moves to the second entry of the list, which is position 2 here. The answer is still 1,
  // the first selectable position with that string, so callers can't tell two equal strings apart.
  std::array items{Item(kMonday, Kind::NeverSelected), Item(kSunday), Item(kSunday)};
  Key(kDown);
  Enter();
  UINT16 selection = 0xFFFF;
  EXPECT_EQ(Show(items.data(), items.size(), &selection), EFI_SUCCESS);
  EXPECT_EQ(selection, 1);
}

// A choice leaves the list's answer behind; the next popup, ended by Esc or
// a button, must not report it as its own.
TEST_F(OptionPopupTest, EscAndTheButtonsEndWithoutAChoiceEvenAfterAChoice) {
  std::array items{Item(kSunday), Item(kMonday), Item(kTuesday)};
  UINT16 selection = 0;
  Key(kDown);
  Key(kDown);
  Enter();
  ASSERT_EQ(Show(items.data(), items.size(), &selection), EFI_SUCCESS);
  ASSERT_EQ(selection, 2);

  Escape();
  EXPECT_EQ(Show(items.data(), items.size(), &selection), EFI_UNSUPPORTED);
  // The variable still held 2 from the choice above, so the 0 shows that a popup without a choice
  // resets it.
  EXPECT_EQ(selection, 0);
  EXPECT_TRUE(IsPopupDismissed(EFI_UNSUPPORTED));
  EXPECT_EQ(Pages.current, &page_);

  // The click is queued as a step because the button's row has to be looked up while the popup is
  // up.
  input.Then([&] { Click(*Row(OptionPopup.root, kOkRow)); });
  EXPECT_EQ(Show(items.data(), items.size(), &selection), EFI_UNSUPPORTED);
  EXPECT_EQ(Session.modal_popup_active, 0);
}

TEST_F(OptionPopupTest, NothingToChooseIsToldAndBadArgumentsAreRefused) {
  std::array items{Item(kSunday, Kind::NeverSelected), Item(kHiddenMenuItemId)};
  UINT16 selection = 7;
  // No key is queued: with nothing selectable the call returns by itself and leaves the confirm
  // box as the current page.
  EXPECT_EQ(Show(items.data(), items.size(), &selection), EFI_UNSUPPORTED);
  EXPECT_EQ(Pages.current, ConfirmBox.root);
  EXPECT_EQ(TextOf(*Row(ConfirmBox.root, 66)), u"No Valid File Available in the Selected File System");
  EXPECT_EQ(Show(items.data(), 0, &selection), EFI_UNSUPPORTED);
  // A count of zero is answered like a list without a choice, while a null list or a null result
  // pointer is an invalid parameter.
  EXPECT_EQ(Show(nullptr, 1, &selection), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Show(items.data(), items.size(), nullptr), EFI_INVALID_PARAMETER);
  // The list is still one without a choice, so this result shows that a failed allocation is
  // reported ahead of that verdict.
  fake.Pool().FailAllocation(1);
  EXPECT_EQ(Show(items.data(), items.size(), &selection), EFI_OUT_OF_RESOURCES);
}

TEST_F(OptionPopupTest, AHundredPopupsLeaveThePoolAsTheFirstDid) {
  std::array items{Item(kSunday), Item(kMonday), Item(kTuesday)};
  UINT16 selection = 0;
  Escape();
  EXPECT_EQ(Show(items.data(), items.size(), &selection), EFI_UNSUPPORTED);
  // The count is taken after a first popup, so blocks that are kept for later popups are not
  // mistaken for a leak. That popup ended by Esc and the hundred end by Enter, which makes both
  // ways out release the same.
  const UINTN blocks = fake.Pool().LiveBlocks();
  for (int i = 0; i < 100; ++i) {
    Enter();
    EXPECT_EQ(Show(items.data(), items.size(), &selection), EFI_SUCCESS);
  }
  EXPECT_EQ(fake.Pool().LiveBlocks(), blocks);
}

// One call of FormatProgressLine: its two inputs and the text expected from them.
struct LineCase {
  UINT64 percent;
  UINT8 dots;
  const char16_t* line;
};

TEST(ProgressLineTest, PercentsStopAt99AndDotsFollowFrom100) {
  // Dots count from 100 on: 99 with three dots shows none, 100 with three shows all of them. The
  // largest 64-bit value still prints as 99%, so the number never takes more than two digits.
  for (const LineCase& c : {LineCase{0, 0, u"Progress: 0%"}, LineCase{45, 0, u"Progress: 45%"},
                            LineCase{99, 3, u"Progress: 99%"}, LineCase{100, 0, u"Progress: 99%"},
                            LineCase{100, 3, u"Progress: 99%..."}, LineCase{~UINT64{0}, 2, u"Progress: 99%.."}}) {
    // The longest line, "Progress: 99%...", has 16 characters and needs 17 places with its end
    // mark.
    CHAR16 line[18];
    FormatProgressLine(c.percent, c.dots, line);
    EXPECT_EQ(std::u16string(line), c.line) << c.percent;
  }
}

class ProgressBoxTest : public DialogsTest {
 protected:
  std::u16string Line() { return TextOf(*Row(ProgressBox.root, 0x4A)); }
  // Gives the width of the filled part. The cast is unchecked, so row 0x4B must carry a progress
  // bar and the box must have been built.
  int32_t BarWidth() { return static_cast<CProgressBar*>(Row(ProgressBox.root, 0x4B)->widget)->Bar()->GetWidth(); }
};

TEST_F(ProgressBoxTest, EachCallDrawsTheBoxOnceAndReturns) {
  void* handle = nullptr;
  // The first argument selects the step: 1 opens the box, 2 updates it and 3 closes it. The same
  // handle goes through all the calls.
  EXPECT_EQ(DisplayGraphicalProgress(1, u"Updating the firmware", u"Writing block 3 of 8", nullptr, 0, &handle),
            EFI_SUCCESS);
  EXPECT_EQ(Pages.current, ProgressBox.root);
  EXPECT_EQ(Session.modal_popup_active, 0);
  EXPECT_EQ(TextOf(*Row(ProgressBox.root, 0x48)), u"Updating the firmware");
  // The opening call shows no percent line; the first update brings it.
  EXPECT_EQ(Line(), u"");
  EXPECT_EQ(DisplayGraphicalProgress(2, u"Updating the firmware", u"Writing block 4 of 8", nullptr, 45, &handle),
            EFI_SUCCESS);
  EXPECT_EQ(Line(), u"Progress: 45%");
  EXPECT_EQ(TextOf(*Row(ProgressBox.root, 0x49)), u"Writing block 4 of 8");
  const int32_t part = BarWidth();
  Pass();
  Snapshot("progress_box");
  // A null handle pointer is refused, even while the box is open.
  EXPECT_EQ(DisplayGraphicalProgress(2, u"", u"", nullptr, 45, nullptr), EFI_UNSUPPORTED);
  std::u16string lines;
  // Repeated calls at 100 percent add one dot each, and after three dots the line starts again
  // without any.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(DisplayGraphicalProgress(2, u"Done", u"", nullptr, 100, &handle), EFI_SUCCESS);
    lines += Line() + u"|";
  }
  EXPECT_EQ(lines, u"Progress: 99%|Progress: 99%.|Progress: 99%..|Progress: 99%...|Progress: 99%|");
  ASSERT_GT(BarWidth(), 0);
  // The width at 45 percent is compared with the full width at 100. Whole pixels can cost one
  // percent: of 333 pixels, 45 percent is 149, and 14900 / 333 gives 44.
  const int32_t share = part * 100 / BarWidth();
  EXPECT_GE(share, 44);
  EXPECT_LE(share, 46);
  // A step number other than the three used here is accepted too; the box closes with the next
  // call.
  EXPECT_EQ(DisplayGraphicalProgress(7, u"", u"", nullptr, 0, &handle), EFI_SUCCESS);
  EXPECT_EQ(DisplayGraphicalProgress(3, nullptr, nullptr, nullptr, 0, &handle), EFI_SUCCESS);
  EXPECT_EQ(Pages.current, &page_);
  EXPECT_TRUE(input.Done());
}

TEST_F(ProgressBoxTest, AHundredUpdatesLeaveThePoolAsTheFirstDid) {
  void* handle = nullptr;
  ASSERT_EQ(DisplayGraphicalProgress(1, u"Download", u"", nullptr, 0, &handle), EFI_SUCCESS);
  ASSERT_EQ(DisplayGraphicalProgress(2, u"Download", u"", nullptr, 0, &handle), EFI_SUCCESS);
  // Opening and one update come before the count, so both may keep what they need. Each later
  // update then has to release the texts it replaces, including at 100, where the line takes
  // another form.
  const UINTN blocks = fake.Pool().LiveBlocks();
  for (UINT64 i = 1; i <= 100; ++i) {
    ASSERT_EQ(DisplayGraphicalProgress(2, u"Download", u"", nullptr, i, &handle), EFI_SUCCESS);
  }
  EXPECT_EQ(fake.Pool().LiveBlocks(), blocks);
  EXPECT_EQ(DisplayGraphicalProgress(3, nullptr, nullptr, nullptr, 0, &handle), EFI_SUCCESS);
}

}  // namespace
