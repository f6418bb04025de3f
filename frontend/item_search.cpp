// Searching trees and giving back what they own.
#include "frontend/engine_items.h"
#include "frontend/item_tree.h"
#include "frontend/readout_buttons.h"
#include "frontend/style_table.h"
#include "platform/owned.h"

ItemNode* FindItemById(ItemNode* root, uint32_t item_id) {
  for (ItemNode* child = root->first_child; child != nullptr; child = child->next) {
    if (child->item_id == item_id) return child;
    if (ItemNode* found = FindItemById(child, item_id)) return found;
  }
  return nullptr;
}

ItemNode* FindItemByDescriptor(const ItemDescriptor* descriptor, ItemNode* root) {
  if (root == nullptr) return nullptr;
  if (root->descriptor == descriptor) return root;
  for (ItemNode* child = root->first_child; child != nullptr; child = child->next) {
    if (ItemNode* found = FindItemByDescriptor(descriptor, child)) return found;
  }
  return nullptr;
}

void FreeItemDescriptor(ItemDescriptor* descriptor) {
  if (descriptor == nullptr || descriptor == NoDescriptor()) return;
  FreeOptionValueList(descriptor->options);
  FreePoolBlock(descriptor->cached_value);
  FreePoolBlock(descriptor);
}

// Engine trees allocate every descriptor with its node, so each goes with
// it; their data are the engine's records.
void FreeItemTree(ItemNode* node) {
  if (node == nullptr) return;
  for (ItemNode* child = node->first_child; child != nullptr;) {
    ItemNode* next = child->next;
    FreeItemTree(child);
    child = next;
  }
  // A readout button's record is the one datum an engine node owns.
  if (HasDescriptor(*node) && IsReadoutButton(*node->descriptor)) FreePoolBlock(node->descriptor->data);
  FreeItemDescriptor(node->descriptor);
  FreeStyleList(node->style);
  FreePoolBlock(node);
}

void ReleaseItemTree(ItemNode* node) {
  if (node == nullptr) return;
  for (ItemNode* child = node->first_child; child != nullptr; child = child->next) ReleaseItemTree(child);
  FreeStyleList(node->style);
  node->style = nullptr;
  // The option popup's list row and kept descriptors belong to other owners.
  constexpr uint32_t kSharedListRow = 21;
  if (HasDescriptor(*node) && node->row_id != kSharedListRow && node->descriptor->kind != ItemKind::kKeptDescriptor) {
    FreePoolBlock(node->descriptor->data);
    FreeItemDescriptor(node->descriptor);
    node->descriptor = nullptr;
  }
  node->widget = nullptr;
}
