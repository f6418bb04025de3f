// Engine-bound items over the variable cache: how controls map to widgets,
// the limits their widgets get, and the values they show.
#include "frontend/engine_items.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <vector>

#include "board/forms/ifr_builder.h"
#include "engine/forms_sources.h"
#include "frontend/form_pages.h"
#include "frontend/readout_buttons.h"
#include "frontend/row_refresh.h"
#include "frontend/system_info.h"
#include "platform/uefi/ifr_opcodes.h"
#include "tests/host/engine/variables_fixture.h"

namespace {

using Bytes = std::vector<UINT8>;

// Fixture for items built from hand-made IFR. It points the forms source at the bytes the test
// built, so the code under test finds an opcode's package through BytesFrom, and it keeps those
// bytes, the control records and the item trees until the test ends. Values come from the Setup
// variable by way of the variable cache.
class EngineItemsTest : public VariablesTest {
 protected:
  EngineItemsTest() {
    // BytesFrom is static and has no object of its own, so it reaches the running test's packages
    // through current_. This must be set before any item is built.
    current_ = this;
    saved_forms_ = Forms;
    Forms.packageBytesFrom = BytesFrom;
  }
  ~EngineItemsTest() override {
    Forms = saved_forms_;
    current_ = nullptr;
  }
  // The trees go first and the base teardown runs after them, so a node handed to Keep or made by
  // ValueNode must not be freed by the test as well.
  void TearDown() override {
    for (ItemNode* node : nodes_) FreeItemTree(node);
    VariablesTest::TearDown();
  }

  // Records live as long as the test, as the engine's do.
  const ControlRecord& Control(const IfrBuilder& ifr, ControlType type) {
    // Both containers are deques because growing one at its end leaves references to its older
    // elements valid. The returned record and its opcode address therefore survive later calls in
    // the same test.
    const Bytes& bytes = ifr_.emplace_back(ifr.Bytes());
    ControlRecord& c = controls_.emplace_back();
    c.VariableIndex = kSetup;
    c.Type = static_cast<UINT16>(type);
    c.Flags = kControlParsed;
    // The record points at the first byte of the package, so the builder has to emit the control's
    // own opcode first.
    c.Opcode = AddressOf(bytes.data());
    return c;
  }
  // Puts the bytes into the variable store and then reloads the cache, since items read the cache
  // and not the store. A failed ASSERT in here ends only this helper, not the test that called it.
  void StoreSetup(Bytes bytes) {
    fake.Variables().Put(u"Setup", kSetupGuid, std::move(bytes));
    ASSERT_EQ(ReloadVariableCache(&VariableCache, nullptr), EFI_SUCCESS);
  }
  // Freed with the test.
  ItemNode* Keep(ItemNode* node) {
    nodes_.push_back(node);
    return node;
  }
  // Takes the second child of the row, which is the value cell when a prompt alone comes before
  // it. A password or link row has no such cell, so those tests build and walk their rows
  // themselves. The whole row is kept, as the cell belongs to its tree.
  ItemNode& ValueNode(const ControlRecord& control) {
    ItemNode* row = BuildQuestionRow(nullptr, control, nullptr);
    nodes_.push_back(row);
    return *row->first_child->next;
  }
  // An empty result means that the item gave no value at all. That differs from a value made of
  // zeros, which is what a password gives.
  static Bytes Shown(ItemDescriptor& descriptor) {
    ItemValue value = GetItemValue(descriptor);
    if (!value.bytes) return {};
    return Bytes(value.bytes.Get(), value.bytes.Get() + value.size);
  }

 private:
  // Finds the package that holds the opcode and returns everything from there to the package's
  // end, so a parser can go on to nested opcodes such as options. An address outside each package
  // gives an empty span.
  static ByteSpan BytesFrom(const UINT8* opcode) {
    for (const Bytes& ifr : current_->ifr_) {
      if (opcode >= ifr.data() && opcode < ifr.data() + ifr.size())
        return ByteSpan(opcode, ifr.data() + ifr.size() - opcode);
    }
    return {};
  }

  static inline EngineItemsTest* current_ = nullptr;
  std::deque<Bytes> ifr_;
  std::deque<ControlRecord> controls_;
  FormsSources saved_forms_{};
  std::vector<ItemNode*> nodes_;
};

struct NumericCase {
  const char* name;
  UINT8 flags;  // size and display bits of the opcode
  WidgetValueType value_type;
  BindingKind binding;
  DisplayFlag display;
};

TEST_F(EngineItemsTest, ANumericGetsTheWidthAndDisplayOfItsOpcode) {
  // The low bits of the flags give the size and bits 4 and 5 the display. So 0x21 is two bytes in
  // hexadecimal, 0x00 one signed byte and 0x13 eight bytes, unsigned decimal.
  const NumericCase cases[] = {
      {"two bytes, hexadecimal", 0x21, WidgetValueType::kUnsigned16, BindingKind::kUnsigned16Range,
       DisplayFlag::kHexadecimal},
      {"one byte, signed", 0x00, WidgetValueType::kSigned8, BindingKind::kSigned8Range, DisplayFlag::kSignedDecimal},
      {"eight bytes, unsigned", 0x13, WidgetValueType::kUnsigned64, BindingKind::kUnsigned64Range,
       DisplayFlag::kUnsignedDecimal},
  };
  for (const NumericCase& k : cases) {
    SCOPED_TRACE(k.name);
    IfrBuilder ifr;
    ifr.Numeric({.questionId = 3, .varOffset = 2}, 1, 300, 5, k.flags).End();
    ItemNode& value = ValueNode(Control(ifr, ControlType::Numeric));
    EXPECT_EQ(value.widget_type, WidgetType::kEditBox);
    EXPECT_EQ(value.value_type, static_cast<uint32_t>(k.value_type));
    EXPECT_EQ(value.binding_kind, static_cast<uint32_t>(k.binding));
    // The three numeric bindings are all read as a RangeBinding, and the record's own kind tells
    // them apart. The caller owns the record and must free it with that kind.
    auto* range = static_cast<RangeBinding*>(BuildQuestionBinding(value));
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->kind, k.binding);
    EXPECT_EQ(range->display, k.display);
    EXPECT_EQ(range->step, 5U);
    FreeBindingRecord(range, range->kind);
  }
}

TEST_F(EngineItemsTest, AOneOfWithAnUnlistedValueStoresItsSmallestOption) {
  IfrBuilder ifr;
  // The options are out of order on purpose for the checks below: what the item shows is an
  // option's position in this list, not its value, and the smallest value, 3, is at position 1.
  ifr.OneOf({.questionId = 4, .varOffset = 1}).Option(0, 5).Option(0, 3).Option(0, 9).End();
  const ControlRecord& control = Control(ifr, ControlType::OneOf);
  ItemNode& value = ValueNode(control);
  EXPECT_EQ(value.widget_type, WidgetType::kComboBox);

  StoreSetup({0, 9, 0, 0});
  // The stored 9 is the third option, so the item shows index 2, widened to eight bytes with the
  // lowest byte first. Reading a listed value leaves the cache alone.
  EXPECT_EQ(Shown(*value.descriptor), (Bytes{2, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Cached(kSetup)[1], 9);

  StoreSetup({0, 7, 0, 0});
  // 7 is not among 5, 3 and 9. Reading the item picks the smallest option, shows its index 1 and
  // writes 3 into the cache, so this read has a side effect and must come before the cache check.
  EXPECT_EQ(Shown(*value.descriptor), (Bytes{1, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Cached(kSetup)[1], 3);  // repaired in the cache
  ASSERT_NE(value.descriptor->options, nullptr);
  EXPECT_EQ(value.descriptor->options->count, 3);
}

TEST_F(EngineItemsTest, PasswordsShowNothingAndFullStringsGetAnEndMark) {
  // Twelve bytes: the password's area begins at offset 0, and "AB" fills the four bytes from
  // offset 8 with no end mark after it.
  StoreSetup({'s', 0, 'e', 0, 'c', 0, 'r', 0, 'A', 0, 'B', 0});
  IfrBuilder password;
  password.Password({.questionId = 5, .varOffset = 0}, 1, 2).End();
  const ControlRecord& control = Control(password, ControlType::Password);
  // Its row is a button that opens the password dialog, with no value cell;
  // a value item of it still shows nothing of the stored text.
  ItemNode* row = Keep(BuildQuestionRow(nullptr, control, nullptr));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->first_child->widget_type, WidgetType::kItemButton);
  EXPECT_EQ(row->first_child->next, nullptr);
  // The row has no value cell to take, so the value item is made and mapped by hand.
  ItemNode* secret = Keep(NewEngineNode(ItemKind::kRowValue, control));
  MapControlToItem(*secret, control);
  EXPECT_EQ(secret->widget_type, WidgetType::kEditBox);
  // The parentheses matter: this is four zero bytes, while braces would mean the two bytes 4 and
  // 0. The stored text would have begun with 's'.
  EXPECT_EQ(Shown(*secret->descriptor), Bytes(4, 0));

  IfrBuilder text;
  text.String({.questionId = 6, .varOffset = 8}, 0, 2).End();
  ItemNode& name = ValueNode(Control(text, ControlType::String));
  // Two characters take up the full width of the question, so the terminator has to be added to
  // the shown copy: four stored bytes become six.
  EXPECT_EQ(Shown(*name.descriptor), (Bytes{'A', 0, 'B', 0, 0, 0}));
  auto* limits = static_cast<TextLengthBinding*>(BuildQuestionBinding(name));
  ASSERT_NE(limits, nullptr);
  // The limit counts characters, not bytes: 2 for a field four bytes wide.
  EXPECT_EQ(limits->maximum_length, 2);
  FreeBindingRecord(limits, BindingKind::kTextLength);
}

TEST_F(EngineItemsTest, ARowHasItsPromptAndAValueUnlessItLinks) {
  IfrBuilder check;
  check.CheckBox({.questionId = 7, .varOffset = 0}).End();
  ItemNode* row = BuildQuestionRow(nullptr, Control(check, ControlType::CheckBox), nullptr);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->widget_type, WidgetType::kStackContainer);
  EXPECT_EQ(row->first_child->item_id, EngineItemId::kCheckBoxPrompt);
  EXPECT_EQ(row->first_child->next->widget_type, WidgetType::kToggleSwitch);
  // Freed by hand because the variable is used again for the link row. Neither row was given to
  // Keep, so neither is freed twice.
  FreeItemTree(row);

  IfrBuilder link;
  link.Ref({.questionId = 8}, 2);
  row = BuildQuestionRow(nullptr, Control(link, ControlType::Link), nullptr);
  ASSERT_NE(row, nullptr);
  // A goto row: its arrow, then the prompt as a button, and no value.
  EXPECT_EQ(row->item_id, 0x10022U);
  EXPECT_EQ(row->first_child->item_id, 0x7846U);
  ItemNode* prompt = row->first_child->next;
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(prompt->widget_type, WidgetType::kItemButton);
  EXPECT_EQ(prompt->interactive, 1);
  EXPECT_EQ(prompt->next, nullptr);
  FreeItemTree(row);
}

TEST_F(EngineItemsTest, ARowMarksOnlyTheValueThatChanged) {
  StoreSetup({4, 0});
  IfrBuilder ifr;
  ifr.Numeric({.questionId = 9, .varOffset = 0}, 0, 200, 1, 0x10).End();
  ItemNode& value = ValueNode(Control(ifr, ControlType::Numeric));
  ItemNode& row = *value.parent;
  // New nodes may already carry a refresh level, so both are cleared to let the checks see only
  // what RefreshQuestionRow sets.
  row.refresh = value.refresh = RefreshLevel::kNone;

  RefreshQuestionRow(&row, false);
  EXPECT_EQ(value.refresh, RefreshLevel::kValue);  // nothing was shown yet
  ASSERT_EQ(value.descriptor->cached_length, 1U);
  EXPECT_EQ(value.descriptor->cached_value[0], 4);

  // Cleared again, or the mark from the first refresh would hide whether the second one set it.
  value.refresh = RefreshLevel::kNone;
  RefreshQuestionRow(&row, false);
  EXPECT_EQ(value.refresh, RefreshLevel::kNone);  // the same value

  const UINT8 edited = 7;
  // Changes the cached variable only. The row learns of it at the next refresh, which compares 7
  // with the 4 kept in cached_value.
  ASSERT_EQ(SetVariableBytes(kSetup, 0, 1, &edited), EFI_SUCCESS);
  RefreshQuestionRow(&row, false);
  EXPECT_EQ(value.refresh, RefreshLevel::kValue);
  EXPECT_EQ(value.descriptor->cached_value[0], 7);
  EXPECT_EQ(row.refresh, RefreshLevel::kNone);  // its state stayed
}

// The board knows a DRAM register of three readings, a voltage and nothing
// else; its texts name the prompt and the reading.
bool ReadoutMode(UINT16 prompt, UINT8* mode) {
  // Mode 2 leads to three buttons in the cases below and mode 255 to a single one. For other
  // prompts the mode is left unwritten and the result is false.
  if (prompt == 0x52) *mode = 2;
  if (prompt == 0x51) *mode = 255;
  return prompt == 0x52 || prompt == 0x51;
}
// Builds a text that names its own arguments: prompt 0x52 with index 0 gives "P2K0". A button
// wired to the wrong prompt or index would then show the wrong text.
void ReadoutText(UINT16 prompt, UINT8 index, CHAR16** text) {
  const std::u16string words = u"P" + std::u16string(1, static_cast<char16_t>(u'0' + prompt % 16)) + u"K" +
                               std::u16string(1, static_cast<char16_t>(u'0' + index % 10));
  // The extra zeroed character is the terminator, as only the words are copied in. Ownership
  // passes to the caller through Release.
  auto copy = AllocateZeroed<CHAR16>(words.size() + 1);
  std::memcpy(copy.Get(), words.data(), words.size() * sizeof(CHAR16));
  *text = copy.Release();
}

struct ReadoutCase {
  EFI_FORM_ID form;
  ControlType type;
  EFI_STRING_ID prompt;
  uint32_t prompt_item;
  std::vector<uint32_t> buttons;
};

TEST_F(EngineItemsTest, MemoryPagesGiveRowsOneReadoutButtonPerReading) {
  const BoardReadoutTable saved = BoardCallbacks.Readout;
  BoardCallbacks.Readout.GetQuestionReadoutMode = ReadoutMode;
  BoardCallbacks.Readout.FormatDramReadout = ReadoutText;
  // Pages 0-2 of forms 10009, 10400 and 10013.
  const EFI_FORM_ID forms[] = {10009, 10400, 10013};
  // Room for three page records, and for a count followed by three offsets, which makes four
  // 32-bit words.
  std::vector<UINT8> area(sizeof(PageRecord) * 3), table(sizeof(UINT32) * 4);
  auto* counted = reinterpret_cast<CountedTable*>(table.data());
  counted->Count = 3;
  for (UINT16 i = 0; i < 3; ++i) {
    PageRecord page{};
    page.PageIndex = i;
    page.FormId = forms[i];
    std::memcpy(area.data() + i * sizeof(PageRecord), &page, sizeof(page));
    // Offsets are in bytes from the start of the record area, so page 1 lies at
    // sizeof(PageRecord).
    counted->Offsets[i] = i * sizeof(PageRecord);
  }
  SetupData.PageRecordArea = area.data();
  SetupData.PageTable = counted;

  const ReadoutCase cases[] = {
      {10009, ControlType::OneOf, 0x52, 0x1001A, {0x783F, 0x7840, 0x7841}},
      {10400, ControlType::String, 0x51, 0x10017, {0x7844}},
      {10009, ControlType::OneOf, 0x53, EngineItemId::kOneOfPrompt, {}},        // unknown to the board
      {10013, ControlType::OneOf, 0x52, EngineItemId::kOneOfPrompt, {}},        // not a memory page
      {10009, ControlType::CheckBox, 0x52, EngineItemId::kCheckBoxPrompt, {}},  // no readouts for the type
  };
  for (const ReadoutCase& c : cases) {
    IfrBuilder ifr;
    if (c.type == ControlType::String) {
      ifr.String({.prompt = c.prompt, .questionId = 9}, 0, 8).End();
    } else if (c.type == ControlType::CheckBox) {
      ifr.CheckBox({.prompt = c.prompt, .questionId = 9}).End();
    } else {
      ifr.OneOf({.prompt = c.prompt, .questionId = 9}).Option(0, 0).End();
    }
    // Casting away const is allowed here because the record itself sits in the fixture's deque as
    // a plain, writable object.
    ControlRecord& control = const_cast<ControlRecord&>(Control(ifr, c.type));
    control.PromptStringId = c.prompt;
    // The page index ties the control to its form through the page table: 10009 is page 0, 10400
    // page 1 and 10013 page 2.
    control.PageIndex = static_cast<UINT16>(c.form == 10009 ? 0 : c.form == 10400 ? 1 : 2);
    ItemNode* row = Keep(BuildQuestionRow(nullptr, control, nullptr));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->first_child->item_id, c.prompt_item) << c.form;
    std::vector<uint32_t> buttons;
    for (ItemNode* item = row->first_child->next; item != nullptr; item = item->next) {
      // The value cell is among these siblings too, so only the labeled image buttons are
      // collected.
      if (item->widget_type != WidgetType::kLabeledImageButton) continue;
      buttons.push_back(item->item_id);
      const ReadoutButtonRecord* record = ReadoutRecordOf(*item->descriptor);
      ASSERT_NE(record, nullptr);
      EXPECT_EQ(item->descriptor->refresh_interval, 3);
      // Each shows its reading while its form is the one on screen.
      FormPages.form_id = c.form;
      const UINT8 index = record->index;
      const std::u16string expected = u"P" + std::u16string(1, static_cast<char16_t>(u'0' + c.prompt % 16)) + u"K" +
                                      std::u16string(1, static_cast<char16_t>(u'0' + index % 10));
      const Bytes shown = Shown(*item->descriptor);
      ASSERT_FALSE(shown.empty());
      EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(shown.data())), expected);
      // With another form on screen the same button gives no value at all, not an old reading.
      FormPages.form_id = 10004;
      EXPECT_TRUE(Shown(*item->descriptor).empty());
    }
    // Compared as a whole list, so the order and number of the buttons count as well as their ids.
    EXPECT_EQ(buttons, c.buttons) << c.form << " " << c.prompt;
    // The value cell still follows the buttons.
    const ItemNode* last = row->first_child;
    while (last->next != nullptr) last = last->next;
    EXPECT_EQ(last->descriptor->kind, ItemKind::kRowValue);
  }
  FormPages = {};
  BoardCallbacks.Readout = saved;
}

}  // namespace
