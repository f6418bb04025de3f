// The update tool's two lists: the drives, and the current folder's
// sub-folders and update files. Each line is a button whose record holds
// the line's text and its whole index in the list.
#include <iterator>

#include "engine/format.h"
#include "frontend/page_display.h"
#include "frontend/static_values.h"
#include "frontend/style_table.h"
#include "platform/owned.h"
#include "update/flash_strings.h"
#include "update/flash_tool.h"

namespace {

constexpr UINTN kLineChars = 400;
// A name longer than the row's room shows its start and its last
// characters, its extension among them.
constexpr UINTN kNameChars = 40;
constexpr UINTN kNameTailChars = 8;
constexpr uint32_t kText = static_cast<uint32_t>(WidgetValueType::kString);

ItemNode* NewListRow(const CHAR16* text, UINTN index, uint32_t item, ItemHandler handler) {
  auto node = AllocateZeroed<ItemNode>();
  auto descriptor = AllocateZeroed<ItemDescriptor>();
  auto data = AllocateZeroed<StaticItemData>();
  if (!node || !descriptor || !data) return nullptr;
  data->handler = handler;
  data->text = text;
  data->action = static_cast<uint32_t>(index);
  descriptor->origin = ItemOrigin::kStatic;
  descriptor->kind = StaticKind::kRecordText;
  descriptor->data = data.Release();
  node->descriptor = descriptor.Release();
  node->value_type = kText;
  node->widget_type = WidgetType::kItemButton;
  node->item_id = item;
  node->refresh = RefreshLevel::kFullUpdate;
  node->interactive = 1;
  return node.Release();
}

void FreeListRow(ItemNode* node) {
  if (node == nullptr) return;
  if (node->parent != nullptr) RemoveChildItem(node->parent, node);
  DetachItemWidgets(node);
  if (HasDescriptor(*node)) FreePoolBlock(node->descriptor->data);
  FreeItemTree(node);
}

// The date and time of an entry as the list shows them.
void FormatStamp(const EFI_TIME& time, CHAR16* out, UINTN chars) {
  FormatString(out, chars, u"%02d/%02d/%d %02d:%02d", time.Month, time.Day, time.Year, time.Hour, time.Minute);
}

}  // namespace

void FillFlashList(FlashListRows& rows, uint32_t list_item, std::span<CHAR16* const> texts, ItemHandler handler) {
  const uint32_t row_item = list_item == FlashItem::kDriveList ? FlashItem::kDriveRow : FlashItem::kFileRow;
  ClearFlashList(rows);
  ItemNode* list = FlashToolItem(list_item);
  if (list == nullptr) {
    for (CHAR16* text : texts) FreePoolBlock(text);
    return;
  }
  auto entries = AllocateZeroed<FlashListEntry>(texts.size());
  if (!entries && !texts.empty()) {
    for (CHAR16* text : texts) FreePoolBlock(text);
    return;
  }
  rows.entries = entries.Release();
  rows.count = texts.size();
  // A line that could not be made is left out, and every other line keeps
  // its place: the index that a row reports is the entry's in the listing.
  for (UINTN i = 0; i < texts.size(); ++i) {
    ItemNode* node = texts[i] != nullptr ? NewListRow(texts[i], i, row_item, handler) : nullptr;
    if (node == nullptr) {
      FreePoolBlock(texts[i]);
      continue;
    }
    rows.entries[i] = {texts[i], node};
    AppendChildItem(list, node);
    ApplyStyleRecursive(node, FlashToolStyles());
  }
  AttachItemWidgets(list);
  ApplyItemPass(list, ItemPass::kBind);
  RaiseRefresh(*list, RefreshLevel::kFullUpdate);
  RefreshItem(list);
}

void ClearFlashList(FlashListRows& rows) {
  for (UINTN i = 0; i < rows.count; ++i) {
    FreeListRow(rows.entries[i].node);
    FreePoolBlock(rows.entries[i].text);
  }
  FreePoolBlock(rows.entries);
  rows = {};
}

CHAR16* FlashListingLine(const DirectoryListing& listing, UINTN index) {
  auto line = AllocateZeroed<CHAR16>(kLineChars);
  if (!line || index >= listing.EntryCount) return nullptr;
  CHAR16 stamp[32];
  FormatStamp(listing.ModificationTimes[index], stamp, std::size(stamp));
  CHAR16 name[kNameChars + 1];
  const std::u16string_view whole = listing.Names[index] != nullptr ? listing.Names[index] : u"";
  ShortenForLine(whole, kNameChars - kNameTailChars - 3, kNameChars, name);
  if (listing.DirectoryFlags[index] != 0) {
    FormatString(line.Get(), kLineChars, u"%s          %s        %s", stamp, u"<DIR>", name);
  } else {
    FormatString(line.Get(), kLineChars, u"%s     %10ld        %s", stamp, listing.FileSizes[index], name);
  }
  return line.Release();
}

void ListFlashToolDirectory() {
  DirectoryListing* listing = ListDirectory(Volumes, FlashTool.path.text, u".cap", u".CAP", 2);
  if (listing == nullptr) return;
  FreeDirectoryListing(FlashTool.listing);
  FlashTool.listing = listing;
  PoolPtr<CHAR16*> lines = AllocateZeroed<CHAR16*>(listing->EntryCount + 1);
  if (!lines) return;
  for (UINTN i = 0; i < listing->EntryCount; ++i) lines.Get()[i] = FlashListingLine(*listing, i);
  FillFlashList(FlashTool.files, FlashItem::kFileList, std::span(lines.Get(), listing->EntryCount), OnFlashFileChosen);
  SetPathLine(nullptr);
  LogFlashToolText("update: folder ", FlashTool.path.text);
  if (FlashTool.files.count > 0 && FlashTool.files.entries[0].node != nullptr) {
    ShowFlashToolPage(FlashTool.files.entries[0].node->descriptor);
  } else {
    ShowFlashToolPage(nullptr);
  }
  SetFlashProgressVisible(2);
}
