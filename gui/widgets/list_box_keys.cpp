// The list box's keys and its commit: the highlight moves over the rows
// and the list scrolls to keep it in view; Enter, plus and minus commit.
#include "boot/post_keys.h"
#include "gui/application.h"
#include "gui/layer.h"
#include "gui/screen_scale.h"
#include "gui/text/text_element.h"
#include "gui/widgets/controls/text_label.h"
#include "gui/widgets/list_box.h"

void CListBox::CommitSelection(int32_t index) {
  if (GetCallback() == nullptr || !GetLayer()->focusable) return;
  ModalPopup.result = static_cast<uint16_t>(index);
  if (ModalPopup.active == 1) {
    ModalPopup.done = 1;
    GetApplication().modal_done = 1;
    return;
  }
  // The callback may rebuild the page and delete this list.
  const LayerRef hold(GetLayer());
  GetCallback()(GetCallbackContext(), WidgetNotifyCode::kActivated, index);
}

int32_t CListBox::Margin() const { return static_cast<int32_t>(static_cast<float>(inset) * VerticalScreenScale); }

bool CListBox::AboveView(int32_t index) const {
  const CLayer* text = RowText(index);
  return text != nullptr && text->GetScreenY() < GetContentLayer()->GetScreenY();
}

bool CListBox::BelowView(int32_t index) const {
  const CLayer* text = RowText(index);
  const CLayer* view = GetContentLayer();
  return text != nullptr && text->GetScreenY() + text->GetHeight() > view->GetScreenY() + view->GetHeight();
}

void CListBox::RevealRow(int32_t index) {
  CLayer* text = RowText(index);
  if (text == nullptr) return;
  if (AboveView(index)) {
    AnimateScrollToChild(list_, text, GetContentLayer(), Margin(), ScrollAxis::kVertical, ScrollEdge::kLeading);
  } else if (BelowView(index)) {
    AnimateScrollToChild(list_, text, GetContentLayer(), Margin(), ScrollAxis::kVertical, ScrollEdge::kTrailing);
  }
}

bool CListBox::MoveUp() {
  if (ValidRow(highlight_) && highlight_ > 0) {
    MoveFocusLook(highlight_ - 1);
  } else if (CListItem* row = Row(highlight_)) {
    row->OnFocusIn();
  }
  RevealRow(highlight_);
  return true;
}

bool CListBox::MoveDown() {
  if (row_count_ > 0 && highlight_ < row_count_ - 1) {
    MoveFocusLook(highlight_ + 1);
    RevealRow(highlight_);
  }
  return true;
}

// A page is the rows that fit; the search starts from the first row that
// lies out of view on the side the page moves to.
bool CListBox::PageUp() {
  if (hidden_tail_ || row_count_ == 0) return true;
  int32_t first_out = -1;
  for (int32_t i = std::min<int32_t>(highlight_, row_count_ - 1); i >= 0; --i) {
    if (AboveView(i)) {
      first_out = i;
      break;
    }
  }
  MoveFocusLook(std::max(first_out - visible_rows_ + 1, 0));
  RevealRow(highlight_);
  return true;
}

bool CListBox::PageDown() {
  if (hidden_tail_ || row_count_ == 0) return true;
  int32_t first_out = row_count_;
  for (int32_t i = std::max<int32_t>(highlight_, 0); i < row_count_; ++i) {
    if (BelowView(i)) {
      first_out = i;
      break;
    }
  }
  MoveFocusLook(std::min(first_out + visible_rows_ - 1, row_count_ - 1));
  RevealRow(highlight_);
  return true;
}

bool CListBox::Jump(int32_t index) {
  if (row_count_ == 0) return true;
  MoveFocusLook(index);
  RevealRow(index);
  return true;
}

bool CListBox::Escape() {
  const LayerRef hold(GetLayer());
  if (GetCallback() != nullptr && GetLayer()->focusable) {
    GetCallback()(GetCallbackContext(), WidgetNotifyCode::kDismissed, std::nullopt);
  }
  const int16_t kept = highlight_;
  MoveFocusLook(current_);
  highlight_ = kept;
  return true;
}

// Plus and minus commit at once, wrapping at the ends. The commit needs a
// focusable list; the popup of a closed combo box is not, so the flag is
// lent for the commit and then given back as it was.
bool CListBox::Step(bool forward) {
  if (row_count_ == 0) return true;
  int32_t next = forward ? highlight_ + 1 : highlight_ - 1;
  if (next >= row_count_) next = 0;
  if (next < 0) next = row_count_ - 1;
  MoveFocusLook(next);
  current_ = highlight_;
  const LayerRef hold(GetLayer());
  CLayer* own = GetLayer();
  const bool was_focusable = own->focusable;
  own->focusable = true;
  Row(highlight_)->Activate();
  own->focusable = was_focusable;
  return true;
}

bool CListBox::OnKey(uint32_t action) {
  using A = ControlActionCode;
  switch (static_cast<A>(action)) {
    case A::Up:
      return MoveUp();
    case A::Down:
      return MoveDown();
    case A::PageUp:
      return PageUp();
    case A::PageDown:
      return PageDown();
    case A::NextField:
      return CWidget::OnKey(action);
    case A::Select:
      if (CListItem* row = Row(highlight_)) row->Activate();
      return true;
    case A::Plus:
      return Step(true);
    case A::Minus:
      return Step(false);
    case A::Abort:
      return Escape();
    case A::Home:
      return Jump(0);
    case A::End:
      return Jump(row_count_ - 1);
    default:
      return false;
  }
}
