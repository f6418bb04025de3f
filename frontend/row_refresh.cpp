#include "frontend/row_refresh.h"

#include <cstring>

#include "frontend/engine_items.h"
#include "frontend/page_display.h"
#include "platform/owned.h"

namespace {

bool HasBinding(const ItemNode& node) { return node.binding_kind != 0; }

// The child shows a new state or value: stored, and its level raised.
void TakeState(ItemNode& node, ItemState state) {
  if (node.descriptor->state == state) return;
  node.descriptor->state = state;
  RaiseRefresh(node, RefreshLevel::kState);
}

void TakeValue(ItemNode& node) {
  ItemDescriptor& descriptor = *node.descriptor;
  ItemValue value = GetItemValue(descriptor);
  if (!value.bytes || value.size == 0) return;
  const bool same = value.size == descriptor.cached_length && descriptor.cached_value != nullptr &&
                    std::memcmp(value.bytes.Get(), descriptor.cached_value, value.size) == 0;
  if (same) {
    // A one-of's index can stay while its options changed.
    if (node.item_id == EngineItemId::kOneOfValue) RaiseRefresh(node, RefreshLevel::kFullUpdate);
    return;
  }
  FreePoolBlock(descriptor.cached_value);
  descriptor.cached_length = static_cast<uint32_t>(value.size);
  descriptor.cached_value = value.bytes.Release();
  RaiseRefresh(node, RefreshLevel::kValue);
}

}  // namespace

void MarkOneOfRowsForUpdate(ItemNode* node) {
  for (ItemNode* child = node->first_child; child != nullptr; child = child->next) {
    if (HasBinding(*child) && child->item_id == EngineItemId::kOneOfValue) {
      RaiseRefresh(*child, RefreshLevel::kFullUpdate);
    }
    MarkOneOfRowsForUpdate(child);
  }
}

void MarkQuestionValuesForUpdate(ItemNode* node) {
  for (ItemNode* child = node->first_child; child != nullptr; child = child->next) {
    if (HasBinding(*child) && child->item_id == EngineItemId::kEditValue) {
      RaiseRefresh(*child, RefreshLevel::kFullUpdate);
      RaiseRefresh(*node, RefreshLevel::kValue);
    }
    MarkQuestionValuesForUpdate(child);
  }
}

void RefreshQuestionRow(ItemNode* row, bool prompts) {
  if (!HasDescriptor(*row) || row->descriptor->kind != ItemKind::kQuestionRow) return;
  TakeState(*row, ComputeItemState(*row->descriptor));
  for (ItemNode* child = row->first_child; child != nullptr; child = child->next) {
    if (!HasDescriptor(*child)) continue;
    TakeState(*child, ComputeItemState(*child->descriptor));
    const uint32_t kind = child->descriptor->kind;
    if (kind == ItemKind::kRowValue || (prompts && kind == ItemKind::kRowPrompt)) TakeValue(*child);
  }
}

void RefreshQuestionRows(ItemNode* node, bool prompts) {
  for (ItemNode* child = node->first_child; child != nullptr; child = child->next) {
    if (HasDescriptor(*child) && child->descriptor->kind == ItemKind::kQuestionRow) {
      RefreshQuestionRow(child, prompts);
    } else {
      RefreshQuestionRows(child, prompts);
    }
  }
}

void RefreshAfterControlChange() {
  ItemNode* page = Pages.return_page != nullptr ? Pages.return_page : Pages.current;
  if (page == nullptr) return;
  if (Session.full_refresh != 0) {
    Session.full_refresh = 0;
    RefreshItemTexts(page);
  } else {
    RefreshQuestionRows(page, true);
  }
  RefreshItem(page);
}
