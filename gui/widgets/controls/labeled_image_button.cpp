#include "gui/widgets/controls/labeled_image_button.h"

#include <cstring>

#include "gui/layer.h"
#include "gui/screen_scale.h"
#include "gui/text/text_element.h"

namespace {

constexpr uint32_t kLabelX = 403;
constexpr uint32_t kLabelY = 404;
constexpr int32_t kDefaultFontSize = 9;
constexpr int32_t kLabelWidth = 50;
constexpr uint32_t kLabelColor = 0xFFFFFFFF;
constexpr int32_t kCentred = -1;
// The label is centred a little left of the content's middle.
constexpr int32_t kCentreBias = 3;

}  // namespace

CLabeledImageButton::CLabeledImageButton(CLayer* parent)
    : CImageButton(parent), label_(new CTextElement(MainPicture())) {
  label_->Release();  // its layer keeps it
}

void CLabeledImageButton::ApplyProperties(const StylePropertyList* list) {
  CImageButton::ApplyProperties(list);
  for (const StylePropertyList* node = list; node != nullptr; node = node->next) {
    const std::optional<uint32_t> number = ReadPropertyNumber(*node);
    if (!number.has_value()) continue;
    if (node->id == kLabelX) label_x_ = static_cast<int32_t>(*number);
    if (node->id == kLabelY) label_y_ = static_cast<int32_t>(*number);
  }
  CLayer* layer = label_->GetLayer();
  const uint32_t ground = background_colors[static_cast<size_t>(StateSlot::kNormal)];
  if (ground != 0) layer->SetBackgroundColor(ground);
  // A font size from the style is scaled already.
  label_->font_size = font_size != 0 ? font_size : ScaleY(kDefaultFontSize);
  label_->vertical_alignment = TextAlign::kCentre;
  layer->auto_size = true;
  layer->SetWidth(kLabelWidth);
  layer->SetForegroundColor(kLabelColor);
}

// The label lets go of its old text before that goes; a text that is not
// terminated inside its bytes is cut there.
void CLabeledImageButton::SetValue(PoolPtr<uint8_t> value, UINTN size) {
  label_->SetText(nullptr);
  text_.Reset();
  if (value.Get() != nullptr && size != 0) {
    const UINTN count = size / sizeof(CHAR16);
    text_ = AllocateZeroed<CHAR16>(count + 1);
    if (text_.Get() != nullptr) std::memcpy(text_.Get(), value.Get(), count * sizeof(CHAR16));
  }
  CWidget::SetValue(std::move(value), size);
  if (text_.Get() == nullptr) return;
  label_->SetText(text_.Get());
  PlaceLabel();
}

void CLabeledImageButton::PlaceLabel() {
  CLayer* layer = label_->GetLayer();
  if (label_x_ != kCentred || label_y_ != kCentred) {
    layer->SetX(label_x_);
    layer->SetY(label_y_);
    return;
  }
  const CLayer* content = GetContentLayer();
  layer->SetX((content->GetWidth() - kCentreBias) / 2 - layer->GetWidth() / 2);
  layer->SetY(content->GetHeight() / 2 - layer->GetHeight() / 2);
}

void CLabeledImageButton::SetState(WidgetState state) {
  CImageButton::SetState(state);
  label_->GetLayer()->SetVisible(state != WidgetState::kHidden);
}
