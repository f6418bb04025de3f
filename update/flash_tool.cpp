// The update tool's entry, its leaving, and the choice of a drive.
#include "update/flash_tool.h"

#include "engine/memory.h"
#include "engine/strings.h"
#include "frontend/page_display.h"
#include "frontend/update_capsule.h"
#include "frontend/update_upcalls.h"
#include "gui/application.h"
#include "platform/board/key_code.h"
#include "platform/debug_port.h"
#include "platform/services.h"
#include "update/flash_strings.h"

constinit FlashToolState FlashTool;

namespace {

// Every message of the tool goes to the debug log too: an update is what a
// board's maker follows from outside when a user reports a refusal.
EFI_STATUS SayIds(EFI_STRING_ID title, EFI_STRING_ID text, UINT8 type, UINT8* result) {
  LogFlashToolText("update: says ", HiiStringOrEmpty(text).Get());
  return ShowMessageBoxIds(title, text, type, result);
}

EFI_STATUS SayTitleId(EFI_STRING_ID title, const CHAR16* text, UINT8 type, UINT8* result) {
  LogFlashToolText("update: says ", text);
  return ShowMessageBoxTitleId(title, text, type, result);
}

EFI_STATUS SayTexts(const CHAR16* title, const CHAR16* text, UINT8 type, UINT8* result) {
  LogFlashToolText("update: says ", title);
  return ShowMessageBoxTexts(title, text, type, result);
}

}  // namespace

constinit FlashToolDialogs FlashToolAsk = {SayIds, SayTitleId, SayTexts};
constinit FlashToolNetworkCalls FlashToolNetwork = {CheckNetworkUpdateEnabled, StartNetworkUpdate};

void LogFlashToolText(std::string_view prefix, const CHAR16* text) {
  constexpr UINTN kLineChars = 400;
  char line[kLineChars + 1] = {};
  UINTN length = 0;
  for (; text != nullptr && text[length] != 0 && length < kLineChars; ++length) {
    const CHAR16 c = text[length];
    line[length] = c >= u' ' && c <= u'~' ? static_cast<char>(c) : '?';
  }
  DebugPortWrite(prefix);
  DebugPortLine(std::string_view(line, length));
}

namespace {

constexpr EFI_GUID kBoardItemControlGuid = {
    0x0024FD50, 0x3BC1, 0x436C, {0xBD, 0xDD, 0x2C, 0x92, 0x51, 0x5C, 0x12, 0x85}};
constexpr UINTN kBoardItemControlBytes = 29;
constexpr UINTN kLogoRowByte = 9;
constexpr UINTN kInternetSwitchByte = 24;
constexpr EFI_GUID kUpdateRequestGuid = {0x96569704, 0xFCF8, 0x4D11, {0x99, 0x72, 0x95, 0xC0, 0xE1, 0xFF, 0x65, 0xB7}};
constexpr UINT32 kUpdateRequestAttributes = EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS;
constexpr UINT16 kEscapeScanCode = 0x17;

void ReadBoardItemControl() {
  UINT8 bytes[kBoardItemControlBytes] = {};
  UINTN size = sizeof bytes;
  if (EFI_ERROR(RuntimeServices().GetVariable(const_cast<CHAR16*>(u"SIBoardItemControl"),
                                              const_cast<EFI_GUID*>(&kBoardItemControlGuid), nullptr, &size, bytes))) {
    return;
  }
  FlashTool.logo_hidden = size > kLogoRowByte ? bytes[kLogoRowByte] : 0;
  FlashTool.internet_switch = size > kInternetSwitchByte ? bytes[kInternetSwitchByte] : 0;
}

void FindVolumes() {
  FlashTool.volumes = !EFI_ERROR(BuildVolumeList()) && Volumes.VolumeCount > 0;
  if (!FlashTool.volumes) IgnoreStatus(FreeVolumeList());
}

void ListDrives() {
  const UINTN count = static_cast<UINTN>(Volumes.VolumeCount);
  PoolPtr<CHAR16*> texts = AllocateZeroed<CHAR16*>(count + 1);
  if (!texts) return;
  for (UINTN i = 0; i < count; ++i) texts.Get()[i] = DuplicateString(Volumes.SizedNames[i]);
  FillFlashList(FlashTool.drives, FlashItem::kDriveList, std::span(texts.Get(), count), OnFlashDriveChoice);
}

// The update request is consumed: the next boot goes on as usual.
EFI_STATUS ConsumeUpdateRequest() {
  UINT8 request = 0;
  UINTN size = sizeof request;
  IgnoreStatus(RuntimeServices().GetVariable(const_cast<CHAR16*>(u"EnterVimoUpdate"),
                                             const_cast<EFI_GUID*>(&kUpdateRequestGuid), nullptr, &size, &request));
  request = 0;
  return RuntimeServices().SetVariable(const_cast<CHAR16*>(u"EnterVimoUpdate"),
                                       const_cast<EFI_GUID*>(&kUpdateRequestGuid), kUpdateRequestAttributes,
                                       sizeof request, &request);
}

INT64 IndexOf(const ItemDescriptor* descriptor) {
  if (descriptor == nullptr || descriptor == NoDescriptor() || descriptor->Static() == nullptr) return -1;
  return descriptor->Static()->action;
}

}  // namespace

EFI_STATUS RunFlashTool() {
  FindVolumes();
  ReadBoardItemControl();
  SetDrivePath(FlashTool.path, 0);
  BuildFlashToolPage();
  SetPathLine(nullptr);
  ShowRunningFirmwareInfo();
  if (FlashTool.volumes) {
    ListDrives();
    ListFlashToolDirectory();
  }
  FlashTool.kept_return_page = Pages.return_page;
  FlashTool.kept_return_focus = Pages.return_focus;
  ShowFlashToolPage(nullptr);
  SetFlashProgressVisible(2);
  Pages.return_page = FlashTool.root;
  DebugPortLine("update: flash tool opened");
  RunUnattendedCapsuleUpdate();
  const std::optional<UINT32> mode = HandOffBootMode();
  if (FlashTool.internet_switch != 0 && mode != kBootModeFlashUpdate && mode != kBootModeRecovery) {
    BuildUpdateMethodPage();
    ShowUpdateMethodPage();
  }
  return ConsumeUpdateRequest();
}

EFI_STATUS OpenFlashToolAction() { return RunFlashTool(); }

void ReleaseFlashTool() {
  ReleaseUpdateMethodPage();
  ReleaseFlashToolPage();
  if (FlashTool.volumes) IgnoreStatus(FreeVolumeList());
  FlashTool = {};
}

void LeaveFlashTool() {
  DebugPortLine("update: leaving asked");
  UINT8 answer = kMessageBoxRefused;
  IgnoreStatus(FlashToolAsk.ids(FlashString::kToolBoxTitle, FlashString::kLeaveTool, kMessageBoxYesNo, &answer));
  if (answer != kMessageBoxConfirmed) {
    ShowPage(Pages.return_page, nullptr);
    return;
  }
  Pages.return_page = FlashTool.kept_return_page;
  Pages.return_focus = FlashTool.kept_return_focus;
  FlashTool.method = FlashMethod::kNone;
  if (HandOffBootMode() == kBootModeRecovery) {
    RuntimeServices().ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
    return;
  }
  // Opened at the start of the session, the tool has no page to go back to:
  // leaving it ends the session and the boot goes on.
  if (Pages.return_page == nullptr) {
    GetApplication().stop = 1;
    return;
  }
  ShowPage(Pages.return_page, Pages.return_focus);
}

void OnFlashToolExit(ItemDescriptor*) { LeaveFlashTool(); }

void OnFlashToolKey(ItemDescriptor*) {
  if (GetApplication().last_key.KeyData.Key.ScanCode == kEscapeScanCode) LeaveFlashTool();
}

void OnFlashDriveChoice(ItemDescriptor* descriptor) { ChooseFlashDrive(IndexOf(descriptor)); }

void OnFlashFileChosen(ItemDescriptor* descriptor) { IgnoreStatus(ChooseFlashFile(IndexOf(descriptor))); }

void ChooseFlashDrive(INT64 index) {
  if (index == -2) {
    LeaveFlashTool();
    return;
  }
  if (index < 0 || static_cast<UINT64>(index) >= Volumes.VolumeCount) return;
  SetDrivePath(FlashTool.path, static_cast<UINT64>(index));
  ListFlashToolDirectory();
}
