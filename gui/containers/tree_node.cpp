/*
 * Builds and runs a tree node: it draws the header, turns pointer positions into expand, collapse
 * or activate, and shows or hides the sub-nodes. The child layer's layout measures the title and
 * the visible sub-nodes, and a watcher feeds that extent into OnHeightChanged, so that expanding a
 * node makes it grow. Visibility is handled level by level, with SetState giving the starting
 * point and SetChildrenShown changing the direct children. Taking the focus scrolls the enclosing
 * list when the header lies outside its viewport.
 */
#include "gui/containers/tree_node.h"

#include "gfx/canvas.h"
#include "gui/containers/class_identity.h"
#include "gui/containers/vertical_list.h"
#include "gui/files/image_cache.h"
#include "gui/focus_manager.h"
#include "gui/layer.h"
#include "gui/layer_watcher.h"
#include "gui/screen_scale.h"

namespace {

constexpr int32_t kTitleFontSize = 20;
constexpr uint32_t kTitleColor = 0xFFFFFFFF;
constexpr uint32_t kFocusedHeader = 0x55FFFFFF;
constexpr uint32_t kHoveredHeader = 0x33FFFFFF;
// The row on which icons are centred, the middle of the 23-pixel header.
constexpr int32_t kIconCentre = 11;
constexpr int32_t kActionIconGap = 5;
// Width of the clickable area at the right edge; it is larger than the hot spot that switches the
// icon.
constexpr int32_t kActionSpotWidth = 23;
constexpr uint64_t kRelayoutMask = static_cast<uint64_t>(LayerChange::kRelayout);

constexpr size_t LayoutSlot(StylePropertyId id) {
  return static_cast<size_t>(id) - static_cast<size_t>(StylePropertyId::kLayoutDirection);
}

// Runs the node's height rule whenever its child layer lays out again.
class CTreeRelayoutWatcher final : public CLayerWatcher {
 public:
  // The node is held by a plain pointer, not a reference; the watcher is attached to the node's
  // own child layer.
  explicit CTreeRelayoutWatcher(CTreeNodeContainer* node) : node_(node) {}
  void OnDeferredUpdate() override { node_->OnHeightChanged(); }

 private:
  CTreeNodeContainer* node_;
};

// The class check is what makes the cast valid. A null layer, a layer without an owner and an
// owner of another class all give null.
CTreeNodeContainer* TreeNodeOf(CLayer* layer) {
  CObject* owner = layer != nullptr ? layer->GetOwner() : nullptr;
  return owner != nullptr && owner->IsClass(&kTreeNodeClass) ? static_cast<CTreeNodeContainer*>(owner) : nullptr;
}

void DrawIcon(gfx::Canvas& canvas, const EFI_GUID& pack, uint16_t id, float x_right_edge, bool at_right) {
  if (id == 0) return;
  const gfx::Bitmap* icon = LoadImageByIdCached(GetPlaceholderImage(), pack, id);
  if (icon == nullptr || icon->Empty()) return;
  const float x = at_right ? x_right_edge - static_cast<float>(icon->Width()) : 0;
  // An icon 16 high starts at row 11 - 8 = 3, and one 15 high at 11 - 7 = 4, since the half is
  // rounded down.
  const int32_t top = kIconCentre - icon->Height() / 2;  // whole pixels
  canvas.DrawBitmap(*icon, x, static_cast<float>(top));
}

}  // namespace

CTreeNodeContainer* FindEnclosingTreeNode(CWidget* widget) {
  if (widget == nullptr || widget->GetLayer() == nullptr) return nullptr;
  // Starts at the parent, so a tree node asking about itself gets the node around it.
  for (CLayer* up = widget->GetLayer()->GetParent(); up != nullptr; up = up->GetParent()) {
    if (CTreeNodeContainer* node = TreeNodeOf(up)) return node;
  }
  return nullptr;
}

CTreeNodeContainer::CTreeNodeContainer(CLayer* parent) : CWidget(parent) {
  // The identity that TreeNodeOf tests for; without it the walks and the visibility code would not
  // recognise this widget as a node.
  SetClassId(&kTreeNodeClass);
  child_ = new CLayer(GetContentLayer());
  title_ = new CTextElement(child_);
  // The title element lives with its layer from here on, so the creator's reference is dropped and
  // title_ stays a plain pointer.
  title_->Release();
  title_->font_size = ScaleY(kTitleFontSize);
  title_->vertical_alignment = TextAlign::kCentre;
  title_->GetLayer()->SetForegroundColor(kTitleColor);
  title_->GetLayer()->auto_width = true;
  title_->GetLayer()->SetHeight(kTreeHeaderHeight);
  // The layout is told which layer is the title, so that reordering the sub-nodes keeps it first.
  layout_ = new CTreeLayout(title_->GetLayer());
  child_->SetLayout(layout_);
  layout_->Release();
  GetContentLayer()->clip_children = true;
}

int32_t CTreeNodeContainer::ContentWidth() { return GetContentLayer()->GetWidth(); }

// Values that do not read as numbers are ignored. Alignments and the auto-size flag use the low
// byte only, so 0x100 turns auto-size off, while the expandable flag tests the whole value. Icon
// ids keep their low 16 bits.
void CTreeNodeContainer::ApplyTreeProperty(const StylePropertyList& node) {
  const std::optional<uint32_t> number = ReadPropertyNumber(node);
  if (!number) return;
  CLayer* title = title_->GetLayer();
  switch (node.id) {
    case static_cast<uint32_t>(StylePropertyId::kTextAlign):
      title->SetHorizontalAlignment(static_cast<Alignment>(*number & 0xFF));
      break;
    case static_cast<uint32_t>(TreeNodeProperty::kTitleVerticalAlign):
      title->SetVerticalAlignment(static_cast<Alignment>(*number & 0xFF));
      break;
    case static_cast<uint32_t>(StylePropertyId::kAutoSize):
      title->auto_size = (*number & 0xFF) != 0;
      break;
    case static_cast<uint32_t>(TreeNodeProperty::kTitleX):
      title->SetX(static_cast<int32_t>(*number));
      break;
    case static_cast<uint32_t>(TreeNodeProperty::kExpandable):
      expandable = static_cast<uint8_t>(*number != 0);
      break;
    case static_cast<uint32_t>(TreeNodeProperty::kExpandedIcon):
      expanded_icon = static_cast<uint16_t>(*number);
      break;
    case static_cast<uint32_t>(TreeNodeProperty::kCollapsedIcon):
      collapsed_icon = static_cast<uint16_t>(*number);
      break;
    case static_cast<uint32_t>(TreeNodeProperty::kSpareIcon):
      spare_icon = static_cast<uint16_t>(*number);
      break;
    case static_cast<uint32_t>(TreeNodeProperty::kActionIcon):
      action_icon = static_cast<uint16_t>(*number);
      break;
    case static_cast<uint32_t>(TreeNodeProperty::kHotActionIcon):
      hot_action_icon = static_cast<uint16_t>(*number);
      break;
    default:
      break;
  }
}

void CTreeNodeContainer::ApplyProperties(const StylePropertyList* list) {
  CWidget::ApplyProperties(list);
  for (const StylePropertyList* node = list; node != nullptr; node = node->next) ApplyTreeProperty(*node);
  title_->font_reference = font_file.Get();
  // Without a positive size the title keeps the scaled default from the constructor. The header
  // height is set again afterwards, so a new font size does not change it.
  if (font_size > 0) {
    title_->font_size = font_size;
    title_->GetLayer()->Invalidate();
    title_->GetLayer()->SetHeight(kTreeHeaderHeight);
  }
  // The parameters go in before the relayout, which positions the children with them.
  layout_->SetParam3(ScaleX(layout_values[LayoutSlot(StylePropertyId::kLayoutValue1)]));
  layout_->SetParam4(ScaleY(layout_values[LayoutSlot(StylePropertyId::kLayoutValue2)]));
  layout_->SetParam5(ScaleX(layout_values[LayoutSlot(StylePropertyId::kLayoutValue3)]));
  layout_->SetParam6(ScaleY(layout_values[LayoutSlot(StylePropertyId::kLayoutValue4)]));
  child_->Relayout();
  if (GetLayer()->auto_height) {
    child_->auto_height = true;
    auto* watcher = new CTreeRelayoutWatcher(this);
    static_cast<void>(child_->AddEffect(watcher, kRelayoutMask));
    // The child layer holds the watcher after AddEffect, so the creator's reference can go.
    watcher->Release();
    OnHeightChanged();
  } else {
    GetContentLayer()->SetHeight(GetLayer()->GetHeight());
    child_->SetHeight(GetLayer()->GetHeight());
  }
}

void CTreeNodeContainer::OnWidthChanged() {
  if (child_ == nullptr) return CWidgetBase::OnWidthChanged();
  const CLayer* parent = GetLayer()->GetParent();
  // Each level is narrower than its parent by the icon room: under a parent of 300 a node gets
  // 280, and its sub-nodes, which hang under that child layer, get 260.
  const int32_t width = (parent != nullptr ? parent->GetWidth() : 0) - kTreeIconRoom;
  GetContentLayer()->SetWidth(width);
  child_->SetWidth(width);
}

void CTreeNodeContainer::OnHeightChanged() {
  if (child_ == nullptr) return CWidgetBase::OnHeightChanged();
  if (child_->auto_height) {
    // Stops the loop of height change, relayout and watcher once the extent has settled. Both
    // values start at -1, so nothing happens before the first layout.
    if (layout_->Extent() == last_extent_) return;
    last_extent_ = layout_->Extent();
    const int32_t height = last_extent_ < 0 ? 0 : last_extent_;
    GetContentLayer()->SetHeight(height);
    child_->SetHeight(height);
    return;
  }
  GetContentLayer()->SetHeight(GetLayer()->GetHeight() - 2 * content_offset_y);
  child_->SetHeight(GetContentLayer()->GetHeight());
}

// The title lets go of the old text before it is freed.
void CTreeNodeContainer::SetValue(PoolPtr<uint8_t> value, UINTN size) {
  const bool has_value = static_cast<bool>(value);
  // Read before the move, which leaves value empty; the text below is formatted from these bytes
  // after the base class has taken the buffer.
  const uint8_t* bytes = value.Get();
  CWidget::SetValue(std::move(value), size);
  // A missing value leaves the previous title in place.
  if (!has_value) return;
  title_->SetText(u"");
  title_text_ = FormatValueText({bytes, size}, ValueType(), DisplayFlag::kUnsignedDecimal);
  title_->SetText(title_text_.Get());
}

void CTreeNodeContainer::SetState(WidgetState state) {
  CWidget::SetState(state);
  CLayer* own = GetLayer();
  // Only a node in the normal state with no tree node around it is shown at once. A nested node
  // starts hidden and appears when its parent expands.
  const bool top_level = state == WidgetState::kNormal && FindEnclosingTreeNode(this) == nullptr;
  // In any state but normal the node is marked so that SetChildrenShown of its parent passes over
  // it and an expand does not bring it back.
  hidden_for_good_ = state != WidgetState::kNormal ? 1 : 0;
  own->accepts_pointer = top_level;
  own->exclude_from_layout = !top_level;
  own->SetVisible(top_level);
  // Every state change ends with the sub-nodes hidden and the expanded flag cleared.
  Collapse();
}

void CTreeNodeContainer::SetChildrenShown(bool shown) {
  CLayer* first = child_->GetFirstChild();
  // Starts at the second child, because the first is the title and has to stay visible.
  for (CLayer* child = first != nullptr ? first->GetNextSibling() : nullptr; child != nullptr;) {
    CLayer* next = child->GetNextSibling();
    const CTreeNodeContainer* node = TreeNodeOf(child);
    // Widgets that are not tree nodes always follow the parent. Deeper levels are not touched, so
    // a sub-node keeps its own expanded state while its parent is collapsed.
    if (node == nullptr || !node->HiddenForGood()) {
      child->accepts_pointer = shown;
      child->exclude_from_layout = !shown;
      child->SetVisible(shown);
    }
    child = next;
  }
  expanded_ = shown ? 1 : 0;
}

void CTreeNodeContainer::Collapse() { SetChildrenShown(false); }
void CTreeNodeContainer::Expand() { SetChildrenShown(true); }

void CTreeNodeContainer::NotifyActivated() { Notify(WidgetNotifyCode::kActivated, 0); }

void CTreeNodeContainer::Paint(gfx::Canvas& canvas) {
  CWidgetBase::Paint(canvas);
  const auto width = static_cast<float>(ContentWidth());
  if (focused != 0 || hovered != 0) {
    gfx::Paint header;
    // The focus colour wins when the node is both focused and hovered.
    header.color = focused != 0 ? kFocusedHeader : kHoveredHeader;
    canvas.DrawRect({0, 0, width, static_cast<float>(kTreeHeaderHeight)}, header);
  }
  const EFI_GUID& pack = images[static_cast<size_t>(StateSlot::kNormal)].pack;
  // The action icon appears only under the pointer and only if both of its variants are set; the
  // hot one is drawn while the pointer is in the hot spot.
  if (hovered != 0 && action_icon != 0 && hot_action_icon != 0) {
    DrawIcon(canvas, pack, hot_ != 0 ? hot_action_icon : action_icon, width - kActionIconGap, true);
  }
  if (expandable != 0) DrawIcon(canvas, pack, expanded_ != 0 ? expanded_icon : collapsed_icon, 0, false);
}

bool CTreeNodeContainer::InHotSpot(int32_t x, int32_t y) {
  const int32_t width = ContentWidth();
  // For a content width of 280 this accepts x from 266 to 275 and y from 7 to 21.
  return width - 15 < x && x <= width - kActionIconGap && 7 <= y && y <= 21;
}

void CTreeNodeContainer::OnClick(int32_t x, int32_t y, int32_t buttons, CLayer* hit) {
  const CLayer* own = GetLayer();
  if (hit != nullptr) {
    // The position is relative to the layer that was hit, so the difference in screen position
    // converts it to this node: x 5 in a layer at 120 is x 25 in a node at 100.
    x += hit->GetScreenX() - own->GetScreenX();
    y += hit->GetScreenY() - own->GetScreenY();
  }
  // The activation callback may remove the node, so its layer is held until the click is handled.
  LayerRef hold(GetLayer());
  // The icon room on the left toggles an expandable node; in a node without that flag a click
  // there does nothing.
  if (x <= kTreeIconRoom) {
    if (expandable == 0) return;
    return expanded_ != 0 ? Collapse() : Expand();
  }
  const int32_t width = ContentWidth();
  // At a width of 280 the action spot covers x from 258 to 280 and y from 1 to 23.
  if (width - kActionSpotWidth < x && x <= width && 1 <= y && y <= kTreeHeaderHeight) NotifyActivated();
}

void CTreeNodeContainer::OnPointerHover(int32_t x, int32_t y, int32_t buttons, CLayer* hit) {
  if (GetState() != WidgetState::kNormal) return;
  const CLayer* own = GetLayer();
  if (hit != nullptr) {
    x += hit->GetScreenX() - own->GetScreenX();
    y += hit->GetScreenY() - own->GetScreenY();
  }
  const uint8_t hot = InHotSpot(x, y) ? 1 : 0;
  // Pointer moves that change nothing are dropped here, so the base handler and the repaint run
  // only on entry or when the hot spot is entered or left.
  if (hot == hot_ && hovered != 0) return;
  hot_ = hot;
  CWidget::OnPointerHover(x, y, buttons, hit);
  GetLayer()->Invalidate();
}

void CTreeNodeContainer::OnPointerLeave(int32_t x, int32_t y, int32_t buttons, CLayer* hit) {
  if (GetState() != WidgetState::kNormal) return;
  // Cleared so that the next hover starts with the plain action icon.
  hot_ = 0;
  CWidget::OnPointerLeave(x, y, buttons, hit);
  GetLayer()->Invalidate();
}

void RevealTreeNodeInList(CTreeNodeContainer* node, CLayer* list_content, CLayer* viewport, RevealEdge edge) {
  CLayer* own = node->GetLayer();
  node->scroll_start_x = node->scroll_end_x = list_content->GetX();
  node->scroll_start_y = list_content->GetY();
  // For the top edge, content at -40, a node at screen y 80 and a viewport at 100 give -40 - 80 +
  // 100 = -20. For the bottom, a viewport 200 high and a node at 290 give -40 + 200 - 290 - 23 +
  // 100 = -53, which brings the header's lower edge to 300, the end of the viewport.
  const int32_t y = edge == RevealEdge::kTop ? list_content->GetY() - own->GetScreenY() + viewport->GetScreenY()
                                             : list_content->GetY() + viewport->GetHeight() - own->GetScreenY() -
                                                   kTreeHeaderHeight + viewport->GetScreenY();
  node->scroll_end_y = y;
  list_content->SetY(y);
}

void CTreeNodeContainer::OnFocusIn() {
  CWidget::OnFocusIn();
  if (CWidget* list = FindEnclosingVerticalList(this)) {
    CLayer* viewport = list->GetContentLayer();
    CLayer* content = list->GetChildLayer();
    const int32_t top = GetLayer()->GetScreenY();
    // Only the header counts, not the sub-nodes below it. A header that is fully inside the
    // viewport does not scroll the list.
    if (viewport->GetScreenY() + viewport->GetHeight() < top + kTreeHeaderHeight) {
      RevealTreeNodeInList(this, content, viewport, RevealEdge::kBottom);
    } else if (top < viewport->GetScreenY()) {
      RevealTreeNodeInList(this, content, viewport, RevealEdge::kTop);
    }
  }
  // The header colour depends on the focus, so the node has to be painted again even if nothing
  // scrolled.
  GetLayer()->Invalidate();
}

void CTreeNodeContainer::OnFocusOut() {
  CWidget::OnFocusOut();
  GetLayer()->Invalidate();
}
