// Building fixed pages from their tables, and the tree links.
#include <algorithm>
#include <cstring>

#include "frontend/item_tree.h"
#include "frontend/style_table.h"
#include "platform/owned.h"

namespace {

uint32_t KindOfRow(const ItemTableRow& row, std::span<const RowKind> kinds) {
  for (const RowKind& entry : kinds) {
    if (entry.row == row.row) return entry.kind;
  }
  return row.widget_type == WidgetType::kTextLabel ? ItemKind::kTextLabel : ItemKind::kPlain;
}

// A descriptor and its data record for one row; a node whose allocations
// fail is left without a descriptor and so is never bound to events.
ItemDescriptor* NewStaticDescriptor(const ItemTableRow& row, std::span<const RowKind> kinds) {
  auto descriptor = AllocateZeroed<ItemDescriptor>();
  auto data = AllocateZeroed<StaticItemData>();
  if (!descriptor || !data) return NoDescriptor();
  data->string_id = static_cast<uint16_t>(row.string_id);
  data->handler = row.handler;
  descriptor->origin = ItemOrigin::kStatic;
  descriptor->kind = KindOfRow(row, kinds);
  descriptor->data = data.Release();
  return descriptor.Release();
}

ItemNode* NodeOfRow(ItemNode* nodes, std::span<const ItemTableRow> rows, uint32_t row_id) {
  for (UINTN i = 0; i < rows.size(); ++i) {
    if (rows[i].row == row_id) return &nodes[i];
  }
  return nullptr;
}

}  // namespace

ItemNode* BuildTableTree(std::span<const ItemTableRow> rows, std::span<const RowKind> kinds,
                         const StyleTableRow* styles) {
  if (rows.empty()) return nullptr;
  auto nodes = AllocateZeroed<ItemNode>(rows.size());
  if (!nodes) return nullptr;
  for (UINTN i = 0; i < rows.size(); ++i) {
    const ItemTableRow& row = rows[i];
    ItemNode& node = nodes.Get()[i];
    node.descriptor = NewStaticDescriptor(row, kinds);
    node.value_type = row.value_type;
    node.widget_type = row.widget_type;
    node.item_id = row.item_id;
    node.row_id = row.row;
    node.refresh = RefreshLevel::kFullUpdate;
    node.interactive = row.handler != nullptr ? 1 : 0;
  }
  for (UINTN i = 0; i < rows.size(); ++i) {
    if (rows[i].parent_row == 0) continue;
    ItemNode* parent = NodeOfRow(nodes.Get(), rows, rows[i].parent_row);
    if (parent != nullptr && parent != &nodes.Get()[i]) AppendChildItem(parent, &nodes.Get()[i]);
  }
  ItemNode* root = TableTreeRoot(nodes.Get(), rows);
  if (root != nullptr && styles != nullptr) ApplyStyleRecursive(root, styles);
  return nodes.Release();
}

ItemNode* TableTreeRoot(ItemNode* nodes, std::span<const ItemTableRow> rows) {
  if (nodes == nullptr) return nullptr;
  for (UINTN i = 0; i < rows.size(); ++i) {
    if (rows[i].parent_row == 0) return &nodes[i];
  }
  return nullptr;
}

void AppendChildItem(ItemNode* parent, ItemNode* node) {
  node->next = nullptr;
  node->parent = parent;
  ItemNode* last = parent->first_child;
  while (last != nullptr && last->next != nullptr) last = last->next;
  node->previous = last;
  if (last == nullptr) {
    parent->first_child = node;
  } else {
    last->next = node;
  }
}

void RemoveChildItem(ItemNode* parent, ItemNode* node) {
  if (parent->first_child == node) parent->first_child = node->next;
  if (node->previous != nullptr) node->previous->next = node->next;
  if (node->next != nullptr) node->next->previous = node->previous;
  node->next = nullptr;
  node->previous = nullptr;
  node->parent = nullptr;
}

EFI_STATUS RemoveItemRowsById(ItemTableRow* rows, UINTN* count, std::span<const uint32_t> ids) {
  if (rows == nullptr || count == nullptr || *count == 0) return EFI_UNSUPPORTED;
  for (const uint32_t id : ids) {
    UINTN i = 0;
    while (i < *count && rows[i].row != 0) {
      if (rows[i].row != id) {
        ++i;
        continue;
      }
      UINTN end = i;
      while (end + 1 < *count && rows[end].row != 0) ++end;
      std::move(rows + i + 1, rows + end + 1, rows + i);
      rows[end] = ItemTableRow{};
    }
  }
  UINTN used = 0;
  while (used < *count && rows[used].row != 0) ++used;
  *count = std::min(used + 1, *count);
  return EFI_SUCCESS;
}
