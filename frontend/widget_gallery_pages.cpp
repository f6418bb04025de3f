/*
 * Builds the four gallery pages, each from two helpers that put groups of sample widgets at fixed
 * pixel positions on the page layer. A typical helper places a widget, applies a style list linked
 * by Chain, makes it focusable, hands it a heap copy of its value and sets its state last. That
 * order matters, because Focusable puts a widget into the normal state and would undo an earlier
 * disabled one. Where a helper names a value type, it does so before it sets the value. The style
 * lists are static and shared by the widgets that use them.
 */
#include "frontend/widget_gallery_pages.h"

#include <cstring>
#include <iterator>
#include <utility>

#include "boot/post_keys.h"
#include "gui/application.h"
#include "gui/containers/flow_container.h"
#include "gui/containers/reorderable_list.h"
#include "gui/containers/slide_container.h"
#include "gui/layer.h"
#include "gui/text/text_element.h"
#include "gui/widgets/combo_box.h"
#include "gui/widgets/controls/busy_spinner.h"
#include "gui/widgets/controls/clock_display.h"
#include "gui/widgets/controls/date_picker.h"
#include "gui/widgets/controls/dial_gauge.h"
#include "gui/widgets/controls/gauge_needle.h"
#include "gui/widgets/controls/item_button.h"
#include "gui/widgets/controls/progress_bar.h"
#include "gui/widgets/controls/text_label.h"
#include "gui/widgets/controls/time_picker.h"
#include "gui/widgets/controls/toggle_switch.h"
#include "gui/widgets/controls/value_button.h"
#include "gui/widgets/edit_box.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/slide_container.h"

namespace gallery {
namespace {

constexpr int32_t kCaptionSize = 14;
constexpr int32_t kItemWidth = 80;
constexpr int32_t kItemHeight = 30;

// Style nodes point at these bytes and do not hold them, so each number needs a named object with
// static storage; a temporary from Le() would be gone before a widget read it. The lowest byte
// comes first: 90 becomes 5A 00 00 00.
constexpr Number kFieldWidth = Le(90);
constexpr Number kFieldHeight = Le(30);
constexpr Number kWhiteText = Le(kWhite);
constexpr Number kAccentText = Le(kAccent);
constexpr Number kGreyText = Le(kDisabled);
constexpr Number kOn = Le(1);
constexpr Number kPanelGround = Le(kPanel);
constexpr Number kEight = Le(8);
constexpr Number kVertical = Le(0);
constexpr Number kHorizontal = Le(1);

// constinit and not constexpr, as Chain writes the next pointers when the list is used. Until then
// the nodes stand unlinked, so a list has to go through Chain before ApplyProperties can follow it
// past its first node.
constinit StylePropertyList kPickerStyle[] = {
    {527, 4, nullptr, kFieldWidth.bytes},
    {528, 4, nullptr, kFieldHeight.bytes},
    {Id(StylePropertyId::kTextColor), 4, nullptr, kWhiteText.bytes},
    {Id(StylePropertyId::kFocusedTextColor), 4, nullptr, kAccentText.bytes},
    {Id(StylePropertyId::kDisabledTextColor), 4, nullptr, kGreyText.bytes},
    {Id(StylePropertyId::kBackgroundColor), 4, nullptr, kPanelGround.bytes},
    {Id(StylePropertyId::kAutoHeight), 4, nullptr, kOn.bytes},
};

constinit StylePropertyList kFlowStyle[] = {
    {Id(StylePropertyId::kLayoutValue1), 4, nullptr, kEight.bytes},
    {Id(StylePropertyId::kLayoutValue2), 4, nullptr, kEight.bytes},
    {Id(StylePropertyId::kLayoutValue3), 4, nullptr, kEight.bytes},
    {Id(StylePropertyId::kLayoutValue4), 4, nullptr, kEight.bytes},
};

constinit StylePropertyList kVerticalListStyle[] = {
    {Id(StylePropertyId::kLayoutDirection), 4, nullptr, kVertical.bytes},
    {Id(StylePropertyId::kLayoutSpacingA), 4, nullptr, kEight.bytes},
    {Id(StylePropertyId::kLayoutSpacingB), 4, nullptr, kEight.bytes},
};

constinit StylePropertyList kHorizontalListStyle[] = {
    {Id(StylePropertyId::kLayoutDirection), 4, nullptr, kHorizontal.bytes},
    {Id(StylePropertyId::kLayoutSpacingA), 4, nullptr, kEight.bytes},
    {Id(StylePropertyId::kLayoutSpacingB), 4, nullptr, kEight.bytes},
};

// One sample dial: the scale's two end angles in degrees and the reading to show. The value has
// the width of kUnsigned16, which AddGauges declares for the gauge, so its bytes can be copied as
// they are.
struct GaugeShow {
  int32_t start;
  int32_t end;
  uint16_t value;
};

// The samples cover a reading of zero, one within the scale, a scale that begins below zero and a
// full circle. -45 to 225 spans 270 degrees like the first two, only turned back by 45.
constexpr GaugeShow kGauges[] = {{0, 270, 0}, {0, 270, 450}, {-45, 225, 900}, {0, 360, 600}};

// AddItems indexes this table without a check, so its length is the upper limit for the count
// passed there: at most five.
constexpr const char16_t* kItemTexts[] = {u"One", u"Two", u"Three", u"Four", u"Five"};

// Hands the picker a whole EFI_TIME as its value. The fields not set here, such as the seconds,
// stay zero through the initialiser. When the allocation fails, the picker simply gets no value.
void SetDate(CWidget* picker, uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute) {
  EFI_TIME time{};
  time.Year = year;
  time.Month = month;
  time.Day = day;
  time.Hour = hour;
  time.Minute = minute;
  PoolPtr<uint8_t> value = AllocateZeroed<uint8_t>(sizeof(time));
  if (!value) return;
  std::memcpy(value.Get(), &time, sizeof(time));
  picker->SetValue(std::move(value), sizeof(time));
}

// The date and the time picker take the same style, size and kind of value, so one template serves
// both. The returned pointer is not an owning one: the layer keeps the widget.
template <typename Picker>
Picker* AddPicker(CLayer* gallery, int32_t x, int32_t y, WidgetState state) {
  auto* picker = Place<Picker>(gallery, x, y, 300, 40);
  picker->ApplyProperties(Chain(kPickerStyle));
  Focusable(picker);
  // A date at the edges: 29 February exists in 2000 because the year divides by 400, and 23:59 is
  // the last minute of the day.
  SetDate(picker, 2000, 2, 29, 23, 59);
  // Has to follow Focusable, which sets kNormal; the other way round the disabled samples would
  // show as normal ones.
  picker->SetState(state);
  return picker;
}

// Fills a container with `count` buttons, 0 to 5, labelled from kItemTexts. The container's own
// style should be applied before the call, since the layout runs at its end.
void AddItems(CWidget* container, int count) {
  for (int i = 0; i < count; ++i) {
    // The position is only a start value: the items go on the container's child layer, and its
    // Relayout below arranges them.
    auto* item = Place<CItemButton>(container->GetChildLayer(), 0, 0, kItemWidth, kItemHeight);
    // The two colour sets match entry by entry: wherever the background is the accent, the text is
    // black, and on kItem it is white or the disabled grey.
    item->text_colors = {kWhite, 0xFF000000, kDisabled, kWhite, 0xFF000000};
    item->background_colors = {kItem, kAccent, kItem, kItem, kAccent};
    item->SetText(reinterpret_cast<const CHAR16*>(kItemTexts[i]));
    Focusable(item);
    item->UpdateStateColors();
  }
  // One layout after the loop covers all the new items, instead of one for each.
  container->GetChildLayer()->Relayout();
}

void AddPickers(CLayer* gallery) {
  Caption(gallery, 24, 56, u"Date picker: closed, disabled, open on the day");
  AddPicker<CDatePicker>(gallery, 24, 80, WidgetState::kNormal);
  AddPicker<CDatePicker>(gallery, 344, 80, WidgetState::kDisabled);
  CDatePicker* open = AddPicker<CDatePicker>(gallery, 664, 80, WidgetState::kNormal);
  // The picker receives the focus first and then the select key, the way a user would open it. The
  // key's result is of no interest here and is dropped on purpose.
  BroadcastSetFocus(GetApplication(), open->GetLayer());
  static_cast<void>(open->OnKey(static_cast<uint32_t>(ControlActionCode::Select)));
  Caption(gallery, 24, 230, u"Time picker: closed, disabled");
  AddPicker<CTimePicker>(gallery, 24, 250, WidgetState::kNormal);
  AddPicker<CTimePicker>(gallery, 344, 250, WidgetState::kDisabled);
}

// The gauges' figures are drawn for a 200-pixel dial: the scale's numbers
// then keep clear of the value below the centre.
void AddGauges(CLayer* gallery) {
  constexpr int32_t kDial = 200;
  Caption(gallery, 24, 336, u"Dial gauge: 0-270 at 0 and 450, -45-225 at 900, a full turn at 600");
  // Each dial moves on by its width and a gap of 24, which gives 24, 248, 472 and 696; the last
  // one ends at 896.
  int32_t x = 24;
  for (const GaugeShow& show : kGauges) {
    auto* gauge = Place<CDialGauge>(gallery, x, 360, kDial, kDial);
    gauge->start_angle = static_cast<float>(show.start);
    gauge->end_angle = static_cast<float>(show.end);
    gauge->number_color = kWhite;
    gauge->major_tick_color = kWhite;
    gauge->minor_tick_color = kDisabled;
    gauge->DrawnNeedle()->color = kAccent;
    gauge->ValueText()->GetLayer()->SetForegroundColor(kWhite);
    gauge->SetValueType(WidgetValueType::kUnsigned16);
    PoolPtr<uint8_t> value = AllocateZeroed<uint8_t>(sizeof(show.value));
    if (value) std::memcpy(value.Get(), &show.value, sizeof(show.value));
    gauge->SetValue(std::move(value), sizeof(show.value));
    x += kDial + 24;
  }
}

void AddContainers(CLayer* gallery) {
  Caption(gallery, 24, 56, u"Flow container, reorderable lists: vertical, horizontal (drag the items)");
  auto* flow = Place<CFlowContainer>(gallery, 24, 80, 300, 100);
  // The mask keeps the colour channels and leaves only the top alpha bit: 0xFF2B2C2D becomes
  // 0x802B2C2D, about half opaque.
  flow->GetLayer()->SetBackgroundColor(kPanel & 0x80FFFFFF);
  flow->ApplyProperties(Chain(kFlowStyle));
  AddItems(flow, 5);
  auto* vertical = Place<CScrollFlowContainer>(gallery, 344, 80, 120, 110);
  vertical->GetLayer()->SetBackgroundColor(kPanel & 0x80FFFFFF);
  vertical->ApplyProperties(Chain(kVerticalListStyle));
  // Four items of 30 pixels need 120 even without gaps, more than the 110 of the list's height, so
  // this sample holds more than it can show at once.
  AddItems(vertical, 4);
  auto* horizontal = Place<CScrollFlowContainer>(gallery, 484, 80, 300, 50);
  horizontal->GetLayer()->SetBackgroundColor(kPanel & 0x80FFFFFF);
  horizontal->ApplyProperties(Chain(kHorizontalListStyle));
  // Three items of 80 pixels take 240 of the 300 available, which leaves room for the gaps.
  AddItems(horizontal, 3);
}

// Used for both the height and the width of the combo box's drop button, which makes it a square
// that fits the 32-pixel box.
constexpr Number kDropButtonSize = Le(24);
constexpr Number kDarkText = Le(0xFF16181A);
constexpr Number kClear = Le(0x00000001);  // no fill, yet not "keep the colour"
constexpr Number kControlFont = Le(14);
constexpr Number kMarginWide = Le(8);
constexpr Number kMarginTall = Le(7);
constexpr Number kGreyFrame = Le(kDisabled);

// The look of a control on a form page: white text, the accent filling it
// under the focus with dark text on it, grey when disabled.
constinit StylePropertyList kControlStyle[] = {
    {Id(StylePropertyId::kFontSize), 4, nullptr, kControlFont.bytes},
    {Id(StylePropertyId::kTextColor), 4, nullptr, kWhiteText.bytes},
    {Id(StylePropertyId::kDisabledTextColor), 4, nullptr, kGreyText.bytes},
    {Id(StylePropertyId::kHoveredTextColor), 4, nullptr, kAccentText.bytes},
    {Id(StylePropertyId::kFocusedTextColor), 4, nullptr, kDarkText.bytes},
    {Id(StylePropertyId::kHoverFocusTextColor), 4, nullptr, kDarkText.bytes},
    {Id(StylePropertyId::kDrawFill), 4, nullptr, kOn.bytes},
    {Id(StylePropertyId::kNormalFillColor), 4, nullptr, kClear.bytes},
    {Id(StylePropertyId::kHoveredFillColor), 4, nullptr, kClear.bytes},
    {Id(StylePropertyId::kFocusedFillColor), 4, nullptr, kAccentText.bytes},
    {Id(StylePropertyId::kHoverFocusFillColor), 4, nullptr, kAccentText.bytes},
    {Id(StylePropertyId::kFocusedBackgroundColor), 4, nullptr, kAccentText.bytes},
    {Id(StylePropertyId::kNormalBorderColor), 4, nullptr, kGreyFrame.bytes},
    {Id(StylePropertyId::kFocusedBorderColor), 4, nullptr, kAccentText.bytes},
    {Id(StylePropertyId::kHoverFocusBorderColor), 4, nullptr, kAccentText.bytes},
    {Id(StylePropertyId::kHoveredBorderColor), 4, nullptr, kAccentText.bytes},
    {Id(StylePropertyId::kMarginX), 4, nullptr, kMarginWide.bytes},
    {Id(StylePropertyId::kMarginY), 4, nullptr, kMarginTall.bytes},
};

// An edit box draws its line from the top of its content: a smaller margin
// than a button's keeps the line in the middle of the box.
constexpr Number kEditMarginTall = Le(3);
// A list of its own, so that kControlStyle can stay shared. It is applied after that list, whose
// kMarginY of 7 it replaces with 3.
constinit StylePropertyList kEditMargin[] = {
    {Id(StylePropertyId::kMarginY), 4, nullptr, kEditMarginTall.bytes},
};

constinit StylePropertyList kComboStyle[] = {
    {static_cast<uint32_t>(ComboBoxProperty::kDropButtonHeight), 4, nullptr, kDropButtonSize.bytes},
    {static_cast<uint32_t>(ComboBoxProperty::kDropButtonWidth), 4, nullptr, kDropButtonSize.bytes},
    {Id(StylePropertyId::kFocusedTextColor), 4, nullptr, kAccentText.bytes},
    {Id(StylePropertyId::kTextColor), 4, nullptr, kWhiteText.bytes},
    {Id(StylePropertyId::kDisabledTextColor), 4, nullptr, kGreyText.bytes},
    {Id(StylePropertyId::kNormalBorderColor), 4, nullptr, kGreyFrame.bytes},
    {Id(StylePropertyId::kFocusedBorderColor), 4, nullptr, kAccentText.bytes},
};

constexpr const char16_t* kChoiceTexts[] = {u"Enabled", u"Disabled", u"Auto", u"Manual", u"Silent"};

// An option list over texts that live as long as the driver.
QuestionBindingRecord* ChoiceBinding() {
  // Both blocks are allocated before either is filled, so a failure of one leaves nothing half
  // built and the function returns null.
  auto record = AllocateZeroed<OptionListBinding>();
  auto options = AllocateZeroed<OptionEntryRecord>(std::size(kChoiceTexts));
  if (!record || !options) return nullptr;
  for (size_t i = 0; i < std::size(kChoiceTexts); ++i) {
    // The entry points at the literal's text and does not copy it. Members not named here take
    // their defaults.
    options.Get()[i] = {.text = reinterpret_cast<const CHAR16*>(kChoiceTexts[i])};
  }
  record->kind = BindingKind::kOptionList;
  record->count = static_cast<uint16_t>(std::size(kChoiceTexts));
  // Release gives up the pointer, so that the options are not freed on return. From here the
  // record refers to them, and the caller takes over the record in the same way.
  record->options = options.Release();
  return record.Release();
}

// Copies the number's bytes into a pool block and passes that on. `size` only changes what
// SetValue is told, not the size of the block, which is always sizeof(Value). Callers name the
// type explicitly, as a plain literal such as 1200 would be deduced as int and give four bytes
// instead of two.
template <typename Value>
void SetNumber(CWidget* widget, Value number, UINTN size = sizeof(Value)) {
  PoolPtr<uint8_t> value = AllocateZeroed<uint8_t>(sizeof(number));
  if (!value) return;
  std::memcpy(value.Get(), &number, sizeof(number));
  widget->SetValue(std::move(value), size);
}

// A focusable button with the colours AddItems uses, but at a fixed place and in a chosen state.
CItemButton* AddButton(CLayer* page, int32_t x, int32_t y, const char16_t* text, WidgetState state) {
  auto* item = Place<CItemButton>(page, x, y, 160, 32);
  item->text_colors = {kWhite, 0xFF000000, kDisabled, kWhite, 0xFF000000};
  item->background_colors = {kItem, kAccent, kItem, kItem, kAccent};
  item->SetText(reinterpret_cast<const CHAR16*>(text));
  Focusable(item);
  item->SetState(state);
  // Comes after SetState, so that the colours are picked for the final state and not for the
  // normal one left by Focusable.
  item->UpdateStateColors();
  return item;
}

void AddButtonsAndLabels(CLayer* page) {
  Caption(page, 24, 56, u"Item buttons: normal twice (the arrows focus them), disabled");
  AddButton(page, 24, 80, u"First", WidgetState::kNormal);
  AddButton(page, 200, 80, u"Second", WidgetState::kNormal);
  AddButton(page, 376, 80, u"Disabled", WidgetState::kDisabled);
  Caption(page, 560, 56, u"Text labels: normal, disabled");
  // The first element spells out std::pair because the list's type is deduced from it; the braces
  // of the second then convert to that type.
  for (const auto& [x, state] : {std::pair{560, WidgetState::kNormal}, {760, WidgetState::kDisabled}}) {
    auto* label = Place<CTextLabel>(page, x, 80, 180, 32);
    label->text_colors = {kWhite, kAccent, kDisabled, kWhite, kAccent};
    label->SetValueType(WidgetValueType::kString);
    SetTextValue(label, state == WidgetState::kNormal ? u"A text label" : u"Disabled label");
    // Labels do not go through Focusable, so both states are set here, the normal one included.
    label->SetState(state);
    label->UpdateStateColors();
  }
  Caption(page, 24, 136, u"Value buttons: a number, disabled");
  for (const auto& [x, state] : {std::pair{24, WidgetState::kNormal}, {224, WidgetState::kDisabled}}) {
    auto* button = Place<CValueButton>(page, x, 160, 180, 32);
    button->ApplyProperties(Chain(kControlStyle));
    button->SetValueType(WidgetValueType::kUnsigned16);
    Focusable(button);
    SetNumber<uint16_t>(button, 1200);
    button->SetState(state);
    button->UpdateStateColors();
  }
}

void AddSwitchesAndProgress(CLayer* page) {
  Caption(page, 24, 216, u"Toggle switches: on, off, disabled");
  // The first number is the switch's value, 1 for on. The disabled sample is on as well, so that
  // it differs from the second in both value and state.
  const std::pair<uint8_t, WidgetState> switches[] = {
      {1, WidgetState::kNormal}, {0, WidgetState::kNormal}, {1, WidgetState::kDisabled}};
  int32_t x = 24;
  for (const auto& [on, state] : switches) {
    auto* toggle = Place<CToggleSwitch>(page, x, 240, 120, 40);
    toggle->ApplyProperties(Chain(kControlStyle));
    toggle->SetValueType(WidgetValueType::kBoolean);
    Focusable(toggle);
    SetNumber<uint8_t>(toggle, on);
    toggle->SetState(state);
    x += 144;
  }
  Caption(page, 24, 304, u"Progress bars: none, 40 of 100, done");
  x = 24;
  for (const uint32_t done : {0U, 40U, 100U}) {
    auto* bar = Place<CProgressBar>(page, x, 328, 202, 20);
    // The 100 goes to SetValue in place of the number's own size; it is the total that the caption
    // names, while the value carries the amount done.
    SetNumber<uint32_t>(bar, done, 100);
    x += 224;
  }
  Caption(page, 24, 376, u"Busy spinner and clock");
  auto* spinner = Place<CBusySpinner>(page, 24, 400, 64, 64);
  spinner->SetRunning(true);
  auto* clock = Place<CClockDisplay>(page, 112, 400, 300, 64);
  clock->ApplyProperties(Chain(kControlStyle));
  // The clock takes no focus and so gets its normal state here instead of from Focusable.
  clock->SetState(WidgetState::kNormal);
}

void AddEditBoxes(CLayer* page) {
  Caption(page, 24, 56, u"Edit boxes: a number 10-100 in steps of 5, a text, a password, disabled");
  auto range = AllocateZeroed<RangeBinding>();
  // The limits are 10 and 100 with a step of 5. The starting value 50 set below lies on that grid:
  // 10 + 8 * 5.
  if (range) *range = RangeBinding{{BindingKind::kUnsigned8Range}, 10, 100, 5, DisplayFlag::kUnsignedDecimal};
  auto* number = Place<CEditBox>(page, 24, 80, 220, 32);
  number->ApplyProperties(Chain(kControlStyle));
  number->ApplyProperties(Chain(kEditMargin));
  number->SetBindingKind(BindingKind::kUnsigned8Range);
  number->SetBinding(range.Release());
  number->SetValueType(WidgetValueType::kUnsigned8);
  Focusable(number);
  SetNumber<uint8_t>(number, 50);
  const std::pair<WidgetValueType, WidgetState> texts[] = {{WidgetValueType::kString, WidgetState::kNormal},
                                                           {WidgetValueType::kPassword, WidgetState::kNormal},
                                                           {WidgetValueType::kString, WidgetState::kDisabled}};
  int32_t x = 264;
  for (const auto& [type, state] : texts) {
    // Every box gets a length record of its own, allocated inside the loop, because Release hands
    // the pointer over to that box. The limits 0 and 16 leave room for both sample texts, of six
    // and four characters.
    auto lengths = AllocateZeroed<TextLengthBinding>();
    if (lengths) *lengths = TextLengthBinding{{BindingKind::kTextLength}, 0, 16};
    auto* box = Place<CEditBox>(page, x, 80, 220, 32);
    box->ApplyProperties(Chain(kControlStyle));
    box->ApplyProperties(Chain(kEditMargin));
    box->SetBindingKind(BindingKind::kTextLength);
    box->SetBinding(lengths.Release());
    box->SetValueType(type);
    Focusable(box);
    SetTextValue(box, type == WidgetValueType::kPassword ? u"secret" : u"Norv");
    box->SetState(state);
    x += 240;
  }
}

void AddChoices(CLayer* page) {
  Caption(page, 24, 136, u"List box of five, combo boxes: normal, disabled");
  auto* list = Place<CListBox>(page, 24, 160, 220, 200);
  list->ApplyProperties(Chain(kControlStyle));
  list->SetBindingKind(BindingKind::kOptionList);
  // Each control here calls ChoiceBinding for itself, so no two share a record or its options;
  // only the texts are common.
  list->SetBinding(ChoiceBinding());
  list->SetValueType(WidgetValueType::kOneOf);
  Focusable(list);
  SetNumber<int16_t>(list, 2);
  int32_t x = 264;
  for (const WidgetState state : {WidgetState::kNormal, WidgetState::kDisabled}) {
    auto* combo = Place<CComboBox>(page, x, 160, 240, 32);
    combo->ApplyProperties(Chain(kComboStyle));
    combo->SetBindingKind(BindingKind::kOptionList);
    combo->SetBinding(ChoiceBinding());
    combo->SetValueType(WidgetValueType::kOneOf);
    Focusable(combo);
    SetNumber<int16_t>(combo, 3);
    combo->SetState(state);
    x += 264;
  }
}

void AddSlidePanel(CLayer* page) {
  Caption(page, 624, 216, u"Slide container: rest the pointer in its top-right corner");
  // The factory takes no position or size, unlike Place, so the steps Place would do, the Release
  // and the geometry, follow by hand.
  auto* panel = static_cast<CSlideContainer*>(NewSlideContainer(page));
  panel->Release();  // its layer keeps it
  CLayer* own = panel->GetLayer();
  // With x at 824 and a width of 200 the right edge is at 1024; the corner named in the caption is
  // therefore at 1024, 240.
  own->SetX(824);
  own->SetY(240);
  own->SetWidth(200);
  own->SetHeight(160);
  own->SetBackgroundColor(kPanel);
  panel->ApplyProperties(Chain(kVerticalListStyle));
  AddItems(panel, 3);
}
}  // namespace

const StylePropertyList* Chain(std::span<StylePropertyList> nodes) {
  // Writing i + 1 < size, not i < size - 1, keeps an empty span from wrapping around. The last
  // node is left alone and keeps the null it was initialised with. Linking a shared list again
  // stores the same pointers, so repeated calls change nothing.
  for (size_t i = 0; i + 1 < nodes.size(); ++i) nodes[i].next = &nodes[i + 1];
  return nodes.data();
}

void Caption(CLayer* parent, int32_t x, int32_t y, const char16_t* text) {
  auto* caption = new CTextElement(parent);
  caption->Release();  // its layer keeps it
  caption->font_size = kCaptionSize;
  CLayer* layer = caption->GetLayer();
  // The layer takes its size from the text, which is why no width or height is given. The text is
  // set last, when font size and colour are in place.
  layer->auto_size = true;
  layer->SetForegroundColor(kDisabled);
  layer->SetX(x);
  layer->SetY(y);
  caption->SetText(reinterpret_cast<const CHAR16*>(text));
}

// Resets the state to normal, so a caller that wants another state sets it afterwards. The
// registration is updated last, when the focus flag and the state are both set.
void Focusable(CWidget* widget) {
  widget->SetFocusable(true, nullptr);
  widget->SetState(WidgetState::kNormal);
  widget->UpdateFocusRegistration();
}

void SetTextValue(CWidget* widget, const char16_t* text) {
  // The end mark counts too: "Norv" has four characters and takes (4 + 1) * 2 = 10 bytes.
  const UINTN bytes = (std::char_traits<char16_t>::length(text) + 1) * sizeof(char16_t);
  PoolPtr<uint8_t> value = AllocateZeroed<uint8_t>(bytes);
  if (!value) return;
  std::memcpy(value.Get(), text, bytes);
  widget->SetValue(std::move(value), bytes);
}

void AddButtonsPage(CLayer* page) {
  AddButtonsAndLabels(page);
  AddSwitchesAndProgress(page);
}

void AddPickersPage(CLayer* page) {
  AddPickers(page);
  AddGauges(page);
}

// The two helpers share the page by fixed heights: the edit boxes end at y 112 and the choices
// begin with their caption at 136. A taller first group would run into the second.
void AddEntryPage(CLayer* page) {
  AddEditBoxes(page);
  AddChoices(page);
}

void AddContainersPage(CLayer* page) {
  AddContainers(page);
  AddSlidePanel(page);
}

}  // namespace gallery
