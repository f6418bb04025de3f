// CListBox: the options of a one-of question as a framed, vertically
// scrolling list of rows, one a shown option. The keys and the pointer move
// a highlight and commit a row; the commit is reported as notification 9
// with the option index, or, while a modal popup runs, ends the modal loop
// with the index. Option texts may carry the colour markup, and the last
// of three options may be hidden by a status tag (gui/widgets/option_markup.h).
// The combo box uses one as its popup; the front end as its option popup.
#pragma once

#include <array>
#include <cstdint>

#include "gui/widgets/widget.h"

class CLayer;
class CListItem;
class CScrollView;

// The modal popup that a dialog runs over a list: while active, a commit
// stores its index in `result`, sets `done` and ends the modal loop.
struct ModalPopupState {
  uint8_t active = 0;
  uint16_t result = 0;
  uint8_t done = 0;
};
extern constinit ModalPopupState ModalPopup;

enum class ListBoxProperty : uint32_t {
  kListAutoHeight = 390,
  kDismissOnOutsideClick = 408,
  kListTextColor = 1010,  // 1010-1015: the box's own text and ground by state
  kRowTextColor = 1016,   // 1016-1023: the rows' text and ground by state
  kRowHoverFocusBackgroundColor = 1023,
};

inline constexpr int16_t kListVisibleRows = 10;
inline constexpr int32_t kListFrameHeight = 8;  // the frame around the rows

class CListBox : public CWidget {
 public:
  explicit CListBox(CLayer* parent);

  void OnPointerUpOutside(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  bool OnKey(uint32_t action) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnXChanged() override;
  void OnYChanged() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void ApplyProperties(const StylePropertyList* list) override;
  void SetValue(PoolPtr<uint8_t> value, UINTN size) override;
  void SetBinding(QuestionBindingRecord* binding) override;
  CLayer* GetChildLayer() override { return list_; }

  // Properties 1010-1023, which the combo box passes on; false for others.
  bool ApplyListColour(uint32_t id, uint32_t colour);
  // Reports the row `index` as chosen (the rows' click action).
  void CommitSelection(int32_t index);
  // Moves the focus look from the highlighted row to `index`.
  void MoveFocusLook(int32_t index);

  int16_t CurrentIndex() const { return current_; }
  int16_t Highlight() const { return highlight_; }
  int16_t VisibleRows() const { return visible_rows_; }
  int32_t RowCount() const { return row_count_; }
  CListItem* Row(int32_t index) const;
  CLayer* List() const { return list_; }
  CScrollView* View() const { return view_; }
  const std::array<uint32_t, 8>& RowColours() const { return row_colours_; }
  void SetCurrent(int16_t index) { current_ = index; }

 private:
  CListItem* MakeRow(int32_t index);
  void ColourRow(CListItem& row);
  void ShowOption(CListItem& row, const OptionEntryRecord& option);
  void DropSurplusRows();
  void FitToRows();
  bool ValidRow(int32_t index) const { return index >= 0 && index < row_count_; }
  CLayer* RowText(int32_t index) const;
  void RevealRow(int32_t index);
  bool MoveUp();
  bool MoveDown();
  bool PageUp();
  bool PageDown();
  bool Jump(int32_t index);
  bool Escape();
  bool Step(bool forward);
  int32_t Margin() const;
  bool AboveView(int32_t index) const;
  bool BelowView(int32_t index) const;

  int16_t current_ = 0;
  int16_t highlight_ = 0;
  int16_t visible_rows_ = kListVisibleRows;
  int32_t row_count_ = 0;
  bool hidden_tail_ = false;  // three options, the third hidden by a tag
  CLayer* list_ = nullptr;    // a child of the view's layer, which owns it
  CScrollView* view_ = nullptr;
  PoolPtr<CListItem*> rows_;
  std::array<uint32_t, 8> row_colours_{};  // by state, text then background
  uint8_t dismiss_on_outside_click_ = 0;
};

CWidget* NewListBox(CLayer* parent);
