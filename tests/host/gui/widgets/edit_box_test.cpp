/*
 * Types into an entry box for numbers, strings and passwords and checks what it shows, what it
 * commits and what it refuses. Bind and BindText set the limits and the starting value and focus
 * the box; Type then feeds it keys, Shown reads the visible text, and Commits returns the recorded
 * commits with their bytes. Style property 355 switches some tests to auto-commit, where leaving
 * the box or stepping commits without Enter. A second fixture adds an on-screen input panel
 * through a fake overlay protocol and checks that clicks open and close it.
 */
#include "gui/widgets/edit_box.h"

#include <cstring>

#include "frontend/item_tree.h"
#include "gui/files/image_cache.h"
#include "gui/layer.h"
#include "gui/text/text_element.h"
#include "gui/widgets/controls/pointer_overlay.h"
#include "tests/host/gui/widgets/input_fixture.h"

namespace {

// Bounds and values are raw bits in 64-bit fields. A signed bound is first cast to the unsigned
// type of its own width: -100 in eight bits is stored as 156, which read back as a signed byte is
// -100 again.
struct NumberBox {
  WidgetValueType type;
  BindingKind kind;
  uint64_t minimum;
  uint64_t maximum;
  uint64_t step;
  DisplayFlag display;
  uint64_t value;
};

// Takes the low-order bytes, which relies on a little-endian host: Bytes(0xA1F, 2) gives 1F 0A.
// The width must not exceed 8, the size of the source.
std::vector<uint8_t> Bytes(uint64_t value, size_t width) {
  std::vector<uint8_t> bytes(width);
  std::memcpy(bytes.data(), &value, width);
  return bytes;
}

size_t WidthOf(WidgetValueType type) {
  switch (type) {
    case WidgetValueType::kUnsigned8:
    case WidgetValueType::kSigned8:
      return 1;
    case WidgetValueType::kUnsigned16:
    case WidgetValueType::kSigned16:
      return 2;
    case WidgetValueType::kUnsigned32:
    case WidgetValueType::kSigned32:
      return 4;
    // The 64-bit types end up here, as would a type that is not a number.
    default:
      return 8;
  }
}

class EditBoxTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    box = Make<CEditBox>(root, 100, 100, 240, 32);
    box->SetCallbackContext(kTestItem);
    box->SetCallback(Record);
  }

  // The front end's order: binding, type, value, focusable, state.
  void Bind(const NumberBox& n) {
    auto range = AllocateZeroed<RangeBinding>();
    range->kind = n.kind;
    range->minimum = n.minimum;
    range->maximum = n.maximum;
    range->step = n.step;
    range->display = n.display;
    box->SetBindingKind(n.kind);
    // Release gives up this function's ownership, so the record is not freed when range goes out
    // of scope.
    box->SetBinding(range.Release());
    box->SetValueType(n.type);
    SetNumber(n.value, WidthOf(n.type));
    Focus(*box);
    box->SetState(WidgetState::kNormal);
  }
  void SetNumber(uint64_t value, size_t width) {
    auto buffer = AllocateZeroed<uint8_t>(width);
    std::memcpy(buffer.Get(), &value, width);
    box->SetValue(std::move(buffer), width);
  }
  // Lengths count characters, while the value's size counts bytes including the terminator, which
  // the zeroed buffer supplies. "abc" is therefore passed as 8 bytes.
  void BindText(WidgetValueType type, uint16_t minimum, uint16_t maximum, std::u16string_view text) {
    auto lengths = AllocateZeroed<TextLengthBinding>();
    lengths->kind = BindingKind::kTextLength;
    lengths->minimum_length = minimum;
    lengths->maximum_length = maximum;
    box->SetBindingKind(BindingKind::kTextLength);
    box->SetBinding(lengths.Release());
    box->SetValueType(type);
    auto value = AllocateZeroed<uint8_t>((text.size() + 1) * 2);
    std::memcpy(value.Get(), text.data(), text.size() * 2);
    box->SetValue(std::move(value), (text.size() + 1) * 2);
    Focus(*box);
    box->SetState(WidgetState::kNormal);
  }
  // Returns whole notifications rather than indices, because an entry box delivers its result in
  // the lent bytes.
  std::vector<Notification> Commits() const {
    std::vector<Notification> commits;
    for (const Notification& note : *notes) {
      if (note.code == WidgetNotifyCode::kActivated) commits.push_back(note);
    }
    return commits;
  }
  std::u16string Shown() const { return box->Text()->Text() != nullptr ? box->Text()->Text() : u""; }

  CEditBox* box = nullptr;
};

constexpr auto U8 = WidgetValueType::kUnsigned8;
constexpr auto U16 = WidgetValueType::kUnsigned16;
constexpr auto U64 = WidgetValueType::kUnsigned64;
constexpr auto S8 = WidgetValueType::kSigned8;
constexpr auto S32 = WidgetValueType::kSigned32;
constexpr auto kDec = DisplayFlag::kUnsignedDecimal;
constexpr auto kHex = DisplayFlag::kHexadecimal;
constexpr auto kSigned = DisplayFlag::kSignedDecimal;

// One row of the table: the box to bind, the keys to type, and the outcome. When commits is false,
// committed is not looked at and shown is the restored value.
struct CommitCase {
  const char* name;
  NumberBox box;
  std::u16string keys;  // typed after the committed text was erased
  bool commits;
  uint64_t committed;    // in the type's width
  std::u16string shown;  // afterwards
};

TEST_F(EditBoxTest, TypedNumbersCommitInRangeAlignedToTheStepOrAreRefused) {
  // With a minimum of 10 and a step of 5, 12 aligns down to 10. The 7 is refused because the
  // minimum has two digits, and 105 because it passes 100 although three digits fit. The 64-bit
  // value would lose its last digit in a double. The step of 1000 does not fit in a byte: cut to
  // eight bits it would be 232 and turn 3000 into 2784.
  const CommitCase cases[] = {
      {"step aligns down", {U8, BindingKind::kUnsigned8Range, 10, 100, 5, kDec, 50}, u"12\r", true, 10, u"10"},
      {"one digit is too short", {U8, BindingKind::kUnsigned8Range, 10, 100, 5, kDec, 50}, u"7\r", false, 0, u"50"},
      {"above the maximum", {U8, BindingKind::kUnsigned8Range, 10, 100, 5, kDec, 50}, u"105\r", false, 0, u"50"},
      {"64-bit hexadecimal is exact",
       {U64, BindingKind::kUnsigned64Range, 0, ~uint64_t{0}, 0, kHex, 0},
       u"FFFFFFFFFFFFFFFE\r",
       true,
       0xFFFFFFFFFFFFFFFE,
       u"FFFFFFFFFFFFFFFE"},
      {"lower-case hexadecimal is stored upper-case",
       {U16, BindingKind::kUnsigned16Range, 0, 0xFFFF, 0, kHex, 0},
       u"a1f\r",
       true,
       0xA1F,
       u"A1F"},
      {"a negative minimum asks no length",
       {S8, BindingKind::kSigned8Range, static_cast<uint8_t>(-100), 100, 1, kSigned, 0},
       u"50\r",
       true,
       50,
       u"50"},
      {"signed 32-bit bounds",
       {S32, BindingKind::kSigned32Range, static_cast<uint32_t>(-100), 100, 1, kSigned, 0},
       u"101\r",
       false,
       0,
       u"0"},
      {"a wide step", {U16, BindingKind::kUnsigned16Range, 0, 10000, 1000, kDec, 0}, u"3000\r", true, 3000, u"3000"},
  };
  for (const CommitCase& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one box and one list of notes, so earlier commits must go before the next
    // count.
    notes->clear();
    Bind(c.box);
    // Sends one Backspace for each character shown, so the keys start from an empty box. Without
    // them "12" would be appended to "50".
    Type(std::u16string(Shown().size(), u'\b') + c.keys);
    const auto commits = Commits();
    ASSERT_EQ(commits.size(), c.commits ? 1U : 0U);
    // Comparing vectors checks the width as well as the number: a one-byte type must lend exactly
    // one byte.
    if (c.commits) EXPECT_EQ(commits[0].lent, Bytes(c.committed, WidthOf(c.box.type)));
    EXPECT_EQ(Shown(), c.shown);
    // This holds after a refusal too, since the committed text is put back and no pending edit
    // remains.
    EXPECT_FALSE(box->Edited());
  }
}

TEST_F(EditBoxTest, LengthLimitsComeFromTheLongerBound) {
  // "-100" has four characters and "100" three, so the maximum length is 4. The negative minimum
  // sets no minimum length.
  Bind({S8, BindingKind::kSigned8Range, static_cast<uint8_t>(-100), 100, 1, kSigned, 0});
  EXPECT_EQ(box->MinimumLength(), 0);
  EXPECT_EQ(box->MaximumLength(), 4);
  Bind({U8, BindingKind::kUnsigned8Range, 0, 0, 0, kDec, 0});
  EXPECT_EQ(box->MaximumLength(), 1);  // a maximum of 0 still leaves room for "0"
  // The 9 fits the single place but lies above the maximum of 0, so Enter commits nothing and "0"
  // returns.
  Type(u"\b9\r");
  EXPECT_TRUE(Commits().empty());
  EXPECT_EQ(Shown(), u"0");
}

TEST_F(EditBoxTest, TypingFiltersByDisplayAndStopsAtTheMaximumLength) {
  // The value shows as "12", hence two Backspaces. Of the keys that follow, g, G and [ are no
  // hexadecimal digits, and a is stored in upper case. 0xFFFF allows four digits, so e and f are
  // dropped.
  Bind({U16, BindingKind::kUnsigned16Range, 0, 0xFFFF, 0, kHex, 0x12});
  Type(u"\b\bgG[a");
  EXPECT_EQ(Shown(), u"A");
  Type(u"bcdef");
  EXPECT_EQ(Shown(), u"ABCD");
  Bind({U8, BindingKind::kUnsigned8Range, 0, 200, 1, kDec, 7});
  Type(u"\bx5");
  EXPECT_EQ(Shown(), u"5");
}

TEST_F(EditBoxTest, PlusAndMinusStepWithinTheBoundsWithoutWrapping) {
  Bind({U8, BindingKind::kUnsigned8Range, 0, 20, 5, kDec, 0});
  Type(u"-");
  EXPECT_EQ(Shown(), u"0");
  // Six steps of 5 would reach 30; the value stops at 20.
  Type(u"++++++");
  EXPECT_EQ(Shown(), u"20");
  EXPECT_TRUE(Commits().empty());  // without auto-commit a step only shows
  // Starts one below the largest 64-bit value. The first plus reaches it, and the second would
  // wrap to 0 if the bound were tested only after adding.
  Bind({U64, BindingKind::kUnsigned64Range, 0, ~uint64_t{0}, 1, kDec, ~uint64_t{0} - 1});
  Type(u"++");
  EXPECT_EQ(Shown(), u"18446744073709551615");
}

TEST_F(EditBoxTest, AutoCommitReplacesOnTheFirstKeyAndCommitsOnLeaving) {
  StyleList list;
  // The single byte 1 under property 355 turns auto-commit on. It is applied before Bind, so the
  // box is already in this mode when it gets the focus.
  list.Add(355, {1});
  box->ApplyProperties(list.Head());
  auto* other = Make<CEditBox>(root, 100, 200, 240, 32);
  Bind({U8, BindingKind::kUnsigned8Range, 0, 200, 1, kDec, 42});
  // Registers the second box as a focus target without focusing it, so that the click at (150,
  // 215), which lies inside it, can take the focus from the first.
  other->SetFocusable(true, nullptr);
  other->UpdateFocusRegistration();
  // The first key replaces the whole text: the result is "7", not "427".
  Type(u"7");
  EXPECT_EQ(Shown(), u"7");
  Click(150, 215);  // the focus moves on
  ASSERT_EQ(Commits().size(), 1U);
  EXPECT_EQ(Commits()[0].lent, Bytes(7, 1));
  // The box kept the committed 7 as its value, so one step gives 8.
  Focus(*box);
  Type(u"+");
  EXPECT_EQ(Commits().size(), 2U);  // a step commits at once
  EXPECT_EQ(Commits()[1].lent, Bytes(8, 1));
}

TEST_F(EditBoxTest, AnInvalidAutoCommitRestoresBeforeTheFocusLeavesAndCommitsNothing) {
  StyleList list;
  list.Add(355, {1});
  box->ApplyProperties(list.Head());
  auto* other = Make<CEditBox>(root, 100, 200, 240, 32);
  Bind({U8, BindingKind::kUnsigned8Range, 10, 100, 5, kDec, 50});
  other->SetFocusable(true, nullptr);
  other->UpdateFocusRegistration();
  // The 7 replaces 50 but is below the minimum of 10, so losing the focus must restore the old
  // text instead of committing.
  Type(u"7");
  Click(150, 215);
  EXPECT_TRUE(Commits().empty());
  EXPECT_EQ(Shown(), u"50");
  EXPECT_FALSE(box->Edited());
  Focus(*box);
  Click(150, 215);
  EXPECT_TRUE(Commits().empty());  // leaving again has nothing to commit
}

TEST_F(EditBoxTest, StringsCommitWithinTheirLengthsAndAreRestoredOtherwise) {
  BindText(WidgetValueType::kString, 2, 6, u"abc");
  // The maximum of 6 leaves three places after "abc". They take d, the space and e, and f is
  // dropped.
  Type(u"d ef\r");
  ASSERT_EQ(Commits().size(), 1U);
  // This constructor reads up to a zero character, so the lent bytes must include the terminator.
  const std::u16string sent(reinterpret_cast<const char16_t*>(Commits()[0].lent.data()));
  EXPECT_EQ(sent, u"abcd e");
  BindText(WidgetValueType::kString, 2, 6, u"abc");
  // Two Backspaces leave "a", one short of the minimum of 2. The commit count stays at 1 from the
  // first half of the test.
  Type(u"\b\b\r");
  EXPECT_EQ(Commits().size(), 1U);
  EXPECT_EQ(Shown(), u"abc");
}

TEST_F(EditBoxTest, ABoxWithoutRoomRefusesEveryKeyEvenWithAutoCommit) {
  StyleList list;
  list.Add(355, {1});
  box->ApplyProperties(list.Head());
  // With a maximum length of 0 the box holds no editable text at all, even though "abc" was bound.
  // Letters, steps, Backspace and Enter must all pass without a notification.
  BindText(WidgetValueType::kString, 0, 0, u"abc");
  Type(u"x +\b\r");
  EXPECT_EQ(box->EditText(), nullptr);
  EXPECT_EQ(box->Length(), 0);
  EXPECT_TRUE(notes->empty());
}

TEST_F(EditBoxTest, PasswordCharactersReachTheOwnerFirstAndShowAsMasks) {
  // Plays the owner. The box offers each character in the notification's argument and then takes
  // what PasswordKeyChar holds: 0 drops the character, another value replaces it.
  after_note = [](const Notification& note) {
    if (note.argument == u'x') PasswordKeyChar = 0;  // the owner refuses x
    if (note.argument == u'q') PasswordKeyChar = u'Q';
  };
  // kTestItem is only a marker address with no object behind it. This test depends on the item's
  // kind, so it needs a real descriptor.
  ItemDescriptor item{};
  box->SetCallbackContext(&item);
  BindText(WidgetValueType::kPassword, 0, 8, u"");
  Type(u"axq+");
  // The x was dropped and q became Q. Plus is an ordinary character in a password and does not
  // step.
  EXPECT_EQ(std::u16string(box->EditText()), u"aQ+");
  EXPECT_EQ(Shown(), u"***");
  std::vector<int32_t> offered;
  for (const Notification& note : *notes) {
    // Leaves out the text-changing notifications, so only the offered characters remain. The
    // refused x is among them because the offer comes before the decision.
    if (note.argument && note.code != kEditTextChanging) offered.push_back(*note.argument);
  }
  EXPECT_EQ(offered, (std::vector<int32_t>{u'a', u'x', u'q', u'+'}));
  Type(u"\r");
  EXPECT_TRUE(Commits().empty());  // not the connection page's password: Enter only moves on
  // With this kind Enter does commit. Binding an empty text again clears "aQ+", so the commit
  // holds just "pw".
  item.kind = 0x1003A;
  BindText(WidgetValueType::kPassword, 0, 8, u"");
  Type(u"pw\r");
  ASSERT_EQ(Commits().size(), 1U);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(Commits()[0].lent.data())), u"pw");
}

// Carries the layer into the hook, which is a plain function pointer without captures.
CLayer* doomed = nullptr;
void RemoveOnCommit(const Notification& note) {
  if (note.code == WidgetNotifyCode::kActivated && doomed->GetParent() != nullptr) {
    doomed->GetParent()->RemoveChild(doomed);
  }
}

TEST_F(EditBoxTest, ACallbackThatDeletesItsBoxLeavesNothingBehind) {
  StyleList list;
  list.Add(355, {1});
  box->ApplyProperties(list.Head());
  Bind({U8, BindingKind::kUnsigned8Range, 0, 100, 1, kDec, 42});
  doomed = box->GetLayer();
  // Set after Bind, so that only the typed keys can trigger the removal.
  after_note = RemoveOnCommit;
  Type(u"9\r");
  // Auto-commit also commits when the focus leaves, and removing the box takes it out of focus.
  // One commit shows that the removal does not send a second.
  EXPECT_EQ(Commits().size(), 1U);
  EXPECT_EQ(root->GetFirstChild(), nullptr);
  Type(u"1+\r");  // nothing is left to take the keys
}

TEST_F(EditBoxTest, TheFocusAndPointerLookFollowsTheStateColours) {
  StyleList list;
  list.Add32(StylePropertyId::kTextColor, 0xFFFFFFFF)
      .Add32(StylePropertyId::kFocusedTextColor, 0xFF1CECFE)
      .Add32(StylePropertyId::kFocusedBorderColor, 0xFF1CECFE)
      .Add32(StylePropertyId::kDisabledTextColor, 0xFF727271);
  box->ApplyProperties(list.Head());
  // Bind also focuses the box, which is why the focused colours are expected straight away.
  Bind({U8, BindingKind::kUnsigned8Range, 0, 100, 1, kDec, 42});
  EXPECT_EQ(box->Text()->GetLayer()->GetForegroundColor(), 0xFF1CECFEU);
  EXPECT_EQ(box->border_color, 0xFF1CECFEU);
  // The disabled colour takes precedence over the focused one, although nothing has moved the
  // focus.
  box->SetState(WidgetState::kDisabled);
  EXPECT_EQ(box->Text()->GetLayer()->GetForegroundColor(), 0xFF727271U);
  box->SetState(WidgetState::kNormal);
  Frame();
  Snapshot("edit-box", 90, 90, 260, 52);
}

}  // namespace

namespace {

// The board's input panel, reduced to what the edit box asks of it.
struct Panel {
  // The protocol's entries are plain function pointers, so their lambdas cannot capture;
  // SetInputMode reaches the object through this pointer. It refers to the panel constructed last,
  // so only one should be in use at a time.
  static Panel* self;
  Panel() {
    self = this;
    auto& p = protocol;
    p.Start = [](OVERLAY_DRIVER_PROTOCOL*) { return EFI_SUCCESS; };
    p.GetAreaOrigin = [](OVERLAY_DRIVER_PROTOCOL*, UINTN, INT32* y, INT32* x) {
      // The comma operator performs both stores from left to right and returns the last operand,
      // the status. The function takes y before x.
      return *y = 400, *x = 600, EFI_SUCCESS;
    };
    p.GetPictureOrigin = p.GetAreaOrigin;
    // The flag lives in the protocol itself, where both the code under test and the test can read
    // it.
    p.Activate = [](OVERLAY_DRIVER_PROTOCOL* d) { return d->Active = 1, EFI_SUCCESS; };
    p.Deactivate = [](OVERLAY_DRIVER_PROTOCOL* d) { return d->Active = 0, EFI_SUCCESS; };
    p.SetInputMode = [](OVERLAY_DRIVER_PROTOCOL*, OverlayInputMode m) { return self->mode = m, EFI_SUCCESS; };
    p.GetAreaSize = [](OVERLAY_DRIVER_PROTOCOL*, INT32* w, INT32* h) { return *w = 200, *h = 80, EFI_SUCCESS; };
    p.MoveArea = [](OVERLAY_DRIVER_PROTOCOL*, UINTN, INT32, INT32) { return EFI_SUCCESS; };
    p.SetPointer = [](OVERLAY_DRIVER_PROTOCOL*, PLATFORM_POINTER_PROTOCOL*) { return EFI_SUCCESS; };
    p.Shutdown = [](OVERLAY_DRIVER_PROTOCOL*) { return EFI_SUCCESS; };
    p.SetGraphicsOutput = [](OVERLAY_DRIVER_PROTOCOL*, EFI_GRAPHICS_OUTPUT_PROTOCOL*, UINT8) { return EFI_SUCCESS; };
    p.FetchPicture = [](OVERLAY_DRIVER_PROTOCOL*, void** buffer) {
      // Writes 200 by 80 pixels of 32 bits, 64000 bytes in all. The caller's buffer must hold that
      // much, so these numbers have to match the size that GetAreaSize reports.
      std::fill_n(static_cast<uint32_t*>(*buffer), 200 * 80, 0xFF336699U);
      return EFI_SUCCESS;
    };
  }
  OVERLAY_DRIVER_PROTOCOL protocol{};
  OverlayInputMode mode = OverlayInputMode::kNone;
};
Panel* Panel::self = nullptr;

class EditBoxPanelTest : public EditBoxTest {
 protected:
  void SetUp() override {
    EditBoxTest::SetUp();
    // A null handle asks the firmware service to create a new one for the protocol.
    EFI_HANDLE handle = nullptr;
    ASSERT_EQ(fake.Protocols().InstallProtocolInterface(&handle, &OVERLAY_DRIVER_PROTOCOL_GUID, &panel.protocol),
              EFI_SUCCESS);
  }
  // The overlay state is shared by the whole program. Its view layer is taken off the root while
  // the root still exists, and the state is then reset, so that the next test does not start with
  // a pointer to this one's layer or panel.
  void TearDown() override {
    PointerOverlayState& overlay = GetPointerOverlay();
    if (overlay.view_layer != nullptr) root->RemoveChild(overlay.view_layer);
    overlay = PointerOverlayState{};
    ReleaseImageCaches();
    EditBoxTest::TearDown();
  }
  // As a member the panel outlives TearDown, so the installed protocol pointer stays valid while
  // the base fixture shuts down.
  Panel panel;
};

TEST_F(EditBoxPanelTest, AClickOpensThePanelForTheBoxAndAClickElsewhereClosesIt) {
  Bind({U16, BindingKind::kUnsigned16Range, 0, 0xFFFF, 0, kDec, 5});
  // The box covers x 100 to 340 and y 100 to 132, so this point is inside it. (150, 400) is below
  // the box and left of the panel's area at x 600.
  Click(150, 115);
  EXPECT_EQ(panel.mode, OverlayInputMode::kDecimal);
  EXPECT_EQ(panel.protocol.Active, 1);
  EXPECT_EQ(GetPointerOverlay().shown_by_edit_box, 1);
  Click(150, 400);
  EXPECT_EQ(panel.mode, OverlayInputMode::kNone);
  EXPECT_EQ(panel.protocol.Active, 0);
  // Hexadecimal digits include letters, so the decimal mode would not do and the panel opens in
  // text mode.
  Bind({U16, BindingKind::kUnsigned16Range, 0, 0xFFFF, 0, kHex, 5});
  Click(150, 115);
  EXPECT_EQ(panel.mode, OverlayInputMode::kText);
}

}  // namespace
