// What the front page's buttons do, the boot of a BBS menu entry, and the
// screen kept across a boot or a launch from setup.
#include "boot/launch.h"
#include "boot/post_state.h"
#include "frontend/front_page.h"
#include "frontend/page_display.h"
#include "frontend/session.h"
#include "gui/application.h"
#include "platform/owned.h"
#include "textui/logo_screen.h"

namespace {

// The firmware's own shell, and the file tried when it cannot start.
constexpr EFI_GUID kShellFileGuid = {0xC57AD6B7, 0x0515, 0x40A8, {0x9D, 0x21, 0x55, 0x16, 0x52, 0x85, 0x4E, 0x37}};
constexpr const CHAR16* kShellFileName = u"shell.efi";

PLATFORM_POINTER_PROTOCOL* SessionPointerProtocol() {
  CPointerDevice* device = GetApplication().pointer_device;
  return device != nullptr ? device->protocol : nullptr;
}

}  // namespace

SavedScreen::SavedScreen() {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* gop = GraphicalSession.gop;
  if (gop == nullptr || gop->Mode == nullptr || gop->Mode->Info == nullptr) return;
  const UINT32 width = gop->Mode->Info->HorizontalResolution;
  const UINT32 height = gop->Mode->Info->VerticalResolution;
  auto pixels = AllocateZeroed<EFI_GRAPHICS_OUTPUT_BLT_PIXEL>(UINTN{width} * height);
  if (!pixels) return;
  if (EFI_ERROR(gop->Blt(gop, pixels.Get(), EfiBltVideoToBltBuffer, 0, 0, 0, 0, width, height, 0))) return;
  width_ = width;
  height_ = height;
  pixels_ = pixels.Release();
}

SavedScreen::~SavedScreen() { FreePoolBlock(pixels_); }

void SavedScreen::Restore() {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* gop = GraphicalSession.gop;
  if (gop == nullptr || pixels_ == nullptr) return;
  SelectClosestGopMode(width_, height_);
  IgnoreStatus(gop->Blt(gop, static_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(pixels_), EfiBltBufferToVideo, 0, 0, 0, 0,
                        width_, height_, 0));
}

bool BootingFromSetupAllowed() { return PostFlow.SetupOnly == 0; }

void BootFromSetup(uint16_t entry) {
  SavedScreen screen;
  PLATFORM_POINTER_PROTOCOL* pointer = SessionPointerProtocol();
  if (pointer != nullptr) IgnoreStatus(pointer->Suspend(pointer));
  IgnoreStatus(BootListEntryByIndex(entry, true));
  // The boot came back: the pointer, the mode and the picture as they were.
  if (pointer != nullptr) {
    IgnoreStatus(pointer->SetMode(pointer, kPointerSessionMode));
    IgnoreStatus(pointer->Resume(pointer));
  }
  screen.Restore();
}

void ExitToBootAction(ItemDescriptor*) { GetApplication().stop = 1; }

void LaunchShellAction(ItemDescriptor*) {
  if (!BootingFromSetupAllowed()) return;
  {
    SavedScreen screen;
    if (EFI_ERROR(BootFirmwareVolumeFile(kShellFileGuid))) IgnoreStatus(BootFileFromFileSystems(kShellFileName));
    screen.Restore();
  }
  ShowPage(Pages.return_page, Pages.return_focus);
}

void ShowBootListAction(ItemDescriptor*) { ShowPage(BootListPage.root, nullptr); }
void ShowBbsMenuAction(ItemDescriptor*) { ShowPage(BbsMenuPage.root, nullptr); }

bool ShowFrontPage() {
  if (FrontPage.root == nullptr) return false;
  Pages.return_page = FrontPage.root;
  Pages.return_focus = FrontPage.root->descriptor;
  ShowPage(FrontPage.root, FrontPage.root->descriptor);
  return true;
}

void BootBbsMenuEntry(ItemDescriptor& descriptor) {
  const StaticItemData* data = descriptor.Static();
  if (data == nullptr || !BootingFromSetupAllowed()) return;
  BootFromSetup(static_cast<uint16_t>(data->action));
  ShowPage(Pages.return_page, Pages.return_focus);
  if (data->handler != nullptr) data->handler(&descriptor);
}

void ReleaseFrontPages() {
  if (FrontPage.root != nullptr) {
    DetachItemWidgets(FrontPage.root);
    ReleaseItemTree(FrontPage.root);
  }
  FreePoolBlock(FrontPage.nodes);
  FrontPage = {};
  FreePoolBlock(FrontPageLayout.entries);
  FrontPageLayout = {};
  ReleaseBootListPage();
  ReleaseBbsMenuPage();
}
