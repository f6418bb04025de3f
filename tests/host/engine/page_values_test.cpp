// Form-level submit and discard, as a driver's callback asks for them, over
// the variable cache of variables_fixture.h: two pages that link to each
// other hold a question on "Setup" and one on the HII buffer store; a third
// page has no package list.
#include "engine/page_values.h"

#include <gtest/gtest.h>

#include "engine/callback_state.h"
#include "engine/forms_sources.h"
#include "engine/frontend_upcalls.h"
#include "engine/setup_actions.h"
#include "tests/firmware/ifr_builder.h"
#include "tests/host/engine/variables_fixture.h"

namespace {

using Bytes = std::vector<UINT8>;
constexpr UINT64 kHandle = 0x5A00;
constexpr UINT32 kFirst = 1, kSecond = 2, kUnbound = 3;
constexpr UINT16 kSetupOffset = 5;  // the "Setup" question's byte
constexpr UINT16 kStoreOffset = 1;  // the store question's two bytes

class PageValuesTest : public VariablesTest {
 protected:
  PageValuesTest() {
    current_ = this;
    IfrBuilder ifr;
    setupQuestion_ = ifr.Here();
    ifr.OneOf({.prompt = 1, .questionId = 1, .varOffset = kSetupOffset}).Option(2, 0).End();
    storeQuestion_ = ifr.Here();
    ifr.Numeric({.prompt = 3, .questionId = 2, .varOffset = kStoreOffset}, 0, 0xFFFF, 1, 1).End();
    link_ = ifr.Here();
    ifr.Ref({.prompt = 4, .questionId = 3}, 2);
    ifr_ = ifr.Bytes();
    pages_.resize(4);
    for (UINT32 p = 1; p < 4; ++p) {
      pages_[p].record.HiiHandle = p == kUnbound ? 0 : kHandle;
      pages_[p].record.PageIndex = static_cast<UINT16>(p);
    }
    Add(kFirst, Question(setupQuestion_, kSetup));
    Add(kFirst, Link(kSecond));
    Add(kSecond, Question(storeQuestion_, kStore));
    Add(kSecond, Link(kFirst));
    Add(kSecond, Question(setupQuestion_, kNoStorageVariable));
    Add(kUnbound, Question(setupQuestion_, kSetup));
    Forms.pageRecord = PageRecordOf;
    Forms.pageControl = ControlOf;
    Forms.packageBytesFrom = BytesFrom;
    fake.Variables().Put(u"Setup", kSetupGuid, {0, 1, 2, 3, 4, 5, 6, 7});
    ServeStore({0xA0, 0xA1, 0xA2, 0xA3});
    EXPECT_EQ(ReloadVariableCache(&VariableCache, nullptr), EFI_SUCCESS);
  }
  ~PageValuesTest() override { current_ = nullptr; }
  void TearDown() override {
    ReleaseVisitedPages();
    VariablesTest::TearDown();
  }

  ControlRecord Question(UINTN at, UINT32 variable) {
    ControlRecord c{};
    c.HiiHandle = kHandle;
    c.VariableIndex = variable;
    c.Type = static_cast<UINT16>(ControlType::Numeric);
    c.Opcode = AddressOf(ifr_.data() + at);
    return c;
  }
  ControlRecord Link(UINT16 destination) {
    ControlRecord c = Question(link_, kNoStorageVariable);
    c.Type = static_cast<UINT16>(ControlType::Link);
    c.DestinationPage = destination;
    return c;
  }
  void Add(UINT32 page, const ControlRecord& control) {
    pages_[page].controls.push_back(control);
    pages_[page].record.ControlCount = static_cast<UINT32>(pages_[page].controls.size());
  }
  // The user's edits: a question on each page and a byte of "Setup" that
  // no question of these pages holds.
  void EditAll() {
    const UINT8 setupByte = 0x99, otherByte = 0x55;
    const UINT8 storeBytes[] = {0x34, 0x12};
    ASSERT_EQ(SetVariableBytes(kSetup, kSetupOffset, 1, &setupByte), EFI_SUCCESS);
    ASSERT_EQ(SetVariableBytes(kSetup, 2, 1, &otherByte), EFI_SUCCESS);
    ASSERT_EQ(SetVariableBytes(kStore, kStoreOffset, 2, storeBytes), EFI_SUCCESS);
  }
  std::vector<std::u16string> StoreWrites() const {
    std::vector<std::u16string> writes;
    for (const auto& text : routed) {
      if (text.find(u"&VALUE=") != std::u16string::npos) writes.push_back(text);
    }
    return writes;
  }

 private:
  struct Page {
    PageRecord record{};
    std::vector<ControlRecord> controls;
  };
  static EFI_STATUS PageRecordOf(UINT32 index, PageRecord** page) {
    if (index == 0 || index >= current_->pages_.size()) return EFI_INVALID_PARAMETER;
    *page = &current_->pages_[index].record;
    return EFI_SUCCESS;
  }
  static EFI_STATUS ControlOf(UINT32 page, UINT32 position, ControlRecord** control) {
    if (page == 0 || page >= current_->pages_.size()) return EFI_INVALID_PARAMETER;
    auto& controls = current_->pages_[page].controls;
    if (position >= controls.size()) return EFI_INVALID_PARAMETER;
    *control = &controls[position];
    return EFI_SUCCESS;
  }
  static ByteSpan BytesFrom(const UINT8* opcode) {
    const Bytes& ifr = current_->ifr_;
    if (opcode < ifr.data() || opcode >= ifr.data() + ifr.size()) return {};
    return ByteSpan(opcode, ifr.data() + ifr.size() - opcode);
  }

  static inline PageValuesTest* current_ = nullptr;
  std::vector<Page> pages_;
  Bytes ifr_;
  UINTN setupQuestion_ = 0, storeQuestion_ = 0, link_ = 0;
};

TEST_F(PageValuesTest, ApplyWritesTheQuestionsOfBothLinkedPagesOnce) {
  EditAll();
  CurrentPageIndex = kFirst;
  ASSERT_EQ(ApplyBrowserActionRequest(EFI_BROWSER_ACTION_REQUEST_FORM_APPLY), EFI_SUCCESS);
  // Only the questions' bytes reach the store; the other edit stays cached.
  EXPECT_EQ(Stored(u"Setup", kSetupGuid), (Bytes{0, 1, 2, 3, 4, 0x99, 6, 7}));
  EXPECT_EQ(Cached(kSetup), (Bytes{0, 1, 0x55, 3, 4, 0x99, 6, 7}));
  EXPECT_EQ(StoreWrites(), (std::vector<std::u16string>{Header(u"Store") + u"&OFFSET=0&WIDTH=4&VALUE=A31234A0"}));
  // The list is emptied after the action.
  EXPECT_FALSE(IsPageVisited(kFirst));
  EXPECT_EQ(Callbacks.CallbackDiscardFlag, 0);
}

TEST_F(PageValuesTest, DiscardRestoresTheLinkedPagesAndDropsTheCallbacksAnswer) {
  EditAll();
  CurrentPageIndex = kSecond;
  ASSERT_EQ(ApplyBrowserActionRequest(EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT), EFI_SUCCESS);
  EXPECT_EQ(Cached(kSetup), (Bytes{0, 1, 0x55, 3, 4, 5, 6, 7}));
  EXPECT_EQ(Cached(kStore), (Bytes{0xA0, 0xA1, 0xA2, 0xA3}));
  EXPECT_EQ(Stored(u"Setup", kSetupGuid), (Bytes{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_TRUE(StoreWrites().empty());
  EXPECT_EQ(Callbacks.CallbackDiscardFlag, 1);
  Callbacks.CallbackDiscardFlag = 0;
}

TEST_F(PageValuesTest, AShorterStoreGrowsOnSubmitAndGivesBackOnlyWhatItHoldsOnDiscard) {
  fake.Variables().Put(u"Setup", kSetupGuid, {0, 1, 2});
  const UINT8 value = 0x77;
  ASSERT_EQ(SetVariableBytes(kSetup, kSetupOffset, 1, &value), EFI_SUCCESS);
  ASSERT_EQ(DiscardPageValues(kFirst), EFI_SUCCESS);
  EXPECT_EQ(Cached(kSetup)[kSetupOffset], 0x77);
  ClearVisitedPages();
  ASSERT_EQ(SubmitPageValues(kFirst), EFI_SUCCESS);
  EXPECT_EQ(Stored(u"Setup", kSetupGuid), (Bytes{0, 1, 2, 0, 0, 0x77}));
}

TEST_F(PageValuesTest, AStoreThatIsNeverWrittenKeepsItsBytes) {
  At(kSetup).StoreFlags |= kVariableNeverWritten;
  EditAll();
  ASSERT_EQ(SubmitPageValues(kFirst), EFI_SUCCESS);
  EXPECT_EQ(Stored(u"Setup", kSetupGuid), (Bytes{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(StoreWrites().size(), 1u);
}

TEST_F(PageValuesTest, AFailedWriteIsReportedAndTheOtherPagesStillGo) {
  EditAll();
  fake.Variables().FailVariableWrite(1);
  EXPECT_NE(SubmitPageValues(kFirst), EFI_SUCCESS);
  EXPECT_EQ(StoreWrites().size(), 1u);
}

TEST_F(PageValuesTest, PageAccessorsRefusePagesWithoutPackageListsAndPositionsPastTheEnd) {
  ControlRecord* control = nullptr;
  EXPECT_EQ(GetPageControl(kUnbound, 0, &control), EFI_NOT_FOUND);
  EXPECT_EQ(GetPageControl(kFirst, 2, &control), EFI_INVALID_PARAMETER);
  UINT32 count = 0;
  ASSERT_EQ(GetPageControlCount(kSecond, &count), EFI_SUCCESS);
  EXPECT_EQ(count, 3u);
  Forms.pageRecord = nullptr;
  EXPECT_EQ(GetPageControlCount(kSecond, &count), EFI_NOT_READY);
}

}  // namespace
