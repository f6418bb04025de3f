// What the edit box asks of the items it is bound to.
#include "frontend/item_tree.h"
#include "gui/widgets/edit_box_upcalls.h"

namespace {

// The connection page's password row: its text is committed on Enter.
constexpr uint32_t kCommittedPasswordKind = 0x1003A;

}  // namespace

bool CommitsPasswordOnEnter(const ItemDescriptor* item) {
  return item != nullptr && item != NoDescriptor() && item->kind == kCommittedPasswordKind;
}
