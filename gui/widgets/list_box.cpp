#include "gui/widgets/list_box.h"

#include <algorithm>
#include <cstring>

#include "gui/containers/linear_layout.h"
#include "gui/containers/scroll_view.h"
#include "gui/layer.h"
#include "gui/text/text_element.h"
#include "gui/widgets/controls/text_label.h"
#include "gui/widgets/controls/widget_action.h"
#include "gui/widgets/option_markup.h"

constinit ModalPopupState ModalPopup;

namespace {

constexpr uint32_t kListFill = 0xFF000000;
constexpr uint32_t kListBorder = 0xFFFFFFFF;
constexpr uint32_t kListText = 0xFFFFFFFF;  // the rows' text on the black fill
constexpr int32_t kRowTextInset = 10;       // the row's text from its left edge, and the width it gives up
constexpr int32_t kViewInset = 4;           // the rows' width inside the content
constexpr auto kFirstListColour = static_cast<uint32_t>(ListBoxProperty::kListTextColor);
constexpr auto kFirstRowColour = static_cast<uint32_t>(ListBoxProperty::kRowTextColor);
constexpr auto kLastRowColour = static_cast<uint32_t>(ListBoxProperty::kRowHoverFocusBackgroundColor);

// The states of properties 1010-1023, in pairs of text and background.
constexpr StateSlot kPairStates[] = {StateSlot::kNormal, StateSlot::kFocused, StateSlot::kHovered,
                                     StateSlot::kHoverFocus};

constexpr size_t Slot(StateSlot slot) { return static_cast<size_t>(slot); }

// The rows' click: commits the row's index on the list box.
class CListCommitAction final : public CWidgetAction {
 public:
  using CWidgetAction::CWidgetAction;
  void Invoke(int32_t argument) override { static_cast<CListBox*>(Owner())->CommitSelection(argument); }
};

PoolPtr<uint8_t> TextValue(std::u16string_view text) {
  auto value = AllocateZeroed<uint8_t>((text.size() + 1) * sizeof(CHAR16));
  if (value) std::memcpy(value.Get(), text.data(), text.size() * sizeof(CHAR16));
  return value;
}

}  // namespace

CListBox::CListBox(CLayer* parent) : CWidget(parent) {
  fill_color = kListFill;
  border_color = kListBorder;
  text_colors[Slot(StateSlot::kNormal)] = kListText;
  CLayer* own = GetLayer();
  own->draw_fill = own->draw_border = own->draw_outline = true;
  view_ = new CScrollView(GetContentLayer(), ScrollAxisMode::kVertical);
  view_->Release();  // its layer keeps it
  // The rows fit the list's height; its width stays the box's (the
  // runtime's AutoSize would fit the width to the rows as well).
  list_ = new CLayer(view_->GetLayer());
  list_->auto_height = true;
  auto* layout = new CLinearLayout(LayoutOrientation::kVertical, 0, 0);
  list_->SetLayout(layout);
  layout->Release();
  view_->AttachContent(list_);
}

CWidget* NewListBox(CLayer* parent) { return new CListBox(parent); }

bool CListBox::ApplyListColour(uint32_t id, uint32_t colour) {
  if (id < kFirstListColour || id > kLastRowColour) return false;
  const bool row = id >= kFirstRowColour;
  const uint32_t index = id - (row ? kFirstRowColour : kFirstListColour);
  if (row) {
    row_colours_[index] = colour;
    return true;
  }
  auto& table = index % 2 == 0 ? text_colors : background_colors;
  table[Slot(kPairStates[index / 2])] = colour;
  return true;
}

void CListBox::ApplyProperties(const StylePropertyList* list) {
  CWidget::ApplyProperties(list);
  for (const StylePropertyList* node = list; node != nullptr; node = node->next) {
    const std::optional<uint32_t> number = ReadPropertyNumber(*node);
    if (!number) continue;
    if (node->id == static_cast<uint32_t>(ListBoxProperty::kListAutoHeight)) {
      list_->auto_height = (*number & 0xFF) != 0;
    } else if (node->id == static_cast<uint32_t>(ListBoxProperty::kDismissOnOutsideClick)) {
      dismiss_on_outside_click_ = static_cast<uint8_t>(*number);
    } else {
      static_cast<void>(ApplyListColour(node->id, *number));
    }
  }
}

CListItem* CListBox::Row(int32_t index) const { return ValidRow(index) ? rows_.Get()[index] : nullptr; }

CLayer* CListBox::RowText(int32_t index) const {
  CListItem* row = Row(index);
  return row != nullptr ? row->Text()->GetLayer() : nullptr;
}

// A row's colour by state: its own property, else the list box's colour of
// the same state when it has one.
void CListBox::ColourRow(CListItem& row) {
  for (size_t pair = 0; pair < std::size(kPairStates); ++pair) {
    const size_t slot = Slot(kPairStates[pair]);
    const uint32_t text = row_colours_[2 * pair] != 0 ? row_colours_[2 * pair] : text_colors[slot];
    const uint32_t ground = row_colours_[2 * pair + 1] != 0 ? row_colours_[2 * pair + 1] : background_colors[slot];
    if (text != 0) row.text_colors[slot] = text;
    if (ground != 0) row.background_colors[slot] = ground;
  }
  const uint32_t disabled = text_colors[Slot(StateSlot::kDisabled)];
  if (disabled != 0) row.text_colors[Slot(StateSlot::kDisabled)] = disabled;
  if (font_size > 0) row.Text()->font_size = font_size;
  if (font_file.Get() != nullptr) row.Text()->font_reference = font_file.Get();
}

CListItem* CListBox::MakeRow(int32_t index) {
  auto* row = new CListItem(list_, list_->GetWidth(), ListItemKind::kRow);
  row->Release();  // the list layer keeps it
  row->Text()->GetLayer()->auto_height = true;
  row->Text()->GetLayer()->SetWidth(list_->GetWidth() - kRowTextInset);
  ColourRow(*row);
  auto* action = new CListCommitAction(this);
  row->SetClickAction(action, index);
  action->Release();  // the row keeps it
  return row;
}

void CListBox::ShowOption(CListItem& row, const OptionEntryRecord& option) {
  CLayer* text = row.Text()->GetLayer();
  row.SetValueType(option.value_type);
  text->auto_height = true;
  text->SetWidth(list_->GetWidth() - kRowTextInset);
  const std::u16string_view shown = OptionTextView(option.text);
  const std::optional<ColourMarkup> markup = ParseColourMarkup(shown);
  if (!markup) {
    row.SetValue(TextValue(shown), (shown.size() + 1) * sizeof(CHAR16));
  } else {
    if (!markup->text.empty()) row.SetValue(TextValue(markup->text), (markup->text.size() + 1) * sizeof(CHAR16));
    row.text_colors[Slot(StateSlot::kNormal)] = markup->text_color;
    row.background_colors[Slot(StateSlot::kNormal)] = markup->background_color;
    row.OnFocusIn();
    row.OnFocusOut();
  }
  text->SetX(kRowTextInset);
}

// A shorter binding than the last must leave no row that still answers
// with an index beyond the options.
void CListBox::DropSurplusRows() {
  int32_t index = 0;
  for (CLayer* child = list_->GetFirstChild(); child != nullptr;) {
    CLayer* next = child->GetNextSibling();
    if (index++ >= row_count_) list_->RemoveChild(child);
    child = next;
  }
}

void CListBox::FitToRows() {
  int32_t sum = 0;
  for (int32_t i = 0; i < visible_rows_; ++i) sum += RowText(i)->GetHeight();
  CLayer* own = GetLayer();
  if (list_->auto_height && sum > 0) {
    // The content layer, which clips the rows, lies inside the margins.
    own->SetHeight(sum + kListFrameHeight + 2 * own->vertical_margin);
  } else if (!list_->auto_height) {
    own->SetHeight(GetContentLayer()->GetHeight() + 2 * own->vertical_margin);
  }
}

void CListBox::SetBinding(QuestionBindingRecord* binding) {
  CWidget::SetBinding(binding);
  if (binding == nullptr || GetBindingKind() != BindingKind::kOptionList) return;
  const auto& options = *static_cast<const OptionListBinding*>(binding);
  if (options.options == nullptr) return;
  visible_rows_ = kListVisibleRows;
  row_count_ = options.count;
  hidden_tail_ = options.count == 3 && IsHiddenOptionTag(OptionTextView(options.options[2].text));
  if (hidden_tail_) row_count_ = 2;
  rows_ = AllocateZeroed<CListItem*>(std::max(row_count_, 1));
  if (!rows_) {
    row_count_ = 0;
    DropSurplusRows();
    return;
  }
  visible_rows_ = static_cast<int16_t>(std::min<int32_t>(visible_rows_, row_count_));
  CLayer* child = list_->GetFirstChild();
  for (int32_t i = 0; i < row_count_; ++i) {
    auto* reused = child != nullptr ? static_cast<CListItem*>(child->GetOwner()) : nullptr;
    rows_.Get()[i] = reused != nullptr ? reused : MakeRow(i);
    if (child != nullptr) child = child->GetNextSibling();
  }
  DropSurplusRows();
  for (int32_t i = 0; i < row_count_; ++i) ShowOption(*rows_.Get()[i], options.options[i]);
  FitToRows();
}

void CListBox::SetValue(PoolPtr<uint8_t> value, UINTN size) {
  int16_t index = 0;
  const bool indexed = value.Get() != nullptr && ValueType() == WidgetValueType::kOneOf && size >= sizeof(index);
  if (indexed) std::memcpy(&index, value.Get(), sizeof(index));
  CWidget::SetValue(std::move(value), size);
  if (!indexed) return;
  current_ = index;
  if (!ValidRow(index)) return;
  if (CListItem* row = Row(highlight_)) row->OnFocusOut();
  highlight_ = index;
}

void CListBox::MoveFocusLook(int32_t index) {
  if (CListItem* row = Row(highlight_)) row->OnFocusOut();
  if (CListItem* row = Row(index)) row->OnFocusIn();
  highlight_ = static_cast<int16_t>(index);
}

void CListBox::OnFocusIn() {
  CWidget::OnFocusIn();
  if (CListItem* row = Row(highlight_)) row->OnFocusIn();
}

void CListBox::OnFocusOut() {
  CWidget::OnFocusOut();
  if (CListItem* row = Row(highlight_)) row->OnFocusOut();
}

void CListBox::OnPointerUpOutside(int32_t, int32_t, int32_t, CLayer*) {
  if (dismiss_on_outside_click_ == 0 || GetCallback() == nullptr || !GetLayer()->focusable) return;
  const LayerRef hold(GetLayer());
  GetCallback()(GetCallbackContext(), WidgetNotifyCode::kDismissed, std::nullopt);
}

void CListBox::OnWidthChanged() {
  CLayer* own = GetLayer();
  const int32_t width = own->GetWidth() - 2 * own->horizontal_margin;
  GetContentLayer()->SetWidth(width);
  if (!list_->auto_width) list_->SetWidth(width - kViewInset);
  view_->GetLayer()->SetWidth(width - kViewInset);
}

void CListBox::OnHeightChanged() {
  CLayer* own = GetLayer();
  const int32_t height = own->GetHeight() - 2 * own->vertical_margin;
  GetContentLayer()->SetHeight(height);
  if (!list_->auto_height) list_->SetHeight(height);
  view_->GetLayer()->SetHeight(height - 2 * inset);
}

void CListBox::OnXChanged() {
  const int32_t x = GetContentLayer()->GetX() + 1;
  view_->GetLayer()->SetX(x);
  list_->SetX(x);
}

void CListBox::OnYChanged() {
  const int32_t y = GetContentLayer()->GetY();
  list_->SetY(y);
  view_->GetLayer()->SetY(y + inset);
}
