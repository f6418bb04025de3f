// The advanced frame's panels through the real event loop: the hardware
// monitor's sections and its readout rotation, the hint bubbles of the top
// bar under the pointer, and the language popup, whose choice re-reads
// every text of the frame in the new language.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/setup_data.h"
#include "engine/strings.h"
#include "engine/variables.h"
#include "frontend/advanced_frame.h"
#include "frontend/form_pages.h"
#include "frontend/frame_hints.h"
#include "frontend/language_popup.h"
#include "frontend/monitor_panel.h"
#include "frontend/page_display.h"
#include "frontend/pointer_layers.h"
#include "frontend/style_table.h"
#include "frontend/system_info.h"
#include "gui/compositor.h"
#include "gui/containers/page_container.h"
#include "gui/layer.h"
#include "gui/screen_scale.h"
#include "gui/text/hint_bubble.h"
#include "gui/text/text_element.h"
#include "gui/text/text_measure.h"
#include "gui/widgets/controls/item_button.h"
#include "gui/widgets/controls/text_label.h"
#include "platform/board/pointer.h"
#include "tests/host/frontend/dialog_fixture.h"

namespace {

constexpr EFI_GUID kGlobalGuid = {0x8BE4DF61, 0x93CA, 0x11D2, {0xAA, 0x0D, 0x00, 0xE0, 0x98, 0x03, 0x2B, 0x8C}};
constexpr EFI_GUID kSetupGuid = {0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};
constexpr uint32_t kMonitorPanelItem = 0x7823;
constexpr uint32_t kHotKeysButton = 0x780D, kLanguageButton = 0x7812, kMonitorTitle = 0x7826;
constexpr uint32_t kTitleRow = 0x7824, kRow = 0x7828, kLastOddRow = 0x7829, kSeparator = 0x782E;

// The text that the node's widget was given last.
std::u16string Shown(const ItemNode& node) {
  const uint8_t* value = node.widget != nullptr ? node.widget->Value() : nullptr;
  return value != nullptr ? std::u16string(reinterpret_cast<const char16_t*>(value)) : u"";
}

// The text of the compositor's hint bubble.
std::u16string Bubble() {
  const CLayer* hint = GetCompositor().hint_layer;
  const auto* bubble = hint != nullptr ? static_cast<CHintBubble*>(hint->GetOwner()) : nullptr;
  const CHAR16* text = bubble != nullptr ? bubble->Text()->Text() : nullptr;
  return text != nullptr ? std::u16string(reinterpret_cast<const char16_t*>(text)) : u"";
}

std::vector<uint32_t> ChildItems(const ItemNode& node) {
  std::vector<uint32_t> ids;
  for (const ItemNode* child = node.first_child; child != nullptr; child = child->next) ids.push_back(child->item_id);
  return ids;
}

// The readouts that the panel asked the board for, and what it answered.
struct Readouts {
  std::vector<INT32> asked;
  INT32 silent = -1;  // a readout that gives no text
};
constinit Readouts* Board = nullptr;

EFI_STATUS FakeReadout(INT32 item, CHAR16** text, UINT64*) {
  Board->asked.push_back(item);
  if (item == Board->silent) return EFI_SUCCESS;
  // As long as the longest reading the board gives.
  const std::u16string words = u"R" + std::u16string(1, static_cast<char16_t>(u'A' + item)) + u" 9999 MHz";
  auto copy = AllocateZeroed<CHAR16>(words.size() + 1);
  std::memcpy(copy.Get(), words.data(), words.size() * sizeof(CHAR16));
  FreePoolBlock(*text);
  *text = copy.Release();
  return EFI_SUCCESS;
}

class FramePanelsTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    if (wide) UseWideScreen();
    // The languages that the board offers, as its boot manager writes them.
    const std::string codes = "en-US;fr-FR;de-DE;es-ES;ru-RU;ja-JP;ko-KR;zh-Hans;zh-Hant";
    fake.Variables().Put(u"PlatformLangCodes", kGlobalGuid, std::vector<UINT8>(codes.begin(), codes.end() + 1));
    ReleaseLanguageList();
    InitLanguageList();
    saved_callbacks_ = BoardCallbacks;
    saved_tables_ = SetupData;
    BuildVariableTable();
    Board = &readouts;
    BoardCallbacks.FormatSystemInfoItem = FakeReadout;
    ASSERT_TRUE(CreatePointerLayers(root));
    frame = BuildAdvancedFrame();
    ASSERT_NE(frame, nullptr);
    Pages.return_page = frame;
    Pages.return_focus = frame->descriptor;
    ShowPage(frame, nullptr);
    ASSERT_NE(frame->widget, nullptr);
    Play();
  }
  void TearDown() override {
    ReleaseAdvancedFrame();
    ReleaseVariableCache();
    FreeCacheArray(&StandardDefaultsCache, VariableCount());
    FreeCacheArray(&ManufacturingDefaultsCache, VariableCount());
    FreeVariableSnapshot();
    SelectedLanguageCode = {};
    SetupData = saved_tables_;
    BoardCallbacks = saved_callbacks_;
    Board = nullptr;
    SetupScreenScale = {};
    HorizontalScreenScale = 1.0F;
    VerticalScreenScale = 1.0F;
    DialogsTest::TearDown();
  }

  // The screen that the graphics output starts with, the design scaled to
  // it as the session does.
  void UseWideScreen() {
    constexpr UINT32 kWideMode = 4;  // 1280 x 800
    EFI_GRAPHICS_OUTPUT_PROTOCOL* gop = fake.GraphicsOutput().Protocol();
    ASSERT_EQ(gop->SetMode(gop, kWideMode), EFI_SUCCESS);
    BindScreenBuffer(GetScreenBuffer(), gop);
    const auto width = static_cast<int32_t>(fake.GraphicsOutput().Width());
    const auto height = static_cast<int32_t>(fake.GraphicsOutput().Height());
    ASSERT_EQ(width, 1280);
    GetCompositor().Unbind();
    root->SetWidth(width);
    root->SetHeight(height);
    ASSERT_TRUE(GetCompositor().Bind(root));
    SetupScreenScale = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
    HorizontalScreenScale = static_cast<float>(width) / ScreenScale::kDesignWidth;
    VerticalScreenScale = static_cast<float>(height) / ScreenScale::kDesignHeight;
  }

  // "Setup" and the language variable, the two the frame reads.
  void BuildVariableTable() {
    constexpr UINT32 kCount = 2;
    const UINTN head = (sizeof(UINT32) * (1 + kCount) + 7) & ~UINTN{7};
    table_.assign(head + kCount * sizeof(VariableRecord), 0);
    auto* counts = reinterpret_cast<UINT32*>(table_.data());
    counts[0] = kCount;
    const struct {
      const char16_t* name;
      EFI_GUID guid;
      UINT16 size;
      UINT32 flags;
    } rows[] = {{u"Setup", kSetupGuid, 8, kVariableUefi}, {u"PlatformLang", kGlobalGuid, 6, 0}};
    for (UINT32 i = 0; i < kCount; ++i) {
      counts[1 + i] = static_cast<UINT32>(head + i * sizeof(VariableRecord));
      VariableRecord record{};
      record.Guid = rows[i].guid;
      std::memcpy(record.Name, rows[i].name, std::char_traits<char16_t>::length(rows[i].name) * sizeof(CHAR16));
      record.Size = rows[i].size;
      record.StoreFlags = rows[i].flags;
      record.Attributes = 7;
      std::memcpy(table_.data() + counts[1 + i], &record, sizeof(record));
    }
    SetupData.VariableTable = reinterpret_cast<CountedTable*>(table_.data());
    fake.Variables().Put(u"Setup", kSetupGuid, std::vector<UINT8>(8, 0));
    ASSERT_EQ(ReloadVariableCache(&VariableCache, nullptr), EFI_SUCCESS);
  }

  // One tick of the runtime's 100 ms timer.
  void Tick() {
    fake.AdvanceClock(100);
    Pass();
  }
  // Lets the loop paint what the last steps changed.
  void Settle() {
    for (int i = 0; i < 5; ++i) {
      fake.AdvanceClock(10);
      Pass();
    }
  }
  void HolderTicks(int count) {
    for (int i = 0; i < count * 5; ++i) Tick();
  }
  ItemNode& Item(uint32_t id) {
    ItemNode* node = FindItemById(frame, id);
    EXPECT_NE(node, nullptr) << std::hex << id;
    return node != nullptr ? *node : *frame;
  }
  // The value label of the panel row that the name string names.
  ItemNode* ValueLabel(EFI_STRING_ID name) {
    for (ItemNode* row = Item(kMonitorPanelItem).first_child; row != nullptr; row = row->next) {
      ItemNode* first = row->first_child;
      if (first != nullptr && first->next != nullptr && first->descriptor->Static()->string_id == name) {
        return first->next;
      }
    }
    return nullptr;
  }
  void HoverOver(const ItemNode& node) {
    int32_t x = 0, y = 0;
    const CLayer* layer = LayerOf(node);
    ASSERT_NE(layer, nullptr);
    LayerOrigin(layer, x, y);
    input.Pointer(x + layer->GetWidth() / 2, y + layer->GetHeight() / 2, false);
    Play();
  }
  void Choose(UINTN position) {
    for (UINTN i = 0; i < position; ++i) Key(SCAN_DOWN);
    Enter();
    Play();
  }

  ItemNode* frame = nullptr;
  Readouts readouts;
  bool wide = false;

 private:
  BoardCallbackTable saved_callbacks_{};
  SetupDataTables saved_tables_{};
  std::vector<UINT8> table_;
};

TEST_F(FramePanelsTest, SectionsAndTheirLastOddRowsFollowTheBoardsCounts) {
  struct Case {
    UINT64 processor, memory, voltage;
    std::vector<uint32_t> items;
  };
  const Case cases[] = {
      {5,
       3,
       3,
       {kTitleRow, kTitleRow, kRow, kRow, kRow, kRow, kLastOddRow, kSeparator, kTitleRow, kRow, kRow, kLastOddRow,
        kSeparator, kTitleRow, kRow, kRow, kLastOddRow}},
      {4, 0, 2, {kTitleRow, kTitleRow, kRow, kRow, kRow, kRow, kSeparator, kTitleRow, kRow, kRow}},
      {0, 0, 3, {kTitleRow, kTitleRow, kRow, kRow, kLastOddRow}},
      {0, 0, 0, {kTitleRow}},
  };
  for (const Case& c : cases) {
    ItemNode panel{};
    ItemNode title{};
    title.item_id = kTitleRow;
    title.row_id = 0x7022;  // the frame's own title row stays
    AppendChildItem(&panel, &title);
    BoardCallbacks.ProcessorRows = c.processor;
    BoardCallbacks.MemoryRows = c.memory;
    BoardCallbacks.VoltageRows = c.voltage;
    BuildMonitorPanel(&panel);
    EXPECT_EQ(ChildItems(panel), c.items) << c.processor << "/" << c.memory << "/" << c.voltage;
    for (const ItemNode* row = panel.first_child; row != nullptr; row = row->next) {
      if (row->item_id == kLastOddRow) EXPECT_EQ(ChildItems(*row), (std::vector<uint32_t>{0x782B, 0x782D}));
      if (row->item_id == kRow) EXPECT_EQ(ChildItems(*row), (std::vector<uint32_t>{0x782A, 0x782C}));
    }
    ReleaseMonitorPanel(&panel);
    EXPECT_EQ(ChildItems(panel), std::vector<uint32_t>{kTitleRow});
    FreeStyleList(panel.style);
    FreeStyleList(title.style);
  }
}

TEST_F(FramePanelsTest, TicksRewriteOneReadoutEachAndThePanelShowsThemAfterTheLast) {
  readouts.silent = 6;  // the processor temperature gives no text
  ItemNode* frequency = ValueLabel(208);
  ItemNode* temperature = ValueLabel(210);
  ASSERT_NE(frequency, nullptr);
  ASSERT_NE(temperature, nullptr);
  EXPECT_EQ(Shown(*frequency), u"--");

  HolderTicks(11);
  EXPECT_EQ(readouts.asked, (std::vector<INT32>{2, 6, 3, 5, 4, 9, 10, 12, 15, 14, 13}));
  // The labels read their strings again only when the round is over.
  EXPECT_EQ(Shown(*frequency), u"--");

  HolderTicks(1);
  EXPECT_EQ(readouts.asked.size(), 12U);
  EXPECT_EQ(readouts.asked.back(), 2);
  EXPECT_EQ(Shown(*frequency), u"RC 9999 MHz");
  EXPECT_EQ(Shown(*ValueLabel(232)), u"RN 9999 MHz");  // +3.3V, the last readout
  EXPECT_EQ(Shown(*temperature), u"--");               // no text keeps the old one
}

UINT8 EFIAPI Moving(PLATFORM_POINTER_PROTOCOL*) { return 0; }

TEST_F(FramePanelsTest, NoReadoutIsTakenWhileThePointerMoves) {
  PLATFORM_POINTER_PROTOCOL pointer{};
  pointer.IsIdle = Moving;
  input.protocol = &pointer;
  HolderTicks(3);
  input.protocol = nullptr;
  EXPECT_TRUE(readouts.asked.empty());
  HolderTicks(1);
  EXPECT_EQ(readouts.asked, std::vector<INT32>{2});
}

TEST_F(FramePanelsTest, HintBubblesFollowThePointerOverTheTopBar) {
  CCompositor& compositor = GetCompositor();
  CLayer* hint = compositor.hint_layer;
  ASSERT_NE(hint, nullptr);

  // The language button has room below and to the right: the bubble opens
  // under the pointer, above every page, with the cursor above it.
  HoverOver(Item(kLanguageButton));
  const int32_t x = compositor.cursor_layer->GetX();
  const int32_t y = compositor.cursor_layer->GetY();
  EXPECT_EQ(hint->GetX(), x);
  EXPECT_EQ(hint->GetY(), y + 32);
  EXPECT_EQ(hint->GetWidth(), 115);
  EXPECT_TRUE(hint->GetVisible());
  EXPECT_EQ(root->GetLastChild(), compositor.cursor_layer);
  EXPECT_EQ(compositor.cursor_layer->GetPrevSibling(), hint);
  EXPECT_EQ(Bubble(), u"Select your preferred language");
  Settle();
  Snapshot("frame_language_hint");
  // The cursor is drawn: an arrow whose tip is the pointer, white inside.
  EXPECT_TRUE(compositor.cursor_layer->GetVisible());
  EXPECT_EQ(ScreenPixel(x + 3, y + 8), 0xFFFFFFFFU);
  EXPECT_NE(ScreenPixel(x + 14, y + 3), 0xFFFFFFFFU);

  // "Hot Keys" lies too near the right edge: its bubble moves in from it.
  HoverOver(Item(kHotKeysButton));
  EXPECT_EQ(hint->GetX(), 1024 - 125);
  EXPECT_EQ(Bubble(), u"Display the hot keys list.");

  // Away from the buttons the bubble goes under the pages.
  input.Pointer(400, 400, false);
  Play();
  EXPECT_EQ(root->GetFirstChild(), hint);
}

TEST_F(FramePanelsTest, TheLanguageBubbleStaysAwayFromTheEdge) {
  CCompositor& compositor = GetCompositor();
  input.Pointer(1000, 100, false);
  Play();
  compositor.hint_layer->SetX(7);
  ItemNode& button = Item(kLanguageButton);
  OnFrameLanguageButtonEvent(button.descriptor, 0);
  EXPECT_EQ(compositor.hint_layer->GetX(), 7);
  EXPECT_EQ(Bubble(), u"");
}

TEST_F(FramePanelsTest, TheFaqButtonShowsItsCardAboveItselfUntilThePointerLeaves) {
  ItemNode& button = Item(0x7835);
  Click(button);
  Play();
  ASSERT_NE(FrameFaqPanelRoot, nullptr);
  CLayer* card = LayerOf(*FrameFaqPanelRoot);
  ASSERT_NE(card, nullptr);
  const CLayer* under = LayerOf(button);
  EXPECT_EQ(card->GetX(), under->GetScreenX());
  EXPECT_EQ(card->GetY(), under->GetScreenY() - card->GetHeight() - 3);
  // Above the frame, and the frame is the page that keeps the keys.
  EXPECT_EQ(card->GetPrevSibling(), LayerOf(*frame));
  EXPECT_EQ(Pages.current, frame);
  ItemNode* text = FindItemById(FrameFaqPanelRoot, 0x783A);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(Shown(*text), u"Search for more answers in the FAQ page.");
  Settle();
  Snapshot("frame_faq_card");

  input.Pointer(600, 400, false);
  Play();
  EXPECT_EQ(root->GetFirstChild(), card);
}

TEST_F(FramePanelsTest, SelectingAMenuTabFocusesItAndOpensItsPageWithoutAnimation) {
  // The top page, then three pages under it, each a tab.
  const EFI_FORM_ID forms[] = {10001, 10004, 10009, 10013};
  std::vector<UINT8> area(sizeof(PageRecord) * std::size(forms)), table(sizeof(UINT32) * (std::size(forms) + 1));
  auto* counted = reinterpret_cast<CountedTable*>(table.data());
  counted->Count = static_cast<UINT32>(std::size(forms));
  for (UINTN i = 0; i < std::size(forms); ++i) {
    PageRecord page{};
    page.HiiHandle = 0x4000;
    page.PageIndex = static_cast<UINT16>(i);
    page.FormId = forms[i];
    std::memcpy(area.data() + i * sizeof(PageRecord), &page, sizeof(page));
    counted->Offsets[i] = static_cast<UINT32>(i * sizeof(PageRecord));
  }
  SetupData.PageRecordArea = area.data();
  SetupData.PageTable = counted;
  ReleaseAdvancedFrame();
  frame = BuildAdvancedFrame();
  ASSERT_NE(frame, nullptr);
  Pages.return_page = frame;
  ShowPage(frame, nullptr);
  Play();

  SelectMenuTab(10009);
  EXPECT_EQ(FormPages.tab_select_in_progress, 0);
  ASSERT_NE(FormPages.current, nullptr);
  EXPECT_EQ(FormPages.current->descriptor->form_id, 10009);
  ItemNode* tabs = FindItemById(frame, 0x7818);
  ASSERT_NE(tabs, nullptr);
  ItemNode* tab = tabs->first_child;
  while (tab != nullptr && tab->descriptor->form_id != 10009) tab = tab->next;
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(FormPages.last_activated, tab->descriptor);
  // "Setup" byte 447 is 0, so a tab chosen by hand would slide its page in.
  ASSERT_NE(FormPages.current->widget, nullptr);
  EXPECT_EQ(static_cast<CPageContainer*>(FormPages.current->widget)->transition.running, 0);

  SelectMenuTab(10013);
  EXPECT_EQ(FormPages.current->descriptor->form_id, 10013);
  SelectMenuTab(4242);  // no such tab: nothing moves
  EXPECT_EQ(FormPages.current->descriptor->form_id, 10013);
  ReleaseAdvancedFrame();
  SetupData.PageTable = nullptr;
  SetupData.PageRecordArea = nullptr;
}

UINTN Position(const char* code) {
  const auto languages = Languages.View();
  for (UINTN i = 0; i < languages.size(); ++i) {
    if (std::string_view(languages[i].AsciiCode) == code) return i;
  }
  ADD_FAILURE() << code << " is not offered";
  return 0;
}

TEST_F(FramePanelsTest, ChoosingALanguageRereadsEveryTextOfTheFrameAtOnce) {
  ItemNode& button = Item(kLanguageButton);
  Click(button);
  Play();
  ASSERT_EQ(Pages.current, LanguagePopup.root);
  // The popup opens under its button, on the current language.
  const CLayer* popup = LayerOf(*LanguagePopup.root);
  const CLayer* under = LayerOf(button);
  EXPECT_EQ(popup->GetX(), under->GetScreenX());
  EXPECT_EQ(popup->GetY(), under->GetScreenY() + under->GetHeight() + 3);
  EXPECT_EQ(LanguagePopup.selection, Position("en-US"));
  Settle();
  Snapshot("frame_language_popup");

  Choose(Position("de-DE"));
  EXPECT_EQ(Pages.current, frame);
  const auto stored = fake.Variables().Data(u"PlatformLang", kGlobalGuid);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(*stored, (std::vector<UINT8>{'d', 'e', '-', 'D', 'E', 0}));
  EXPECT_EQ(Shown(button), u"Deutsch");
  EXPECT_EQ(Shown(Item(kHotKeysButton)), u"Tastenkürzel");
  EXPECT_EQ(Shown(Item(kMonitorTitle)), u"Hardware-Monitor");
  Settle();
  Snapshot("frame_german");

  // Opening it again starts on the language now in force; choosing that
  // one still writes the variable and shows the frame again.
  Click(button);
  Play();
  EXPECT_EQ(LanguagePopup.selection, Position("de-DE"));
  const UINTN writes = fake.Variables().Writes();
  Choose(0);
  EXPECT_GT(fake.Variables().Writes(), writes);
  EXPECT_EQ(Pages.current, frame);
  EXPECT_EQ(Shown(button), u"Deutsch");

  // Esc leaves the popup without a choice.
  Click(button);
  Play();
  ASSERT_EQ(Pages.current, LanguagePopup.root);
  const UINTN before_escape = fake.Variables().Writes();
  Escape();
  Play();
  EXPECT_EQ(Pages.current, frame);
  EXPECT_EQ(fake.Variables().Writes(), before_escape);
}

// The texts of labels and buttons that do not fit their widgets: a line
// wider than its box, lines taller than it, or a text running past the
// widget that holds it.
void CollectClipped(const ItemNode& node, std::vector<std::u16string>& clipped) {
  for (const ItemNode* child = node.first_child; child != nullptr; child = child->next) {
    CollectClipped(*child, clipped);
  }
  CTextElement* text = nullptr;
  if (node.widget != nullptr && node.widget_type == WidgetType::kTextLabel) {
    text = static_cast<CTextLabel*>(node.widget)->Text();
  } else if (node.widget != nullptr && node.widget_type == WidgetType::kItemButton) {
    text = static_cast<CItemButton*>(node.widget)->Text();
  }
  if (text == nullptr || text->Length() == 0 || text->Layout().paint == nullptr) return;
  const CLayer* layer = text->GetLayer();
  const CLayer* holder = node.widget->GetLayer();
  if (!layer->GetVisible() || !holder->GetVisible()) return;
  const TextLayoutState& layout = text->Layout();
  const auto width = static_cast<float>(MeasureTextWidth(layout.Plain(), *layout.paint));
  const float room = layout.box.right - layout.box.left;
  const TextWrap wrap = text->WrapFromFlags();
  const bool single = wrap == TextWrap::kSingleLineWords || wrap == TextWrap::kSingleLineChars;
  const float right =
      static_cast<float>(layer->GetScreenX()) + layout.box.left + std::min(width, room > 0 ? room : width);
  const bool too_wide = single && width > room + 1;
  const bool too_tall = !single && MeasureTextHeight(layout) > static_cast<float>(layer->GetHeight()) + 1;
  const bool outside = right > static_cast<float>(holder->GetScreenX() + holder->GetWidth()) + 1;
  if (too_wide || too_tall || outside) clipped.emplace_back(layout.Plain());
}

class FrameWideTest : public FramePanelsTest {
 protected:
  void SetUp() override {
    wide = true;
    FramePanelsTest::SetUp();
  }
};

TEST_F(FrameWideTest, EveryTextOfTheFrameFitsInEachLanguage) {
  // The panel with a round of readings in it.
  HolderTicks(12);
  std::string last = "en-US";
  for (const char* code : {"en-US", "de-DE", "ru-RU", "ja-JP"}) {
    if (last != code) {
      Click(Item(kLanguageButton));
      Play();
      Choose(Position(code) - Position(last.c_str()));
      last = code;
    }
    input.Pointer(1200, 780, false);
    Play();
    Settle();
    EXPECT_EQ(Pages.current, frame) << code;
    std::vector<std::u16string> clipped;
    CollectClipped(*frame, clipped);
    for (const std::u16string& text : clipped) {
      ADD_FAILURE() << code << ": clipped \"" << std::string(text.begin(), text.end()) << "\"";
    }
    Snapshot(std::string("frame_1280_") + code);
  }
}

}  // namespace
