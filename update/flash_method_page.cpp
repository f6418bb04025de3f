// The update-method page: on boards that offer the internet update, the
// tool first asks whether the new firmware comes from a drive or from the
// internet. A button's first press selects its method, marked by a bar
// under it; its second press, or Next, goes on with the selected one.
#include "frontend/front_page_style.h"
#include "frontend/page_display.h"
#include "gui/layer.h"
#include "platform/owned.h"
#include "update/flash_strings.h"
#include "update/flash_tool.h"

namespace {

using namespace FlashItem;
using namespace FlashString;
using Id = StylePropertyId;

constexpr uint32_t kText = static_cast<uint32_t>(WidgetValueType::kString);
constexpr uint32_t kMethodRoot = 0x10100;  // Esc goes back to the tool page
constexpr uint32_t kTextRow = 0x10013;
constexpr uint32_t kButtonRow = 0x10015;

constexpr uint32_t Row(uint32_t item) { return item - kMethodPage + 1; }

#define NORV_LABEL(item, string) {nullptr, string, kText, WidgetType::kTextLabel, Row(kMethodPage), Row(item), item}
#define NORV_PANEL(item) {nullptr, 0, 0, WidgetType::kImageButton, Row(kMethodPage), Row(item), item}
#define NORV_BUTTON(item, string, handler) \
  {handler, string, kText, WidgetType::kItemButton, Row(kMethodPage), Row(item), item}

constexpr ItemTableRow kRows[] = {
    {nullptr, 0, 0, WidgetType::kAnimatedPageContainer, 0, Row(kMethodPage), kMethodPage},
    NORV_PANEL(kMethodGround),
    NORV_PANEL(kMethodFrame),
    NORV_LABEL(kMethodTitle, kMethodTitleText),
    NORV_LABEL(kMethodQuestion, kMethodQuestionText),
    NORV_PANEL(kMethodLine),
    NORV_PANEL(kMethodButtons),
    NORV_BUTTON(kStorageMethod, kViaStorage, OnStorageMethodButton),
    NORV_PANEL(kMethodMark),
    NORV_BUTTON(kInternetMethod, kViaInternet, OnInternetMethodButton),
    NORV_BUTTON(kMethodNext, kNextButton, OnMethodNextButton),
    NORV_LABEL(kMethodKeys, kMethodKeysText),
};
#undef NORV_LABEL
#undef NORV_PANEL
#undef NORV_BUTTON

constexpr RowKind kKinds[] = {
    {Row(kMethodPage), kMethodRoot},   {Row(kMethodTitle), kTextRow},      {Row(kMethodQuestion), kTextRow},
    {Row(kStorageMethod), kButtonRow}, {Row(kInternetMethod), kButtonRow}, {Row(kMethodNext), kButtonRow},
    {Row(kMethodKeys), kTextRow},
};

// The two method buttons side by side in the frame; the mark sits under
// the one selected.
constexpr int32_t kStorageX = 296;
constexpr int32_t kInternetX = 520;
constexpr int32_t kMethodY = 376;
constexpr int32_t kMethodWidth = 208;
constexpr int32_t kMethodHeight = 48;
constexpr int32_t kMarkHeight = 4;

#define NORV_SOLID(item, x, y, w, h, colour) \
  NORV_FRONT_BOX(item, x, y, w, h), StyleRow(item, Id::kBackgroundColor, colour), EndOfRun(item)
#define NORV_TEXT(item, x, y, w, font, colour) NORV_FRONT_LABEL(item, x, y, w, font, colour), EndOfRun(item)
#define NORV_BUTTON_RUN(item, x, y, w, h) NORV_FRONT_BOX(item, x, y, w, h), NORV_FRONT_BUTTON(item, 14), EndOfRun(item)

constexpr StyleTableRow kStyles[] = {
    NORV_FRONT_BOX(kMethodPage, 0, 0, 1024, 768),
    EndOfRun(kMethodPage),
    NORV_SOLID(kMethodGround, 0, 0, 1024, 768, FrontStyle::kGround),
    NORV_SOLID(kMethodFrame, 256, 208, 512, 352, FrontStyle::kPanel),
    NORV_TEXT(kMethodTitle, 280, 232, 464, 18, FrontStyle::kText),
    NORV_TEXT(kMethodQuestion, 280, 272, 464, 14, FrontStyle::kText),
    NORV_SOLID(kMethodLine, 280, 312, 464, 1, FrontStyle::kDisabled),
    NORV_SOLID(kMethodButtons, 280, 344, 464, 112, FrontStyle::kGround),
    NORV_BUTTON_RUN(kStorageMethod, kStorageX, kMethodY, kMethodWidth, kMethodHeight),
    NORV_SOLID(kMethodMark, kStorageX, kMethodY + kMethodHeight + 8, kMethodWidth, kMarkHeight, FrontStyle::kAccent),
    NORV_BUTTON_RUN(kInternetMethod, kInternetX, kMethodY, kMethodWidth, kMethodHeight),
    NORV_BUTTON_RUN(kMethodNext, 600, 480, 144, 40),
    NORV_TEXT(kMethodKeys, 280, 528, 464, 14, FrontStyle::kDimText),
    kEndOfStyleTable,
};
#undef NORV_SOLID
#undef NORV_TEXT
#undef NORV_BUTTON_RUN

ItemNode* MethodItem(uint32_t item) {
  return FlashTool.method_root != nullptr ? FindItemById(FlashTool.method_root, item) : nullptr;
}

CLayer* MethodLayer(uint32_t item) {
  ItemNode* node = MethodItem(item);
  return node != nullptr ? LayerOf(*node) : nullptr;
}

void ShowMethodMark() {
  CLayer* mark = MethodLayer(kMethodMark);
  if (mark == nullptr) return;
  mark->SetVisible(FlashTool.method != FlashMethod::kNone);
  mark->SetX(FlashTool.method == FlashMethod::kInternet ? kInternetX : kStorageX);
}

void Select(FlashMethod method) {
  FlashTool.method = method;
  ShowMethodMark();
}

// The tool page with the drive list focused, when there is one to focus.
void GoOnWithStorage() {
  FlashTool.method = FlashMethod::kNone;
  const bool drives = FlashTool.volumes && FlashTool.drives.count > 0 && FlashTool.drives.entries[0].node != nullptr &&
                      FlashTool.drives.entries[0].node->widget != nullptr;
  ShowFlashToolPage(drives ? FlashTool.drives.entries[0].node->descriptor : nullptr);
}

void GoOnWithInternet() {
  if (FlashToolNetwork.enabled() != 1) return;
  FlashTool.method = FlashMethod::kNone;
  FlashToolNetwork.start(nullptr);
}

}  // namespace

void BuildUpdateMethodPage() {
  ReleaseUpdateMethodPage();
  FlashTool.method_nodes = BuildTableTree(kRows, kKinds, kStyles);
  FlashTool.method_root = TableTreeRoot(FlashTool.method_nodes, kRows);
  if (FlashTool.method_root == nullptr) return;
  AttachItemWidgets(FlashTool.method_root);
  ApplyItemPass(FlashTool.method_root, ItemPass::kBind);
}

void ShowUpdateMethodPage() {
  if (FlashTool.method_root == nullptr) return;
  ItemNode* storage = MethodItem(kStorageMethod);
  ShowPage(FlashTool.method_root, storage != nullptr ? storage->descriptor : nullptr);
  ShowMethodMark();
}

void ReleaseUpdateMethodPage() {
  if (FlashTool.method_root != nullptr) {
    if (Pages.current == FlashTool.method_root) Pages.current = nullptr;
    DetachItemWidgets(FlashTool.method_root);
    ReleaseItemTree(FlashTool.method_root);
  }
  FreePoolBlock(FlashTool.method_nodes);
  FlashTool.method_nodes = nullptr;
  FlashTool.method_root = nullptr;
}

void OnStorageMethodButton(ItemDescriptor*) {
  if (FlashTool.method == FlashMethod::kStorage) {
    GoOnWithStorage();
  } else {
    Select(FlashMethod::kStorage);
  }
}

void OnInternetMethodButton(ItemDescriptor*) {
  if (FlashTool.method == FlashMethod::kInternet) {
    GoOnWithInternet();
  } else {
    Select(FlashMethod::kInternet);
  }
}

void OnMethodNextButton(ItemDescriptor*) {
  if (FlashTool.method == FlashMethod::kStorage) GoOnWithStorage();
  if (FlashTool.method == FlashMethod::kInternet) GoOnWithInternet();
}

void OnFlashInternetButton(ItemDescriptor* descriptor) { FlashToolNetwork.start(descriptor); }
