// The change review page: over the dimmed frame, a panel titled "Save &
// reset" that lists every changed setting as "prompt [old]->[new]", and
// "Ok", which saves and resets, beside "Cancel". The page is built anew for
// each review; its list rows are made from the lines of that review. The
// "Last modified" page is the same panel over the log of earlier saves,
// with "Cancel" alone.
#include "frontend/change_review.h"

#include <cstring>

#include "engine/memory.h"
#include "frontend/change_log.h"
#include "frontend/page_display.h"
#include "frontend/static_values.h"
#include "frontend/style_table.h"
#include "platform/debug_port.h"
#include "platform/owned.h"

namespace {

using Id = StylePropertyId;

constexpr uint32_t kRootRow = 0xA000, kDimRow = 0xA001, kPictureRow = 0xA002, kPanelRow = 0xA003, kTitleRow = 0xA004,
                   kRuleRow = 0xA005, kTextRow = 0xA006, kListRow = 0xA007, kOkRow = 0xA008, kCancelRow = 0xA009;
constexpr uint32_t kRootItem = 0xA00A, kDimItem = 0xA00B, kPictureItem = 0xA00C, kPanelItem = 0xA00D,
                   kTitleItem = 0xA00E, kRuleItem = 0xA00F, kTextItem = 0xA010, kListItem = 0xA011, kOkItem = 0xA012,
                   kCancelItem = 0xA013, kLineItem = 0xA014;
constexpr uint32_t kReviewKind = 0x10100;
constexpr EFI_STRING_ID kTitleString = 0x2B, kTextString = 0x2D, kOkString = 0x38, kCancelString = 0x39,
                        kLastModifiedTitle = 0x1F9, kLastModifiedText = 0x1FA;
constexpr uint32_t kTextValue = static_cast<uint32_t>(WidgetValueType::kString);
constexpr const CHAR16* kNoChanges = u"You have not made any changes to the BIOS settings.";

void OnReviewOk(ItemDescriptor*) { IgnoreStatus(SaveAndResetFromReview() ? EFI_SUCCESS : EFI_ABORTED); }

constexpr ItemTableRow kRows[] = {
    {nullptr, 0, 0, WidgetType::kAnimatedPageContainer, 0, kRootRow, kRootItem},
    {nullptr, 0, 0, WidgetType::kImageButton, kRootRow, kDimRow, kDimItem},
    {nullptr, 0, 0, WidgetType::kImageButton, kRootRow, kPictureRow, kPictureItem},
    {nullptr, 0, 0, WidgetType::kStackContainer, kRootRow, kPanelRow, kPanelItem},
    {nullptr, kTitleString, kTextValue, WidgetType::kTextLabel, kRootRow, kTitleRow, kTitleItem},
    {nullptr, kTextString, kTextValue, WidgetType::kTextLabel, kRootRow, kTextRow, kTextItem},
    {nullptr, 0, 0, WidgetType::kLineShape, kRootRow, kRuleRow, kRuleItem},
    {nullptr, 0, 0, WidgetType::kVerticalList, kRootRow, kListRow, kListItem},
    {OnReviewOk, kOkString, kTextValue, WidgetType::kItemButton, kRootRow, kOkRow, kOkItem},
    {ReturnToPreviousPage, kCancelString, kTextValue, WidgetType::kItemButton, kRootRow, kCancelRow, kCancelItem},
};
constexpr ItemTableRow kLastModifiedRows[] = {
    {nullptr, 0, 0, WidgetType::kAnimatedPageContainer, 0, kRootRow, kRootItem},
    {nullptr, 0, 0, WidgetType::kImageButton, kRootRow, kDimRow, kDimItem},
    {nullptr, 0, 0, WidgetType::kImageButton, kRootRow, kPictureRow, kPictureItem},
    {nullptr, 0, 0, WidgetType::kStackContainer, kRootRow, kPanelRow, kPanelItem},
    {nullptr, kLastModifiedTitle, kTextValue, WidgetType::kTextLabel, kRootRow, kTitleRow, kTitleItem},
    {nullptr, kLastModifiedText, kTextValue, WidgetType::kTextLabel, kRootRow, kTextRow, kTextItem},
    {nullptr, 0, 0, WidgetType::kLineShape, kRootRow, kRuleRow, kRuleItem},
    {nullptr, 0, 0, WidgetType::kVerticalList, kRootRow, kListRow, kListItem},
    {ReturnToPreviousPage, kCancelString, kTextValue, WidgetType::kItemButton, kRootRow, kCancelRow, kCancelItem},
};
constexpr RowKind kKinds[] = {
    {kRootRow, kReviewKind},        {kTitleRow, ItemKind::kTextLabel},  {kTextRow, ItemKind::kTextLabel},
    {kOkRow, ItemKind::kTextLabel}, {kCancelRow, ItemKind::kTextLabel},
};

constexpr uint32_t kPanel = 0xFF2B2C2D, kText = 0xFFFFFFFF, kDimText = 0xFFB4B4B4, kAccent = 0xFF1CECFE,
                   kOnAccent = 0xFF16181A, kRule = 0xFF4A4C4E, kTransparent = 0x00000001;

#define NORV_BOX(item, x, y, w, h)                                                           \
  StyleRow(item, Id::kPosX, x), StyleRow(item, Id::kPosY, y), StyleRow(item, Id::kWidth, w), \
      StyleRow(item, Id::kHeight, h)
// Outlined buttons that the focus fills with the accent, darkening the text.
#define NORV_BUTTON(item, x)                                                                                   \
  NORV_BOX(item, x, 604, 130, 36), StyleRow(item, Id::kTextAlign, 1), StyleRow(item, Id::kFontSize, 14),       \
      StyleRow(item, Id::kTextColor, kText), StyleRow(item, Id::kHoveredTextColor, kAccent),                   \
      StyleRow(item, Id::kFocusedTextColor, kOnAccent), StyleRow(item, Id::kHoverFocusTextColor, kOnAccent),   \
      StyleRow(item, Id::kDrawFill, 1), StyleRow(item, Id::kDrawBorder, 1),                                    \
      StyleRow(item, Id::kNormalBorderColor, kText), StyleRow(item, Id::kFocusedBorderColor, kAccent),         \
      StyleRow(item, Id::kHoveredBorderColor, kAccent), StyleRow(item, Id::kHoverFocusBorderColor, kAccent),   \
      StyleRow(item, Id::kNormalFillColor, kTransparent), StyleRow(item, Id::kHoveredFillColor, kTransparent), \
      StyleRow(item, Id::kFocusedFillColor, kAccent), StyleRow(item, Id::kHoverFocusFillColor, kAccent),       \
      EndOfRun(item)

constexpr StyleTableRow kStyles[] = {
    NORV_BOX(kRootItem, 0, 0, 1024, 768),
    EndOfRun(kRootItem),
    NORV_BOX(kDimItem, 0, 0, 1024, 768),
    StyleRow(kDimItem, Id::kBackgroundColor, 0xFF000000),
    StyleRow(kDimItem, Id::kAlpha, 70),
    EndOfRun(kDimItem),
    NORV_BOX(kPictureItem, 0, 0, 0, 0),
    EndOfRun(kPictureItem),
    NORV_BOX(kPanelItem, 112, 104, 800, 560),
    StyleRow(kPanelItem, Id::kBackgroundColor, kPanel),
    EndOfRun(kPanelItem),
    NORV_BOX(kTitleItem, 144, 128, 736, 28),
    StyleRow(kTitleItem, Id::kFontSize, 18),
    StyleRow(kTitleItem, Id::kTextColor, kAccent),
    EndOfRun(kTitleItem),
    NORV_BOX(kTextItem, 144, 164, 736, 24),
    StyleRow(kTextItem, Id::kFontSize, 14),
    StyleRow(kTextItem, Id::kTextColor, kDimText),
    EndOfRun(kTextItem),
    NORV_BOX(kRuleItem, 144, 200, 736, 1),
    StyleRow(kRuleItem, Id::kTextColor, kRule),
    StyleRow(kRuleItem, Id::kBackgroundColor, kRule),
    EndOfRun(kRuleItem),
    NORV_BOX(kListItem, 144, 216, 736, 368),
    EndOfRun(kListItem),
    NORV_BOX(kLineItem, 0, 0, 736, 28),
    StyleRow(kLineItem, Id::kFontSize, 14),
    StyleRow(kLineItem, Id::kTextColor, kText),
    StyleRow(kLineItem, Id::kMarginY, 5),
    EndOfRun(kLineItem),
    NORV_BUTTON(kOkItem, 604),
    NORV_BUTTON(kCancelItem, 750),
    kEndOfStyleTable,
};
#undef NORV_BUTTON
#undef NORV_BOX

struct ReviewPage {
  ItemNode* nodes = nullptr;  // the fixed rows, one array
  ItemNode* root = nullptr;
};
[[clang::no_destroy]] constinit ReviewPage Review;

// One list row showing the text; null without memory.
ItemNode* NewLineItem(const CHAR16* text) {
  auto node = AllocateZeroed<ItemNode>();
  auto descriptor = AllocateZeroed<ItemDescriptor>();
  const UINTN size = (StringLength(text) + 1) * sizeof(CHAR16);
  auto copy = AllocateZeroed<uint8_t>(size);
  if (!node || !descriptor || !copy) return nullptr;
  std::memcpy(copy.Get(), text, size);
  descriptor->origin = ItemOrigin::kStatic;
  descriptor->kind = StaticKind::kShownText;
  descriptor->cached_value = copy.Release();
  descriptor->cached_length = static_cast<uint32_t>(size);
  node->descriptor = descriptor.Release();
  node->value_type = kTextValue;
  node->widget_type = WidgetType::kTextLabel;
  node->item_id = kLineItem;
  node->refresh = RefreshLevel::kFullUpdate;
  return node.Release();
}

// The line as UTF-8, the debug log's encoding.
void DebugPortText(const CHAR16* text) {
  for (; *text != u'\0'; ++text) {
    const auto c = static_cast<UINT32>(*text);
    char bytes[3];
    UINTN n = 0;
    if (c < 0x80) {
      bytes[n++] = static_cast<char>(c);
    } else if (c < 0x800) {
      bytes[n++] = static_cast<char>(0xC0 | (c >> 6));
      bytes[n++] = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      bytes[n++] = static_cast<char>(0xE0 | (c >> 12));
      bytes[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      bytes[n++] = static_cast<char>(0x80 | (c & 0x3F));
    }
    DebugPortWrite(std::string_view(bytes, n));
  }
}

// One row a line, or the placeholder without one. The lines go to the
// debug log too: a reviewer of a machine without a screen sees them.
void FillLines(ItemNode* list, const TextLines& lines, const char* tag) {
  if (lines.Count() == 0) {
    if (ItemNode* line = NewLineItem(kNoChanges)) AppendChildItem(list, line);
    DebugPortWrite(tag);
    DebugPortLine("no changes");
    return;
  }
  for (UINTN i = 0; i < lines.Count(); ++i) {
    if (ItemNode* line = NewLineItem(lines.At(i))) AppendChildItem(list, line);
    DebugPortWrite(tag);
    DebugPortText(lines.At(i));
    DebugPortLine("");
  }
}

void FillReview(ItemNode* list) {
  TextLines lines;
  BuildChangeLines(lines);
  FillLines(list, lines, "setup: review: ");
}

void FillLastModified(ItemNode* list) {
  TextLines lines;
  ReadChangeLog(lines);
  FillLines(list, lines, "setup: last modified: ");
}

// Builds the panel page of these rows anew, fills its list and shows it
// with the focus on the item.
void ShowPanelPage(std::span<const ItemTableRow> rows, void (*fill)(ItemNode* list), uint32_t focus_item) {
  ReleaseChangeReviewPage();
  Review.nodes = BuildTableTree(rows, kKinds, kStyles);
  Review.root = TableTreeRoot(Review.nodes, rows);
  if (Review.root == nullptr) return;
  Review.root->interactive = 1;
  if (ItemNode* list = FindItemById(Review.root, kListItem)) {
    fill(list);
    ApplyStyleRecursive(list, kStyles);
  }
  ItemNode* focus = FindItemById(Review.root, focus_item);
  ShowPage(Review.root, focus != nullptr ? focus->descriptor : nullptr);
}

void ReleaseReviewLines(ItemNode* list) {
  while (ItemNode* line = list->first_child) {
    RemoveChildItem(list, line);
    FreeItemTree(line);
  }
}

}  // namespace

void ReleaseChangeReviewPage() {
  if (Review.root != nullptr) {
    DetachItemWidgets(Review.root);
    if (ItemNode* list = FindItemById(Review.root, kListItem)) ReleaseReviewLines(list);
    ReleaseItemTree(Review.root);
  }
  FreePoolBlock(Review.nodes);
  Review = {};
}

void ShowChangeReviewPage() { ShowPanelPage(kRows, FillReview, kOkItem); }

void OpenLastModifiedPage(ItemDescriptor*) { ShowPanelPage(kLastModifiedRows, FillLastModified, kCancelItem); }

void ReturnToPreviousPage(ItemDescriptor*) { ShowPage(Pages.return_page, Pages.return_focus); }
