// CWidget::ApplyProperties: the base ids of a style property list. Every
// value is read by its node's own size, so a short node is never over-read.
#include <algorithm>
#include <cstring>

#include "gui/layer.h"
#include "gui/widgets/widget.h"
#include "platform/bytes.h"

std::optional<uint32_t> ReadPropertyNumber(const StylePropertyList& node) {
  ByteReader reader(node.Bytes());
  switch (node.size) {
    case sizeof(uint8_t):
      return reader.Read<uint8_t>();
    case sizeof(uint16_t):
      return reader.Read<uint16_t>();
    case sizeof(uint32_t):
      return reader.Read<uint32_t>();
    default:
      return std::nullopt;
  }
}

PoolPtr<uint8_t> CopyToPool(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return {};
  auto copy = AllocateZeroed<uint8_t>(bytes.size());
  if (copy) std::memcpy(copy.Get(), bytes.data(), bytes.size());
  return copy;
}

PoolPtr<uint8_t> CopyGuidToPool(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return {};
  auto copy = AllocateZeroed<uint8_t>(std::max(bytes.size(), sizeof(EFI_GUID)));
  if (copy) std::memcpy(copy.Get(), bytes.data(), bytes.size());
  return copy;
}

namespace {

using Id = StylePropertyId;

// Copies at most a GUID's worth of bytes over `pack`.
void CopyPackGuid(EFI_GUID& pack, std::span<const uint8_t> bytes) {
  std::memcpy(&pack, bytes.data(), std::min(bytes.size(), sizeof(EFI_GUID)));
}

struct ColourTarget {
  Id id;
  std::array<uint32_t, kStateSlots> CWidget::* table;
  StateSlot slot;
};

constexpr ColourTarget kColourTargets[] = {
    {Id::kFocusedTextColor, &CWidget::text_colors, StateSlot::kFocused},
    {Id::kDisabledTextColor, &CWidget::text_colors, StateSlot::kDisabled},
    {Id::kHoveredTextColor, &CWidget::text_colors, StateSlot::kHovered},
    {Id::kHoverFocusTextColor, &CWidget::text_colors, StateSlot::kHoverFocus},
    {Id::kFocusedBackgroundColor, &CWidget::background_colors, StateSlot::kFocused},
    {Id::kHoveredBackgroundColor, &CWidget::background_colors, StateSlot::kHovered},
    {Id::kHoverFocusBackgroundColor, &CWidget::background_colors, StateSlot::kHoverFocus},
    {Id::kDisabledBackgroundColor, &CWidget::background_colors, StateSlot::kDisabled},
    {Id::kNormalBorderColor, &CWidget::border_colors, StateSlot::kNormal},
    {Id::kFocusedBorderColor, &CWidget::border_colors, StateSlot::kFocused},
    {Id::kDisabledBorderColor, &CWidget::border_colors, StateSlot::kDisabled},
    {Id::kHoveredBorderColor, &CWidget::border_colors, StateSlot::kHovered},
    {Id::kHoverFocusBorderColor, &CWidget::border_colors, StateSlot::kHoverFocus},
    {Id::kNormalFillColor, &CWidget::fill_colors, StateSlot::kNormal},
    {Id::kFocusedFillColor, &CWidget::fill_colors, StateSlot::kFocused},
    {Id::kDisabledFillColor, &CWidget::fill_colors, StateSlot::kDisabled},
    {Id::kHoveredFillColor, &CWidget::fill_colors, StateSlot::kHovered},
    {Id::kHoverFocusFillColor, &CWidget::fill_colors, StateSlot::kHoverFocus},
};

struct ImageTarget {
  Id pack;
  Id image_id;
  Id file;
  StateSlot slot;
};

constexpr ImageTarget kImageTargets[] = {
    {Id::kNormalImagePack, Id::kNormalImageId, Id::kNormalImageFile, StateSlot::kNormal},
    {Id::kFocusedImagePack, Id::kFocusedImageId, Id::kFocusedImageFile, StateSlot::kFocused},
    {Id::kHoveredImagePack, Id::kHoveredImageId, Id::kHoveredImageFile, StateSlot::kHovered},
    {Id::kHoverFocusImagePack, Id::kHoverFocusImageId, Id::kHoverFocusImageFile, StateSlot::kHoverFocus},
};

constexpr auto Index(auto slot) { return static_cast<size_t>(slot); }

bool IsBetween(Id id, Id first, Id last) {
  return static_cast<uint32_t>(id) >= static_cast<uint32_t>(first) &&
         static_cast<uint32_t>(id) <= static_cast<uint32_t>(last);
}

}  // namespace

void CWidget::ApplyProperties(const StylePropertyList* list) {
  spare_text.Reset();
  for (PoolPtr<uint8_t>& file : image_files) file.Reset();
  font_file.Reset();
  style = list;
  for (const StylePropertyList* node = list; node != nullptr; node = node->next) ApplyProperty(*node);
}

void CWidget::ApplyProperty(const StylePropertyList& node) {
  const auto id = static_cast<Id>(node.id);
  if (ApplyImageProperty(id, node)) return;
  switch (id) {
    case Id::kSpareText:
      spare_text = CopyToPool(node.Bytes());
      return;
    case Id::kFontFile:
      font_file = CopyToPool(node.Bytes());
      return;
    default:
      break;
  }
  const std::optional<uint32_t> number = ReadPropertyNumber(node);
  if (!number) return;
  if (ApplyLayerProperty(id, *number) || ApplyColourProperty(id, *number)) return;
  if (IsBetween(id, Id::kLayoutDirection, Id::kLayoutSpacingB)) {
    layout_values[node.id - static_cast<uint32_t>(Id::kLayoutDirection)] = static_cast<int32_t>(*number);
  }
}

bool CWidget::ApplyLayerProperty(StylePropertyId id, uint32_t number) {
  CLayer* own = GetLayer();
  const auto value = static_cast<int32_t>(number);
  const bool flag = number != 0;
  switch (id) {
    case Id::kPosX:
      own->SetX(value);
      break;
    case Id::kPosY:
      own->SetY(value);
      break;
    case Id::kWidth:
      own->SetWidth(value);
      break;
    case Id::kHeight:
      own->SetHeight(value);
      break;
    case Id::kTextColor:
      text_colors[0] = number, own->SetForegroundColor(number);
      break;
    case Id::kBackgroundColor:
      background_colors[0] = number, own->SetBackgroundColor(number);
      break;
    case Id::kFontSize:
      font_size = value;
      break;
    case Id::kTextAlign:
      text_align = value;
      break;
    case Id::kMarginX:
      own->horizontal_margin = value;
      GetContentLayer()->horizontal_margin = value;
      GetContentLayer()->SetX(value);
      break;
    case Id::kMarginY:
      own->vertical_margin = value;
      GetContentLayer()->vertical_margin = value;
      GetContentLayer()->SetY(value);
      break;
    case Id::kAlpha:
      own->SetAlpha(static_cast<uint8_t>(number));
      break;
    case Id::kAutoHeight:
      own->auto_height = flag;
      break;
    case Id::kAutoWidth:
      own->auto_width = flag;
      break;
    case Id::kAutoSize:
      own->auto_size = flag;
      break;
    case Id::kFocusable:
      own->focusable = flag;
      break;
    case Id::kTracksSelection:
      own->tracks_selection = flag;
      break;
    case Id::kDrawFill:
      own->draw_fill = flag;
      break;
    case Id::kDrawBorder:
      own->draw_border = flag;
      break;
    case Id::kDrawOutline:
      own->draw_outline = flag;
      break;
    case Id::kForwardKeys:
      own->forward_keys = flag;
      break;
    case Id::kSelectedTextColor:
      selected_text_color = number;
      break;
    default:
      return false;
  }
  return true;
}

bool CWidget::ApplyColourProperty(StylePropertyId id, uint32_t colour) {
  for (const ColourTarget& target : kColourTargets) {
    if (target.id != id) continue;
    (this->*target.table)[Index(target.slot)] = colour;
    return true;
  }
  return false;
}

bool CWidget::ApplyImageProperty(StylePropertyId id, const StylePropertyList& node) {
  for (const ImageTarget& target : kImageTargets) {
    PackImageRef& image = images[Index(target.slot)];
    if (id == target.file) {
      image_files[Index(target.slot)] = CopyGuidToPool(node.Bytes());
    } else if (id == target.pack) {
      CopyPackGuid(image.pack, node.Bytes());
      ShowStateImage(target.slot);
    } else if (id == target.image_id) {
      const std::optional<uint32_t> number = ReadPropertyNumber(node);
      if (!number) return true;
      image.id = static_cast<uint16_t>(*number);
      ShowStateImage(target.slot);
    } else {
      continue;
    }
    return true;
  }
  if (IsBetween(id, Id::kNormalIconPack, Id::kDisabledIconPack)) {
    CopyPackGuid(icons[node.id - static_cast<uint32_t>(Id::kNormalIconPack)].pack, node.Bytes());
    return true;
  }
  if (IsBetween(id, Id::kNormalIconId, Id::kDisabledIconId)) {
    const std::optional<uint32_t> number = ReadPropertyNumber(node);
    if (number) icons[node.id - static_cast<uint32_t>(Id::kNormalIconId)].id = static_cast<uint16_t>(*number);
    return true;
  }
  return false;
}

void CWidget::ShowStateImage(StateSlot slot) {
  const PackImageRef& image = images[Index(slot)];
  if (image.id != 0) GetLayer()->SetImageById(&image.pack, image.id);
}

namespace {

void SetImageRef(CWidget& widget, StateSlot slot, UINTN size, const void* data, uint16_t id) {
  const std::span<const uint8_t> bytes(static_cast<const uint8_t*>(data), data != nullptr ? size : 0);
  PackImageRef& image = widget.images[Index(slot)];
  if (id != 0) {
    CopyPackGuid(image.pack, bytes);
    image.id = id;
  } else {
    widget.image_files[Index(slot)] = CopyGuidToPool(bytes);
  }
}

bool HoldsImage(const CWidget& widget, StateSlot slot) {
  return widget.image_files[Index(slot)] || widget.images[Index(slot)].id != 0;
}

}  // namespace

void SetNormalImage(CWidget& widget, UINTN size, const void* data, uint16_t id) {
  SetImageRef(widget, StateSlot::kNormal, size, data, id);
}

void SetHoverImageRef(CWidget& widget, UINTN size, const void* data, uint16_t id) {
  SetImageRef(widget, StateSlot::kHovered, size, data, id);
}

void SetFocusImageRef(CWidget& widget, UINTN size, const void* data, uint16_t id) {
  SetImageRef(widget, StateSlot::kFocused, size, data, id);
}

void SetHoverImage(CWidget& widget, UINTN size, const void* data, uint16_t id) {
  SetHoverImageRef(widget, size, data, id);
  if (HoldsImage(widget, StateSlot::kHovered)) widget.has_hovered_image = 1;
}

void SetFocusImage(CWidget& widget, UINTN size, const void* data, uint16_t id) {
  SetFocusImageRef(widget, size, data, id);
  if (HoldsImage(widget, StateSlot::kFocused)) widget.has_focused_image = 1;
}

void SetFontReference(CWidget& widget, UINTN size, const void* data) {
  widget.font_file = CopyToPool({static_cast<const uint8_t*>(data), data != nullptr ? size : 0});
}
