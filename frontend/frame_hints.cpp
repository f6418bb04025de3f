// The hint bubbles of the frame's top bar, the language button's popup and
// the FAQ card over the bottom bar.
#include "frontend/frame_hints.h"

#include "engine/engine.h"
#include "engine/strings.h"
#include "frontend/advanced_frame.h"
#include "frontend/function_keys.h"
#include "frontend/language_popup.h"
#include "frontend/page_display.h"
#include "frontend/pointer_layers.h"
#include "frontend/style_table.h"
#include "gui/application.h"
#include "gui/compositor.h"
#include "gui/layer.h"
#include "platform/owned.h"

constinit ItemNode* FrameFaqPanelRoot = nullptr;

namespace {

using Id = StylePropertyId;

constexpr uint32_t kHintButtonKind = 0x10028;
constexpr int32_t kPointerEntered = 0, kPointerLeft = 1;
constexpr EFI_STRING_ID kHotKeysHint = 520, kLanguageHint = 525;

// The bubble's box below the pointer, and the room it needs there.
constexpr int32_t kBubbleWidth = 115, kBubbleHeight = 25, kBubbleBelow = 32, kRoomRight = 115, kRoomBelow = 57,
                  kEdgeInset = 125;
// The popup opens this far below its button.
constexpr int32_t kPopupGap = 3;

constexpr uint32_t kFaqRootRow = 0x702F, kFaqBodyRow = 0x7031;
constexpr uint32_t kFaqRootItem = 0x7836, kFaqEdgeItem = 0x7837, kFaqBodyItem = 0x7838, kFaqMarkItem = 0x7839,
                   kFaqTextItem = 0x783A;
constexpr uint32_t kFaqRootKind = 0x10100;
constexpr EFI_STRING_ID kFaqHint = 530;
constexpr uint32_t kTextValue = static_cast<uint32_t>(WidgetValueType::kString);

constexpr ItemTableRow kFaqRows[] = {
    {nullptr, 0, 0, WidgetType::kAnimatedPageContainer, 0, kFaqRootRow, kFaqRootItem},
    {nullptr, 0, 0, WidgetType::kImageButton, kFaqRootRow, 0x7030, kFaqEdgeItem},
    {nullptr, 0, 0, WidgetType::kPageContainer, kFaqRootRow, kFaqBodyRow, kFaqBodyItem},
    {nullptr, 0, 0, WidgetType::kImageButton, kFaqBodyRow, 0x7032, kFaqMarkItem},
    {nullptr, kFaqHint, kTextValue, WidgetType::kTextLabel, kFaqBodyRow, 0x7033, kFaqTextItem},
};
constexpr RowKind kFaqKinds[] = {
    {kFaqRootRow, kFaqRootKind},
    {0x7032, 0x10015},
    {0x7033, 0x10013},
};

// A card over the bottom bar: an accent edge along its top and a bar
// before the text, so that it reads as a note on the FAQ button.
constexpr uint32_t kCard = 0xFF2B2C2D, kText = 0xFFFFFFFF, kAccent = 0xFF1CECFE;
constexpr uint32_t kFaqWidth = 440, kFaqHeight = 48;
#define NORV_BOX(item, x, y, w, h)                                                           \
  StyleRow(item, Id::kPosX, x), StyleRow(item, Id::kPosY, y), StyleRow(item, Id::kWidth, w), \
      StyleRow(item, Id::kHeight, h)
constexpr StyleTableRow kFaqStyles[] = {
    NORV_BOX(kFaqRootItem, 0, 0, kFaqWidth, kFaqHeight),
    StyleRow(kFaqRootItem, Id::kBackgroundColor, kCard),
    EndOfRun(kFaqRootItem),
    NORV_BOX(kFaqEdgeItem, 0, 0, kFaqWidth, 2),
    StyleRow(kFaqEdgeItem, Id::kBackgroundColor, kAccent),
    EndOfRun(kFaqEdgeItem),
    NORV_BOX(kFaqBodyItem, 16, 2, kFaqWidth - 32, kFaqHeight - 2),
    EndOfRun(kFaqBodyItem),
    NORV_BOX(kFaqMarkItem, 0, 12, 4, 22),
    StyleRow(kFaqMarkItem, Id::kBackgroundColor, kAccent),
    EndOfRun(kFaqMarkItem),
    NORV_BOX(kFaqTextItem, 16, 12, kFaqWidth - 48, 22),
    StyleRow(kFaqTextItem, Id::kFontSize, 14),
    StyleRow(kFaqTextItem, Id::kTextColor, kText),
    EndOfRun(kFaqTextItem),
    kEndOfStyleTable,
};
#undef NORV_BOX

constinit ItemNode* FaqNodes = nullptr;

CLayer* LayerOfDescriptor(const ItemDescriptor* descriptor) {
  if (AdvancedFrameRoot == nullptr) return nullptr;
  const ItemNode* node = FindItemByDescriptor(descriptor, AdvancedFrameRoot);
  return node != nullptr ? LayerOf(*node) : nullptr;
}

// Places the bubble under the pointer with the text; a bubble that would
// run off the screen moves in from the right edge when `inset_at_edge`, and
// is otherwise left where it is.
void ShowBubble(EFI_STRING_ID text, bool inset_at_edge) {
  // A popup over the frame takes the pointer; its button's hint would lie
  // on top of it.
  if (Pages.current != AdvancedFrameRoot) return;
  const CCompositor& compositor = GetCompositor();
  CLayer* hint = compositor.hint_layer;
  if (hint == nullptr || compositor.cursor_layer == nullptr || DesktopLayer == nullptr) return;
  // The pointer's report reaches the buttons before the cursor is moved to
  // it, so the position is the report's: where the cursor is drawn next.
  const CApplication& app = GetApplication();
  int32_t x = app.pointer_x;
  const int32_t y = app.pointer_y;
  const int32_t width = DesktopLayer->GetWidth();
  const int32_t height = DesktopLayer->GetHeight();
  const bool no_room = x + ScaleHorizontal(kRoomRight) >= width || y + ScaleVertical(kRoomBelow) >= height;
  if (no_room && inset_at_edge) x = width - ScaleHorizontal(kEdgeInset);
  if (!no_room || inset_at_edge) {
    hint->SetX(x);
    hint->SetY(y + ScaleVertical(kBubbleBelow));
    hint->SetWidth(ScaleHorizontal(kBubbleWidth));
    hint->SetHeight(ScaleVertical(kBubbleHeight));
    hint->SetVisible(true);
    PoolPtr<CHAR16> words(GetHiiString(EngineHiiHandle, text, nullptr));
    SetHintBubbleText(words.Get());
  }
  RaiseHintBubble();
}

// Entering and leaving; true when the argument was one of them.
bool OnPointerMove(WidgetCallbackArgument argument, EFI_STRING_ID text, bool inset_at_edge) {
  if (!argument) return false;
  if (*argument == kPointerEntered) ShowBubble(text, inset_at_edge);
  if (*argument == kPointerLeft) LowerHintBubble();
  return true;
}

void AttachFaqPanel() {
  if (FrameFaqPanelRoot == nullptr) return;
  if (FrameFaqPanelRoot->widget == nullptr) {
    AttachItemWidgets(FrameFaqPanelRoot);
    ApplyItemPass(FrameFaqPanelRoot, ItemPass::kBind);
  }
  RefreshItemTexts(FrameFaqPanelRoot);
  RefreshItem(FrameFaqPanelRoot);
}

// The card sits just above the FAQ button, its left edge on the button's.
void PlaceFaqPanel(const ItemDescriptor* button) {
  CLayer* panel = LayerOf(*FrameFaqPanelRoot);
  const CLayer* anchor = LayerOfDescriptor(button);
  if (panel == nullptr || anchor == nullptr) return;
  panel->SetX(anchor->GetScreenX());
  panel->SetY(anchor->GetScreenY() - panel->GetHeight() - ScaleVertical(kPopupGap));
}

}  // namespace

bool IsHintButton(const ItemDescriptor& descriptor) {
  return descriptor.origin == ItemOrigin::kStatic && descriptor.kind == kHintButtonKind;
}

void OnHotKeysButtonEvent(ItemDescriptor*, WidgetCallbackArgument argument) {
  if (OnPointerMove(argument, kHotKeysHint, true)) return;
  ShowGeneralHelp();
}

void OnFrameLanguageButtonEvent(ItemDescriptor* descriptor, WidgetCallbackArgument argument) {
  if (OnPointerMove(argument, kLanguageHint, false)) return;
  Pages.return_focus = descriptor;
  OpenLanguagePopup();
  CLayer* popup = LanguagePopup.root != nullptr ? LayerOf(*LanguagePopup.root) : nullptr;
  const CLayer* button = LayerOfDescriptor(descriptor);
  if (popup == nullptr || button == nullptr) return;
  popup->SetX(button->GetScreenX());
  popup->SetY(button->GetScreenY() + button->GetHeight() + ScaleVertical(kPopupGap));
}

void OnFrameFaqPanelEvent(ItemDescriptor* descriptor, WidgetCallbackArgument argument) {
  AttachFaqPanel();
  CLayer* panel = FrameFaqPanelRoot != nullptr ? LayerOf(*FrameFaqPanelRoot) : nullptr;
  if (panel == nullptr) return;
  PlaceFaqPanel(descriptor);
  if (!argument) {
    ShowPage(FrameFaqPanelRoot, nullptr);
    ShowPage(AdvancedFrameRoot, descriptor);
    panel->BringToFront();
  } else if (*argument == kPointerEntered) {
    panel->BringToFront();
  } else if (*argument == kPointerLeft) {
    panel->SendToBack();
  }
}

void BuildFrameFaqPanel() {
  ReleaseFrameFaqPanel();
  FaqNodes = BuildTableTree(kFaqRows, kFaqKinds, kFaqStyles);
  FrameFaqPanelRoot = TableTreeRoot(FaqNodes, kFaqRows);
  if (FrameFaqPanelRoot != nullptr) FrameFaqPanelRoot->interactive = 1;
}

void ReleaseFrameFaqPanel() {
  if (FrameFaqPanelRoot != nullptr) {
    DetachItemWidgets(FrameFaqPanelRoot);
    ReleaseItemTree(FrameFaqPanelRoot);
  }
  FreePoolBlock(FaqNodes);
  FaqNodes = nullptr;
  FrameFaqPanelRoot = nullptr;
}
