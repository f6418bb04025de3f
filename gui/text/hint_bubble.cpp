#include "gui/text/hint_bubble.h"

#include "gui/layer.h"
#include "gui/screen_scale.h"
#include "gui/text/text_element.h"

namespace {

constexpr int32_t kHintFontSize = 12;
constexpr int32_t kHintTextWidth = 300;
constexpr int32_t kHintInitialSize = 100;
constexpr uint32_t kHintTextColor = 0xFF000000;
constexpr uint32_t kHintBackground = 0xFFFFFFFF;

PoolPtr<CHAR16> CopyText(const CHAR16* text) {
  size_t length = 0;
  if (text != nullptr) {
    while (text[length] != u'\0') ++length;
  }
  PoolPtr<CHAR16> copy = AllocateZeroed<CHAR16>(length + 1);
  for (size_t i = 0; copy && i < length; ++i) copy.Get()[i] = text[i];
  return copy;
}

}  // namespace

CHintBubble::CHintBubble(CLayer* parent) {
  auto* layer = new CLayer(parent);
  layer->SetOwner(this);
  layer->auto_height = true;
  text_ = new CTextElement(layer);
  text_->Release();
  text_->font_size = ScaleY(kHintFontSize);
  CLayer* inner = text_->GetLayer();
  inner->SetForegroundColor(kHintTextColor);
  inner->auto_height = true;
  inner->SetWidth(kHintTextWidth);
  text_->vertical_alignment = TextAlign::kCentre;
  layer->SetWidth(kHintInitialSize);
  layer->SetHeight(kHintInitialSize);
  layer->SetBackgroundColor(kHintBackground);
  layer->SetVisible(false);
  PlaceText();
}

void CHintBubble::PlaceText() {
  if (text_ == nullptr) return;
  text_->GetLayer()->SetX(kHintBubbleBorder);
  text_->GetLayer()->SetY(kHintBubbleBorder);
}

void CHintBubble::OnWidthChanged() {
  if (text_ != nullptr) text_->GetLayer()->SetWidth(GetLayer()->GetWidth() - 2 * kHintBubbleBorder);
}

// The element lets go of the old copy before it is freed.
void CHintBubble::SetText(const CHAR16* text) {
  PoolPtr<CHAR16> copy = CopyText(text);
  text_->SetText(copy.Get());
  copy_ = std::move(copy);
  CLayer* inner = text_->GetLayer();
  GetLayer()->SetWidth(inner->GetWidth() + 2 * kHintBubbleBorder);
  GetLayer()->SetHeight(inner->GetHeight() + 2 * kHintBubbleBorder);
  inner->Invalidate();
}
