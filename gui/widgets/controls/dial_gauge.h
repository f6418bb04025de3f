// CDialGauge: a read-only round meter. It paints a scale of ticks and
// numbers for the values 0 to 900 between a start and an end angle, turns
// its needle (a drawn one, or a picture) and an overlay picture to the angle
// of its value and shows the value as text below the centre. Angles are whole degrees clockwise from 3 o'clock, and may
// be negative; the scale never runs past one full turn.
#pragma once

#include <array>

#include "gui/widgets/widget.h"

class CGaugeNeedle;
class CTextElement;

enum class GaugeProperty : uint32_t {
  kFaceImageFile = 514,
  kNeedleImageFile = 515,
  kOverlayImageFile = 516,
  kStartAngle = 517,
  kEndAngle = 518,
  kFacePack = 559,
  kNeedlePack = 560,
  kOverlayPack = 561,
  kFaceImageId = 562,
  kNeedleImageId = 563,
  kOverlayImageId = 564,
};

inline constexpr double kGaugeFullScale = 900.0;

// The needles' angle for a value: start + 90 + sweep x value / 900, whole
// degrees toward zero.
int32_t GaugeRotation(float start, float end, int64_t value);
// How many ticks the scale draws, one each `minor_step` degrees from the
// start to the end, at most one full turn.
int32_t GaugeTickCount(float start, float end, float minor_step);

class CDialGauge final : public CWidget {
 public:
  explicit CDialGauge(CLayer* parent);

  void Paint(gfx::Canvas& canvas) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  bool OnKey(uint32_t action) override { return false; }
  void ApplyProperties(const StylePropertyList* list) override;
  void SetValue(PoolPtr<uint8_t> value, UINTN size) override;
  void SetBinding(QuestionBindingRecord* binding) override;
  CLayer* GetChildLayer() override { return GetLayer(); }

  CLayer* Needle() const { return needle_; }
  // What the needle layer shows until a needle picture is given.
  CGaugeNeedle* DrawnNeedle() const { return drawn_needle_; }
  CLayer* Overlay() const { return overlay_; }
  CTextElement* ValueText() const { return value_text_; }
  float StartAngle() const { return start_angle; }

  int32_t major_tick_width = 3;
  int32_t major_tick_length = 8;
  int32_t minor_tick_width = 2;
  int32_t minor_tick_length = 5;
  DisplayFlag display = DisplayFlag::kSignedDecimal;
  int32_t number_size = 10;
  uint32_t major_tick_color = 0xFFD06515;
  uint32_t minor_tick_color = 0xFF404040;
  uint32_t number_color = 0xFF404040;
  float start_angle = 0;
  float end_angle = 0;
  float major_step = 30.0F;
  float minor_step = 6.0F;
  float tick_radius_factor = 0.8F;

 private:
  void ShowPicture(CLayer* layer, PoolPtr<uint8_t>& source, const StylePropertyList& node);
  // The face, needle and overlay pictures from image packages: each shows
  // once both its pack and its id are known, in either order.
  bool ApplyPackProperty(const StylePropertyList& node);
  CLayer* PictureLayer(size_t picture);
  void PlaceNeedles();
  void DrawTick(gfx::Canvas& canvas, bool major);
  void DrawNumber(gfx::Canvas& canvas, int64_t number);

  CGaugeNeedle* drawn_needle_ = nullptr;  // owned by its layer, the needle layer
  CLayer* needle_ = nullptr;              // owned by the content layer
  CLayer* overlay_ = nullptr;             // owned by the content layer
  CTextElement* value_text_ = nullptr;
  PoolPtr<uint8_t> face_source_;
  PoolPtr<uint8_t> needle_source_;
  PoolPtr<uint8_t> overlay_source_;
  PoolPtr<CHAR16> shown_;
  std::array<PackImageRef, 3> packs_{};
  std::array<bool, 3> pack_given_{};
};
