/*
 * Turns an integer value into an angle and paints the scale that the angle is read against.
 * SetValue stores the value, rotates the needle and overlay layers and replaces the text, while
 * Paint draws the ticks and numbers. Both sides must agree on the pivot, the quarter turn and
 * kGaugeFullScale, or the needle points beside its number. SetValue uses the angles in force when
 * it runs, so they have to be set before the value. Size changes and properties both end in
 * PlaceNeedles, which works out the pivot and the needle's tip afresh.
 */
#include "gui/widgets/controls/dial_gauge.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

#include "gfx/canvas.h"
#include "gui/layer.h"
#include "gui/text/text_element.h"
#include "gui/text/typeface_table.h"
#include "gui/widgets/controls/gauge_needle.h"
#include "gui/widgets/dial_gauge.h"

namespace {

constexpr uint32_t kValueTextColour = 0xFF404040;
constexpr int32_t kValueTextSize = 18;
constexpr double kValueTextPlace = 0.57;  // of the content's height
constexpr float kQuarterTurn = 90.0F;
constexpr float kFullTurn = 360.0F;
constexpr float kNumberDrop = 20.0F;  // from the tick's inner end to the baseline
constexpr size_t kNumberChars = 12;

// A signed 32-bit angle: a negative one is meant, never four billion.
std::optional<float> ReadAngle(const StylePropertyList& node) {
  const std::optional<uint32_t> number = ReadPropertyNumber(node);
  if (!number) return std::nullopt;
  return static_cast<float>(static_cast<int32_t>(*number));
}

}  // namespace

// The needle rests pointing up while angle 0 is 3 o'clock, hence the quarter turn. From 180 to
// 360, a value of 450 gives 180 + 90 + 180 x 450 / 900 = 360.
int32_t GaugeRotation(float start, float end, int64_t value) {
  const double angle = start + kQuarterTurn + (static_cast<double>(end) - start) * value / kGaugeFullScale;
  // Narrowed to float first; the conversion to an integer truncates.
  return static_cast<int32_t>(static_cast<float>(angle));
}

int32_t GaugeTickCount(float start, float end, float minor_step) {
  // The negated test also turns away a step that is not a number. From 0 to 270 in steps of 6 the
  // result is 45 + 1 = 46, as both ends get a tick; an equal start and end give 1.
  if (!(minor_step > 0) || end < start) return 0;
  const float sweep = end - start < kFullTurn ? end - start : kFullTurn;
  return static_cast<int32_t>(std::floor(static_cast<double>(sweep) / minor_step)) + 1;
}

CWidget* NewDialGauge(CLayer* parent) { return new CDialGauge(parent); }

CDialGauge::CDialGauge(CLayer* parent) : CWidget(parent) {
  // The needle is drawn until a picture takes its place; the overlay
  // shows only once it has a picture.
  drawn_needle_ = new CGaugeNeedle(GetContentLayer());
  drawn_needle_->Release();  // its layer keeps it
  needle_ = drawn_needle_->GetLayer();
  overlay_ = new CLayer(GetContentLayer());
  overlay_->SetVisible(false);
  value_text_ = new CTextElement(GetContentLayer());
  value_text_->Release();  // its layer keeps it
  value_text_->font_size = kValueTextSize;
  value_text_->horizontal_alignment = TextAlign::kCentre;
  // Centred under the pivot, the value stays inside the ring of numbers
  // whatever its width.
  value_text_->GetLayer()->auto_size = true;
  value_text_->GetLayer()->SetHorizontalAlignment(Alignment::kCentre);
  value_text_->GetLayer()->SetForegroundColor(kValueTextColour);
  shown_ = AllocateZeroed<CHAR16>(2);
  if (shown_) shown_.Get()[0] = u'0';
  value_text_->SetText(shown_.Get());
}

void CDialGauge::OnWidthChanged() {
  CWidgetBase::OnWidthChanged();
  if (needle_ == nullptr) return;
  const int32_t width = GetContentLayer()->GetWidth();
  for (CLayer* layer : {needle_, overlay_}) layer->SetWidth(width);
  PlaceNeedles();
}

void CDialGauge::OnHeightChanged() {
  CWidgetBase::OnHeightChanged();
  if (needle_ == nullptr) return;
  const int32_t height = GetContentLayer()->GetHeight();
  for (CLayer* layer : {needle_, overlay_}) layer->SetHeight(height);
  value_text_->GetLayer()->SetY(static_cast<int32_t>(kValueTextPlace * height));
  PlaceNeedles();
}

// The needles turn about the centre of the scale, in whole pixels as the
// scale's is, and the drawn one reaches the inner end of the ticks.
void CDialGauge::PlaceNeedles() {
  const CLayer* own = GetLayer();
  const CLayer* content = GetContentLayer();
  // The pivot is needed in the content layer's coordinates: an own width of 200 with the content
  // at X 10 gives 100 - 10 = 90.
  const int32_t pivot_x = own->GetWidth() / 2 - content->GetX();
  const int32_t pivot_y = own->GetHeight() / 2 - content->GetY();
  for (CLayer* layer : {needle_, overlay_}) layer->SetRotationPivot(pivot_x, pivot_y);
  drawn_needle_->pivot_x = pivot_x;
  drawn_needle_->pivot_y = pivot_y;
  // At a height of 200, a factor of 0.5 and major ticks of 8, the ticks begin at 200 x 0.5 / 2 =
  // 50 and the tip is at 58, less the content's Y.
  const float tick_top = static_cast<float>(own->GetHeight()) * (1 - tick_radius_factor) / 2;
  drawn_needle_->tip_y = static_cast<int32_t>(tick_top) + major_tick_length - content->GetY();
  needle_->Invalidate();
}

void CDialGauge::ShowPicture(CLayer* layer, PoolPtr<uint8_t>& source, const StylePropertyList& node) {
  source = CopyGuidToPool(node.Bytes());
  if (!source) return;
  layer->SetVisible(true);
  layer->SetImageVisible(true);
  layer->SetImageById(reinterpret_cast<const EFI_GUID*>(source.Get()), 0);
}

CLayer* CDialGauge::PictureLayer(size_t picture) {
  // The order must follow the pack and id properties and packs_: face, needle, overlay.
  const std::array<CLayer*, 3> layers = {GetLayer(), needle_, overlay_};
  return layers[picture];
}

// Maps two runs of three consecutive property ids onto one index: 560 and 563 both give picture 1,
// the needle. True means that the property was taken, even when its partner is still to come.
bool CDialGauge::ApplyPackProperty(const StylePropertyList& node) {
  const uint32_t first_pack = static_cast<uint32_t>(GaugeProperty::kFacePack);
  const uint32_t first_id = static_cast<uint32_t>(GaugeProperty::kFaceImageId);
  size_t picture = 0;
  if (node.id >= first_pack && node.id < first_pack + packs_.size()) {
    picture = node.id - first_pack;
    const std::span<const uint8_t> bytes = node.Bytes();
    // A short property fills only the front of the GUID, and a longer one is cut at its size.
    std::memcpy(&packs_[picture].pack, bytes.data(), std::min(bytes.size(), sizeof(EFI_GUID)));
    pack_given_[picture] = true;
  } else if (node.id >= first_id && node.id < first_id + packs_.size()) {
    picture = node.id - first_id;
    packs_[picture].id = static_cast<uint16_t>(ReadPropertyNumber(node).value_or(0));
  } else {
    return false;
  }
  // An id of 0 counts as not given. The pack has no such marker value, so pack_given_ records its
  // arrival.
  if (pack_given_[picture] && packs_[picture].id != 0) {
    CLayer* layer = PictureLayer(picture);
    layer->SetVisible(true);
    layer->SetImageVisible(true);
    layer->SetImageById(&packs_[picture].pack, packs_[picture].id);
  }
  return true;
}

void CDialGauge::ApplyProperties(const StylePropertyList* list) {
  CWidget::ApplyProperties(list);
  for (const StylePropertyList* node = list; node != nullptr; node = node->next) {
    if (ApplyPackProperty(*node)) continue;
    switch (static_cast<GaugeProperty>(node->id)) {
      case GaugeProperty::kFaceImageFile:
        ShowPicture(GetLayer(), face_source_, *node);
        break;
      case GaugeProperty::kNeedleImageFile:
        ShowPicture(needle_, needle_source_, *node);
        break;
      case GaugeProperty::kOverlayImageFile:
        ShowPicture(overlay_, overlay_source_, *node);
        break;
      case GaugeProperty::kStartAngle:
        start_angle = ReadAngle(*node).value_or(start_angle);
        break;
      case GaugeProperty::kEndAngle:
        end_angle = ReadAngle(*node).value_or(end_angle);
        break;
      default:
        break;
    }
  }
  PlaceNeedles();
  GetLayer()->Invalidate();
}

// The value is read at the width of its type; an unreadable one is 0.
void CDialGauge::SetValue(PoolPtr<uint8_t> value, UINTN size) {
  // Noted before the move, which takes the pointer out of value.
  const bool given = value.Get() != nullptr;
  CWidget::SetValue(std::move(value), size);
  const std::span<const uint8_t> bytes(Value(), given ? size : 0);
  int64_t number = 0;
  if (!LoadIntegerValue(bytes, ValueType(), &number)) number = 0;
  const int32_t rotation = GaugeRotation(start_angle, end_angle, number);
  needle_->SetRotation(rotation);
  overlay_->SetRotation(rotation);
  PoolPtr<CHAR16> text = FormatValueText(bytes, ValueType(), display);
  if (!text) return;
  // The element gets the new text before shown_ lets go of the old one, so the old string is still
  // there while SetText runs.
  value_text_->SetText(text.Get());
  shown_ = std::move(text);
}

void CDialGauge::SetBinding(QuestionBindingRecord* binding) {
  CWidget::SetBinding(binding);
  const auto type = static_cast<int32_t>(ValueType());
  // Both tests compare enum positions, so the signed types and the range kinds must each stay
  // together in their enums.
  const bool is_signed = type >= static_cast<int32_t>(WidgetValueType::kSigned8) &&
                         type <= static_cast<int32_t>(WidgetValueType::kSigned64);
  const auto kind = static_cast<uint32_t>(GetBindingKind());
  const bool is_range = kind >= static_cast<uint32_t>(BindingKind::kSigned8Range) &&
                        kind <= static_cast<uint32_t>(BindingKind::kUnsigned64Range);
  // The kind is what tells that the record is a RangeBinding, so the cast must stay behind
  // is_range. Other bindings leave display as it was.
  if (binding != nullptr && is_signed && is_range) display = static_cast<const RangeBinding*>(binding)->display;
}

// Ticks are drawn pointing up from the top of the dial and the canvas turns
// by the minor step after each.
void CDialGauge::DrawTick(gfx::Canvas& canvas, bool major) {
  const CLayer* layer = GetLayer();
  const auto w = static_cast<float>(layer->GetWidth());
  const auto h = static_cast<float>(layer->GetHeight());
  const float top = h * (1 - tick_radius_factor) / 2;
  gfx::Paint paint;
  paint.antialias = true;
  paint.style = gfx::Paint::Style::kStroke;
  paint.stroke_width = static_cast<float>(major ? major_tick_width : minor_tick_width);
  paint.color = major ? major_tick_color : minor_tick_color;
  const auto length = static_cast<float>(major ? major_tick_length : minor_tick_length);
  canvas.DrawLine({w / 2, top}, {w / 2, top + length}, paint);
}

void CDialGauge::DrawNumber(gfx::Canvas& canvas, int64_t number) {
  std::array<char16_t, kNumberChars> text{};
  size_t length = 0;
  const bool negative = number < 0;
  // Negated as unsigned, so the lowest int64_t has a magnitude too.
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
  // Digits come out lowest first and are reversed below. The do loop still writes a digit for
  // zero, and the bound keeps a place for the minus sign.
  do {
    text[length++] = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0 && length + 1 < text.size());
  if (negative) text[length++] = u'-';
  std::reverse(text.begin(), text.begin() + static_cast<ptrdiff_t>(length));
  const CLayer* layer = GetLayer();
  const auto w = static_cast<float>(layer->GetWidth());
  const auto h = static_cast<float>(layer->GetHeight());
  gfx::Paint paint;
  paint.antialias = true;
  paint.color = number_color;
  paint.text_size = static_cast<float>(number_size);
  paint.typeface = SelectTypeface(font_file.Get());
  // Each character is taken to be half the text size wide: 120 at size 10 counts as 15, so on a
  // dial 200 wide it starts at 92.5.
  const float x = (w - static_cast<float>(number_size) * static_cast<float>(length) / 2) / 2;
  const float y = h * (1 - tick_radius_factor) / 2 + static_cast<float>(major_tick_length) + kNumberDrop;
  canvas.DrawText(std::u16string_view(text.data(), length), x, y, paint);
}

void CDialGauge::Paint(gfx::Canvas& canvas) {
  const CLayer* layer = GetLayer();
  // The centre in whole pixels, as the needles' pivot is.
  const int32_t half_width = layer->GetWidth() / 2;
  const int32_t half_height = layer->GetHeight() / 2;
  const auto cx = static_cast<float>(half_width);
  const auto cy = static_cast<float>(half_height);
  const float sweep = end_angle - start_angle;
  // The value from one major tick to the next: a sweep of 270 with a major step of 30 gives 900 x
  // 30 / 270 = 100. An equal start and end would divide by zero.
  const double per_major = sweep != 0 ? kGaugeFullScale * major_step / sweep : 0;
  const int32_t ticks = GaugeTickCount(start_angle, end_angle, minor_step);
  canvas.Save();
  canvas.Rotate(kQuarterTurn, cx, cy);
  canvas.Rotate(start_angle, cx, cy);
  double number = 0;
  for (int32_t i = 0; i < ticks; ++i) {
    const float offset = static_cast<float>(i) * minor_step;
    // A tick is major when its offset is a whole multiple of the major step. With steps of 6 and
    // 30, offset 18 gives trunc(0.6) x 30 = 0 and is minor, while offset 30 gives 30 and is major.
    const bool major = offset == static_cast<float>(std::trunc(static_cast<double>(offset) / major_step) * major_step);
    DrawTick(canvas, major);
    // A full turn's last tick is its first: it gets no second number.
    if (major && !(sweep == kFullTurn && offset == kFullTurn)) {
      // The fraction stays in the sum and is cut only for drawing: a sweep of 210 gives 128.57 a
      // step and shows 0, 128, 257.
      DrawNumber(canvas, static_cast<int64_t>(number));
      number += per_major;
    }
    canvas.Rotate(minor_step, cx, cy);
  }
  canvas.Restore();
}
