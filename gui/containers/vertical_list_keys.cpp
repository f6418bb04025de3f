// The list's keys: single steps scroll with the widget's animation so that
// the new row lies inside the viewport; home and end scroll to the ends;
// pages move the content at once and focus the first row then inside.
#include "boot/post_keys.h"
#include "gui/application.h"
#include "gui/containers/vertical_list.h"
#include "gui/layer.h"

namespace {

int32_t Bottom(const CLayer* layer) { return layer->GetScreenY() + layer->GetHeight(); }

// The focus moves through the key listeners; the row is held meanwhile, as
// its focus handlers may take it out of the tree.
void Focus(CLayer* row) {
  LayerRef hold(row);
  BroadcastSetFocus(GetApplication(), row);
}

CLayer* FirstVisible(CLayer* list) {
  for (CLayer* child = list->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
    if (child->GetVisible()) return child;
  }
  return nullptr;
}

CLayer* LastVisible(CLayer* list) {
  for (CLayer* child = list->GetLastChild(); child != nullptr; child = child->GetPrevSibling()) {
    if (child->GetVisible()) return child;
  }
  return nullptr;
}

}  // namespace

bool CVerticalListContainer::OnKey(uint32_t action) {
  switch (static_cast<ControlActionCode>(action)) {
    case ControlActionCode::Up:
      return StepUp();
    case ControlActionCode::Down:
      return StepDown();
    case ControlActionCode::Home:
      return JumpHome();
    case ControlActionCode::End:
      return JumpEnd(true);
    case ControlActionCode::PageDown:
      return PageDown();
    case ControlActionCode::PageUp:
      return PageUp();
    default:
      return action == kTouchLastRowAction ? JumpEnd(false) : false;
  }
}

// Up reports the key as not taken once it has moved the focus.
bool CVerticalListContainer::StepUp() {
  CLayer* own = GetLayer();
  CLayer* proxy = own->GetFocusProxy();
  if (proxy == nullptr) return true;
  CLayer* row = own->FindPrevFocusable(proxy->GetPrevSibling());
  if (row == nullptr) return JumpHome();
  if (row->IsInTree(list_) && row->GetScreenY() < GetContentLayer()->GetScreenY()) {
    AnimateScrollToChild(list_, row, GetContentLayer(), MarginY(), ScrollAxis::kVertical, ScrollEdge::kLeading);
  }
  Focus(row);
  return false;
}

bool CVerticalListContainer::StepDown() {
  CLayer* own = GetLayer();
  CLayer* proxy = own->GetFocusProxy();
  if (proxy == nullptr) return true;
  CLayer* row = own->FindNextFocusable(proxy->GetNextSibling());
  if (row == nullptr) return JumpEnd(true);
  if (row->IsInTree(list_) && Bottom(row) > Bottom(GetContentLayer())) {
    AnimateScrollToChild(list_, row, GetContentLayer(), MarginY(), ScrollAxis::kVertical, ScrollEdge::kTrailing);
  }
  Focus(row);
  return true;
}

bool CVerticalListContainer::JumpHome() {
  CLayer* first = FirstVisible(list_);
  if (first == nullptr) return true;
  if (list_->GetHeight() > GetContentLayer()->GetHeight()) {
    AnimateScrollToChild(list_, first, GetContentLayer(), MarginX(), ScrollAxis::kVertical, ScrollEdge::kLeading);
  }
  if (CLayer* row = GetLayer()->FindNextFocusable(first)) Focus(row);
  return true;
}

// Without `focus` the end row runs its focus handlers and the focus stays.
bool CVerticalListContainer::JumpEnd(bool focus) {
  CLayer* last = LastVisible(list_);
  if (last == nullptr) return true;
  if (list_->GetHeight() > GetContentLayer()->GetHeight()) {
    AnimateScrollToChild(list_, last, GetContentLayer(), MarginX(), ScrollAxis::kVertical, ScrollEdge::kTrailing);
  }
  CLayer* row = GetLayer()->FindPrevFocusable(last);
  if (row == nullptr) return true;
  if (focus) {
    Focus(row);
  } else {
    LayerRef hold(row);
    row->OnFocusIn();
    row->OnFocusOut();
  }
  return true;
}

void CVerticalListContainer::FocusFirstInside(int32_t top, int32_t bottom) {
  CLayer* own = GetLayer();
  for (CLayer* child = list_->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
    CLayer* row = own->FindNextFocusable(child);
    if (row != nullptr && row->GetScreenY() > top && row->GetScreenY() < bottom) return Focus(row);
  }
}

bool CVerticalListContainer::PageDown() {
  const CLayer* own = GetLayer();
  const int32_t height = own->GetHeight();
  const int32_t top = own->GetScreenY();
  if (list_->GetHeight() < height) return true;
  int32_t distance = height;
  for (const CLayer* child = list_->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
    if (child->GetScreenY() > top + height) break;
    if (Bottom(child) > top + height) {
      distance = child->GetScreenY() - top;
      break;
    }
  }
  const int32_t rest = list_->GetY() + list_->GetHeight() - distance;
  if (rest <= 0) return true;
  const int32_t step = rest > distance ? distance : rest + distance - height;
  list_->SetY(list_->GetY() - step);
  if (step != 0) FocusFirstInside(top, top + height);
  return true;
}

bool CVerticalListContainer::PageUp() {
  const CLayer* own = GetLayer();
  const int32_t height = own->GetHeight();
  const int32_t top = own->GetScreenY();
  if (list_->GetHeight() < height) return true;
  int32_t distance = height;
  for (const CLayer* child = list_->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
    if (child->GetScreenY() >= top) break;
    if (Bottom(child) > top) {
      distance = height - (Bottom(child) - top);
      break;
    }
  }
  if (list_->GetY() == 0) return true;
  list_->SetY(list_->GetY() + std::min(-list_->GetY(), distance));
  FocusFirstInside(top, top + height);
  return true;
}
