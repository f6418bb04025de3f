#include "gui/widgets/controls/toggle_switch.h"

#include <algorithm>
#include <cstring>

#include "boot/post_keys.h"
#include "gui/layer.h"
#include "gui/screen_scale.h"
#include "gui/text/text_element.h"
#include "gui/widgets/controls/widget_action.h"

namespace {

constexpr int32_t kLabelFontSize = 14;
constexpr uint32_t kLabelColor = 0xFFF2B700;
constexpr uint32_t kLabelModeProperty = 398;
constexpr uint32_t kFirstFile = 501;
constexpr uint32_t kFirstPack = 539;
constexpr uint32_t kFirstId = 549;
constexpr UINTN kLabelChars = 50;  // 100 bytes
constexpr int32_t kMarkHeight = 2;
constexpr int32_t kMarkReach = 8;  // beyond each end of the label

// Raises the toggle request with the value asked for; the owner commits it.
class CToggleAction final : public CWidgetAction {
 public:
  using CWidgetAction::CWidgetAction;
  void Invoke(int32_t requested) override {
    CWidget* owner = Owner();
    if (owner->GetCallback() != nullptr && owner->GetLayer()->focusable) {
      owner->GetCallback()(owner->GetCallbackContext(), WidgetNotifyCode::kActivated, requested);
    }
  }
};

CTextElement* MakeLabel(CLayer* parent) {
  auto* label = new CTextElement(parent);
  label->Release();  // its layer keeps it; the switch only borrows it
  label->font_size = ScaleY(kLabelFontSize);
  CLayer* layer = label->GetLayer();
  layer->SetForegroundColor(kLabelColor);
  layer->auto_size = true;
  layer->auto_height = true;
  return label;
}

bool InRange(uint32_t id, uint32_t first) { return id >= first && id < first + kToggleImages; }

}  // namespace

CToggleSwitch::CToggleSwitch(CLayer* parent)
    : CWidget(parent),
      first_(nullptr),
      second_(nullptr),
      picture_(new CLayer(GetContentLayer())),
      mark_(nullptr),
      action_(new CToggleAction(this)) {
  content_offset_x = 0;
  content_offset_y = 0;
  picture_->SetVisible(true);
  first_ = MakeLabel(picture_);
  second_ = MakeLabel(picture_);
  mark_ = new CLayer(picture_);
  mark_->SetVisible(false);
  packs_.fill(kBuiltInImagePack);
}

// The labels go with the picture layer before the switch dies, so their
// texts outlive them.
CToggleSwitch::~CToggleSwitch() { action_->Release(); }

const uint8_t* CToggleSwitch::File(uint32_t id) const { return files_[id - kFirstFile].Get(); }
const EFI_GUID& CToggleSwitch::Pack(uint32_t id) const { return packs_[id - kFirstPack]; }
uint16_t CToggleSwitch::Id(uint32_t id) const { return ids_[id - kFirstId]; }

void CToggleSwitch::ApplyProperties(const StylePropertyList* list) {
  CWidget::ApplyProperties(list);
  for (const StylePropertyList* node = list; node != nullptr; node = node->next) {
    ApplyProperty(*node);
    // Each flag is set once both of its pictures are known, and stays.
    if ((File(505) != nullptr || Id(555) != 0) && (File(506) != nullptr || Id(556) != 0)) has_hovered_image = 1;
    if ((File(503) != nullptr || Id(551) != 0) && (File(504) != nullptr || Id(552) != 0)) has_disabled_image = 1;
  }
  if (!LabelsShown()) {
    first_->GetLayer()->SetVisible(false);
    second_->GetLayer()->SetVisible(false);
    return;
  }
  if (label_mode_ == static_cast<int32_t>(ToggleLabels::kOnOff)) {
    MakeLabelTexts(u"On", u"Off");
  } else {
    MakeLabelTexts(u"PWM", u"DC");
  }
  UpdateStateColors();
  OnXChanged();
  OnYChanged();
  OnWidthChanged();
  OnHeightChanged();
}

void CToggleSwitch::ApplyProperty(const StylePropertyList& node) {
  const uint32_t id = node.id;
  const std::optional<uint32_t> number = ReadPropertyNumber(node);
  if (id == kLabelModeProperty && number.has_value()) {
    label_mode_ = static_cast<int32_t>(*number);
  } else if (InRange(id, kFirstFile)) {
    files_[id - kFirstFile] = CopyGuidToPool(node.Bytes());
  } else if (InRange(id, kFirstPack)) {
    std::memcpy(&packs_[id - kFirstPack], node.Bytes().data(), std::min<size_t>(node.Bytes().size(), sizeof(EFI_GUID)));
  } else if (InRange(id, kFirstId) && number.has_value()) {
    ids_[id - kFirstId] = static_cast<uint16_t>(*number);
  }
}

// The texts are made once: whichever of the properties and the value
// comes first with labels decides their spelling.
void CToggleSwitch::MakeLabelTexts(const char16_t* on, const char16_t* off) {
  for (auto [text, source] : {std::pair{&first_text_, on}, std::pair{&second_text_, off}}) {
    if (text->Get() != nullptr) continue;
    *text = AllocateZeroed<CHAR16>(kLabelChars);
    for (UINTN i = 0; text->Get() != nullptr && source[i] != u'\0' && i + 1 < kLabelChars; ++i)
      text->Get()[i] = source[i];
  }
  first_->SetText(first_text_.Get());
  second_->SetText(second_text_.Get());
}

void CToggleSwitch::SetValue(PoolPtr<uint8_t> value, UINTN size) {
  const bool given = value.Get() != nullptr && size != 0;
  if (given) value_ = value.Get()[0] != 0 ? 1 : 0;
  CWidget::SetValue(std::move(value), size);
  PlaceValueMark();
  if (!LabelsShown()) return;
  if (label_mode_ == static_cast<int32_t>(ToggleLabels::kOnOff)) {
    MakeLabelTexts(u"ON", u"OFF");
  } else {
    MakeLabelTexts(u"PWM", u"DC");
  }
}

void CToggleSwitch::SetState(WidgetState state) {
  CWidget::SetState(state);
  picture_->SetVisible(state != WidgetState::kHidden);
  if (state != WidgetState::kHidden) UpdateStateColors();
}

void CToggleSwitch::OnClick(int32_t x, int32_t, int32_t, CLayer*) {
  if (GetState() != WidgetState::kNormal) return;
  const int32_t half = GetLayer()->GetWidth() / 2;
  if ((value_ != 0 && x > half) || (value_ == 0 && x < half)) Activate();
}

void CToggleSwitch::OnPointerHover(int32_t x, int32_t y, int32_t buttons, CLayer* hit) {
  if (GetState() != WidgetState::kNormal || hovered != 0) return;
  CWidget::OnPointerHover(x, y, buttons, hit);
  hovered = 1;
  UpdateStateColors();
  Notify(WidgetNotifyCode::kPointerEntered, 0);
}

void CToggleSwitch::OnPointerLeave(int32_t x, int32_t y, int32_t buttons, CLayer* hit) {
  if (GetState() != WidgetState::kNormal) return;
  CWidget::OnPointerLeave(x, y, buttons, hit);
  hovered = 0;
  UpdateStateColors();
  Notify(WidgetNotifyCode::kPointerLeft, 1);
}

bool CToggleSwitch::OnKey(uint32_t action) {
  if (action != static_cast<uint32_t>(ControlActionCode::Select)) return CWidget::OnKey(action);
  Activate();
  return true;
}

void CToggleSwitch::OnFocusIn() {
  CWidget::OnFocusIn();
  UpdateStateColors();
}

void CToggleSwitch::OnFocusOut() {
  CWidget::OnFocusOut();
  UpdateStateColors();
}

// The callback may rebuild the page: the switch and its action live until
// this returns.
void CToggleSwitch::Activate() {
  const LayerRef hold(GetLayer());
  const ActionRef action(action_);
  action.get()->Invoke(value_ == 0 ? 1 : 0);
}

void CToggleSwitch::OnXChanged() {
  picture_->SetX(0);
  if (!LabelsShown()) return;
  const int32_t w = picture_->GetWidth();
  first_->GetLayer()->SetX(w / 4 - first_->GetLayer()->GetWidth() / 2);
  second_->GetLayer()->SetX(3 * w / 4 - second_->GetLayer()->GetWidth() / 2);
  PlaceValueMark();
}

void CToggleSwitch::OnYChanged() {
  picture_->SetY(0);
  if (!LabelsShown()) return;
  const int32_t h = picture_->GetHeight();
  for (CTextElement* label : {first_, second_}) label->GetLayer()->SetY(h / 2 - label->GetLayer()->GetHeight() / 2);
  PlaceValueMark();
}

void CToggleSwitch::OnWidthChanged() {
  CWidgetBase::OnWidthChanged();
  picture_->SetWidth(GetContentLayer()->GetWidth());
  PlaceValueMark();
  if (!LabelsShown()) return;
  for (CTextElement* label : {first_, second_}) label->GetLayer()->SetWidth(picture_->GetWidth() / 2);
}

void CToggleSwitch::OnHeightChanged() {
  CWidgetBase::OnHeightChanged();
  picture_->SetHeight(GetContentLayer()->GetHeight());
  PlaceValueMark();
}

// The bar underlines the label of the value, in the labels' colour, so it
// follows the look as they do.
void CToggleSwitch::PlaceValueMark() {
  if (mark_ == nullptr) return;
  const bool shown = LabelsShown() && picture_->GetImage() == nullptr;
  if (mark_->GetVisible() != shown) mark_->SetVisible(shown);
  if (!shown) return;
  const CLayer* label = (value_ != 0 ? first_ : second_)->GetLayer();
  mark_->SetX(label->GetX() - kMarkReach);
  mark_->SetY(label->GetY() + label->GetHeight());
  mark_->SetWidth(label->GetWidth() + 2 * kMarkReach);
  mark_->SetHeight(kMarkHeight);
  const uint32_t colour = label->GetForegroundColor();
  if (mark_->GetBackgroundColor() != colour) mark_->SetBackgroundColor(colour);
}
