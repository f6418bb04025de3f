// The message boxes, the option popup and the progress box through the
// real event loop: keys and clicks in, answers, the page returned to and
// the pool out; a box opened over another keeps each one's answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/upcalls.h"
#include "frontend/confirm_box.h"
#include "frontend/dialogs/dialog_pages.h"
#include "frontend/dialogs/modal_dialog.h"
#include "frontend/dialogs/option_popup.h"
#include "frontend/dialogs/progress_box.h"
#include "frontend/message_box.h"
#include "frontend/page_display.h"
#include "frontend/style_table.h"
#include "gui/layer.h"
#include "tests/host/frontend/dialog_fixture.h"

namespace {

// Both box pages use the same row ids; the one-button page has no row 68.
constexpr uint32_t kTitleRow = 65, kTextRow = 66, kOkRow = 67, kCancelRow = 68;
constexpr EFI_STRING_ID kSaveExitTitle = 0x28, kSaveExitText = 0x2A;

class MessageBoxTest : public DialogsTest {
 protected:
  // A missing row is recorded as a failure, and page_ stands in for it so that the caller can go
  // on without a null reference.
  ItemNode& Button(ConfirmBoxPage& page, uint32_t row) {
    ItemNode* node = Row(page.root, row);
    EXPECT_NE(node, nullptr);
    return node != nullptr ? *node : page_;
  }
};

enum class Press { kEnter, kEscape, kClickOk, kClickCancel };

// One box, one way to answer it and the result: 0 for the first button or Enter, 1 for the second
// button or Escape.
struct BoxCase {
  const char* name;
  UINT8 type;
  Press press;
  UINT8 answer;
  const char16_t* ok;
  const char16_t* cancel;  // null: the box has one button
};

class MessageBoxAnswerTest : public MessageBoxTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(MessageBoxAnswerTest, ButtonsAndKeysAnswerAndThePageComesBack) {
  const BoxCase& c = GetParam();
  ConfirmBoxPage& page = c.cancel == nullptr ? SingleButtonBox : ConfirmBox;
  // These checks are queued first, so they see the box before the key or click that closes it.
  input.Then([&] {
    EXPECT_EQ(Pages.current, page.root);
    EXPECT_EQ(TextOf(Button(page, kTitleRow)), u"Save & Exit Setup");
    EXPECT_EQ(TextOf(Button(page, kOkRow)), c.ok);
    if (c.cancel != nullptr) EXPECT_EQ(TextOf(Button(page, kCancelRow)), c.cancel);
  });
  switch (c.press) {
    case Press::kEnter:
      Enter();
      break;
    case Press::kEscape:
      Escape();
      break;
    case Press::kClickOk:
      // Click needs the laid-out button to find its position, so it is called from a step once the
      // box is up. Its three pointer reports join the end of the queue and are played by the same
      // box.
      input.Then([&] { Click(Button(page, kOkRow)); });
      break;
    case Press::kClickCancel:
      input.Then([&] { Click(Button(page, kCancelRow)); });
      break;
  }
  // 0xAA is neither answer, so a box that never writes its result fails the comparison.
  UINT8 answer = 0xAA;
  EXPECT_EQ(ShowMessageBoxIds(kSaveExitTitle, kSaveExitText, c.type, &answer), EFI_SUCCESS);
  EXPECT_EQ(answer, c.answer);
  EXPECT_TRUE(input.Done());
  EXPECT_EQ(Pages.current, &page_);
  EXPECT_EQ(Session.modal_popup_active, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, MessageBoxAnswerTest,
    ::testing::Values(BoxCase{"OkCancelEnterConfirms", 2, Press::kEnter, 0, u"Ok", u"Cancel"},
                      BoxCase{"OkCancelEscapeDeclines", 2, Press::kEscape, 1, u"Ok", u"Cancel"},
                      BoxCase{"CancelClickDeclines", 2, Press::kClickCancel, 1, u"Ok", u"Cancel"},
                      BoxCase{"YesClickConfirms", kMessageBoxYesNo, Press::kClickOk, 0, u"Yes", u"No"},
                      BoxCase{"NoClickDeclines", kMessageBoxYesNo, Press::kClickCancel, 1, u"Yes", u"No"},
                      BoxCase{"SingleOkConfirms", kMessageBoxOk, Press::kClickOk, 0, u"Ok", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageBoxTest, TheSingleButtonSitsAloneAndTheNextBoxHasTwoAgain) {
  // The first box is shown and answered before the second one's steps are queued, so each script
  // meets its own box. The lone button sits at 480 in design units; the pair sits at 520 and 660.
  input.Then([&] {
    EXPECT_EQ(Row(SingleButtonBox.root, kCancelRow), nullptr);
    EXPECT_EQ(LayerOf(Button(SingleButtonBox, kOkRow))->GetX(), ScaleHorizontal(480));
  });
  input.Then([&] { Snapshot("message_box_ok"); });
  Enter();
  EXPECT_EQ(ShowMessageBoxTexts(u"Note", u"Done.", kMessageBoxOk, nullptr), EFI_SUCCESS);
  input.Then([&] {
    EXPECT_EQ(Pages.current, ConfirmBox.root);
    EXPECT_EQ(LayerOf(Button(ConfirmBox, kOkRow))->GetX(), ScaleHorizontal(520));
    EXPECT_EQ(LayerOf(Button(ConfirmBox, kCancelRow))->GetX(), ScaleHorizontal(660));
    EXPECT_EQ(TextOf(Button(ConfirmBox, kTextRow)), u"Really?");
  });
  Escape();
  EXPECT_EQ(ShowMessageBoxTexts(u"Question", u"Really?", 2, nullptr), EFI_SUCCESS);
}

// F12 over a question: the capture's message is answered with its "Ok",
// and the question is still there, waiting for its own answer.
TEST_F(MessageBoxTest, ABoxOverABoxKeepsEachAnswer) {
  UINT8 inner = 0xAA;
  input.Then([&] {
    // Enter is queued from within a running step, so its steps are played by the loop of the inner
    // box that the next line opens. That call returns once the inner box is answered, and only
    // then are the checks for the outer box queued.
    Enter();
    EXPECT_EQ(ShowMessageBoxTexts(u"Screen Capture Failed", u"No USB drive.", kMessageBoxOk, &inner), EFI_SUCCESS);
    // Back in the question's loop, its box is up again.
    input.Then([&] {
      EXPECT_EQ(Pages.current, ConfirmBox.root);
      EXPECT_EQ(TextOf(Button(ConfirmBox, kTitleRow)), u"Save & Exit Setup");
      EXPECT_EQ(TextOf(Button(ConfirmBox, kOkRow)), u"Yes");
      // Closing the inner box must not clear the flag, because the question is still open.
      EXPECT_EQ(Session.modal_popup_active, 1);
      Snapshot("message_box_yes_no");
      Click(Button(ConfirmBox, kCancelRow));
    });
  });
  // The outer answer is 1 from the click on "No", while the inner one stays 0 from Enter; a shared
  // result would make the two equal.
  EXPECT_EQ(ShowConfirmBoxModal({kSaveExitTitle, kSaveExitText}, kMessageBoxYesNo), 1);
  EXPECT_EQ(inner, 0);
  EXPECT_TRUE(input.Done());
  EXPECT_EQ(Pages.current, &page_);
}

// A message may be shown from the handler of a box's own button: showing
// it rebuilds no page, so that button's widget stays alive.
TEST_F(MessageBoxTest, AOneButtonBoxRebuildsNoPage) {
  // This call returns with the box still unanswered, which leaves its button's widget in place to
  // be compared later.
  ShowConfirmBox(ConfirmBoxes::kSaveChanges, ConfirmAction::kReturn);
  ItemNode& ok = Button(ConfirmBox, kOkRow);
  // Rebuilding the page would replace this widget, so the same pointer after the message shows
  // that the two-button page was left alone.
  CWidget* const widget = ok.widget;
  ASSERT_NE(widget, nullptr);
  Enter();
  EXPECT_EQ(ShowMessageBoxTexts(u"Saved", u"The settings were saved.", kMessageBoxOk, nullptr), EFI_SUCCESS);
  EXPECT_EQ(ok.widget, widget);
  EXPECT_NE(Row(ConfirmBox.root, kCancelRow), nullptr);
}

TEST_F(MessageBoxTest, AHundredBoxesLeaveThePoolAsTheFirstDid) {
  int opened = 0;
  auto open = [&] {
    Enter();
    // The count goes up before the test, so the first call opens a Yes/No box, the second an Ok
    // box, and so on in turn.
    const UINT8 type = ++opened % 2 == 0 ? kMessageBoxOk : kMessageBoxYesNo;
    EXPECT_EQ(ShowMessageBoxTexts(u"Title", u"Text", type, nullptr), EFI_SUCCESS);
  };
  // Each page gets its widgets on its first showing.
  open();
  // Two openings are needed before counting, one for each page. Counting after the first alone
  // would take the second page's first widgets for a leak.
  open();
  const UINTN blocks = fake.Pool().LiveBlocks();
  for (int i = 0; i < 100; ++i) open();
  EXPECT_EQ(fake.Pool().LiveBlocks(), blocks);
}

TEST_F(MessageBoxTest, TheSessionAnswersThePostManagerAndGivesItsMembersBack) {
  // SetUp has already started the session. It is ended here so that the members read next are the
  // ones in place outside a session.
  EndSessionDialogs();
  POST_MANAGER_PROTOCOL& services = PostManagerServices();
  const auto text_box = services.ShowPostMessageBox;
  const auto text_menu = services.ShowPostMenu;
  StartSessionDialogs();
  EXPECT_NE(services.ShowPostMessageBox, text_box);
  EXPECT_NE(services.ShowPostMenu, text_menu);
  EXPECT_EQ(services.InitProgressBar(0, 0, 0, 0, 0), EFI_SUCCESS);
  UINT8 choice = 0xAA;
  Escape();
  // Type 2 has a cancel button, so the queued Escape gives 1 through the protocol member, just as
  // it does through a direct call.
  EXPECT_EQ(services.ShowPostMessageBox(u"Update", u"Flash now?", 2, &choice), EFI_SUCCESS);
  EXPECT_EQ(choice, 1);
  EndSessionDialogs();
  EXPECT_EQ(services.ShowPostMessageBox, text_box);
  EXPECT_EQ(services.ShowPostMenu, text_menu);
  // Started again because TearDown ends the session itself.
  StartSessionDialogs();
}

}  // namespace
