// The page trees of the tree map: one node a question, and under a link the
// nodes of the page it reaches, unless that page is already open on the
// way from the tree's root.
#include <algorithm>
#include <array>

#include "engine/ifr_conditions.h"
#include "frontend/engine_items.h"
#include "frontend/tree_map.h"
#include "platform/owned.h"

namespace {

// Links to these forms are shown but not opened: they hold lists the engine
// fills at run time, or pages that setup itself opens.
constexpr EFI_FORM_ID kUnexpandedForms[] = {0, 10005, 10025, 10022, 10023, 10024, 10038, 10081, 10258, 10027, 10028};
// A deeper chain of links is not followed.
constexpr UINTN kMaxDepth = 16;

bool IsTreeQuestion(const ControlRecord& control) {
  const ControlType type = TypeOf(control);
  if (control.PromptStringId == 0 || IsCheckRecord(control) || type == ControlType::Rule) return false;
  if (type == ControlType::Locked || type == ControlType::Text || type == ControlType::Subtitle) return false;
  return GetConditionCompareValue(control, nullptr) != kListTemplateValue;
}

struct PagePath {
  std::array<UINT16, kMaxDepth> pages{};
  UINTN depth = 0;
  bool Contains(UINT16 page) const {
    return std::find(pages.begin(), pages.begin() + depth, page) != pages.begin() + depth;
  }
};

const PageRecord* ExpandedPage(const ControlRecord& control, const PagePath& path) {
  if (TypeOf(control) != ControlType::Link || control.DestinationPage == kNoDestinationPage) return nullptr;
  const PageRecord* page = EnginePageAt(control.DestinationPage);
  if (page == nullptr || page->HiiHandle == 0 || page->HiiHandle == kRemovedPageHandle) return nullptr;
  if (std::ranges::find(kUnexpandedForms, page->FormId) != std::end(kUnexpandedForms)) return nullptr;
  if (path.Contains(page->PageIndex) || path.depth >= kMaxDepth) return nullptr;
  return page;
}

void AppendPageNodes(ItemNode* parent, const PageRecord& page, PagePath& path) {
  path.pages[path.depth++] = page.PageIndex;
  for (UINT32 i = 0; i < page.ControlCount; ++i) {
    const ControlRecord* control = EngineControlAt(page.PageIndex, i);
    if (control == nullptr || !IsTreeQuestion(*control)) continue;
    const bool link = TypeOf(*control) == ControlType::Link;
    ItemNode* node = NewFavouriteNode(*control, link ? TreeMapItem::kLinkNode : TreeMapItem::kNode,
                                      WidgetType::kTreeNodeContainer, OnTreeMapItemEvent);
    if (node == nullptr) continue;  // without memory the question is left out
    AppendChildItem(parent, node);
    if (const PageRecord* reached = ExpandedPage(*control, path)) AppendPageNodes(node, *reached, path);
  }
  --path.depth;
}

}  // namespace

ItemNode* NewFavouriteNode(const ControlRecord& control, uint32_t item_id, WidgetType type,
                           ItemEventCallback on_event) {
  auto node = AllocateZeroed<ItemNode>();
  auto descriptor = AllocateZeroed<ItemDescriptor>();
  auto data = AllocateZeroed<StaticItemData>();
  if (!node || !descriptor || !data) return nullptr;
  data->string_id = control.PromptStringId;
  data->control = &control;
  data->on_event = on_event;
  descriptor->origin = ItemOrigin::kStatic;
  descriptor->kind = ItemKind::kStaticCondition;
  descriptor->page_index = control.PageIndex;
  descriptor->data = data.Release();
  node->descriptor = descriptor.Release();
  node->value_type = static_cast<uint32_t>(WidgetValueType::kString);
  node->widget_type = type;
  node->item_id = item_id;
  node->interactive = 1;
  node->refresh = RefreshLevel::kFullUpdate;
  return node.Release();
}

void FreeItemSubtree(ItemNode* node) {
  if (node == nullptr) return;
  while (ItemNode* child = node->first_child) {
    RemoveChildItem(node, child);
    FreeItemSubtree(child);
  }
  if (HasDescriptor(*node) && node->descriptor->origin == ItemOrigin::kStatic) FreePoolBlock(node->descriptor->data);
  FreeItemTree(node);
}

ItemNode* BuildPageTree(const PageRecord& page) {
  auto tree = AllocateZeroed<ItemNode>();
  auto descriptor = AllocateZeroed<ItemDescriptor>();
  if (!tree || !descriptor) return nullptr;
  descriptor->origin = ItemOrigin::kEngine;
  descriptor->kind = ItemKind::kPlain;
  descriptor->data = const_cast<PageRecord*>(&page);
  descriptor->page_index = page.PageIndex;
  descriptor->form_id = page.FormId;
  tree->descriptor = descriptor.Release();
  tree->widget_type = WidgetType::kVerticalList;
  tree->item_id = TreeMapItem::kTree;
  tree->refresh = RefreshLevel::kFullUpdate;
  PagePath path;
  AppendPageNodes(tree.Get(), page, path);
  return tree.Release();
}
