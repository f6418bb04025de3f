// What the edit box asks of the items it is bound to and of the pages.
#include "frontend/item_tree.h"
#include "frontend/message_box.h"
#include "frontend/page_display.h"
#include "gui/widgets/edit_box_upcalls.h"

namespace {

// The connection page's password row: its text is committed on Enter.
constexpr uint32_t kCommittedPasswordKind = 0x1003A;
constexpr EFI_STRING_ID kErrorTitle = 0x47;
constexpr EFI_STRING_ID kInvalidInputRange = 0x4A;

}  // namespace

bool CommitsPasswordOnEnter(const ItemDescriptor* item) {
  return item != nullptr && item != NoDescriptor() && item->kind == kCommittedPasswordKind;
}

// The box is a page of its own: the page to come back to is read first.
void ShowEditBoxErrorBox(ItemDescriptor* focus) {
  ItemNode* page = Pages.current;
  IgnoreStatus(ShowMessageBoxIds(kErrorTitle, kInvalidInputRange, kMessageBoxOk, nullptr));
  ShowPage(page, focus);
}
