// The confirmation box page: a dimmed screen, a band with the title and the
// question, and the two buttons.
#include "frontend/confirm_box.h"

#include "frontend/page_display.h"
#include "frontend/style_table.h"
#include "platform/owned.h"

constinit ConfirmBoxPage ConfirmBox;
constinit ConfirmBoxPage SingleButtonBox;

namespace {

using Id = StylePropertyId;

constexpr uint32_t kRootRow = 62, kDimRow = 63, kBandRow = 64, kTitleRow = 65, kTextRow = 66, kOkRow = 67,
                   kCancelRow = 68;
constexpr uint32_t kRootItem = 0x1000, kDimItem = 0x1001, kBandItem = 0x1002, kTitleItem = 0x1003, kTextItem = 0x1004,
                   kOkItem = 0x1005, kCancelItem = 0x1006;
constexpr EFI_STRING_ID kOkString = 0x38;
constexpr EFI_STRING_ID kCancelString = 0x39;
constexpr uint32_t kTextValue = static_cast<uint32_t>(WidgetValueType::kString);

constexpr ItemTableRow kRows[] = {
    {nullptr, 0, 0, WidgetType::kAnimatedPageContainer, 0, kRootRow, kRootItem},
    {nullptr, 0, 0, WidgetType::kImageButton, kRootRow, kDimRow, kDimItem},
    {nullptr, 0, 0, WidgetType::kImageButton, kRootRow, kBandRow, kBandItem},
    {nullptr, 0, kTextValue, WidgetType::kTextLabel, kRootRow, kTitleRow, kTitleItem},
    {nullptr, 0, kTextValue, WidgetType::kTextLabel, kRootRow, kTextRow, kTextItem},
    {RunConfirmedAction, kOkString, kTextValue, WidgetType::kItemButton, kRootRow, kOkRow, kOkItem},
    {CancelConfirmedAction, kCancelString, kTextValue, WidgetType::kItemButton, kRootRow, kCancelRow, kCancelItem},
};
constexpr RowKind kKinds[] = {
    {kRootRow, kConfirmBoxKind},    {kTitleRow, ItemKind::kTextLabel},  {kTextRow, ItemKind::kTextLabel},
    {kOkRow, ItemKind::kTextLabel}, {kCancelRow, ItemKind::kTextLabel},
};

// The two buttons look alike: an outlined frame that the focus fills with
// the accent, so that the focus shows by more than colour.
#define NORV_BUTTON_STYLE(item, x)                                                                                 \
  StyleRow(item, Id::kPosX, x), StyleRow(item, Id::kPosY, 534), StyleRow(item, Id::kWidth, 130),                   \
      StyleRow(item, Id::kHeight, 35), StyleRow(item, Id::kTextAlign, 1), StyleRow(item, Id::kFontSize, 14),       \
      StyleRow(item, Id::kTextColor, 0xFFFFFFFF), StyleRow(item, Id::kHoveredTextColor, 0xFF1CECFE),               \
      StyleRow(item, Id::kFocusedTextColor, 0xFFFFFFFF), StyleRow(item, Id::kHoverFocusTextColor, 0xFFFFFFFF),     \
      StyleRow(item, Id::kDisabledTextColor, 0xFF727271), StyleRow(item, Id::kDrawFill, 1),                        \
      StyleRow(item, Id::kDrawBorder, 1), StyleRow(item, Id::kDrawOutline, 1),                                     \
      StyleRow(item, Id::kNormalBorderColor, 0xFFFFFFFF), StyleRow(item, Id::kFocusedBorderColor, 0xCC1CECFE),     \
      StyleRow(item, Id::kHoveredBorderColor, 0xCC1CECFE), StyleRow(item, Id::kHoverFocusBorderColor, 0xCC1CECFE), \
      StyleRow(item, Id::kDisabledBorderColor, 0xFF727271), StyleRow(item, Id::kNormalFillColor, 0x00000001),      \
      StyleRow(item, Id::kFocusedFillColor, 0xCC1CECFE), StyleRow(item, Id::kHoverFocusFillColor, 0xCC1CECFE),     \
      StyleRow(item, Id::kHoveredFillColor, 0x00000001), StyleRow(item, Id::kDisabledFillColor, 0x00000001),       \
      EndOfRun(item)

// The page without its last row, the second button.
constexpr std::span<const ItemTableRow> kMessageRows{kRows, std::size(kRows) - 1};

#define NORV_BOX_STYLE                                                                                                 \
  StyleRow(kRootItem, Id::kPosX, 0), StyleRow(kRootItem, Id::kPosY, 0), StyleRow(kRootItem, Id::kWidth, 1024),         \
      StyleRow(kRootItem, Id::kHeight, 768), EndOfRun(kRootItem), StyleRow(kDimItem, Id::kPosX, 0),                    \
      StyleRow(kDimItem, Id::kPosY, 0), StyleRow(kDimItem, Id::kWidth, 1024), StyleRow(kDimItem, Id::kHeight, 768),    \
      StyleRow(kDimItem, Id::kBackgroundColor, 0xFF000000), StyleRow(kDimItem, Id::kAlpha, 70), EndOfRun(kDimItem),    \
      StyleRow(kBandItem, Id::kPosX, 0), StyleRow(kBandItem, Id::kPosY, 229), StyleRow(kBandItem, Id::kWidth, 1024),   \
      StyleRow(kBandItem, Id::kHeight, 350), StyleRow(kBandItem, Id::kBackgroundColor, 0xFF2B2C2D),                    \
      EndOfRun(kBandItem), StyleRow(kTitleItem, Id::kPosX, 225), StyleRow(kTitleItem, Id::kPosY, 239),                 \
      StyleRow(kTitleItem, Id::kWidth, 600), StyleRow(kTitleItem, Id::kAutoHeight, 1),                                 \
      StyleRow(kTitleItem, Id::kFontSize, 18), StyleRow(kTitleItem, Id::kTextColor, 0xFFFFFFFF), EndOfRun(kTitleItem), \
      StyleRow(kTextItem, Id::kPosX, 225), StyleRow(kTextItem, Id::kPosY, 279), StyleRow(kTextItem, Id::kWidth, 600),  \
      StyleRow(kTextItem, Id::kAutoHeight, 1), StyleRow(kTextItem, Id::kFontSize, 14),                                 \
      StyleRow(kTextItem, Id::kTextColor, 0xFFFFFFFF), EndOfRun(kTextItem)

constexpr StyleTableRow kStyles[] = {
    NORV_BOX_STYLE,
    NORV_BUTTON_STYLE(kOkItem, 520),
    NORV_BUTTON_STYLE(kCancelItem, 660),
    kEndOfStyleTable,
};
constexpr StyleTableRow kMessageStyles[] = {
    NORV_BOX_STYLE,
    NORV_BUTTON_STYLE(kOkItem, 480),
    kEndOfStyleTable,
};
#undef NORV_BOX_STYLE
#undef NORV_BUTTON_STYLE

ConfirmBoxPage BuildPage(std::span<const ItemTableRow> rows, const StyleTableRow* styles) {
  ConfirmBoxPage page{};
  page.nodes = BuildTableTree(rows, kKinds, styles);
  page.root = TableTreeRoot(page.nodes, rows);
  if (page.root != nullptr) page.root->interactive = 1;
  return page;
}

void ReleasePage(ConfirmBoxPage& page) {
  if (page.root != nullptr) {
    DetachItemWidgets(page.root);
    ReleaseItemTree(page.root);
  }
  FreePoolBlock(page.nodes);
  page = {};
}

void SetChild(ItemNode& child, EFI_STRING_ID string_id, ConfirmAction action) {
  if (!HasDescriptor(child) || child.descriptor->Static() == nullptr) return;
  child.descriptor->Static()->string_id = string_id;
  child.descriptor->Static()->action = static_cast<uint32_t>(action);
  RaiseRefresh(child, RefreshLevel::kValue);
}

}  // namespace

void BuildConfirmBoxPage() {
  if (ConfirmBox.nodes == nullptr) ConfirmBox = BuildPage(kRows, kStyles);
  if (SingleButtonBox.nodes == nullptr) SingleButtonBox = BuildPage(kMessageRows, kMessageStyles);
}

void ReleaseConfirmBoxPage() {
  ReleasePage(ConfirmBox);
  ReleasePage(SingleButtonBox);
}

void FillConfirmBox(const ConfirmBoxText& text, ConfirmAction action) {
  FillConfirmBox(ConfirmBox, text, action, kOkCancelButtons);
}

void FillConfirmBox(ConfirmBoxPage& page, const ConfirmBoxText& text, ConfirmAction action,
                    const ConfirmBoxButtons& buttons) {
  ItemNode* root = page.root;
  if (root == nullptr || !HasDescriptor(*root) || root->descriptor->kind != kConfirmBoxKind) return;
  for (ItemNode* child = root->first_child; child != nullptr; child = child->next) {
    switch (child->row_id) {
      case kTitleRow:
        SetChild(*child, text.title, action);
        break;
      case kTextRow:
        SetChild(*child, text.text, action);
        break;
      case kOkRow:
        SetChild(*child, buttons.ok, action);
        break;
      case kCancelRow:
        SetChild(*child, buttons.cancel, action);
        break;
      default:
        break;
    }
  }
}

void ShowConfirmBox(const ConfirmBoxText& text, ConfirmAction action) {
  if (ConfirmBox.root == nullptr) return;
  FillConfirmBox(text, action);
  ShowPage(ConfirmBox.root, nullptr);
}
