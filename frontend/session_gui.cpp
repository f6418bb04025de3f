// BuildAndRunGui: the desktop over the compositor, the blank page, the first
// setup page and the event loop, then their teardown.
#include "frontend/advanced_frame.h"
#include "frontend/confirm_box.h"
#include "frontend/dialogs/dialog_pages.h"
#include "frontend/page_display.h"
#include "frontend/session.h"
#include "frontend/style_table.h"
#include "gui/compositor.h"
#include "gui/layer.h"
#include "gui/pointer_dispatcher.h"
#include "gui/timer_service.h"
#include "platform/owned.h"

namespace {

// The page shown while setup starts: opaque black, a little taller than the
// design so that no line of the screen below shows through when scaled.
constexpr uint32_t kBlankPageItem = 0x1100;
constexpr ItemTableRow kBlankRows[] = {
    {nullptr, 0, 0, WidgetType::kPageContainer, 0, 1, kBlankPageItem},
};
constexpr StyleTableRow kBlankStyles[] = {
    StyleRow(kBlankPageItem, StylePropertyId::kPosX, 0),
    StyleRow(kBlankPageItem, StylePropertyId::kPosY, 0),
    StyleRow(kBlankPageItem, StylePropertyId::kWidth, 1024),
    StyleRow(kBlankPageItem, StylePropertyId::kHeight, 786),
    StyleRow(kBlankPageItem, StylePropertyId::kBackgroundColor, 0xFF000000),
    EndOfRun(kBlankPageItem),
    kEndOfStyleTable,
};

bool BuildDesktop() {
  auto* root = new CLayer();
  root->SetWidth(static_cast<int32_t>(GraphicalSession.width));
  root->SetHeight(static_cast<int32_t>(GraphicalSession.height));
  root->needs_repaint = false;
  auto* desktop = new CLayer(root);
  desktop->SetWidth(static_cast<int32_t>(GraphicalSession.width));
  desktop->SetHeight(static_cast<int32_t>(GraphicalSession.height));
  GraphicalSession.root_layer = root;
  DesktopLayer = desktop;
  if (!GetCompositor().Bind(root)) return false;
  GetPointerDispatcher().hit_test_root = desktop;
  return true;
}

// The fixed pages get their widgets at once and are bound; showing one
// later only refreshes it.
void BuildFixedPages() {
  StartSessionDialogs();
  BuildConfirmBoxPage();
  if (ConfirmBox.root == nullptr) return;
  AttachItemWidgets(ConfirmBox.root);
  ApplyItemPass(ConfirmBox.root, ItemPass::kBind);
}

void TearDownDesktop() {
  ReleaseAdvancedFrame();
  EndSessionDialogs();
  ReleaseConfirmBoxPage();
  if (GraphicalSession.blank_page != nullptr) {
    ReleaseItemTree(GraphicalSession.blank_page);
    FreePoolBlock(GraphicalSession.blank_page);
    GraphicalSession.blank_page = nullptr;
  }
  ReleasePointerDispatcher();
  ReleaseTimerService();
  if (GraphicalSession.root_layer != nullptr) GraphicalSession.root_layer->Release();
  GetCompositor().Unbind();
  GraphicalSession.root_layer = nullptr;
  DesktopLayer = nullptr;
  Pages = {};
}

}  // namespace

EFI_STATUS BuildAndRunGui() {
  EFI_STATUS status = EFI_OUT_OF_RESOURCES;
  if (BuildDesktop()) {
    BuildFixedPages();
    GraphicalSession.blank_page = BuildTableTree(kBlankRows, {}, kBlankStyles);
    status = StartGraphicalSession();
    if (!EFI_ERROR(status)) RunEventLoop(GetApplication());
  }
  TearDownDesktop();
  return status;
}
