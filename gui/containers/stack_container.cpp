/*
 * Lays out a group of child layers and shows one shared highlight for the whole group. Properties
 * set the margins, gaps and mode of the stack layout, which measures its content; in auto-height
 * mode that measured height flows back through OnHeightChanged to the content, child and strip
 * layers. Messages from the children drive the focus and hover flags, and these decide whether the
 * highlight is shown and in which colour. The placement mode also decides whether left, right and
 * tab move the focus inside the group or travel up to the parent.
 */
#include "gui/containers/stack_container.h"

#include "gui/application.h"
#include "gui/containers/size_watchers.h"
#include "gui/focus_manager.h"
#include "gui/layer.h"
#include "gui/screen_scale.h"

namespace {

constexpr int32_t kStripInset = 3;

// Index into layout_values, counted from kLayoutDirection as slot 0. An id below that one would
// wrap to a huge index, so pass only layout ids.
constexpr size_t LayoutSlot(StylePropertyId id) {
  return static_cast<size_t>(id) - static_cast<size_t>(StylePropertyId::kLayoutDirection);
}

}  // namespace

CStackContainer::CStackContainer(CLayer* parent) : CWidget(parent) {
  // The strip is created before the child layer, so it precedes it among the siblings and stays
  // beneath the items.
  strip_ = new CLayer(GetContentLayer());
  children_ = new CLayer(GetContentLayer());
  layout_ = new CStackLayout();
  children_->SetLayout(layout_);
  // Drops the creator's reference; layout_ stays usable because the child layer holds the layout
  // from SetLayout on.
  layout_->Release();
  GetContentLayer()->clip_children = false;
}

void CStackContainer::ApplyProperties(const StylePropertyList* list) {
  CWidget::ApplyProperties(list);
  for (const StylePropertyList* node = list; node != nullptr; node = node->next) {
    if (node->id != static_cast<uint32_t>(StackProperty::kPlacementMode)) continue;
    // A value that does not read as a number leaves the mode as it was. If the property occurs
    // twice, the last one wins.
    if (const auto number = ReadPropertyNumber(*node)) placement_mode = static_cast<int32_t>(*number);
  }
  layout_->left_margin = ScaleX(layout_values[LayoutSlot(StylePropertyId::kLayoutValue1)]);
  layout_->top_margin = ScaleY(layout_values[LayoutSlot(StylePropertyId::kLayoutValue2)]);
  layout_->horizontal_gap = ScaleX(layout_values[LayoutSlot(StylePropertyId::kLayoutValue3)]);
  layout_->vertical_gap = ScaleY(layout_values[LayoutSlot(StylePropertyId::kLayoutValue4)]);
  layout_->mode = placement_mode;
  // The margins, gaps and mode must be in the layout before this call, since it packs with them
  // and the height step below uses the result.
  children_->Relayout();
  if (GetLayer()->auto_height) {
    children_->auto_height = true;
    WatchRelayout<CHeightWatcher>(children_, this);
    // Takes over a height that has been measured already, without waiting for the next relayout to
    // run the watcher.
    OnHeightChanged();
  } else {
    GetContentLayer()->SetHeight(GetLayer()->GetHeight());
    children_->SetHeight(GetLayer()->GetHeight());
  }
}

void CStackContainer::OnYChanged() {
  if (strip_ != nullptr) strip_->SetY(GetContentLayer()->GetY() + kStripInset);
}

void CStackContainer::OnWidthChanged() {
  CWidgetBase::OnWidthChanged();
  // Until the child layer exists there is nothing to resize. The constructor makes it after the
  // strip, so a non-null children_ also means that strip_ is set.
  if (children_ == nullptr) return;
  strip_->SetWidth(GetContentLayer()->GetWidth());
  children_->SetWidth(GetContentLayer()->GetWidth());
}

void CStackContainer::OnHeightChanged() {
  if (children_ == nullptr) return CWidgetBase::OnHeightChanged();
  CLayer* content = GetContentLayer();
  if (children_->auto_height) {
    // Acting on a changed measurement alone ends the cycle in which a new height causes a relayout
    // that reports the height again. Both values start at -1, so nothing is resized before the
    // first layout.
    if (layout_->content_height != measured_height_) {
      measured_height_ = layout_->content_height;
      const int32_t height = measured_height_ < 0 ? 0 : measured_height_;
      content->SetHeight(height);
      children_->SetHeight(height);
    }
  } else {
    // With a fixed height the vertical offset is taken off at both ends: a layer of 100 with an
    // offset of 4 leaves 92 for the content.
    content->SetHeight(GetLayer()->GetHeight() - 2 * content_offset_y);
    children_->SetHeight(content->GetHeight());
  }
  // The strip loses the inset at top and bottom: content of 40 gives 34, while content of 5 is
  // below the minimum of 6 and gives 0.
  const int32_t strip = content->GetHeight() >= 2 * kStripInset ? content->GetHeight() - 2 * kStripInset : 0;
  if (strip != 0 || strip_->GetHeight() != 0) strip_->SetHeight(strip);
}

bool CStackContainer::HasFocusImage() const {
  const auto slot = static_cast<size_t>(StateSlot::kFocused);
  return image_files[slot] || images[slot].id != 0;
}

// A focus image takes precedence over the strip. Otherwise the hover colour is used only for a
// hover on an unfocused group that defines one; in the other cases the focused colour applies. A
// colour of 0 leaves the strip as it is.
void CStackContainer::ShowHighlight(bool for_hover) {
  if (HasFocusImage()) {
    const PackImageRef& image = images[static_cast<size_t>(StateSlot::kFocused)];
    GetLayer()->SetImageVisible(true);
    GetLayer()->SetImageById(&image.pack, image.id);
    return;
  }
  const uint32_t focused_colour = background_colors[static_cast<size_t>(StateSlot::kFocused)];
  const uint32_t hover_colour = background_colors[static_cast<size_t>(StateSlot::kHovered)];
  uint32_t colour = focused_colour;
  if (for_hover && focus == 0 && hover_colour != 0) colour = hover_colour;
  if (colour != 0) strip_->SetBackgroundColor(colour);
}

void CStackContainer::HideHighlight() {
  if (HasFocusImage()) {
    GetLayer()->SetImageVisible(false);
  } else {
    strip_->SetBackgroundColor(0);
  }
}

void CStackContainer::Report(WidgetCallbackArgument argument) {
  if (WidgetCallback callback = GetCallback()) callback(GetCallbackContext(), kGroupFocusNotice, argument);
}

// A wrapped search visits each child at most once more.
void CStackContainer::Cycle(bool forward) {
  CLayer* own = GetLayer();
  CLayer* proxy = own->GetFocusProxy();
  if (proxy == nullptr) return;
  // Tries the visible children from a given one onwards in the chosen direction and focuses the
  // first focusable layer found. The reference keeps that layer alive while focus handlers run.
  const auto search = [&](CLayer* from) -> bool {
    for (CLayer* child = from; child != nullptr; child = forward ? child->GetNextSibling() : child->GetPrevSibling()) {
      if (!child->GetVisible()) continue;
      if (CLayer* found = forward ? own->FindNextFocusable(child) : own->FindPrevFocusable(child)) {
        LayerRef hold(found);
        BroadcastSetFocus(GetApplication(), found);
        return true;
      }
    }
    return false;
  };
  // The focus proxy is the child that had the focus last, so the search starts at its neighbour.
  // With children A, B and C and the proxy at C, going forward finds no sibling and the second
  // search starts again at A.
  if (search(forward ? proxy->GetNextSibling() : proxy->GetPrevSibling())) return;
  static_cast<void>(search(forward ? children_->GetFirstChild() : children_->GetLastChild()));
}

void CStackContainer::OnMessage(uint32_t code) {
  CLayer* own = GetLayer();
  // Handlers called below may remove this widget, so its layer is held until the message is done.
  LayerRef hold(own);
  switch (static_cast<WidgetMessage>(code)) {
    case WidgetMessage::kRelayout:
      if (CLayer* parent = own->GetParent(); parent != nullptr && parent->GetLayout() != nullptr) {
        // Reorders this layer among its siblings first, then passes the message to the nearest
        // ancestor with an owner, which can do the same one level up.
        parent->GetLayout()->ApplyOrder(parent);
        for (CLayer* up = parent; up != nullptr; up = up->GetParent()) {
          if (up->GetOwner() != nullptr) return up->DeliverMessage(code);
        }
      }
      return;
    case WidgetMessage::kLeft:
    case WidgetMessage::kRight:
      // Mode 0 leaves the arrows to the parent; every other mode cycles with them. Tab cycles in
      // mode 1 only, so in mode 3 the arrows stay inside the group and tab leaves it.
      if (placement_mode == 0) return own->PostMessageUp(code);
      return Cycle(static_cast<WidgetMessage>(code) == WidgetMessage::kRight);
    case WidgetMessage::kTab:
      if (placement_mode == 1) return Cycle(true);
      return own->PostMessageUp(code);
    case WidgetMessage::kChildFocusIn:
      // LastFocusedLayer still names the child here. It is saved as the proxy before being
      // replaced by this layer, so that the ancestor receiving the message sees the group as its
      // focused child.
      own->SetFocusProxy(LastFocusedLayer);
      LastFocusedLayer = own;
      own->PostMessageUp(code);
      Report({});
      // Must be set before later hovers arrive, because ShowHighlight and kChildLeave read it to
      // keep the focus highlight.
      focus = 1;
      return ShowHighlight(false);
    case WidgetMessage::kChildFocusOut:
      own->PostMessageUp(code);
      Report(kGroupFocusLeft);
      focus = 0;
      if (HasFocusImage()) GetLayer()->SetImageVisible(false);
      strip_->SetBackgroundColor(0);
      return;
    case WidgetMessage::kChildHover:
      hover = 1;
      return ShowHighlight(true);
    case WidgetMessage::kChildLeave:
      hover = 0;
      // When the pointer leaves, a group that still has the focus keeps its highlight.
      if (focus == 0) HideHighlight();
      return;
    default:
      if (code == kStackIgnoredMessage) return;
      own->PostMessageUp(code);
  }
}
