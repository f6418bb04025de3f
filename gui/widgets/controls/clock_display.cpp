#include "gui/widgets/controls/clock_display.h"

#include <array>
#include <string_view>

#include "boot/post_keys.h"
#include "gui/layer.h"
#include "gui/screen_scale.h"
#include "gui/text/text_element.h"
#include "gui/widgets/controls/item_button.h"
#include "gui/widgets/controls/state_images.h"
#include "platform/services.h"
#include "textui/text_draw.h"

namespace {

constexpr uint32_t kClockTextColor = 0xFFFFFFFF;
constexpr int32_t kSmallText = 12;
constexpr int32_t kTimeTextSize = 32;
constexpr int32_t kButtonSize = 18;
constexpr int32_t kButtonX = 152;
constexpr int32_t kSideWidth = 70;  // the date and weekday column
constexpr int32_t kSideHeight = 15;
constexpr int32_t kTimeWidth = 82;
constexpr int32_t kTimeHeight = 36;
constexpr int32_t kDateDrop = 4;
constexpr int32_t kTimeLift = 2;
constexpr UINTN kWeekdayChars = 10;

constexpr std::array<const char16_t*, 7> kWeekdays = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                                      u"Thursday", u"Friday", u"Saturday"};

CTextElement* MakeText(CLayer* parent, int32_t size) {
  auto* text = new CTextElement(parent);
  text->Release();  // its layer keeps it
  text->font_size = ScaleY(size);
  text->horizontal_alignment = TextAlign::kCentre;
  text->GetLayer()->SetForegroundColor(kClockTextColor);
  return text;
}

EFI_TIME ReadClock() {
  EFI_TIME now{};
  if (EFI_ERROR(RuntimeServices().GetTime(&now, nullptr))) now = EFI_TIME{};
  return now;
}

std::span<const uint8_t> BytesOf(const EFI_TIME& time) {
  return {reinterpret_cast<const uint8_t*>(&time), sizeof(time)};
}

PoolPtr<CHAR16> CopyName(const char16_t* name) {
  PoolPtr<CHAR16> copy = AllocateZeroed<CHAR16>(kWeekdayChars);
  for (UINTN i = 0; copy.Get() != nullptr && name[i] != u'\0' && i + 1 < kWeekdayChars; ++i) copy.Get()[i] = name[i];
  return copy;
}

// The button's notifications, hover aside, are the clock's activation.
void OnButtonEvent(ItemDescriptor* context, WidgetNotifyCode code, WidgetCallbackArgument) {
  if (code == WidgetNotifyCode::kPointerEntered || code == WidgetNotifyCode::kPointerLeft) return;
  reinterpret_cast<CClockDisplay*>(context)->Activate();
}

}  // namespace

CClockDisplay::CClockDisplay(CLayer* parent)
    : CWidget(parent),
      button_(new CItemButton(GetContentLayer())),
      time_(MakeText(GetContentLayer(), kTimeTextSize)),
      date_(MakeText(GetContentLayer(), kSmallText)),
      weekday_(MakeText(GetContentLayer(), kSmallText)) {
  button_->Release();  // its layer keeps it
  button_->SetCallbackContext(reinterpret_cast<ItemDescriptor*>(this));
  button_->SetCallback(OnButtonEvent);
  CLayer* button = button_->GetLayer();
  button->SetWidth(ScaleX(kButtonSize));
  button->SetHeight(ScaleY(kButtonSize));
  button->SetX(ScaleX(kButtonX));
  button->SetY(0);
  GetLayer()->focusable = true;
  timer_id_ = AddCallbackTimer(GetTimerService(), this, 1);
}

// The texts go with the own layer before the strings they show.
CClockDisplay::~CClockDisplay() {
  if (timer_id_ < 0) return;
  const auto index = static_cast<size_t>(timer_id_ & ~int64_t{kCallbackTimerIdBit});
  CTimerService& service = GetTimerService();
  if (index < service.callback_timers.size()) service.callback_timers[index].active = 0;
}

CLayer* CClockDisplay::GetChildLayer() { return date_->GetLayer(); }

void CClockDisplay::Replace(CTextElement* element, PoolPtr<CHAR16>& text, PoolPtr<CHAR16> next) {
  if (next.Get() == nullptr) return;
  // The clock ticks every second but shows minutes: an unchanged text is
  // not set again, so that nothing is repainted for it.
  if (text && std::u16string_view(text.Get()) == std::u16string_view(next.Get())) return;
  element->SetText(next.Get());
  text = std::move(next);
}

void CClockDisplay::ApplyProperties(const StylePropertyList* list) {
  CWidget::ApplyProperties(list);
  for (const StylePropertyList* node = list; node != nullptr; node = node->next) {
    switch (static_cast<StylePropertyId>(node->id)) {
      case StylePropertyId::kNormalIconPack:
      case StylePropertyId::kNormalIconId:
        ShowButtonIcon(IconSlot::kNormal);
        break;
      case StylePropertyId::kFocusedIconPack:
      case StylePropertyId::kFocusedIconId:
        ShowButtonIcon(IconSlot::kFocused);
        break;
      case StylePropertyId::kDisabledIconPack:
      case StylePropertyId::kDisabledIconId:
        ShowButtonIcon(IconSlot::kHovered);
        break;
      default:
        break;
    }
  }
  for (CTextElement* text : {time_, date_, weekday_}) text->font_reference = font_file.Get();
  PlaceTexts();
}

void CClockDisplay::ShowButtonIcon(IconSlot slot) {
  const PackImageRef& icon = icons[static_cast<size_t>(slot)];
  if (icon.id != 0) ShowImage(button_->GetLayer(), {icon.pack, icon.id});
}

// Heights are halved and quartered before they are scaled.
void CClockDisplay::PlaceTexts() {
  const EFI_TIME now = ReadClock();
  weekday_index_ = ComputeDayOfWeek(now);
  const int32_t h = GetLayer()->GetHeight();
  const auto scaled = [](int32_t length) {
    return static_cast<int32_t>(static_cast<float>(length) * VerticalScreenScale);
  };
  CLayer* date = date_->GetLayer();
  date->SetWidth(ScaleX(kSideWidth));
  date->SetHeight(ScaleY(kSideHeight));
  Replace(date_, date_text_, CopyName(u"20130101"));
  date->SetX(0);
  date->SetY(scaled(h / 4 - date->GetHeight() / 2 + kDateDrop));
  CLayer* time = time_->GetLayer();
  Replace(time_, time_text_, FormatTimeValue(BytesOf(now), WidgetValueType::kHourMinute, true));
  time->SetWidth(ScaleX(kTimeWidth));
  time->SetHeight(ScaleY(kTimeHeight));
  time->SetX(ScaleX(kSideWidth));
  time->SetY(scaled(h / 2 - time->GetHeight() / 2 - kTimeLift));
  CLayer* weekday = weekday_->GetLayer();
  Replace(weekday_, weekday_text_, CopyName(kWeekdays[weekday_index_]));
  weekday->SetWidth(ScaleX(kSideWidth));
  weekday->SetHeight(ScaleY(kSideHeight));
  weekday->SetX(0);
  weekday->SetY(scaled(h / 4 + h / 2 - weekday->GetHeight() / 2));
}

void CClockDisplay::OnTimerCallback() {
  const EFI_TIME now = ReadClock();
  weekday_index_ = ComputeDayOfWeek(now);
  Replace(date_, date_text_, FormatValueText(BytesOf(now), WidgetValueType::kDate, DisplayFlag::kSignedDecimal));
  Replace(time_, time_text_, FormatTimeValue(BytesOf(now), WidgetValueType::kHourMinute, true));
  Replace(weekday_, weekday_text_, CopyName(kWeekdays[weekday_index_]));
}

void CClockDisplay::Activate() {
  const LayerRef hold(GetLayer());
  Notify(WidgetNotifyCode::kActivated, std::nullopt);
}

void CClockDisplay::OnClick(int32_t, int32_t, int32_t, CLayer*) {
  if (!Inert()) Activate();
}

void CClockDisplay::OnPointerHover(int32_t x, int32_t y, int32_t buttons, CLayer* hit) {
  if (Inert() || hovered != 0) return;
  CWidget::OnPointerHover(x, y, buttons, hit);
  UpdateStateColors();
  if (CLayer* parent = GetLayer()->GetParent()) parent->OnPointerHover(x, y, buttons, hit);
}

void CClockDisplay::OnPointerLeave(int32_t x, int32_t y, int32_t buttons, CLayer* hit) {
  if (Inert()) return;
  CWidget::OnPointerLeave(x, y, buttons, hit);
  UpdateStateColors();
  if (CLayer* parent = GetLayer()->GetParent()) parent->OnPointerLeave(x, y, buttons, hit);
}

bool CClockDisplay::OnKey(uint32_t action) {
  if (action != static_cast<uint32_t>(ControlActionCode::Select)) return CWidget::OnKey(action);
  Activate();
  return true;
}

void CClockDisplay::OnFocusIn() {
  CWidget::OnFocusIn();
  UpdateStateColors();
}

void CClockDisplay::OnFocusOut() {
  CWidget::OnFocusOut();
  UpdateStateColors();
}

void CClockDisplay::SetState(WidgetState state) {
  CWidget::SetState(state);
  button_->SetState(state);
  if (state == WidgetState::kHidden) GetLayer()->SetVisible(false);
}

void CClockDisplay::UpdateStateColors() {
  StateSlot look = StateSlot::kNormal;
  if (hovered != 0) {
    look = StateSlot::kHovered;
  } else if (focused != 0) {
    look = StateSlot::kFocused;
  }
  const uint32_t color = text_colors[static_cast<size_t>(look)];
  for (CTextElement* text : {time_, date_, weekday_}) {
    if (color != 0 && text->GetLayer()->GetForegroundColor() != color) text->GetLayer()->SetForegroundColor(color);
  }
  GetLayer()->Invalidate();
}
