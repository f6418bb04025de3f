// The connection page: its rows, its look, and the frame operations.
#include "update/connection_page.h"

#include <array>
#include <iterator>
#include <string_view>

#include "engine/engine.h"
#include "engine/strings.h"
#include "frontend/front_page_style.h"
#include "frontend/page_display.h"
#include "gui/application.h"
#include "gui/layer.h"
#include "gui/widgets/edit_box.h"
#include "platform/debug_port.h"
#include "update/flash_strings.h"
#include "update/flash_tool.h"

namespace {

using namespace NetItem;
namespace S = NetString;
using Id = StylePropertyId;

constexpr uint32_t kText = static_cast<uint32_t>(WidgetValueType::kString);
constexpr uint32_t kPasswordValue = static_cast<uint32_t>(WidgetValueType::kPassword);
constexpr uint32_t kOctetValue = static_cast<uint32_t>(WidgetValueType::kSigned16);
constexpr uint32_t kRootKind = 0x10100;  // Esc goes back to the update tool
constexpr uint32_t kTextRow = 0x10013;
constexpr uint32_t kButtonRow = 0x10015;
constexpr uint32_t kAccountKind = 0x10039;
constexpr uint32_t kPasswordKind = 0x1003A;
constexpr uint32_t kFirstOctetKind = 0x1003B;

// Row ids are the items' own ids: the shared machinery gives some small row
// ids a meaning of their own.
constexpr uint32_t Row(uint32_t item) { return item; }

constexpr ItemTableRow Label(uint32_t frame, uint32_t item, EFI_STRING_ID text) {
  return {nullptr, text, kText, WidgetType::kTextLabel, Row(frame), Row(item), item};
}
constexpr ItemTableRow Panel(uint32_t parent, uint32_t item) {
  return {nullptr, 0, 0, WidgetType::kImageButton, Row(parent), Row(item), item};
}
constexpr ItemTableRow Frame(uint32_t item) {
  return {nullptr, 0, 0, WidgetType::kPageContainer, Row(kPage), Row(item), item};
}
constexpr ItemTableRow Button(uint32_t frame, uint32_t item, EFI_STRING_ID text, ItemHandler handler) {
  return {handler, text, kText, WidgetType::kItemButton, Row(frame), Row(item), item};
}
constexpr ItemTableRow Box(uint32_t frame, uint32_t item, uint32_t value, ItemHandler handler) {
  return {handler, 0, value, WidgetType::kEditBox, Row(frame), Row(item), item};
}

void CommitField(ItemDescriptor* descriptor);

// The four rows of one address: its label, its four octets, the dots.
constexpr std::array<ItemTableRow, kAddressRowIds> AddressRows(uint32_t address) {
  const uint32_t base = kAddressRows + address * kAddressRowIds;
  std::array<ItemTableRow, kAddressRowIds> rows{};
  rows[0] = Label(kFixedFrame, base, static_cast<EFI_STRING_ID>(S::kIpAddress + address));
  for (uint32_t octet = 0; octet < 4; ++octet) {
    rows[1 + octet] = Box(kFixedFrame, base + 1 + octet * 2, kOctetValue, CommitField);
    if (octet < 3) rows[5 + octet] = Label(kFixedFrame, base + 2 + octet * 2, S::kDot);
  }
  return rows;
}

constexpr UINTN kFixedRowCount = 4 * kAddressRowIds;

constexpr ItemTableRow kHeadRows[] = {
    {nullptr, 0, 0, WidgetType::kAnimatedPageContainer, 0, Row(kPage), kPage},
    Panel(kPage, kGround),
    Panel(kPage, kBand),
    Frame(kTypeFrame),
    Label(kTypeFrame, kTypeTitle, S::kConnectionTitle),
    Label(kTypeFrame, kTypeQuestion, S::kTypeQuestion),
    Panel(kTypeFrame, kTypeLine),
    Panel(kTypeFrame, kTypeMark),
    Button(kTypeFrame, kDhcp, S::kDhcp, OnCableButton),
    Button(kTypeFrame, kPppoe, S::kPppoe, OnPppoeButton),
    Button(kTypeFrame, kFixedIp, S::kFixedIp, OnFixedIpButton),
    Button(kTypeFrame, kTypeNext, FlashString::kNextButton, OnConnectionNextButton),
    Button(kTypeFrame, kTypeCancel, S::kCancel, OnConnectionCancelButton),
    Frame(kPppoeFrame),
    Label(kPppoeFrame, kPppoeTitle, S::kPppoeTitle),
    Label(kPppoeFrame, kPppoeText, S::kPppoeText),
    Panel(kPppoeFrame, kPppoeLine),
    Label(kPppoeFrame, kAccountLabel, S::kAccount),
    Box(kPppoeFrame, kAccountBox, kText, CommitField),
    Label(kPppoeFrame, kPasswordLabel, S::kPassword),
    Box(kPppoeFrame, kPasswordBox, kPasswordValue, CommitField),
    Button(kPppoeFrame, kPppoeBack, S::kBack, OnConnectionBackButton),
    Button(kPppoeFrame, kPppoeOk, S::kOk, OnConnectionOkButton),
    Frame(kFixedFrame),
    Label(kFixedFrame, kFixedTitle, S::kFixedTitle),
    Label(kFixedFrame, kFixedText, S::kFixedText),
    Panel(kFixedFrame, kFixedLine),
};

constexpr ItemTableRow kTailRows[] = {
    Button(kFixedFrame, kFixedBack, S::kBack, OnConnectionBackButton),
    Button(kFixedFrame, kFixedOk, S::kOk, OnConnectionOkButton),
    Frame(kNoteFrame),
    Panel(kNoteFrame, kNotePicture),
    Label(kNoteFrame, kNoteTitle, S::kNoteTitle),
    Label(kNoteFrame, kNoteLatest, S::kLatestFile),
    Label(kNoteFrame, kNoteFile, S::kNoteFile),
    Label(kNoteFrame, kNoteQuestion, S::kNoteQuestion),
    Label(kNoteFrame, kNoteDownloading, S::kDownloading),
    Button(kNoteFrame, kNoteOk, S::kNoteOk, DownloadAndFlashFirmware),
    Button(kNoteFrame, kNoteCancel, S::kCancel, OnConnectionCancelButton),
    Frame(kStatusFrame),
    Label(kStatusFrame, kStatusFirst, S::kStatusFirst),
    Label(kStatusFrame, kStatusSecond, S::kStatusSecond),
    Button(kStatusFrame, kStatusOk, S::kOk, OnStatusOkButton),
};

constexpr UINTN kRowCount = std::size(kHeadRows) + kFixedRowCount + std::size(kTailRows);
static_assert(kRowCount == 74);

constexpr std::array<ItemTableRow, kRowCount> MakeRows() {
  std::array<ItemTableRow, kRowCount> rows{};
  UINTN at = 0;
  for (const ItemTableRow& row : kHeadRows) rows[at++] = row;
  for (uint32_t address = 0; address < 4; ++address) {
    for (const ItemTableRow& row : AddressRows(address)) rows[at++] = row;
  }
  for (const ItemTableRow& row : kTailRows) rows[at++] = row;
  return rows;
}
constexpr std::array<ItemTableRow, kRowCount> kRows = MakeRows();

constexpr uint32_t kTextItems[] = {kTypeTitle,     kTypeQuestion, kPppoeTitle,      kPppoeText,   kAccountLabel,
                                   kPasswordLabel, kFixedTitle,   kFixedText,       kNoteTitle,   kNoteLatest,
                                   kNoteFile,      kNoteQuestion, kNoteDownloading, kStatusFirst, kStatusSecond};
constexpr uint32_t kButtonItems[] = {kDhcp,    kPppoe,     kFixedIp, kTypeNext, kTypeCancel, kPppoeBack,
                                     kPppoeOk, kFixedBack, kFixedOk, kNoteOk,   kNoteCancel, kStatusOk};

constexpr std::array<RowKind, 1 + std::size(kTextItems) + std::size(kButtonItems) + 2 + kOctetCount + 16> MakeKinds() {
  std::array<RowKind, 1 + std::size(kTextItems) + std::size(kButtonItems) + 2 + kOctetCount + 16> kinds{};
  UINTN at = 0;
  kinds[at++] = {Row(kPage), kRootKind};
  for (const uint32_t item : kTextItems) kinds[at++] = {Row(item), kTextRow};
  for (const uint32_t item : kButtonItems) kinds[at++] = {Row(item), kButtonRow};
  kinds[at++] = {Row(kAccountBox), kAccountKind};
  kinds[at++] = {Row(kPasswordBox), kPasswordKind};
  for (UINTN i = 0; i < kOctetCount; ++i) kinds[at++] = {Row(OctetBox(i)), kFirstOctetKind + static_cast<uint32_t>(i)};
  // The address labels and the dots.
  for (uint32_t address = 0; address < 4; ++address) {
    const uint32_t base = kAddressRows + address * kAddressRowIds;
    kinds[at++] = {Row(base), kTextRow};
    for (uint32_t dot = 0; dot < 3; ++dot) kinds[at++] = {Row(base + 2 + dot * 2), kTextRow};
  }
  return kinds;
}
constexpr auto kKinds = MakeKinds();

// The frames share one panel in the middle of the screen; their rows are
// placed within it.
constexpr int32_t kFrameX = 232;
constexpr int32_t kFrameY = 184;
constexpr int32_t kFrameWidth = 560;
constexpr int32_t kFrameHeight = 400;
constexpr int32_t kInner = 24;
constexpr int32_t kInnerWidth = kFrameWidth - 2 * kInner;
// The type buttons side by side; the mark sits under the one selected.
constexpr int32_t kTypeY = 136;
constexpr int32_t kTypeWidth = 160;
constexpr int32_t kTypeGap = 16;
constexpr int32_t kTypeHeight = 48;
constexpr int32_t kMarkHeight = 4;
constexpr int32_t kFooterY = 330;
// The octet boxes of an address row.
constexpr int32_t kOctetX = 232;
constexpr int32_t kOctetPitch = 76;
constexpr int32_t kOctetWidth = 56;
constexpr int32_t kAddressY = 124;
constexpr int32_t kAddressPitch = 48;

constexpr int32_t TypeX(UINTN index) { return kInner + static_cast<int32_t>(index) * (kTypeWidth + kTypeGap); }

#define NORV_SOLID(item, x, y, w, h, colour) \
  NORV_FRONT_BOX(item, x, y, w, h), StyleRow(item, Id::kBackgroundColor, colour), EndOfRun(item)
#define NORV_TEXT(item, x, y, w, font, colour) NORV_FRONT_LABEL(item, x, y, w, font, colour), EndOfRun(item)
#define NORV_BUTTON_RUN(item, x, y, w, h) NORV_FRONT_BOX(item, x, y, w, h), NORV_FRONT_BUTTON(item, 14), EndOfRun(item)
#define NORV_FRAME(item) NORV_SOLID(item, kFrameX, kFrameY, kFrameWidth, kFrameHeight, FrontStyle::kPanel)
#define NORV_HEAD(frame, title, text, line)                            \
  NORV_TEXT(title, kInner, 20, kInnerWidth, 18, FrontStyle::kText),    \
      NORV_TEXT(text, kInner, 60, kInnerWidth, 14, FrontStyle::kText), \
      NORV_SOLID(line, kInner, 96, kInnerWidth, 1, FrontStyle::kDisabled)
#define NORV_FOOTER(back, ok) NORV_BUTTON_RUN(back, 248, kFooterY, 136, 40), NORV_BUTTON_RUN(ok, 400, kFooterY, 136, 40)
#define NORV_EDIT(item, x, y, w)                                                                                    \
  NORV_FRONT_BOX(item, x, y, w, 32), StyleRow(item, Id::kFontSize, 14),                                             \
      StyleRow(item, Id::kTextColor, FrontStyle::kText), StyleRow(item, Id::kBackgroundColor, FrontStyle::kGround), \
      StyleRow(item, Id::kFocusedBackgroundColor, FrontStyle::kGround),                                             \
      StyleRow(item, Id::kNormalBorderColor, FrontStyle::kDimText),                                                 \
      StyleRow(item, Id::kFocusedBorderColor, FrontStyle::kAccent)
// The first key typed replaces what the box shows, and leaving it commits.
#define NORV_ENTRY(item, x, y, w) \
  NORV_EDIT(item, x, y, w), StyleRow(item, static_cast<Id>(EditBoxProperty::kAutoCommit), 1), EndOfRun(item)
#define NORV_ADDRESS(a)                                                                                       \
  NORV_TEXT(kAddressRows + (a) * kAddressRowIds, kInner, kAddressY + (a) * kAddressPitch + 8, 200, 14,        \
            FrontStyle::kText),                                                                               \
      NORV_OCTET(a, 0), NORV_OCTET(a, 1), NORV_OCTET(a, 2), NORV_OCTET(a, 3), NORV_DOT(a, 0), NORV_DOT(a, 1), \
      NORV_DOT(a, 2)
#define NORV_OCTET(a, o) \
  NORV_ENTRY(OctetBox((a) * 4 + (o)), kOctetX + (o) * kOctetPitch, kAddressY + (a) * kAddressPitch, kOctetWidth)
#define NORV_DOT(a, o)                                                                  \
  NORV_TEXT(OctetBox((a) * 4 + (o)) + 1, kOctetX + (o) * kOctetPitch + kOctetWidth + 6, \
            kAddressY + (a) * kAddressPitch + 8, 12, 14, FrontStyle::kText)

constexpr StyleTableRow kStyles[] = {
    NORV_FRONT_BOX(kPage, 0, 0, 1024, 768),
    EndOfRun(kPage),
    NORV_SOLID(kGround, 0, 0, 1024, 768, FrontStyle::kGround),
    NORV_SOLID(kBand, 0, 0, 1024, 4, FrontStyle::kAccent),
    NORV_FRAME(kTypeFrame),
    NORV_HEAD(kTypeFrame, kTypeTitle, kTypeQuestion, kTypeLine),
    NORV_BUTTON_RUN(kDhcp, TypeX(0), kTypeY, kTypeWidth, kTypeHeight),
    NORV_BUTTON_RUN(kPppoe, TypeX(1), kTypeY, kTypeWidth, kTypeHeight),
    NORV_BUTTON_RUN(kFixedIp, TypeX(2), kTypeY, kTypeWidth, kTypeHeight),
    NORV_SOLID(kTypeMark, TypeX(0), kTypeY + kTypeHeight + 8, kTypeWidth, kMarkHeight, FrontStyle::kAccent),
    NORV_FOOTER(kTypeNext, kTypeCancel),
    NORV_FRAME(kPppoeFrame),
    NORV_HEAD(kPppoeFrame, kPppoeTitle, kPppoeText, kPppoeLine),
    NORV_TEXT(kAccountLabel, kInner, 140, 136, 14, FrontStyle::kText),
    // Account and password are texts in which "-" and "+" are characters:
    // leaving them moves on, and only Enter or OK commit them.
    NORV_EDIT(kAccountBox, 160, 132, 376),
    EndOfRun(kAccountBox),
    NORV_TEXT(kPasswordLabel, kInner, 196, 136, 14, FrontStyle::kText),
    NORV_EDIT(kPasswordBox, 160, 188, 376),
    EndOfRun(kPasswordBox),
    NORV_FOOTER(kPppoeBack, kPppoeOk),
    NORV_FRAME(kFixedFrame),
    NORV_HEAD(kFixedFrame, kFixedTitle, kFixedText, kFixedLine),
    NORV_ADDRESS(0),
    NORV_ADDRESS(1),
    NORV_ADDRESS(2),
    NORV_ADDRESS(3),
    NORV_FOOTER(kFixedBack, kFixedOk),
    NORV_FRAME(kNoteFrame),
    NORV_SOLID(kNotePicture, kInner, 24, 8, 40, FrontStyle::kAccent),
    NORV_TEXT(kNoteTitle, 48, 30, 488, 18, FrontStyle::kText),
    NORV_TEXT(kNoteLatest, kInner, 100, kInnerWidth, 14, FrontStyle::kDimText),
    NORV_TEXT(kNoteFile, kInner, 128, kInnerWidth, 18, FrontStyle::kAccent),
    NORV_TEXT(kNoteQuestion, kInner, 176, kInnerWidth, 14, FrontStyle::kText),
    NORV_TEXT(kNoteDownloading, kInner, 264, kInnerWidth, 14, FrontStyle::kAccent),
    NORV_FOOTER(kNoteOk, kNoteCancel),
    NORV_FRAME(kStatusFrame),
    NORV_TEXT(kStatusFirst, kInner, 60, kInnerWidth, 18, FrontStyle::kText),
    NORV_TEXT(kStatusSecond, kInner, 112, kInnerWidth, 14, FrontStyle::kText),
    NORV_BUTTON_RUN(kStatusOk, 400, kFooterY, 136, 40),
    kEndOfStyleTable,
};
#undef NORV_SOLID
#undef NORV_TEXT
#undef NORV_BUTTON_RUN
#undef NORV_FRAME
#undef NORV_HEAD
#undef NORV_FOOTER
#undef NORV_EDIT
#undef NORV_ENTRY
#undef NORV_ADDRESS
#undef NORV_OCTET
#undef NORV_DOT

constexpr uint32_t kFrames[] = {kTypeFrame, kPppoeFrame, kFixedFrame, kNoteFrame, kStatusFrame};
constexpr uint32_t kTextBinding = static_cast<uint32_t>(BindingKind::kTextLength);

// The debug log names each frame as it is shown.
void LogFrame(uint32_t frame) {
  struct Name {
    uint32_t frame;
    std::string_view name;
  };
  constexpr Name kNames[] = {{kTypeFrame, "type"},
                             {kPppoeFrame, "pppoe"},
                             {kFixedFrame, "fixed"},
                             {kNoteFrame, "note"},
                             {kStatusFrame, "status"}};
  for (const Name& entry : kNames) {
    if (entry.frame != frame) continue;
    DebugPortWrite("update: connection frame ");
    DebugPortLine(entry.name);
  }
}

CLayer* ItemLayer(uint32_t item) {
  ItemNode* node = ConnectionItem(item);
  return node != nullptr ? LayerOf(*node) : nullptr;
}

void RefreshNode(ItemNode* node) {
  if (node == nullptr) return;
  RaiseRefresh(*node, RefreshLevel::kRebuild);
  RefreshItemTexts(node);
  RefreshItem(node);
}

void CommitField(ItemDescriptor* descriptor) {
  ItemNode* node = Connection.root != nullptr ? FindItemByDescriptor(descriptor, Connection.root) : nullptr;
  if (node == nullptr) return;
  CommitConnectionField(node->item_id);
  // The box shows what was kept, a clamped octet included.
  RefreshItemTexts(node);
  RefreshItem(node);
}

}  // namespace

ItemNode* ConnectionItem(uint32_t item_id) {
  return Connection.root != nullptr ? FindItemById(Connection.root, item_id) : nullptr;
}

void BuildConnectionPage() {
  ReleaseConnectionPage();
  InstallConnectionFields();
  Connection.nodes = BuildTableTree(kRows, kKinds, kStyles);
  Connection.root = TableTreeRoot(Connection.nodes, kRows);
  if (Connection.root == nullptr) return;
  for (const uint32_t item : {kAccountBox, kPasswordBox}) {
    if (ItemNode* box = ConnectionItem(item)) box->binding_kind = kTextBinding;
  }
  for (UINTN i = 0; i < kOctetCount; ++i) {
    if (ItemNode* box = ConnectionItem(OctetBox(i))) box->binding_kind = kBindingDateTimeField;
  }
  AttachItemWidgets(Connection.root);
  ApplyItemPass(Connection.root, ItemPass::kBind);
}

void ReleaseConnectionPage() {
  if (Connection.root != nullptr) {
    if (Pages.current == Connection.root) Pages.current = nullptr;
    DetachItemWidgets(Connection.root);
    ReleaseItemTree(Connection.root);
  }
  FreePoolBlock(Connection.nodes);
  Connection.nodes = nullptr;
  Connection.root = nullptr;
}

void HideUpdateFrame(uint32_t frame) {
  if (CLayer* layer = ItemLayer(frame)) layer->SetVisible(false);
}

void ShowUpdateFrame(uint32_t frame, uint32_t focus) {
  LogFrame(frame);
  CLayer* layer = ItemLayer(frame);
  if (layer != nullptr) {
    layer->SetVisible(true);
    layer->BringToFront();
  }
  if (CLayer* target = ItemLayer(focus)) BroadcastSetFocus(GetApplication(), target);
  if (Connection.current_frame != frame) HideUpdateFrame(Connection.current_frame);
  Connection.current_frame = frame;
}

void ResetConnectionFrames() {
  Connection.selection = 0;
  ItemNode* dhcp = ConnectionItem(kDhcp);
  ShowPage(Connection.root, dhcp != nullptr ? dhcp->descriptor : nullptr);
  LogFrame(kTypeFrame);
  for (const uint32_t frame : kFrames) {
    if (frame != kTypeFrame) HideUpdateFrame(frame);
  }
  if (CLayer* type = ItemLayer(kTypeFrame)) type->SetVisible(true);
  Connection.current_frame = kTypeFrame;
  ShowTypeMark();
}

void ShowTypeMark() {
  CLayer* mark = ItemLayer(kTypeMark);
  if (mark == nullptr) return;
  mark->SetVisible(Connection.selection != 0);
  if (Connection.selection != 0) mark->SetX(TypeX(Connection.selection - 1U));
}

void SetItemTextAndRefresh(EFI_STRING_ID id, const CHAR16* text, ItemNode* root, uint32_t item) {
  static_cast<void>(SetStringAllLanguages(EngineHiiHandle, id, text != nullptr ? text : u""));
  if (root != nullptr) RefreshNode(FindItemById(root, item));
}

void SetStatusTextFromId(EFI_STRING_ID target, ItemNode* root, uint32_t item, EFI_STRING_ID source) {
  const PoolPtr<CHAR16> text = HiiStringOrEmpty(source);
  SetItemTextAndRefresh(target, text.Get(), root, item);
}
