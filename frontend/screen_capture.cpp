// F12: the frame is copied at once, the drive page asks for a USB drive,
// and the copy is written there as a BMP file.
#include "frontend/screen_capture.h"

#include <cstring>

#include "engine/engine.h"
#include "engine/format.h"
#include "engine/strings.h"
#include "frontend/list_answer.h"
#include "frontend/list_popup_style.h"
#include "frontend/message_box.h"
#include "frontend/page_display.h"
#include "frontend/static_values.h"
#include "frontend/usb_files.h"
#include "gui/application.h"
#include "gui/compositor.h"
#include "gui/update_queue.h"

constinit ScreenCaptureState ScreenCapture;

namespace {

constexpr uint32_t kRootRow = 1, kFrameRow = 4;
constexpr uint32_t kRootItem = 0xA00A, kDimItem = 0xA00B, kBandItem = 0xA00C, kFrameItem = 0xA00D, kPromptItem = 0xA00E,
                   kKeysItem = 0xA00F, kLineItem = 0xA010, kListItem = 0xA011, kCancelItem = 0xA013;
constexpr uint32_t kRootKind = 0x41008, kPromptKind = 0x10013, kButtonKind = 0x10015;
constexpr EFI_STRING_ID kSavedTitle = 413, kFailedTitle = 415, kNoDriveText = 416, kPromptString = 417,
                        kNotSupportedText = 0x1A2, kOutOfResourcesText = 0x1A3, kSavedInText = 0x1A4,
                        kCancelString = 0x39, kKeysString = 0x1A7;
constexpr uint32_t kTextValue = static_cast<uint32_t>(WidgetValueType::kString);
constexpr uint32_t kListValue = static_cast<uint32_t>(WidgetValueType::kOneOf);
constexpr uint16_t kEscapeScanCode = 0x17;
constexpr int32_t kAskForDrives = -1, kListLeft = -2;
constexpr UINTN kFileNameChars = 100;
constexpr UINTN kMessageChars = 160;

constexpr ItemTableRow kRows[] = {
    {OnScreenCapturePageKey, 0, 0, WidgetType::kAnimatedPageContainer, 0, kRootRow, kRootItem},
    {nullptr, 0, 0, WidgetType::kImageButton, kRootRow, 2, kDimItem},
    {nullptr, 0, 0, WidgetType::kImageButton, kRootRow, 3, kBandItem},
    {nullptr, 0, 0, WidgetType::kStackContainer, kRootRow, kFrameRow, kFrameItem},
    {nullptr, kPromptString, kTextValue, WidgetType::kTextLabel, kFrameRow, 5, kPromptItem},
    {nullptr, 0, 0, WidgetType::kLineShape, kFrameRow, 6, kLineItem},
    {nullptr, 0, kListValue, WidgetType::kListBox, kFrameRow, 7, kListItem},
    {LeaveScreenCapturePage, kCancelString, kTextValue, WidgetType::kItemButton, kRootRow, 8, kCancelItem},
    {nullptr, kKeysString, kTextValue, WidgetType::kTextLabel, kRootRow, 9, kKeysItem},
};
constexpr RowKind kKinds[] = {
    {kRootRow, kRootKind}, {5, kPromptKind},          {7, StaticKind::kListCallback},
    {8, kButtonKind},      {9, ItemKind::kTextLabel},
};

constexpr auto kStyles = ListPopupStyles(
    {kRootItem, kDimItem, kBandItem, kFrameItem, kPromptItem, kLineItem, kListItem, kCancelItem, kKeysItem});

// The drive page is freed from the loop's deferred pass: a close asked for
// by the page's own list or button must not destroy the widget whose
// callback is still running.
class DeferredPageRelease final : public CUpdateNode {
 public:
  void AddRef() override {}
  void Release() override {}
  void OnDeferredUpdate() override {
    if (close_pending == 0) return;
    close_pending = 0;
    FreeDrivePage();
  }
  static void FreeDrivePage() {
    if (ScreenCapture.root != nullptr) {
      DetachItemWidgets(ScreenCapture.root);
      ReleaseItemTree(ScreenCapture.root);
    }
    FreePoolBlock(ScreenCapture.nodes);
    ScreenCapture.nodes = nullptr;
    ScreenCapture.root = nullptr;
  }
  uint8_t close_pending = 0;
  uint8_t queued = 0;
};
[[clang::no_destroy]] constinit DeferredPageRelease PageRelease;

void ShowRememberedPage() { ShowPage(ScreenCapture.page, ScreenCapture.focus); }

void OnDriveListEvent(ItemDescriptor* descriptor, WidgetCallbackArgument argument, uint32_t, WidgetNotifyCode) {
  OnScreenCaptureDriveChoice(descriptor, argument.value_or(kAskForDrives));
}

void TellNoDrive() {
  ScreenCapture.no_drive_box_open = 1;
  IgnoreStatus(ShowMessageBoxIds(kFailedTitle, kNoDriveText, kMessageBoxOk, nullptr));
  ScreenCapture.no_drive_box_open = 0;
}

// The frame as last composed, one row after the other without the stride.
bool CopyFrame() {
  FreePoolBlock(ScreenCapture.frame);
  ScreenCapture.frame = nullptr;
  ScreenCapture.frame_bytes = 0;
  const std::optional<gfx::Bitmap>& frame = GetCompositor().frame;
  if (!frame || frame->Empty()) return false;
  const auto width = static_cast<uint32_t>(frame->Width());
  const auto height = static_cast<uint32_t>(frame->Height());
  const UINTN row_bytes = UINTN{width} * sizeof(gfx::Pixel);
  auto copy = AllocateZeroed<uint8_t>(row_bytes * height);
  if (!copy) return false;
  for (uint32_t y = 0; y < height; ++y) {
    std::memcpy(copy.Get() + y * row_bytes, frame->Row(static_cast<int32_t>(y)).data(), row_bytes);
  }
  ScreenCapture.frame = copy.Release();
  ScreenCapture.frame_bytes = row_bytes * height;
  ScreenCapture.width = width;
  ScreenCapture.height = height;
  return true;
}

EFI_STATUS WriteToDrive(UINTN drive, CHAR16 (&name)[kFileNameChars]) {
  EFI_TIME time{};
  IgnoreStatus(RuntimeServices().GetTime(&time, nullptr));
  FormatCaptureFileName(name, Volumes.UsbNames[drive], time);
  EFI_FILE_PROTOCOL* file =
      OpenVolumeFile(Volumes, name, EFI_FILE_MODE_CREATE | EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE);
  if (file == nullptr) return EFI_NOT_FOUND;
  const EFI_STATUS status =
      WriteScreenBmp(file, {ScreenCapture.frame, ScreenCapture.frame_bytes}, ScreenCapture.width, ScreenCapture.height);
  IgnoreStatus(file->Close(file));
  return status;
}

void TellResult(EFI_STATUS status, const CHAR16* name) {
  if (status == EFI_NOT_FOUND) {
    IgnoreStatus(ShowMessageBoxIds(kFailedTitle, kNotSupportedText, kMessageBoxOk, nullptr));
  } else if (EFI_ERROR(status)) {
    IgnoreStatus(ShowMessageBoxIds(kFailedTitle, kOutOfResourcesText, kMessageBoxOk, nullptr));
  } else {
    PoolPtr<CHAR16> saved_in(GetHiiString(EngineHiiHandle, kSavedInText, nullptr));
    CHAR16 text[kMessageChars] = {};
    FormatString(text, kMessageChars, u"%s %s", saved_in ? saved_in.Get() : u"", name);
    IgnoreStatus(ShowMessageBoxTitleId(kSavedTitle, text, kMessageBoxOk, nullptr));
  }
}

void SaveToDrive(UINTN drive) {
  CHAR16 name[kFileNameChars] = {};
  const EFI_STATUS status = WriteToDrive(drive, name);
  ShowPage(Pages.return_page, Pages.return_focus);
  TellResult(status, name);
  IgnoreStatus(FreeVolumeList());
  CloseScreenCaptureDrivePage();
  ShowRememberedPage();
}

}  // namespace

void CaptureScreenToUsb() {
  if (ScreenCapture.no_drive_box_open != 0) return;
  if (ScreenCapture.root != nullptr && Pages.current == ScreenCapture.root) return;
  ScreenCapture.page = Pages.current;
  ScreenCapture.focus = Pages.return_focus;
  if (EFI_ERROR(BuildVolumeList()) || Volumes.UsbVolumeCount == 0) {
    IgnoreStatus(FreeVolumeList());
    TellNoDrive();
    ShowRememberedPage();
    return;
  }
  if (!CopyFrame()) {
    IgnoreStatus(FreeVolumeList());
    return;
  }
  PageRelease.close_pending = 0;
  DeferredPageRelease::FreeDrivePage();
  BuildScreenCaptureDrivePage();
  ShowPage(ScreenCapture.root, nullptr);
}

void BuildScreenCaptureDrivePage() {
  ScreenCapture.nodes = BuildTableTree(kRows, kKinds, kStyles.data());
  ScreenCapture.root = TableTreeRoot(ScreenCapture.nodes, kRows);
  if (ScreenCapture.root == nullptr) return;
  ScreenCapture.root->interactive = 1;
  ItemNode* list = FindItemById(ScreenCapture.root, kListItem);
  if (list != nullptr && HasDescriptor(*list)) {
    list->interactive = 1;
    list->binding_kind = static_cast<uint32_t>(BindingKind::kOptionList);
    list->descriptor->Static()->on_event = OnDriveListEvent;
  }
  if (PageRelease.queued == 0) {
    AddUpdateNode(GetUpdateQueue(), &PageRelease);
    PageRelease.queued = 1;
  }
}

void OnScreenCaptureDriveChoice(ItemDescriptor*, int32_t choice) {
  if (choice == kAskForDrives) {
    ListCallbackAnswer = {Volumes.UsbDisplayNames, Volumes.UsbVolumeCount};
    return;
  }
  if (choice == kListLeft) {
    if (GetApplication().last_key.KeyData.Key.ScanCode == kEscapeScanCode) LeaveScreenCapturePage(nullptr);
    return;
  }
  if (choice < 0 || static_cast<UINT64>(choice) >= Volumes.UsbVolumeCount || ScreenCapture.frame == nullptr) return;
  SaveToDrive(static_cast<UINTN>(choice));
}

void OnScreenCapturePageKey(ItemDescriptor*) {
  if (GetApplication().last_key.KeyData.Key.ScanCode == kEscapeScanCode) LeaveScreenCapturePage(nullptr);
}

void LeaveScreenCapturePage(ItemDescriptor*) {
  IgnoreStatus(FreeVolumeList());
  CloseScreenCaptureDrivePage();
  ShowRememberedPage();
}

void CloseScreenCaptureDrivePage() {
  if (ScreenCapture.root == nullptr) return;
  PageRelease.close_pending = 1;
  MarkUpdatePending(&PageRelease);
}

void ReleaseScreenCapture() {
  PageRelease.close_pending = 0;
  DeferredPageRelease::FreeDrivePage();
  if (PageRelease.queued != 0) RemoveUpdateNode(GetUpdateQueue(), &PageRelease);
  PageRelease.queued = 0;
  FreePoolBlock(ScreenCapture.frame);
  ScreenCapture = {};
}
