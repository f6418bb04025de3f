// The BBS menu page: one button per boot-list entry, which boots it at once.
#include "boot/boot_now.h"
#include "boot/bootoptions.h"
#include "engine/engine.h"
#include "engine/strings.h"
#include "frontend/confirm_box.h"
#include "frontend/front_page.h"
#include "frontend/front_page_style.h"
#include "platform/owned.h"

constinit FixedPage BbsMenuPage;

namespace {

using Id = StylePropertyId;

constexpr uint32_t kRootRow = 57, kBackRow = 59, kListRow = 61;
constexpr uint32_t kRootItem = 0x10, kPictureItem = 0x11, kBackItem = 0x12, kTitleItem = 0x13, kListItem = 0x16,
                   kEntryItem = 0x17, kKeysItem = 0x18;
constexpr EFI_STRING_ID kTitleString = 0xAE, kBackString = 0x1A8, kKeysString = 0x1A7;
constexpr uint32_t kTextValue = static_cast<uint32_t>(WidgetValueType::kString);
constexpr uint32_t kListValue = static_cast<uint32_t>(BindingKind::kOptionList);

void AskToLeave(ItemDescriptor*) { ShowConfirmBox(ConfirmBoxes::kSaveAndExit, ConfirmAction::kFrontPage); }

constexpr ItemTableRow kRows[] = {
    {nullptr, 0, 0, WidgetType::kPageContainer, 0, kRootRow, kRootItem},
    {nullptr, 0, 0, WidgetType::kImageButton, kRootRow, 58, kPictureItem},
    {AskToLeave, kBackString, kTextValue, WidgetType::kItemButton, kRootRow, kBackRow, kBackItem},
    {nullptr, kTitleString, kTextValue, WidgetType::kTextLabel, kRootRow, 60, kTitleItem},
    {nullptr, 0, kListValue, WidgetType::kVerticalList, kRootRow, kListRow, kListItem},
    {nullptr, kKeysString, kTextValue, WidgetType::kTextLabel, kRootRow, 0x3E, kKeysItem},
};
constexpr RowKind kKinds[] = {
    {kRootRow, FrontPageKind::kBbsMenuRoot},
    {kBackRow, ItemKind::kTextLabel},
    {kListRow, FrontPageKind::kBbsMenuList},
};

constexpr StyleTableRow kStyles[] = {
    NORV_FRONT_BOX(kRootItem, 0, 0, 1024, 768),
    EndOfRun(kRootItem),
    NORV_FRONT_BOX(kPictureItem, 0, 0, 1024, 768),
    StyleRow(kPictureItem, Id::kBackgroundColor, FrontStyle::kGround),
    EndOfRun(kPictureItem),
    NORV_FRONT_BOX(kBackItem, 40, 80, 48, 48),
    NORV_FRONT_BUTTON(kBackItem, 24),
    EndOfRun(kBackItem),
    NORV_FRONT_LABEL(kTitleItem, 100, 80, 400, 40, FrontStyle::kText),
    EndOfRun(kTitleItem),
    NORV_FRONT_BOX(kListItem, 340, 130, 580, 568),
    EndOfRun(kListItem),
    NORV_FRONT_LABEL(kKeysItem, 340, 720, 640, 14, FrontStyle::kDimText),
    EndOfRun(kKeysItem),
    StyleRow(kEntryItem, Id::kWidth, 530),
    StyleRow(kEntryItem, Id::kHeight, 50),
    NORV_FRONT_BUTTON(kEntryItem, 20),
    EndOfRun(kEntryItem),
    kEndOfStyleTable,
};

ItemNode* NewEntry(EFI_STRING_ID name, uint16_t index) {
  auto node = AllocateZeroed<ItemNode>();
  auto descriptor = AllocateZeroed<ItemDescriptor>();
  auto data = AllocateZeroed<StaticItemData>();
  if (!node || !descriptor || !data) return nullptr;
  data->string_id = name;
  data->action = index;
  descriptor->origin = ItemOrigin::kStatic;
  descriptor->kind = FrontPageKind::kBbsMenuEntry;
  descriptor->data = data.Release();
  node->descriptor = descriptor.Release();
  node->value_type = kTextValue;
  node->widget_type = WidgetType::kItemButton;
  node->interactive = 1;
  node->item_id = kEntryItem;
  node->refresh = RefreshLevel::kFullUpdate;
  return node.Release();
}

void FillEntries(ItemNode* list) {
  IgnoreStatus(InitBootNowList());
  const UINT16 count = GetBootListEntryCount();
  for (UINT16 i = 0; i < count; ++i) {
    const CHAR16* name = GetBootListEntryName(i, 1, 0);
    const EFI_STRING_ID id = NewStringAllLanguages(EngineHiiHandle, name != nullptr ? name : u"");
    ItemNode* entry = NewEntry(id, i);
    if (entry == nullptr) return;
    AppendChildItem(list, entry);
  }
}

}  // namespace

void BuildBbsMenuPage() {
  if (BbsMenuPage.nodes != nullptr) return;
  ItemNode* nodes = BuildTableTree(kRows, kKinds, nullptr);
  if (nodes == nullptr) return;
  BbsMenuPage = {nodes, TableTreeRoot(nodes, kRows)};
  BbsMenuPage.root->interactive = 1;
  if (ItemNode* list = FindItemById(BbsMenuPage.root, kListItem)) FillEntries(list);
  ApplyStyleRecursive(BbsMenuPage.root, kStyles);
}

void ReleaseBbsMenuPage() {
  if (BbsMenuPage.root != nullptr) {
    DetachItemWidgets(BbsMenuPage.root);
    if (ItemNode* list = FindItemById(BbsMenuPage.root, kListItem)) {
      while (ItemNode* entry = list->first_child) {
        RemoveChildItem(list, entry);
        if (HasDescriptor(*entry)) FreePoolBlock(entry->descriptor->data);
        FreeItemTree(entry);
      }
    }
    ReleaseItemTree(BbsMenuPage.root);
  }
  FreePoolBlock(BbsMenuPage.nodes);
  BbsMenuPage = {};
}
