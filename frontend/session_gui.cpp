// BuildAndRunGui: the desktop over the compositor, the blank page, the first
// setup page and the event loop, then their teardown.
#include "boot/post_state.h"
#include "engine/post_status.h"
#include "frontend/advanced_frame.h"
#include "frontend/boot_menu.h"
#include "frontend/change_review.h"
#include "frontend/confirm_box.h"
#include "frontend/dashboard.h"
#include "frontend/dialogs/dialog_pages.h"
#include "frontend/fan_tuning.h"
#include "frontend/front_page.h"
#include "frontend/page_display.h"
#include "frontend/pointer_layers.h"
#include "frontend/screen_capture.h"
#include "frontend/session.h"
#include "frontend/style_table.h"
#include "frontend/tree_map.h"
#include "frontend/update_capsule.h"
#include "frontend/update_upcalls.h"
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
  if (!CreatePointerLayers(root) || !GetCompositor().Bind(root)) return false;
  GetPointerDispatcher().hit_test_root = desktop;
  return true;
}

// The fixed pages get their widgets at once and are bound; showing one
// later only refreshes it.
void AttachAndBind(ItemNode* root) {
  if (root == nullptr) return;
  AttachItemWidgets(root);
  ApplyItemPass(root, ItemPass::kBind);
}

void BuildFixedPages() {
  BuildFrontPage();
  AttachAndBind(FrontPage.root);
  StartSessionDialogs();
  BuildConfirmBoxPage();
  AttachAndBind(ConfirmBox.root);
  BuildBootListPage();
  AttachAndBind(BootListPage.root);
  BuildBbsMenuPage();
  AttachAndBind(BbsMenuPage.root);
  RelayoutFrontPageContainers();
}

constexpr EFI_GUID kUpdateRequestGuid = {0x96569704, 0xFCF8, 0x4D11, {0x99, 0x72, 0x95, 0xC0, 0xE1, 0xFF, 0x65, 0xB7}};

bool UpdateRequested() {
  UINT8 request = 0;
  UINTN size = sizeof request;
  return !EFI_ERROR(RuntimeServices().GetVariable(const_cast<CHAR16*>(u"EnterVimoUpdate"),
                                                  const_cast<EFI_GUID*>(&kUpdateRequestGuid), nullptr, &size,
                                                  &request)) &&
         request == 1;
}

// The boot menu asked for at POST comes first; when its boot returns, or
// it chose setup, the setup pages follow.
void RunRequestedBootMenu() {
  if (CurrentPostStatus == PostStatus::BootMenu) {
    PostFlow.EnterSetup = 0;
    RunBootMenuPopup();
    PostFlow.EnterSetup = 1;
  }
  CurrentPostStatus = PostStatus::SetupRunning;
}

// The update boot modes open the update tool in place of setup's first
// page; a pending update request opens it over that page.
EFI_STATUS OpenFirstPages() {
  const std::optional<UINT32> mode = HandOffBootMode();
  EFI_STATUS status = EFI_SUCCESS;
  if (mode == kBootModeFlashUpdate || mode == kBootModeRecovery) {
    IgnoreStatus(RunFlashTool());
  } else {
    status = StartGraphicalSession();
  }
  if (!EFI_ERROR(status) && UpdateRequested()) IgnoreStatus(RunFlashTool());
  return status;
}

void TearDownDesktop() {
  ReleaseFlashTool();
  ReleaseChangeReviewPage();
  ReleaseTreeMapPage();
  ReleaseFanTuningPage();
  ReleaseDashboard();
  ReleaseAdvancedFrame();
  EndSessionDialogs();
  ReleaseConfirmBoxPage();
  ReleaseFrontPages();
  ReleaseBootMenu();
  ReleaseScreenCapture();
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
    RunRequestedBootMenu();
    status = OpenFirstPages();
    if (!EFI_ERROR(status)) RunEventLoop(GetApplication());
  }
  TearDownDesktop();
  return status;
}
