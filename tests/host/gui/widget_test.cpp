/*
 * Exercises the common widget: style properties, state colours, key and focus messages, hover,
 * notifications, value ownership, image references and scrolling. Widgets sit under a
 * RecordingWidget, whose message list shows what travels up the layer tree. Pointer input goes
 * through a scripted device and a full pass, and notifications reach a global list through a plain
 * callback. The fixture empties that list before each test and, after teardown, expects the last
 * focused layer to be null.
 */
#include "gui/widgets/widget.h"

#include <cstring>
#include <deque>
#include <vector>

#include "boot/post_keys.h"
#include "gui/focus_manager.h"
#include "gui/layer.h"
#include "tests/host/gui/runtime_fixture.h"

namespace {

class ScriptedPointer final : public CPointerDevice {
 public:
  EFI_STATUS GetPointerState(PointerStateRecord* state) override {
    // Each poll consumes one queued record; an empty queue reports no new input.
    if (script.empty()) return EFI_NOT_READY;
    *state = script.front();
    script.pop_front();
    return EFI_SUCCESS;
  }
  std::deque<PointerStateRecord> script;
};

// A container stand-in that records the messages that reach it.
class RecordingWidget final : public CWidget {
 public:
  using CWidget::CWidget;
  // Does not call the base handler, so a message ends here and is not passed further up.
  void OnMessage(uint32_t code) override { messages.push_back(code); }
  std::vector<uint32_t> messages;
};

// Nodes whose values live in exactly-sized heap blocks, so that a read past
// a node's size is a sanitizer report.
class StyleList {
 public:
  // Appends one node with its own copy of the bytes. The nodes are allocated one by one, so the
  // next pointers and Head stay valid while the vectors grow.
  StyleList& Add(StylePropertyId id, std::vector<uint8_t> bytes) {
    values_.push_back(std::make_unique<uint8_t[]>(bytes.size()));
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!bytes.empty()) std::memcpy(values_.back().get(), bytes.data(), bytes.size());
    nodes_.push_back(std::make_unique<StylePropertyList>(StylePropertyList{
        static_cast<uint32_t>(id), static_cast<uint16_t>(bytes.size()), nullptr, values_.back().get()}));
    // Links the former last node to the new one, keeping the list in the order of the Add calls.
    if (nodes_.size() > 1) nodes_[nodes_.size() - 2]->next = nodes_.back().get();
    return *this;
  }
  // Stores the value low byte first, so 40 becomes the bytes 28 00 00 00 in hexadecimal.
  StyleList& Add32(StylePropertyId id, uint32_t value) {
    return Add(id, {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
                    static_cast<uint8_t>(value >> 24)});
  }
  // The nodes belong to this StyleList. A widget keeps the head pointer in its style field after
  // ApplyProperties, so that field is usable only while the list lives.
  const StylePropertyList* Head() const { return nodes_.empty() ? nullptr : nodes_.front().get(); }

 private:
  std::vector<std::unique_ptr<uint8_t[]>> values_;
  std::vector<std::unique_ptr<StylePropertyList>> nodes_;
};

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values) out.push_back(static_cast<uint8_t>(v));
  return out;
}

// Points at no object; the tests use it as a recognisable non-null context and just compare the
// address.
ItemDescriptor* const kSomeItem = reinterpret_cast<ItemDescriptor*>(uintptr_t{0x1000});

struct Notification {
  ItemDescriptor* context;
  WidgetNotifyCode code;
  WidgetCallbackArgument argument;
};
// Global because the callback is a plain function with no object to write to. SetUp clears it so
// that nothing carries over between tests.
std::vector<Notification> notifications;
void RecordNotification(ItemDescriptor* context, WidgetNotifyCode code, WidgetCallbackArgument argument) {
  notifications.push_back({context, code, argument});
}

class WidgetTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    GetApplication().pointer_device = &pointer;
    notifications.clear();
    parent = Make<RecordingWidget>(root, 0, 0, 600, 400);
  }
  void TearDown() override {
    // The device is a fixture member that the application refers to by a bare pointer, so the
    // pointer is withdrawn before the fixture goes.
    GetApplication().pointer_device = nullptr;
    ReleaseAnimationManager();
    RuntimeTest::TearDown();
    // Checked after the base teardown, so that a focused widget destroyed along with the session
    // has to clear the global as well.
    EXPECT_EQ(LastFocusedLayer, nullptr);
  }
  // Creates a widget owned by the layer tree under the given parent. The returned pointer dangles
  // once the layer is removed.
  template <typename T = CWidget>
  static T* Make(CLayer* under, int32_t x, int32_t y, int32_t w, int32_t h) {
    auto* widget = new T(under);
    widget->Release();  // the creator's reference
    CLayer* layer = widget->GetLayer();
    layer->SetX(x);
    layer->SetY(y);
    layer->SetWidth(w);
    layer->SetHeight(h);
    return widget;
  }
  // Sends a position with no button held, then runs one pass to deliver it.
  void Report(int32_t x, int32_t y) {
    pointer.script.push_back(PointerStateRecord{x, y, 0, 0, 0, 0, 0});
    fake.AdvanceClock(10);
    Pass();
  }
  ScriptedPointer pointer;
  RecordingWidget* parent = nullptr;
};

TEST_F(WidgetTest, ConstructionGivesTheWidgetDefaults) {
  CWidget* widget = Make(parent->GetContentLayer(), 10, 10, 100, 40);
  CLayer* own = widget->GetLayer();
  EXPECT_TRUE(own->accepts_pointer);
  EXPECT_FALSE(own->draw_fill || own->draw_border || own->draw_outline);
  EXPECT_EQ(widget->GetContentLayer()->GetX(), 0);
  EXPECT_EQ(widget->GetContentLayer()->GetWidth(), 100);  // no offsets any more
  EXPECT_EQ(widget->inset, 3);
  EXPECT_EQ(widget->layout_values[0], -1);
  for (const PackImageRef& ref : widget->images) EXPECT_EQ(ref.pack, kBuiltInImagePack);
  EXPECT_EQ(widget->scroll.duration_ms, kScrollDurationMs);
}

TEST_F(WidgetTest, PropertiesApplyInOrderAndReadEachNodeByItsOwnSize) {
  CWidget* widget = Make(parent->GetContentLayer(), 0, 0, 10, 10);
  widget->images[1].id = 77;  // right behind the normal pack GUID
  StyleList list;
  list.Add32(StylePropertyId::kPosX, 40)
      .Add32(StylePropertyId::kPosX, 48)  // the later node wins
      .Add32(StylePropertyId::kWidth, 120)
      .Add(StylePropertyId::kTextAlign, Bytes({2}))  // one byte
      .Add(StylePropertyId::kFocusable, Bytes({1}))
      .Add(StylePropertyId::kDrawBorder, Bytes({1}))
      .Add(StylePropertyId::kAlpha, Bytes({0x80}))
      .Add32(StylePropertyId::kMarginX, 6)
      .Add32(StylePropertyId::kTextColor, 0xFF112233)
      .Add32(StylePropertyId::kHoveredFillColor, 0xFF445566)
      .Add32(StylePropertyId::kLayoutSpacingB, 9)
      .Add(StylePropertyId::kNormalImagePack, std::vector<uint8_t>(20, 0xAB))  // longer than a GUID
      .Add(StylePropertyId::kNormalIconId, Bytes({5, 1}))
      .Add(StylePropertyId::kFontFile, std::vector<uint8_t>(16, 0x11))
      .Add(StylePropertyId::kSpareText, Bytes({'A', 0, 0, 0}))
      .Add32(static_cast<StylePropertyId>(333), 1234)  // no effect in the base
      .Add(StylePropertyId::kPosY, Bytes({}));         // empty: ignored
  // Nodes are applied from head to tail, each read by its own size, which here ranges from 0 to 20
  // bytes.
  widget->ApplyProperties(list.Head());
  CLayer* own = widget->GetLayer();
  EXPECT_EQ(widget->style, list.Head());
  EXPECT_EQ(own->GetX(), 48);
  // The empty kPosY node leaves the 0 set by Make.
  EXPECT_EQ(own->GetY(), 0);
  EXPECT_EQ(own->GetWidth(), 120);
  EXPECT_EQ(widget->text_align, 2);
  EXPECT_TRUE(own->focusable && own->draw_border);
  EXPECT_EQ(own->GetAlpha(), 0x80);
  EXPECT_EQ(own->horizontal_margin, 6);
  // The horizontal margin also shifts the content layer, by the same 6.
  EXPECT_EQ(widget->GetContentLayer()->GetX(), 6);
  EXPECT_EQ(own->GetForegroundColor(), 0xFF112233U);
  // One text colour node feeds both the layer's foreground and the widget's normal slot.
  EXPECT_EQ(widget->text_colors[0], 0xFF112233U);
  EXPECT_EQ(widget->fill_colors[static_cast<int>(StateSlot::kHovered)], 0xFF445566U);
  EXPECT_EQ(widget->layout_values[7], 9);
  EXPECT_EQ(widget->images[0].pack.Data1, 0xABABABABU);
  EXPECT_EQ(widget->images[1].id, 77);  // the copy stopped at 16 bytes
  // A two-byte node is read low byte first: 5 and 1 give 0x0105.
  EXPECT_EQ(widget->icons[0].id, 0x105);
  ASSERT_TRUE(widget->font_file);
  // The last of the 16 bytes is checked to show that the whole reference was copied.
  EXPECT_EQ(widget->font_file.Get()[15], 0x11);
  ASSERT_TRUE(widget->spare_text);

  // A second pass frees the copies of the first (the fixture counts blocks).
  StyleList second;
  second.Add(StylePropertyId::kNormalImageFile, std::vector<uint8_t>(16, 0x22));
  widget->ApplyProperties(second.Head());
  // The second list names neither a spare text nor a font, so both earlier copies are dropped
  // rather than kept.
  EXPECT_FALSE(widget->spare_text);
  EXPECT_FALSE(widget->font_file);
  EXPECT_TRUE(widget->image_files[0]);
}

TEST_F(WidgetTest, StateColoursFollowHoverFocusAndDisabledAndZeroKeepsTheCurrentColour) {
  CWidget* widget = Make(parent->GetContentLayer(), 0, 0, 10, 10);
  // By the cases below, the slots run normal, focused, disabled, hovered, hovered with focus. The
  // zeros are placed in the last border slot and the hovered fill slot.
  widget->border_colors = {1, 2, 3, 4, 0};
  widget->fill_colors = {11, 12, 13, 0, 15};
  struct Case {
    WidgetState state;
    int32_t hovered;
    uint8_t focused;
    uint32_t border;
    uint32_t fill;
  };
  const Case cases[] = {
      {WidgetState::kNormal, 0, 0, 1, 11},   {WidgetState::kNormal, 0, 1, 2, 12},
      {WidgetState::kNormal, 1, 0, 4, 12},  // hovered fill 0 keeps 12
      {WidgetState::kNormal, 1, 1, 4, 15},  // hover-focus border 0 keeps 4
      {WidgetState::kDisabled, 1, 1, 3, 13},
  };
  // The cases share one widget and depend on their order, since a zero slot keeps the colour left
  // by the case before. The third case keeps fill 12 from the second, and the fourth keeps border
  // 4 from the third. Disabled comes last and wins over both hover and focus.
  for (const Case& c : cases) {
    widget->SetState(c.state);
    widget->hovered = c.hovered;
    widget->focused = c.focused;
    widget->UpdateStateColors();
    EXPECT_EQ(widget->border_color, c.border);
    EXPECT_EQ(widget->fill_color, c.fill);
  }
}

TEST_F(WidgetTest, StateShowsAndEnablesTheLayer) {
  CWidget* widget = Make(parent->GetContentLayer(), 0, 0, 10, 10);
  struct Case {
    WidgetState state;
    bool visible;
    bool enabled;
  };
  // Runs from hidden to normal, so both flags must be switched on again after having been off. A
  // disabled widget stays visible.
  for (const Case& c : {Case{WidgetState::kHidden, false, false}, Case{WidgetState::kDisabled, true, false},
                        Case{WidgetState::kNormal, true, true}}) {
    widget->SetState(c.state);
    EXPECT_EQ(widget->GetState(), c.state);
    EXPECT_EQ(widget->GetLayer()->GetVisible(), c.visible);
    EXPECT_EQ(widget->GetLayer()->enabled, c.enabled);
  }
}

TEST_F(WidgetTest, KeysBecomeMessagesToTheOwnedAncestorAndOthersAreNotHandled) {
  CWidget* widget = Make(parent->GetContentLayer(), 0, 0, 10, 10);
  struct Case {
    ControlActionCode action;
    // An empty optional marks an action the widget must refuse: OnKey returns false and the parent
    // hears nothing.
    std::optional<WidgetMessage> message;
  };
  const Case cases[] = {
      {ControlActionCode::Left, WidgetMessage::kLeft},     {ControlActionCode::Right, WidgetMessage::kRight},
      {ControlActionCode::Up, WidgetMessage::kUp},         {ControlActionCode::Down, WidgetMessage::kDown},
      {ControlActionCode::PageUp, WidgetMessage::kPageUp}, {ControlActionCode::PageDown, WidgetMessage::kPageDown},
      {ControlActionCode::NextField, WidgetMessage::kTab}, {ControlActionCode::Home, WidgetMessage::kHome},
      {ControlActionCode::End, WidgetMessage::kEnd},       {ControlActionCode::PreviousField, std::nullopt},
      {ControlActionCode::Select, std::nullopt},           {ControlActionCode::Abort, std::nullopt},
  };
  for (const Case& c : cases) {
    // The recorder accumulates, so it is emptied to compare each action's message alone.
    parent->messages.clear();
    EXPECT_EQ(widget->OnKey(static_cast<uint32_t>(c.action)), c.message.has_value());
    if (c.message) {
      EXPECT_EQ(parent->messages, std::vector<uint32_t>{static_cast<uint32_t>(*c.message)});
    } else {
      EXPECT_TRUE(parent->messages.empty());
    }
  }
}

TEST_F(WidgetTest, OnlyFocusAndRevealMessagesArePassedUpPastLayersWithoutOwners) {
  auto* plain = new CLayer(parent->GetContentLayer());  // no owner: skipped
  // The parent is two steps up from here, past a layer that has no widget to receive messages.
  CWidget* middle = Make(plain, 0, 0, 10, 10);
  for (WidgetMessage m : {WidgetMessage::kRevealFocus, WidgetMessage::kChildFocusIn, WidgetMessage::kChildFocusOut,
                          WidgetMessage::kChildHover, WidgetMessage::kTab}) {
    middle->OnMessage(static_cast<uint32_t>(m));
  }
  // The first three codes arrive in the order sent. kChildHover and kTab, handed directly to the
  // middle widget, stop there.
  EXPECT_EQ(parent->messages, (std::vector<uint32_t>{0x900C, 0x10001, 0x10002}));
}

TEST_F(WidgetTest, HoverThroughTheLoopNotifiesOnceAndTheCallbackNeedsARealContext) {
  CWidget* widget = Make(parent->GetContentLayer(), 100, 100, 50, 50);
  widget->GetLayer()->focusable = true;
  widget->SetCallback(RecordNotification);
  Report(120, 120);
  Report(125, 125);  // still over it: no second message
  EXPECT_EQ(widget->hovered, 1);
  Report(300, 300);
  EXPECT_EQ(widget->hovered, 0);
  // One message for entering and one for leaving; the second report inside the 100 to 150 square
  // adds none.
  EXPECT_EQ(parent->messages, (std::vector<uint32_t>{0x10003, 0x10004}));

  struct Case {
    ItemDescriptor* context;
    bool focusable;
    bool reports;
  };
  // A report needs both a real context and a focusable layer. The placeholder from NoDescriptor, a
  // null context and an unfocusable layer each silence the callback.
  for (const Case& c : {Case{kSomeItem, true, true}, Case{NoDescriptor(), true, false}, Case{nullptr, true, false},
                        Case{kSomeItem, false, false}}) {
    notifications.clear();
    widget->SetCallbackContext(c.context);
    widget->GetLayer()->focusable = c.focusable;
    widget->Notify(WidgetNotifyCode::kActivated, 5);
    // Asserts rather than expects, because the first element is read below.
    ASSERT_EQ(notifications.size(), c.reports ? 1U : 0U);
    if (c.reports) {
      EXPECT_EQ(notifications[0].context, kSomeItem);
      EXPECT_EQ(notifications[0].argument, 5);
    }
  }
}

TEST_F(WidgetTest, FocusSetsTheLastFocusedLayerAndADyingWidgetClearsIt) {
  CWidget* first = Make(parent->GetContentLayer(), 0, 0, 50, 20);
  CWidget* second = Make(parent->GetContentLayer(), 0, 30, 50, 20);
  for (CWidget* w : {first, second}) {
    w->SetFocusable(true, nullptr);
    w->SetState(WidgetState::kNormal);
    // Comes after the focusability and state are set, since both decide whether the widget can be
    // a focus target.
    w->UpdateFocusRegistration();
  }
  CLayer* found = nullptr;
  first->FindFocusTarget(static_cast<int32_t>(FocusSearch::kOldestEnabled), &found);
  // Both widgets qualify, and the first was registered earlier.
  EXPECT_EQ(found, first->GetLayer());
  BroadcastSetFocus(GetApplication(), second->GetLayer());
  EXPECT_EQ(second->focused, 1);
  EXPECT_EQ(LastFocusedLayer, second->GetLayer());
  // No widget had focus before, so there is a focus-in message but no focus-out.
  EXPECT_EQ(parent->messages, std::vector<uint32_t>{0x10001});
  Report(10, 40);  // hovered and pressed state in the dispatcher too
  // Destroys the second widget while it is focused and under the pointer; its pointer must not be
  // used from here on.
  parent->GetContentLayer()->RemoveChild(second->GetLayer());
  EXPECT_EQ(LastFocusedLayer, nullptr);
  // Lies within 30 to 50 down, where the removed widget used to be.
  Report(10, 45);  // nothing reaches the dead widget
  // Focus must still work for the remaining widget after the focused one has died.
  BroadcastSetFocus(GetApplication(), first->GetLayer());
  EXPECT_EQ(first->focused, 1);
}

TEST_F(WidgetTest, ValueAndBindingAreReplacedWholesaleAndFreedWithTheWidget) {
  CWidget* widget = Make(parent->GetContentLayer(), 0, 0, 10, 10);
  widget->SetBindingKind(BindingKind::kOptionList);
  // The second round replaces what the first one stored, so the widget has to free the old value,
  // the old binding and the old option array.
  for (int round = 0; round < 2; ++round) {
    auto value = AllocateZeroed<uint8_t>(4);
    value.Get()[0] = static_cast<uint8_t>(round + 1);
    widget->SetValue(std::move(value), 4);
    auto binding = AllocateZeroed<OptionListBinding>();
    binding->kind = BindingKind::kOptionList;
    // The option array passes to the binding record, and the record in turn to the widget, so
    // nothing here frees either.
    binding->options = AllocateZeroed<OptionEntryRecord>(3).Release();
    widget->SetBinding(binding.Release());
  }
  EXPECT_EQ(widget->Value()[0], 2);
  widget->SetValueType(WidgetValueType::kUnsigned32);
  EXPECT_EQ(widget->ValueType(), WidgetValueType::kUnsigned32);
  // The fixture finds a leak if either the old or the last ones are kept.
}

TEST_F(WidgetTest, ImageSettersKeepReferencesAndSetTheFlags) {
  CWidget* widget = Make(parent->GetContentLayer(), 0, 0, 10, 10);
  const std::vector<uint8_t> guid(16, 0x5A);
  // With a non-zero id the 16 bytes name an image pack, and the id picks the image in it.
  SetHoverImage(*widget, guid.size(), guid.data(), 9);
  EXPECT_EQ(widget->images[static_cast<int>(StateSlot::kHovered)].id, 9);
  EXPECT_EQ(widget->images[static_cast<int>(StateSlot::kHovered)].pack.Data1, 0x5A5A5A5AU);
  EXPECT_EQ(widget->has_hovered_image, 1);
  // With id 0 the same bytes are kept as a file reference instead, and the image flag is set all
  // the same.
  SetFocusImage(*widget, guid.size(), guid.data(), 0);
  EXPECT_TRUE(widget->image_files[static_cast<int>(StateSlot::kFocused)]);
  EXPECT_EQ(widget->has_focused_image, 1);
  // A size of zero stores no file reference.
  SetNormalImage(*widget, 0, nullptr, 0);  // nothing to keep
  EXPECT_FALSE(widget->image_files[0]);
  SetFontReference(*widget, guid.size(), guid.data());
  EXPECT_TRUE(widget->font_file);
}

TEST_F(WidgetTest, KeyRecordNeedsTheKeyCodeProtocolOnlyForTheExtendedForm) {
  CWidget* widget = Make(parent->GetContentLayer(), 0, 0, 10, 10);
  CApplication& app = GetApplication();
  app.last_key.KeyData.Key = {.ScanCode = 3, .UnicodeChar = u'q'};
  EXPECT_EQ(widget->GetKeyChar(), u'q');
  EXPECT_EQ(widget->GetKeyScanCode(), 3);
  EXPECT_EQ(widget->GetKeyRecord(false), &app.last_key);
  // The extended form depends on the key code protocol the application found, so either outcome is
  // accepted as long as it matches that. The plain form works without it.
  if (app.key_code == nullptr) {
    EXPECT_EQ(widget->GetKeyRecord(true), nullptr);
  } else {
    EXPECT_EQ(widget->GetKeyRecord(true), &app.last_key);
  }
}

TEST_F(WidgetTest, ScrollToChildBringsTheChildToEitherEdgeOfTheView) {
  CWidget* list = Make(parent->GetContentLayer(), 0, 100, 200, 100);  // the view
  auto* content = new CLayer(list->GetContentLayer());
  content->SetHeight(1000);
  auto* above = AddColourLayer(content, 0, -60, 200, 20, 0xFF00FF00);
  auto* below = AddColourLayer(content, 0, 300, 200, 20, 0xFF00FF00);
  CLayer* view = list->GetLayer();
  // The child's top must end 8 below the view's top. As it sits at -60 in the content, the
  // content's origin ends 68 below the view's top.
  list->AnimateScrollToChild(content, above, view, 8, ScrollAxis::kVertical, ScrollEdge::kLeading);
  // Four steps of 40 on the fake clock let the animation run out; the running flag confirms that
  // it stopped.
  for (int pass = 0; pass < 4; ++pass) {
    fake.AdvanceClock(40);
    Pass();
  }
  EXPECT_EQ(above->GetScreenY(), view->GetScreenY() + 8);
  EXPECT_EQ(list->scroll.running, 0);

  // Jumps without animation. The child's bottom is at 320 in the content and must land at 100 - 8
  // = 92 in the view, so the content's origin ends 228 above the view's top.
  list->ScrollToChild(content, below, view, 8, ScrollEdge::kTrailing);
  EXPECT_EQ(below->GetScreenY() + below->GetHeight(), view->GetScreenY() + view->GetHeight() - 8);
  EXPECT_EQ(list->scroll_end_y, content->GetY());

  // The horizontal axis moves x alone; a bad edge moves nothing.
  below->SetX(250);
  list->AnimateScrollToChild(content, below, view, 0, ScrollAxis::kHorizontal, ScrollEdge::kTrailing);
  // Feeds the final progress straight to the handler, which puts the content at its target without
  // advancing the clock. The child's right edge at 250 + 200 = 450 then meets the view's at 200.
  list->OnAnimationProgress(0, 1.0);
  EXPECT_EQ(below->GetScreenX() + below->GetWidth(), view->GetScreenX() + view->GetWidth());
  const int32_t y = content->GetY();
  list->ScrollToChild(content, below, view, 0, static_cast<ScrollEdge>(3));
  EXPECT_EQ(content->GetY(), y);
}

}  // namespace
