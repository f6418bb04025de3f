#include "frontend/static_nodes.h"

#include "platform/owned.h"

namespace {

constexpr uint32_t kTextValue = static_cast<uint32_t>(WidgetValueType::kString);

// The data records hang on the descriptors, which FreeItemTree leaves to
// their owner.
void FreeRecords(ItemNode* node) {
  for (ItemNode* child = node->first_child; child != nullptr; child = child->next) FreeRecords(child);
  if (HasDescriptor(*node)) {
    FreePoolBlock(node->descriptor->data);
    node->descriptor->data = nullptr;
  }
}

}  // namespace

ItemNode* NewStaticNode(WidgetType type, uint32_t item, uint32_t kind, uint16_t text) {
  auto node = AllocateZeroed<ItemNode>();
  auto descriptor = AllocateZeroed<ItemDescriptor>();
  auto data = AllocateZeroed<StaticItemData>();
  if (!node || !descriptor || !data) return nullptr;
  data->string_id = text;
  descriptor->origin = ItemOrigin::kStatic;
  descriptor->kind = kind;
  descriptor->data = data.Release();
  node->descriptor = descriptor.Release();
  node->value_type = text != 0 ? kTextValue : 0;
  node->widget_type = type;
  node->item_id = item;
  node->refresh = RefreshLevel::kFullUpdate;
  return node.Release();
}

void FreeStaticSubtree(ItemNode* node) {
  if (node == nullptr) return;
  DetachItemWidgets(node);
  if (node->parent != nullptr) RemoveChildItem(node->parent, node);
  FreeRecords(node);
  FreeItemTree(node);
}

void FreeStaticChildren(ItemNode* parent) {
  if (parent == nullptr) return;
  while (parent->first_child != nullptr) FreeStaticSubtree(parent->first_child);
}
