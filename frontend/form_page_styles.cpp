// The look of the form pages: a panel with one 32-pixel row a question,
// prompts in a left column and values in an aligned right one, subtitles in
// the accent colour, and a focus that fills the focused control with the
// accent and darkens its text, so that it shows by more than colour alone.
#include "frontend/engine_items.h"
#include "frontend/form_pages.h"
#include "frontend/style_table.h"

namespace {

using Id = StylePropertyId;

constexpr uint32_t kPanel = 0xFF2B2C2D, kText = 0xFFFFFFFF, kDimText = 0xFFB4B4B4, kDisabledText = 0xFF727271,
                   kAccent = 0xFF1CECFE, kOnAccent = 0xFF16181A, kSeparator = 0xFF4A4C4E, kTransparent = 0x00000001;

constexpr uint32_t kPageItem = 0x781C, kPageImageItem = 0x781D, kPageListItem = 0x781E, kBackRowItem = 0x10011,
                   kBackButtonItem = 0x781A, kTitleRowItem = 0x10020, kDateTimeRowItem = 0x10021,
                   kLinkRowItem = 0x10022, kSeparatorItem = 0x7845, kLinkArrowItem = 0x7846, kBackImageItem = 0x7847,
                   kSubtitleTypePrompt = 0x1000D;

// The list rows' colours by state, as the list box reads them.
constexpr uint32_t kRowFocusedText = 1018, kRowFocusedGround = 1019, kRowHoveredText = 1020, kRowHoverFocusText = 1022,
                   kRowHoverFocusGround = 1023;

constexpr uint32_t kPageWidth = 724, kPageHeight = 500, kRowHeight = 32, kPromptX = 16, kPromptWidth = 360,
                   kColumnGap = 16, kValueWidth = 316, kTextMarginY = 7, kEditMarginY = 3,
                   kWideWidth = kPageWidth - 2 * kPromptX;

#define NORV_BOX(item, x, y, w, h)                                                           \
  StyleRow(item, Id::kPosX, x), StyleRow(item, Id::kPosY, y), StyleRow(item, Id::kWidth, w), \
      StyleRow(item, Id::kHeight, h)
// Rows pack their items from the left: the prompt column, then the value.
#define NORV_ROW(item)                                                                       \
  NORV_BOX(item, 0, 0, kPageWidth, kRowHeight), StyleRow(item, Id::kLayoutValue1, kPromptX), \
      StyleRow(item, Id::kLayoutValue3, kColumnGap), EndOfRun(item)
#define NORV_TEXT(item, x, w, size, colour)                                                                         \
  NORV_BOX(item, x, 0, w, kRowHeight), StyleRow(item, Id::kFontSize, size), StyleRow(item, Id::kTextColor, colour), \
      StyleRow(item, Id::kDisabledTextColor, kDisabledText), StyleRow(item, Id::kMarginY, kTextMarginY),            \
      EndOfRun(item)
// A control that takes the focus: the accent fills it and its text turns dark.
#define NORV_FOCUSED_LOOK(item, x, w, margin_y)                                                                  \
  NORV_BOX(item, x, 0, w, kRowHeight), StyleRow(item, Id::kFontSize, 14), StyleRow(item, Id::kTextColor, kText), \
      StyleRow(item, Id::kDisabledTextColor, kDisabledText), StyleRow(item, Id::kHoveredTextColor, kAccent),     \
      StyleRow(item, Id::kFocusedTextColor, kOnAccent), StyleRow(item, Id::kHoverFocusTextColor, kOnAccent),     \
      StyleRow(item, Id::kSelectedTextColor, kOnAccent), StyleRow(item, Id::kDrawFill, 1),                       \
      StyleRow(item, Id::kNormalFillColor, kTransparent), StyleRow(item, Id::kHoveredFillColor, kTransparent),   \
      StyleRow(item, Id::kFocusedFillColor, kAccent), StyleRow(item, Id::kHoverFocusFillColor, kAccent),         \
      StyleRow(item, Id::kFocusedBackgroundColor, kAccent), StyleRow(item, Id::kMarginX, 8),                     \
      StyleRow(item, Id::kMarginY, margin_y)
#define NORV_FOCUSABLE(item, x, w) NORV_FOCUSED_LOOK(item, x, w, kTextMarginY), EndOfRun(item)
// An edit box draws its line from the top of its content: a smaller margin
// puts the line in the middle of the row.
#define NORV_EDIT(item) NORV_FOCUSED_LOOK(item, 0, kValueWidth, kEditMarginY), EndOfRun(item)
// A one-of's open list marks the row under the focus as the box does.
#define NORV_LIST_ROW(item, id, colour) StyleRow(item, static_cast<Id>(id), colour)
#define NORV_ONE_OF(item)                                                                                     \
  NORV_FOCUSED_LOOK(item, 0, kValueWidth, kTextMarginY), NORV_LIST_ROW(item, kRowFocusedText, kOnAccent),     \
      NORV_LIST_ROW(item, kRowFocusedGround, kAccent), NORV_LIST_ROW(item, kRowHoveredText, kAccent),         \
      NORV_LIST_ROW(item, kRowHoverFocusText, kOnAccent), NORV_LIST_ROW(item, kRowHoverFocusGround, kAccent), \
      EndOfRun(item)

// A row with readouts narrows its prompt to make room for one button a
// reading, each as wide as a reading's text, before the value column.
constexpr uint32_t kReadoutWidth = 72, kReadoutGround = 0xFF3A3C3E;
constexpr uint32_t kReadoutSlot = kReadoutWidth + kColumnGap;
constexpr uint32_t kReadoutPromptOne = kPromptWidth - kReadoutSlot, kReadoutPromptTwo = kPromptWidth - 2 * kReadoutSlot,
                   kReadoutPromptThree = kPromptWidth - 3 * kReadoutSlot,
                   kReadoutPromptFour = kPromptWidth - 4 * kReadoutSlot;
#define NORV_READOUT_PROMPT(plain, one_of, w) NORV_TEXT(plain, 0, w, 14, kText), NORV_TEXT(one_of, 0, w, 14, kText)
#define NORV_READOUT(item)                                                                                   \
  NORV_BOX(item, 0, 4, kReadoutWidth, kRowHeight - 8), StyleRow(item, Id::kBackgroundColor, kReadoutGround), \
      StyleRow(item, Id::kFontSize, 13), EndOfRun(item)

constexpr StyleTableRow kStyles[] = {
    NORV_BOX(kPageItem, 0, 0, kPageWidth, kPageHeight),
    EndOfRun(kPageItem),
    NORV_BOX(kPageImageItem, 0, 0, 0, 0),
    EndOfRun(kPageImageItem),
    NORV_BOX(kPageListItem, 0, 0, kPageWidth, kPageHeight),
    StyleRow(kPageListItem, Id::kBackgroundColor, kPanel),
    StyleRow(kPageListItem, Id::kLayoutSpacingA, 8),
    EndOfRun(kPageListItem),
    NORV_ROW(EngineItemId::kQuestionRow),
    NORV_ROW(kTitleRowItem),
    NORV_ROW(kDateTimeRowItem),
    NORV_ROW(kLinkRowItem),
    NORV_ROW(kBackRowItem),
    NORV_BOX(kBackImageItem, 0, 0, 0, 0),
    EndOfRun(kBackImageItem),
    NORV_FOCUSABLE(kBackButtonItem, 0, kWideWidth - kColumnGap),
    NORV_TEXT(EngineItemId::kPlainPrompt, 0, kPromptWidth, 14, kText),
    NORV_TEXT(EngineItemId::kOneOfPrompt, 0, kPromptWidth, 14, kText),
    NORV_TEXT(EngineItemId::kCheckBoxPrompt, 0, kPromptWidth, 14, kText),
    NORV_TEXT(EngineItemId::kTextPrompt, 0, kPromptWidth, 14, kText),
    NORV_TEXT(EngineItemId::kSubtitlePrompt, kPromptX, kPageWidth - 2 * kPromptX, 16, kAccent),
    NORV_TEXT(kSubtitleTypePrompt, kPromptX, kPageWidth - 2 * kPromptX, 16, kAccent),
    NORV_TEXT(EngineItemId::kTextValue, 0, kValueWidth, 14, kDimText),
    NORV_BOX(kLinkArrowItem, 0, 0, 0, 0),
    EndOfRun(kLinkArrowItem),
    NORV_FOCUSABLE(EngineItemId::kLinkPrompt, 0, kWideWidth - kColumnGap),
    NORV_ONE_OF(EngineItemId::kOneOfValue),
    NORV_FOCUSABLE(EngineItemId::kCheckBoxValue, 0, kValueWidth),
    NORV_EDIT(EngineItemId::kEditValue),
    NORV_EDIT(EngineItemId::kPasswordValue),
    NORV_FOCUSABLE(EngineItemId::kDateValue, 0, kValueWidth),
    NORV_FOCUSABLE(EngineItemId::kTimeValue, 0, kValueWidth),
    NORV_READOUT_PROMPT(0x10013, 0x10018, kReadoutPromptOne),
    NORV_READOUT_PROMPT(0x10014, 0x10019, kReadoutPromptTwo),
    NORV_READOUT_PROMPT(0x10015, 0x1001A, kReadoutPromptThree),
    NORV_READOUT_PROMPT(0x10016, 0x1001B, kReadoutPromptFour),
    NORV_READOUT_PROMPT(0x10017, 0x1001C, kReadoutPromptOne),
    NORV_READOUT(0x783F),
    NORV_READOUT(0x7840),
    NORV_READOUT(0x7841),
    NORV_READOUT(0x7842),
    NORV_READOUT(0x7843),
    NORV_READOUT(0x7844),
    NORV_BOX(kSeparatorItem, 0, kRowHeight / 2, kWideWidth, 1),
    StyleRow(kSeparatorItem, Id::kTextColor, kSeparator),
    StyleRow(kSeparatorItem, Id::kBackgroundColor, kSeparator),
    EndOfRun(kSeparatorItem),
    kEndOfStyleTable,
};
#undef NORV_ONE_OF
#undef NORV_LIST_ROW
#undef NORV_EDIT
#undef NORV_READOUT
#undef NORV_READOUT_PROMPT
#undef NORV_FOCUSABLE
#undef NORV_FOCUSED_LOOK
#undef NORV_TEXT
#undef NORV_ROW
#undef NORV_BOX

}  // namespace

const StyleTableRow* FormPageStyles() { return kStyles; }
