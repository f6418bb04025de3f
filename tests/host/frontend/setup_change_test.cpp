// One change through the whole setup on the board's own forms, by keyboard:
// the Tuning tab, a preset from its combo box and a number typed into its
// edit box, reviewed with F10 and saved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/variables.h"
#include "frontend/change_log.h"
#include "frontend/confirm_box.h"
#include "frontend/dialogs/modal_dialog.h"
#include "frontend/form_pages.h"
#include "frontend/page_display.h"
#include "gui/widgets/combo_box.h"
#include "gui/widgets/edit_box.h"
#include "tests/host/frontend/setup_fixture.h"

namespace {

using namespace main_forms;

constexpr EFI_GUID kChangeLogGuid = {0x4034591C, 0x48EA, 0x4CDC, {0x86, 0x4F, 0xE7, 0xCB, 0x61, 0xCF, 0xD0, 0xF2}};
constexpr UINT16 kUp = 0x01, kRight = 0x03, kDown = 0x02, kF10 = 0x14;
constexpr uint32_t kLastModifiedItem = 0x7832, kPanelListItem = 0xA011, kBoxTitleRow = 65, kBoxTextRow = 66;

class SetupChangeTest : public SetupSessionTest {
 protected:
  void OpenTuning() {
    Key(kRight);
    Key(kRight);
    Play();
    Wait(500);
    ASSERT_EQ(FormPages.form_id, kTuningForm);
    ASSERT_NE(ValueOf(kSystemTuningQuestion), nullptr);
  }
};

TEST_F(SetupChangeTest, TheComboBoxShowsItsOptionAndOpensItsList) {
  std::vector<UINT8> setup = SavedSetup();
  setup[kTuningOffset] = 2;
  Start(setup);
  OpenTuning();
  ItemNode& tuning = *ValueOf(kSystemTuningQuestion);
  ASSERT_EQ(tuning.widget_type, WidgetType::kComboBox);
  auto* combo = static_cast<CComboBox*>(tuning.widget);
  EXPECT_EQ(ShownText(tuning), u"Performance");
  Wait(500);
  Snapshot("tuning_page");
  Enter();
  Key(kDown);
  Play();
  EXPECT_TRUE(combo->IsOpen());
  Wait(500);
  Snapshot("tuning_list");
}

TEST_F(SetupChangeTest, ANumberTypedIntoItsBoxIsCommittedOnEnter) {
  std::vector<UINT8> setup = SavedSetup();
  setup[kCpuRatioOffset] = 35;
  Start(setup);
  OpenTuning();
  ItemNode& ratio = *ValueOf(kCpuRatioQuestion);
  ASSERT_EQ(ratio.widget_type, WidgetType::kEditBox);
  // The ratio is an unsigned byte, and its box knows its two digits.
  EXPECT_EQ(static_cast<CEditBox*>(ratio.widget)->ValueType(), WidgetValueType::kUnsigned8);
  EXPECT_EQ(static_cast<CEditBox*>(ratio.widget)->MaximumLength(), 2);
  EXPECT_EQ(ShownText(ratio), u"35");
  Key(kDown);
  Key(0, u'\b');
  Key(0, u'4');
  Play();
  EXPECT_EQ(ShownText(ratio), u"34");
  Enter();
  Play();
  EXPECT_EQ(CachedSetup(kCpuRatioOffset), 34);
  EXPECT_EQ(ShownText(ratio), u"34");
}

// 99 is above the ratio's 60: the error box comes up once, its Ok brings
// the page back with the stored 35, and nothing is committed.
TEST_F(SetupChangeTest, ANumberOutOfRangeIsToldOnceAndTheStoredOneComesBack) {
  std::vector<UINT8> setup = SavedSetup();
  setup[kCpuRatioOffset] = 35;
  Start(setup);
  OpenTuning();
  ItemNode& ratio = *ValueOf(kCpuRatioQuestion);
  Key(kDown);
  Key(0, u'\b');
  Key(0, u'\b');
  Key(0, u'9');
  Key(0, u'9');
  Enter();
  input.Then([this] {
    ASSERT_TRUE(IsModalDialogRunning());
    const ItemNode* title = Row(SingleButtonBox.root, kBoxTitleRow);
    const ItemNode* text = Row(SingleButtonBox.root, kBoxTextRow);
    ASSERT_NE(title, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(TextOf(*title), u"ERROR");
    EXPECT_EQ(TextOf(*text), u"Invalid Input Range");
  });
  Enter();  // the box's Ok
  input.Then([] { EXPECT_FALSE(IsModalDialogRunning()) << "the box came up a second time"; });
  Play();
  EXPECT_FALSE(IsModalDialogRunning());
  EXPECT_EQ(CachedSetup(kCpuRatioOffset), 35);
  EXPECT_EQ(ShownText(ratio), u"35");
}

// The whole road: a preset from the list, a number typed after it (the
// preset's commit refreshes the page between), the review and the save.
TEST_F(SetupChangeTest, APresetAndANumberAreReviewedAndSavedInExactlyTheirBytes) {
  const std::vector<UINT8> setup = SavedSetup();
  Start(setup);
  OpenTuning();
  ItemNode& tuning = *ValueOf(kSystemTuningQuestion);
  Enter();
  Key(kDown);
  Enter();
  Play();
  Wait(1500);  // a page tick refreshes the values
  EXPECT_EQ(ShownText(tuning), u"Quiet");
  EXPECT_EQ(CachedSetup(kTuningOffset), 1);
  ItemNode& ratio = *ValueOf(kCpuRatioQuestion);
  Key(kDown);
  Key(0, u'\b');
  Key(0, u'4');
  Play();
  Wait(1500);
  EXPECT_EQ(ShownText(ratio), u"4");
  Enter();
  Play();
  EXPECT_EQ(CachedSetup(kCpuRatioOffset), 4);
  Key(kF10);
  Play();
  Wait(500);
  Snapshot("review");
  Enter();
  Play();
  const std::vector<UINT8> stored = StoredSetup();
  ASSERT_EQ(stored.size(), setup.size());
  std::vector<UINTN> changed;
  for (UINTN i = 0; i < stored.size(); ++i) {
    if (stored[i] != setup[i]) changed.push_back(i);
  }
  EXPECT_EQ(changed, (std::vector<UINTN>{kCpuRatioOffset, kTuningOffset}));
  EXPECT_EQ(stored[kTuningOffset], 1);
  EXPECT_EQ(stored[kCpuRatioOffset], 4);
  EXPECT_EQ(Session.reset_required, 1);
  // The review's lines went to the log, after its time line.
  const auto log = fake.Variables().Data(u"BiosEventLog", kChangeLogGuid);
  ASSERT_TRUE(log.has_value());
  TextLines lines;
  SplitChangeLog(*log, lines);
  std::vector<std::u16string> texts;
  for (UINTN i = 1; i < lines.Count(); ++i) texts.emplace_back(lines.At(i));
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"System Tuning [Normal]->[Quiet]", u"CPU Core Ratio [0]->[4]"}));
}

// The voltage offset means something only in offset mode: its row follows
// the mode's one-of at once.
TEST_F(SetupChangeTest, ADependentRowGreysOutAndComesBackWithTheOneOfItDependsOn) {
  Start(SavedSetup());
  OpenTuning();
  ItemDescriptor& offset = *ValueOf(kCpuVoltageOffsetQuestion)->descriptor;
  EXPECT_EQ(offset.state, ItemState::kDisabled);
  Key(kDown);
  Key(kDown);
  Enter();  // the mode's list: Auto, Manual, Offset
  Key(kDown);
  Key(kDown);
  Enter();
  Play();
  Wait(500);
  EXPECT_EQ(CachedSetup(kVoltageModeOffset), 2);
  EXPECT_EQ(offset.state, ItemState::kNormal);
  Enter();
  Key(kUp);
  Key(kUp);
  Enter();
  Play();
  Wait(500);
  Snapshot("tuning_greyed");
  EXPECT_EQ(CachedSetup(kVoltageModeOffset), 0);
  EXPECT_EQ(offset.state, ItemState::kDisabled);
}

// "Last Modified" on the bottom bar lists what the saves logged, both
// blocks of two saves with their time lines; Cancel goes back.
TEST_F(SetupChangeTest, LastModifiedListsTheLoggedSaves) {
  const std::u16string lines[] = {u"2026/12/29 10:00", u"System Tuning [Normal]->[Quiet]", u"2026/12/29 11:00",
                                  u"CPU Core Ratio [0]->[4]"};
  std::vector<UINT8> log;
  for (const std::u16string& line : lines) {
    const auto* bytes = reinterpret_cast<const UINT8*>(line.c_str());
    log.insert(log.end(), bytes, bytes + (line.size() + 1) * sizeof(char16_t));
  }
  fake.Variables().Put(u"BiosEventLog", kChangeLogGuid, log);
  Start(SavedSetup());
  ItemNode* frame = Pages.current;
  ItemNode* button = FindItemById(frame, kLastModifiedItem);
  ASSERT_NE(button, nullptr);
  Click(*button);
  Play();
  Wait(500);
  Snapshot("last_modified");
  ASSERT_NE(Pages.current, frame);
  ItemNode* list = FindItemById(Pages.current, kPanelListItem);
  ASSERT_NE(list, nullptr);
  std::vector<std::u16string> shown;
  for (ItemNode* row = list->first_child; row != nullptr; row = row->next) {
    shown.emplace_back(reinterpret_cast<const char16_t*>(row->descriptor->cached_value));
  }
  EXPECT_EQ(shown, std::vector<std::u16string>(std::begin(lines), std::end(lines)));
  Enter();  // on Cancel
  Play();
  EXPECT_EQ(Pages.current, frame);
}

// The board refuses Resizable BAR without the decoding above 4 GB: the save
// is refused and told, nothing is stored or logged, and the session goes on
// with the edits.
TEST_F(SetupChangeTest, ARefusedSaveIsToldAndTheEditsStay) {
  std::vector<UINT8> setup = SavedSetup();
  setup[kAbove4GOffset] = 0;
  setup[kResizableBarOffset] = 1;
  Start(setup);
  OpenTuning();
  Key(kDown);
  Key(0, u'4');
  Enter();
  Key(kF10);
  Enter();  // Ok: the save is refused
  input.Then([this] {
    EXPECT_TRUE(IsModalDialogRunning());
    Snapshot("refused_save");
    // The box once came up with an empty title.
    const ItemNode* title = Row(SingleButtonBox.root, kBoxTitleRow);
    const ItemNode* text = Row(SingleButtonBox.root, kBoxTextRow);
    ASSERT_NE(title, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(TextOf(*title), u"Submit error");
    EXPECT_FALSE(TextOf(*text).empty());
  });
  Enter();  // the message's Ok
  Play();
  Wait(300);
  EXPECT_EQ(StoredSetup(), setup);
  EXPECT_FALSE(fake.Variables().Data(u"BiosEventLog", kChangeLogGuid).has_value());
  EXPECT_EQ(GetApplication().stop, 0);
  EXPECT_EQ(Session.reset_required, 0);
  EXPECT_EQ(CachedSetup(kCpuRatioOffset), 4);
}

// F2, F5 and Esc on the frame, each confirmed with Ok after the ratio was
// typed: the previous values, the defaults, or leaving for the front page
// without a save. Nothing is stored and setup goes on.
struct FunctionKeyCase {
  const char* name;
  UINT16 key;
  UINT8 ratio;  // in the cache afterwards
  UINT8 cas;
};
constexpr UINT8 kStoredRatio = 35, kStoredCas = 20;

class FunctionKeyTest : public SetupChangeTest, public testing::WithParamInterface<FunctionKeyCase> {};

TEST_P(FunctionKeyTest, DoesWhatItSays) {
  const FunctionKeyCase& k = GetParam();
  std::vector<UINT8> setup = SavedSetup();
  setup[kCpuRatioOffset] = kStoredRatio;
  setup[kCasLatencyOffset] = kStoredCas;
  Start(setup);
  OpenTuning();
  Key(kDown);
  Key(0, u'\b');
  Key(0, u'\b');
  Key(0, u'4');
  Enter();
  Key(k.key);
  Enter();  // Ok
  Play();
  Wait(300);
  EXPECT_EQ(CachedSetup(kCpuRatioOffset), k.ratio);
  EXPECT_EQ(CachedSetup(kCasLatencyOffset), k.cas);
  EXPECT_EQ(GetApplication().stop, 0);
  EXPECT_EQ(Session.reset_required, 0);
  EXPECT_EQ(StoredSetup(), setup);
}

INSTANTIATE_TEST_SUITE_P(OnTheFrame, FunctionKeyTest,
                         testing::Values(FunctionKeyCase{"PreviousValues", 0x0C, kStoredRatio, kStoredCas},
                                         FunctionKeyCase{"Defaults", 0x0F, 0, 16},
                                         FunctionKeyCase{"LeaveWithoutSaving", 0x17, kStoredRatio, kStoredCas}),
                         [](const testing::TestParamInfo<FunctionKeyCase>& info) { return info.param.name; });

// Before the first save no store holds "Setup": the pages show the
// standard defaults, and the save writes them with the change.
TEST_F(SetupChangeTest, WithoutAStoredSetupThePagesAndTheSaveStartFromTheDefaults) {
  StartWithoutSetup();
  OpenTuning();
  EXPECT_EQ(ShownText(*ValueOf(kCasLatencyQuestion)), u"16");
  Key(kDown);
  Key(0, u'7');
  Enter();
  Key(kF10);
  Enter();
  Play();
  const std::vector<UINT8> stored = StoredSetup();
  ASSERT_EQ(stored.size(), kSetupSize);
  EXPECT_EQ(stored[kCpuRatioOffset], 7);
  EXPECT_EQ(stored[kCasLatencyOffset], 16);
}

// A checkbox changed in the cache behind the pages, as a loaded settings
// profile changes it, is reviewed with the texts of both its states.
TEST_F(SetupChangeTest, ACheckBoxIsReviewedInBothItsStates) {
  std::vector<UINT8> setup = SavedSetup();
  setup[kFastBootOffset] = 1;
  Start(setup);
  VariableCache[0].Buffer[kFastBootOffset] = 0;
  TextLines lines;
  BuildChangeLines(lines);
  std::vector<std::u16string> texts;
  for (UINTN i = 0; i < lines.Count(); ++i) texts.emplace_back(lines.At(i));
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"Fast Boot [Enabled]->[Disabled]"}));
}

}  // namespace
