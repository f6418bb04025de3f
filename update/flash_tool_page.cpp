// The update tool's page: its rows and look, and the texts it changes.
#include <algorithm>
#include <iterator>

#include "engine/engine.h"
#include "engine/format.h"
#include "engine/strings.h"
#include "frontend/page_display.h"
#include "frontend/static_values.h"
#include "frontend/style_table.h"
#include "gui/application.h"
#include "gui/layer.h"
#include "platform/debug_port.h"
#include "platform/owned.h"
#include "update/flash_strings.h"
#include "update/flash_tool.h"

namespace {

using Id = StylePropertyId;
using namespace FlashItem;
using namespace FlashString;

constexpr uint32_t kText = static_cast<uint32_t>(WidgetValueType::kString);
constexpr uint32_t kTextRow = 0x10013;  // a label of the driver's strings
constexpr uint32_t kButtonRow = 0x10015;
constexpr uint32_t kInternetRow = 0x10028;

// Row ids are the items' own ids less the page's base, so that the rows of a
// tree and its style runs read alike.
constexpr uint32_t Row(uint32_t item) { return item - kPage + 1; }

#define NORV_LABEL(item, string) {nullptr, string, kText, WidgetType::kTextLabel, Row(kPage), Row(item), item}
#define NORV_PANEL(item) {nullptr, 0, 0, WidgetType::kImageButton, Row(kPage), Row(item), item}

constexpr ItemTableRow kRows[] = {
    {OnFlashToolKey, 0, 0, WidgetType::kPageContainer, 0, Row(kPage), kPage},
    NORV_PANEL(kRunningPanel),
    NORV_PANEL(kFilePanel),
    NORV_PANEL(kHelpPanel),
    NORV_LABEL(kTitle, kToolTitle),
    NORV_LABEL(kRunningLabel, kFlashBlock),
    NORV_LABEL(kRunningModel, kRunningModelLine),
    NORV_LABEL(kRunningVersion, kRunningVersionLine),
    NORV_LABEL(kRunningDate, kRunningDateLine),
    NORV_LABEL(kPathLine, kPathLineText),
    NORV_LABEL(kStorageLabel, kStorageDevices),
    NORV_LABEL(kDriveLabel, kDriveTitle),
    NORV_LABEL(kFolderLabel, kFolderTitle),
    NORV_PANEL(kInternetFrame),
    {OnFlashInternetButton, kInternetLabel, kText, WidgetType::kItemButton, Row(kPage), Row(kInternetButton),
     kInternetButton},
    NORV_PANEL(kInternetLine),
    {nullptr, 0, 0, WidgetType::kVerticalList, Row(kPage), Row(kDriveList), kDriveList},
    {nullptr, 0, 0, WidgetType::kVerticalList, Row(kPage), Row(kFileList), kFileList},
    NORV_LABEL(kFileLabel, kFileBlock),
    NORV_LABEL(kImageModel, kImageModelLine),
    NORV_LABEL(kImageVersion, kImageVersionLine),
    NORV_LABEL(kImageDate, kImageDateLine),
    NORV_LABEL(kHelpTitle, kHelpTitleText),
    NORV_LABEL(kHelpText, kHelpLine),
    NORV_LABEL(kStatusLine, kStatusText),
    {nullptr, 0, 0, WidgetType::kProgressBar, Row(kPage), Row(kProgressBar), kProgressBar},
    {OnFlashToolExit, kExitButton, kText, WidgetType::kItemButton, Row(kPage), Row(kExit), kExit},
};
#undef NORV_LABEL
#undef NORV_PANEL

constexpr RowKind kKinds[] = {
    {Row(kPage), ItemKind::kPageKeyHandler},
    {Row(kTitle), kTextRow},
    {Row(kRunningLabel), kTextRow},
    {Row(kRunningModel), kTextRow},
    {Row(kRunningVersion), kTextRow},
    {Row(kRunningDate), kTextRow},
    {Row(kPathLine), kTextRow},
    {Row(kStorageLabel), kTextRow},
    {Row(kDriveLabel), kTextRow},
    {Row(kFolderLabel), kTextRow},
    {Row(kFileLabel), kTextRow},
    {Row(kImageModel), kTextRow},
    {Row(kImageVersion), kTextRow},
    {Row(kImageDate), kTextRow},
    {Row(kHelpTitle), kTextRow},
    {Row(kHelpText), kTextRow},
    {Row(kStatusLine), kTextRow},
    {Row(kExit), kButtonRow},
    {Row(kInternetButton), kInternetRow},
};

constexpr uint32_t kGround = 0xFF16181A;
constexpr uint32_t kPanel = 0xFF2B2C2D;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kAccent = 0xFF1CECFE;
constexpr uint32_t kDisabled = 0xFF727271;
constexpr uint32_t kClear = 0x00000001;

#define NORV_PLACE(item, x, y, w, h)                                                         \
  StyleRow(item, Id::kPosX, x), StyleRow(item, Id::kPosY, y), StyleRow(item, Id::kWidth, w), \
      StyleRow(item, Id::kHeight, h)
#define NORV_TEXT(item, x, y, w, size)                                                                        \
  NORV_PLACE(item, x, y, w, 24), StyleRow(item, Id::kFontSize, size), StyleRow(item, Id::kTextColor, kWhite), \
      EndOfRun(item)
#define NORV_SOLID(item, x, y, w, h) \
  NORV_PLACE(item, x, y, w, h), StyleRow(item, Id::kBackgroundColor, kPanel), EndOfRun(item)
// Buttons and list rows: an outline that the focus fills with the accent,
// so that the focus shows by more than colour.
#define NORV_BUTTON_LOOK(item)                                                                                   \
  StyleRow(item, Id::kFontSize, 14), StyleRow(item, Id::kTextColor, kWhite),                                     \
      StyleRow(item, Id::kHoveredTextColor, kAccent), StyleRow(item, Id::kFocusedTextColor, 0xFF000000),         \
      StyleRow(item, Id::kHoverFocusTextColor, 0xFF000000), StyleRow(item, Id::kDisabledTextColor, kDisabled),   \
      StyleRow(item, Id::kDrawFill, 1), StyleRow(item, Id::kDrawBorder, 1), StyleRow(item, Id::kDrawOutline, 1), \
      StyleRow(item, Id::kNormalBorderColor, kPanel), StyleRow(item, Id::kFocusedBorderColor, kWhite),           \
      StyleRow(item, Id::kHoveredBorderColor, kAccent), StyleRow(item, Id::kHoverFocusBorderColor, kWhite),      \
      StyleRow(item, Id::kDisabledBorderColor, kDisabled), StyleRow(item, Id::kNormalFillColor, kClear),         \
      StyleRow(item, Id::kFocusedFillColor, kAccent), StyleRow(item, Id::kHoverFocusFillColor, kAccent),         \
      StyleRow(item, Id::kHoveredFillColor, kClear), StyleRow(item, Id::kDisabledFillColor, kClear)

constexpr StyleTableRow kStyles[] = {
    NORV_PLACE(kPage, 0, 0, 1024, 768),
    StyleRow(kPage, Id::kBackgroundColor, kGround),
    EndOfRun(kPage),
    NORV_SOLID(kRunningPanel, 32, 64, 464, 128),
    NORV_SOLID(kFilePanel, 528, 64, 464, 128),
    NORV_SOLID(kHelpPanel, 32, 600, 960, 88),
    NORV_TEXT(kTitle, 32, 20, 960, 18),
    NORV_TEXT(kRunningLabel, 48, 72, 432, 18),
    NORV_TEXT(kRunningModel, 48, 104, 432, 14),
    NORV_TEXT(kRunningVersion, 48, 128, 432, 14),
    NORV_TEXT(kRunningDate, 48, 152, 432, 14),
    NORV_TEXT(kFileLabel, 544, 72, 432, 18),
    NORV_TEXT(kImageModel, 544, 104, 432, 14),
    NORV_TEXT(kImageVersion, 544, 128, 432, 14),
    NORV_TEXT(kImageDate, 544, 152, 432, 14),
    NORV_TEXT(kPathLine, 32, 208, 960, 14),
    NORV_TEXT(kStorageLabel, 32, 240, 700, 18),
    NORV_SOLID(kInternetFrame, 752, 232, 240, 32),
    NORV_PLACE(kInternetButton, 752, 232, 240, 32),
    StyleRow(kInternetButton, Id::kTextAlign, 1),
    NORV_BUTTON_LOOK(kInternetButton),
    EndOfRun(kInternetButton),
    NORV_PLACE(kInternetLine, 32, 266, 960, 1),
    StyleRow(kInternetLine, Id::kBackgroundColor, kDisabled),
    EndOfRun(kInternetLine),
    NORV_TEXT(kDriveLabel, 32, 272, 240, 14),
    NORV_TEXT(kFolderLabel, 288, 272, 704, 14),
    NORV_PLACE(kDriveList, 32, 300, 240, 288),
    StyleRow(kDriveList, Id::kBackgroundColor, kPanel),
    EndOfRun(kDriveList),
    NORV_PLACE(kFileList, 288, 300, 704, 288),
    StyleRow(kFileList, Id::kBackgroundColor, kPanel),
    EndOfRun(kFileList),
    NORV_TEXT(kHelpTitle, 48, 608, 928, 14),
    NORV_TEXT(kHelpText, 48, 640, 928, 14),
    NORV_TEXT(kStatusLine, 32, 608, 960, 14),
    NORV_PLACE(kProgressBar, 32, 640, 960, 24),
    StyleRow(kProgressBar, Id::kBackgroundColor, kPanel),
    EndOfRun(kProgressBar),
    NORV_PLACE(kExit, 864, 712, 128, 36),
    StyleRow(kExit, Id::kTextAlign, 1),
    NORV_BUTTON_LOOK(kExit),
    EndOfRun(kExit),
    NORV_PLACE(kDriveRow, 0, 0, 224, 28),
    StyleRow(kDriveRow, Id::kMarginX, 8),
    NORV_BUTTON_LOOK(kDriveRow),
    EndOfRun(kDriveRow),
    NORV_PLACE(kFileRow, 0, 0, 688, 28),
    StyleRow(kFileRow, Id::kMarginX, 8),
    NORV_BUTTON_LOOK(kFileRow),
    EndOfRun(kFileRow),
    kEndOfStyleTable,
};
#undef NORV_PLACE
#undef NORV_TEXT
#undef NORV_SOLID
#undef NORV_BUTTON_LOOK

// Rows that the help band holds: the progress takes their place.
constexpr uint32_t kHelpItems[] = {kHelpPanel, kHelpTitle, kHelpText};
// Rows that only the flash shows.
constexpr uint32_t kProgressItems[] = {kStatusLine, kProgressBar};
// Rows that need a volume.
constexpr uint32_t kListItems[] = {kDriveList, kFileList};
// Rows of the internet update, on boards that offer it.
constexpr uint32_t kInternetItems[] = {kInternetFrame, kInternetButton, kInternetLine};

void SetLayerVisible(uint32_t item, bool visible) {
  ItemNode* node = FlashToolItem(item);
  if (CLayer* layer = node != nullptr ? LayerOf(*node) : nullptr) layer->SetVisible(visible);
}

void RefreshText(uint32_t item) {
  if (ItemNode* node = FlashToolItem(item)) {
    RaiseRefresh(*node, RefreshLevel::kValue);
    RefreshItem(node);
  }
}

void DropRow(uint32_t item) {
  ItemNode* node = FlashToolItem(item);
  if (node == nullptr || node->parent == nullptr) return;
  DetachItemWidgets(node);
  RemoveChildItem(node->parent, node);
  ReleaseItemTree(node);
}

}  // namespace

const StyleTableRow* FlashToolStyles() { return kStyles; }

ItemNode* FlashToolItem(uint32_t item_id) {
  return FlashTool.root != nullptr ? FindItemById(FlashTool.root, item_id) : nullptr;
}

void BuildFlashToolPage() {
  ReleaseFlashToolPage();
  FlashTool.nodes = BuildTableTree(kRows, kKinds, kStyles);
  FlashTool.root = TableTreeRoot(FlashTool.nodes, kRows);
  if (FlashTool.root == nullptr) return;
  if (!FlashTool.volumes) {
    for (const uint32_t item : kListItems) DropRow(item);
  }
  if (FlashTool.internet_switch == 0) {
    for (const uint32_t item : kInternetItems) DropRow(item);
  }
  AttachItemWidgets(FlashTool.root);
  ApplyItemPass(FlashTool.root, ItemPass::kBind);
  // A board whose network is off offers the internet update as offline.
  if (FlashTool.internet_switch == 1) {
    SetHiiStringPrintf(EngineHiiHandle, kInternetLabel, u"%s", HiiStringOrEmpty(kInternetOffline).Get());
    RefreshText(kInternetButton);
  }
}

void ReleaseFlashToolPage() {
  ClearFlashList(FlashTool.drives);
  ClearFlashList(FlashTool.files);
  FreeDirectoryListing(FlashTool.listing);
  FlashTool.listing = nullptr;
  if (FlashTool.root != nullptr) {
    // Rows that the flash took off the page hang nowhere; free them apart.
    for (UINTN i = 0; i < std::size(kRows); ++i) {
      ItemNode& node = FlashTool.nodes[i];
      if (&node != FlashTool.root && node.parent == nullptr) {
        DetachItemWidgets(&node);
        ReleaseItemTree(&node);
      }
    }
    if (Pages.current == FlashTool.root) Pages.current = nullptr;
    DetachItemWidgets(FlashTool.root);
    ReleaseItemTree(FlashTool.root);
  }
  FreePoolBlock(FlashTool.nodes);
  FlashTool.nodes = nullptr;
  FlashTool.root = nullptr;
}

void ShowFlashToolPage(const ItemDescriptor* focus) { ShowPage(FlashTool.root, const_cast<ItemDescriptor*>(focus)); }

void SetFlashProgressVisible(UINT8 mode) {
  for (const uint32_t item : kProgressItems) SetLayerVisible(item, mode != 2);
}

void ShowFlashProgressPage() {
  SetHiiStringPrintf(EngineHiiHandle, kStatusText, u"%s", HiiStringOrEmpty(kProcessing).Get());
  RefreshText(kStatusLine);
  for (const uint32_t item : kHelpItems) DropRow(item);
  SetFlashProgressVisible(1);
  PaintFlashToolOnce();
}

void ShowRunningFirmwareInfo() {
  FLASH_DRIVER_PROTOCOL* driver = LocateFlashDriver();
  if (driver == nullptr || driver->Info == nullptr) return;
  const FLASH_DRIVER_INFO& info = *driver->Info;
  DebugPortWrite("update: running ");
  DebugPortWrite(info.VersionMajor);
  DebugPortLine(info.VersionMinor);
  SetHiiStringPrintf(EngineHiiHandle, kRunningModelLine, u"%s %a", HiiStringOrEmpty(kModelPrefix).Get(), info.Model);
  SetHiiStringPrintf(EngineHiiHandle, kRunningVersionLine, u"%s %a%a", HiiStringOrEmpty(kVersionPrefix).Get(),
                     info.VersionMajor, info.VersionMinor);
  SetHiiStringPrintf(EngineHiiHandle, kRunningDateLine, u"%s%a", HiiStringOrEmpty(kDatePrefix).Get(), info.ReleaseDate);
  for (const uint32_t item : {kRunningModel, kRunningVersion, kRunningDate}) RefreshText(item);
}

void ShowImageInfo(const FLASH_DRIVER_INFO& info) {
  SetHiiStringPrintf(EngineHiiHandle, kImageModelLine, u"%s%a", HiiStringOrEmpty(kModelPrefix).Get(), info.Model);
  SetHiiStringPrintf(EngineHiiHandle, kImageVersionLine, u"%s%a%a", HiiStringOrEmpty(kVersionPrefix).Get(),
                     info.VersionMajor, info.VersionMinor);
  SetHiiStringPrintf(EngineHiiHandle, kImageDateLine, u"%s%a", HiiStringOrEmpty(kDatePrefix).Get(), info.ReleaseDate);
  for (const uint32_t item : {kImageModel, kImageVersion, kImageDate}) RefreshText(item);
}

void SetPathLine(const CHAR16* suffix) {
  // The whole path does not fit the line: the drive and the last folders do.
  constexpr UINTN kShownChars = 88;
  CHAR16 full[kFlashPathChars + 128];
  FormatString(full, std::size(full), u"%s%s", FlashTool.path.text, suffix != nullptr ? suffix : u"");
  const std::u16string_view text = full;
  const UINTN drive = std::min(text.find(u'\\') + 1, text.size());
  CHAR16 shown[kShownChars + 1];
  ShortenForLine(text, drive, kShownChars, shown);
  SetHiiStringPrintf(EngineHiiHandle, kPathLineText, u"%s%s", HiiStringOrEmpty(kFilePathPrefix).Get(), shown);
  RefreshText(kPathLine);
}

void PaintFlashToolOnce() { RunPaintPass(GetApplication()); }

PoolPtr<CHAR16> HiiStringOrEmpty(EFI_STRING_ID id) {
  PoolPtr<CHAR16> text(GetHiiString(EngineHiiHandle, id, nullptr));
  if (text) return text;
  auto empty = AllocateZeroed<CHAR16>(1);
  return empty;
}
