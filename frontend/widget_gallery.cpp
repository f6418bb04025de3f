#include "frontend/widget_gallery.h"

#include <cstring>
#include <span>

#include "boot/post_keys.h"
#include "frontend/item_tree.h"
#include "gui/application.h"
#include "gui/containers/flow_container.h"
#include "gui/containers/reorderable_list.h"
#include "gui/layer.h"
#include "gui/text/text_element.h"
#include "gui/widgets/controls/date_picker.h"
#include "gui/widgets/controls/dial_gauge.h"
#include "gui/widgets/controls/item_button.h"
#include "gui/widgets/controls/time_picker.h"
#include "platform/debug_port.h"

namespace {

constexpr uint32_t kGround = 0xFF16181A;
constexpr uint32_t kPanel = 0xFF2B2C2D;
constexpr uint32_t kItem = 0xFF45474A;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kAccent = 0xFF1CECFE;
constexpr uint32_t kDisabled = 0xFF727271;
constexpr int32_t kCaptionSize = 14;
constexpr int32_t kItemWidth = 80;
constexpr int32_t kItemHeight = 30;

// Little-endian numbers for the style nodes.
struct Number {
  uint8_t bytes[4];
};
constexpr Number Le(uint32_t value) {
  return {{static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
           static_cast<uint8_t>(value >> 24)}};
}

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

constexpr uint32_t Id(StylePropertyId id) { return static_cast<uint32_t>(id); }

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

// The nodes of a list, linked in their order; the lists live as long as
// the driver, as the widgets keep them.
const StylePropertyList* Chain(std::span<StylePropertyList> nodes) {
  for (size_t i = 0; i + 1 < nodes.size(); ++i) nodes[i].next = &nodes[i + 1];
  return nodes.data();
}

struct GaugeShow {
  int32_t start;
  int32_t end;
  uint16_t value;
};

constexpr GaugeShow kGauges[] = {{0, 270, 0}, {0, 270, 450}, {-45, 225, 900}, {0, 360, 600}};

constexpr const char16_t* kItemTexts[] = {u"One", u"Two", u"Three", u"Four", u"Five"};

template <typename Widget>
Widget* Place(CLayer* parent, int32_t x, int32_t y, int32_t w, int32_t h) {
  auto* widget = new Widget(parent);
  widget->Release();  // its layer keeps it
  CLayer* layer = widget->GetLayer();
  layer->SetX(x);
  layer->SetY(y);
  layer->SetWidth(w);
  layer->SetHeight(h);
  return widget;
}

void Caption(CLayer* parent, int32_t x, int32_t y, const char16_t* text) {
  auto* caption = new CTextElement(parent);
  caption->Release();  // its layer keeps it
  caption->font_size = kCaptionSize;
  CLayer* layer = caption->GetLayer();
  layer->auto_size = true;
  layer->SetForegroundColor(kDisabled);
  layer->SetX(x);
  layer->SetY(y);
  caption->SetText(reinterpret_cast<const CHAR16*>(text));
}

void Focusable(CWidget* widget) {
  widget->SetFocusable(true, nullptr);
  widget->SetState(WidgetState::kNormal);
  widget->UpdateFocusRegistration();
}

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

template <typename Picker>
Picker* AddPicker(CLayer* gallery, int32_t x, int32_t y, WidgetState state) {
  auto* picker = Place<Picker>(gallery, x, y, 300, 40);
  picker->ApplyProperties(Chain(kPickerStyle));
  Focusable(picker);
  SetDate(picker, 2000, 2, 29, 23, 59);
  picker->SetState(state);
  return picker;
}

void AddItems(CWidget* container, int count, bool focus_first) {
  for (int i = 0; i < count; ++i) {
    auto* item = Place<CItemButton>(container->GetChildLayer(), 0, 0, kItemWidth, kItemHeight);
    item->text_colors = {kWhite, 0xFF000000, kDisabled, kWhite, 0xFF000000};
    item->background_colors = {kItem, kAccent, kItem, kItem, kAccent};
    item->SetText(reinterpret_cast<const CHAR16*>(kItemTexts[i]));
    Focusable(item);
    item->UpdateStateColors();
    if (focus_first && i == 0) BroadcastSetFocus(GetApplication(), item->GetLayer());
  }
  container->GetChildLayer()->Relayout();
}

void AddPickers(CLayer* gallery) {
  Caption(gallery, 24, 16, u"Date picker: closed, disabled, open on the day");
  AddPicker<CDatePicker>(gallery, 24, 40, WidgetState::kNormal);
  AddPicker<CDatePicker>(gallery, 344, 40, WidgetState::kDisabled);
  CDatePicker* open = AddPicker<CDatePicker>(gallery, 664, 40, WidgetState::kNormal);
  BroadcastSetFocus(GetApplication(), open->GetLayer());
  static_cast<void>(open->OnKey(static_cast<uint32_t>(ControlActionCode::Select)));
  Caption(gallery, 24, 190, u"Time picker: closed, disabled");
  AddPicker<CTimePicker>(gallery, 24, 210, WidgetState::kNormal);
  AddPicker<CTimePicker>(gallery, 344, 210, WidgetState::kDisabled);
}

void AddGauges(CLayer* gallery) {
  Caption(gallery, 24, 256, u"Dial gauge: 0-270 at 0 and 450, -45-225 at 900, a full turn at 600");
  int32_t x = 24;
  for (const GaugeShow& show : kGauges) {
    auto* gauge = Place<CDialGauge>(gallery, x, 276, 180, 180);
    gauge->start_angle = static_cast<float>(show.start);
    gauge->end_angle = static_cast<float>(show.end);
    gauge->number_color = kWhite;
    gauge->ValueText()->GetLayer()->SetForegroundColor(kWhite);
    gauge->SetValueType(WidgetValueType::kUnsigned16);
    PoolPtr<uint8_t> value = AllocateZeroed<uint8_t>(sizeof(show.value));
    if (value) std::memcpy(value.Get(), &show.value, sizeof(show.value));
    gauge->SetValue(std::move(value), sizeof(show.value));
    x += 200;
  }
}

void AddContainers(CLayer* gallery) {
  Caption(gallery, 24, 460, u"Flow container, reorderable lists: vertical, horizontal (drag the items)");
  auto* flow = Place<CFlowContainer>(gallery, 24, 480, 300, 100);
  flow->GetLayer()->SetBackgroundColor(kPanel & 0x80FFFFFF);
  flow->ApplyProperties(Chain(kFlowStyle));
  AddItems(flow, 5, true);
  auto* vertical = Place<CScrollFlowContainer>(gallery, 344, 480, 120, 110);
  vertical->GetLayer()->SetBackgroundColor(kPanel & 0x80FFFFFF);
  vertical->ApplyProperties(Chain(kVerticalListStyle));
  AddItems(vertical, 4, false);
  auto* horizontal = Place<CScrollFlowContainer>(gallery, 484, 480, 300, 50);
  horizontal->GetLayer()->SetBackgroundColor(kPanel & 0x80FFFFFF);
  horizontal->ApplyProperties(Chain(kHorizontalListStyle));
  AddItems(horizontal, 3, false);
}

}  // namespace

EFI_STATUS ShowWidgetGallery() {
  if (DesktopLayer == nullptr) return EFI_NOT_READY;
  auto* gallery = new CLayer(DesktopLayer);
  gallery->SetWidth(DesktopLayer->GetWidth());
  gallery->SetHeight(DesktopLayer->GetHeight());
  gallery->SetBackgroundColor(kGround);
  AddPickers(gallery);
  AddGauges(gallery);
  AddContainers(gallery);
  DebugPortLine("setup: widget gallery");
  return EFI_SUCCESS;
}
