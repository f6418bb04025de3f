// Building a form page: the page item under the frame's form page
// container, its decoration and its list, the back row of a page below the
// tabs' pages, and one question row for each control of the page.
#include <cstring>

#include "boot/post_state.h"
#include "engine/engine.h"
#include "engine/forms_sources.h"
#include "frontend/advanced_frame.h"
#include "frontend/engine_items.h"
#include "frontend/form_pages.h"
#include "frontend/style_table.h"
#include "platform/owned.h"

namespace {

constexpr uint32_t kFormPagesItem = 0x781B;
constexpr uint32_t kPageItem = 0x781C;
constexpr uint32_t kPageImageItem = 0x781D;
constexpr uint32_t kPageListItem = 0x781E;
constexpr uint32_t kPageListRow = 0x701C;
constexpr uint32_t kPageListKind = 0x10011;
constexpr uint32_t kBackRowItem = 0x10011;
constexpr uint32_t kBackImageItem = 0x7847;
constexpr uint32_t kBackButtonItem = 0x781A;
constexpr uint32_t kBackButtonKind = 0x10018;

constexpr EFI_FORM_ID kTopForm = 10001;
constexpr EFI_FORM_ID kHiddenForm = 10005;
// Form 1 of this form set is the boot flow's start page: it is a form page
// only when the boot flow asked for it.
constexpr EFI_GUID kBootFlowFormSet = {0x80E1202E, 0x2697, 0x4264, {0x9C, 0xC9, 0x80, 0x76, 0x2C, 0x3E, 0x58, 0x63}};
constexpr EFI_FORM_ID kBootFlowForm = 1;

ItemNode* NewNode(ItemOrigin origin, uint32_t kind, WidgetType type, uint32_t item_id) {
  auto node = AllocateZeroed<ItemNode>();
  auto descriptor = AllocateZeroed<ItemDescriptor>();
  if (!node || !descriptor) return nullptr;
  descriptor->origin = origin;
  descriptor->kind = kind;
  node->descriptor = descriptor.Release();
  node->widget_type = type;
  node->item_id = item_id;
  node->refresh = RefreshLevel::kFullUpdate;
  return node.Release();
}

ItemNode* NewPageNode(uint32_t kind, WidgetType type, uint32_t item_id, PageRecord& page) {
  ItemNode* node = NewNode(ItemOrigin::kEngine, kind, type, item_id);
  if (node == nullptr) return nullptr;
  node->descriptor->data = &page;
  node->descriptor->page_index = page.PageIndex;
  node->descriptor->form_id = page.FormId;
  return node;
}

bool IsExcludedPage(const PageRecord& page) {
  if (page.HiiHandle == 0 || page.FormId == kHiddenForm) return true;
  if (PostFlow.BootFlowStartPage != 0 || page.FormId != kBootFlowForm) return false;
  EFI_GUID form_set{};
  return Forms.formSetGuid != nullptr && !EFI_ERROR(Forms.formSetGuid(page.FormSetRow, &form_set)) &&
         form_set == kBootFlowFormSet;
}

// The back row: an arrow and a button titled with the page's path.
bool AddBackRow(ItemNode* list, PageRecord& page) {
  ItemNode* row = NewNode(ItemOrigin::kStatic, ItemKind::kQuestionRow, WidgetType::kStackContainer, kBackRowItem);
  if (row == nullptr) return false;
  AppendChildItem(list, row);
  if (ItemNode* arrow = NewNode(ItemOrigin::kEngine, ItemKind::kPlain, WidgetType::kImageButton, kBackImageItem)) {
    AppendChildItem(row, arrow);
  }
  ItemNode* button = NewPageNode(kBackButtonKind, WidgetType::kItemButton, kBackButtonItem, page);
  auto data = AllocateZeroed<StaticItemData>();
  if (button == nullptr || !data) {
    FreeItemTree(button);
    return false;
  }
  data->handler = OnBackRowActivated;
  button->descriptor->origin = ItemOrigin::kStatic;
  button->descriptor->data = data.Release();
  button->value_type = static_cast<uint32_t>(WidgetValueType::kString);
  button->interactive = 1;
  AppendChildItem(row, button);
  return true;
}

// The page item, its decoration and its list; the list, or null.
ItemNode* AddPageItem(ItemNode* container, PageRecord& page) {
  ItemNode* item = NewPageNode(ItemKind::kFormPage, WidgetType::kPageContainer, kPageItem, page);
  if (item == nullptr) return nullptr;
  AppendChildItem(container, item);
  ItemNode* image = NewNode(ItemOrigin::kStatic, ItemKind::kPlain, WidgetType::kImageButton, kPageImageItem);
  if (image == nullptr) return nullptr;
  AppendChildItem(item, image);
  ItemNode* list = NewPageNode(kPageListKind, WidgetType::kVerticalList, kPageListItem, page);
  if (list == nullptr) return nullptr;
  list->row_id = kPageListRow;
  AppendChildItem(item, list);
  return list;
}

// False when memory ran out: the build stops, what was appended stays.
bool BuildPage(ItemNode* container, PageRecord& page) {
  ItemNode* list = AddPageItem(container, page);
  if (list == nullptr) return false;
  if (page.ParentPageIndex != 0 && page.ParentPageIndex != FormPages.top_page && !AddBackRow(list, page)) return false;
  for (UINT32 i = 0; i < page.ControlCount; ++i) {
    const ControlRecord* control = EngineControlAt(page.PageIndex, i);
    if (control == nullptr || IsRowlessControl(*control)) continue;
    // A list template is handed on to be repeated once per list element.
    const UINT8* special_row = nullptr;
    if (IsListTemplate(*control, &special_row)) {
      ExpandSpecialControl(list, *control, special_row, true);
      continue;
    }
    if (BuildQuestionRow(list, *control, OnQuestionRowFocus) == nullptr) return false;
  }
  ApplyStyleRecursive(list->parent, FormPageStyles());
  return true;
}

}  // namespace

void BuildFormPageItems(UINT32 first, UINT32 end) {
  ItemNode* container = AdvancedFrameRoot != nullptr ? FindItemById(AdvancedFrameRoot, kFormPagesItem) : nullptr;
  if (container == nullptr) return;
  for (UINT32 index = first; index < end; ++index) {
    PageRecord* page = EnginePageAt(index);
    if (page == nullptr || IsExcludedPage(*page)) continue;
    if (page->FormId == kTopForm) continue;  // its children are the tabs
    if (!BuildPage(container, *page)) return;
  }
}
