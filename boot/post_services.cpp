// The hand-over to the graphical POST and the once-per-boot setup entry.
#include "boot/post_services.h"

#include "boot/bootoptions.h"
#include "boot/frontend_upcalls.h"
#include "boot/launch.h"
#include "boot/protocol_event.h"
#include "engine/engine.h"
#include "engine/firmware_services.h"
#include "engine/hooks.h"
#include "engine/post_status.h"
#include "engine/strings.h"
#include "engine/upcalls.h"
#include "platform/board/graphical_post.h"
#include "textui/bgrt.h"
#include "textui/graphical_post.h"
#include "textui/graphics.h"
#include "textui/screen.h"

namespace {

// Told to listeners before and after the setup-entry work.
constexpr EFI_GUID kSetupEntryEventGuid = {
    0x71202EEE, 0x5F53, 0x40D9, {0x9A, 0xB3, 0x9E, 0x0C, 0x26, 0xD9, 0x66, 0x57}};
constexpr UINT32 kSetupEntryProgressCode = 0x03050007;

constinit bool SetupEntryDone = false;

// What the driver shares, by id.
enum class GraphicalPostData : UINTN {
  EngineHiiHandle = 0,
  LanguageList = 3,  // the records and the count
  GraphicsOutput = 4,
  PostStatus = 5,
  QuietBoot = 6,
  LogoAreaOverride = 7,
  BootDisabledMarker = 8,
  DriverDisabledMarker = 9,
  BgrtTable = 12,
  BgrtTableKey = 13,
};

struct SharedItem {
  GraphicalPostData Id;
  void* Address;
  void* SecondAddress;
};

}  // namespace

EFI_STATUS ShareDataWithGraphicalPost() {
  if (GraphicalPost == nullptr) {
    void* found = nullptr;
    if (EFI_STATUS status = BootServices().LocateProtocol(&GRAPHICAL_POST_PROTOCOL_GUID, nullptr, &found);
        EFI_ERROR(status)) {
      return status;
    }
    GraphicalPost = static_cast<GRAPHICAL_POST_PROTOCOL*>(found);
  }
  const SharedItem items[] = {
      {GraphicalPostData::EngineHiiHandle, &EngineHiiHandle, &EngineHiiHandle},
      {GraphicalPostData::LanguageList, &Languages.Records, &Languages.Count},
      {GraphicalPostData::GraphicsOutput, &GraphicsOutput, &GraphicsOutput},
      {GraphicalPostData::PostStatus, &CurrentPostStatus, &CurrentPostStatus},
      {GraphicalPostData::QuietBoot, &QuietBootFlag(), &QuietBootFlag()},
      {GraphicalPostData::LogoAreaOverride, &LogoAreaOverride, &LogoAreaOverride},
      {GraphicalPostData::BootDisabledMarker, &BootOptions.BootDisabledMarker, &BootOptions.BootDisabledMarker},
      {GraphicalPostData::DriverDisabledMarker, &BootOptions.DriverDisabledMarker, &BootOptions.DriverDisabledMarker},
      {GraphicalPostData::BgrtTable, &Bgrt.Table, &Bgrt.Table},
  };
  for (const SharedItem& item : items) {
    IgnoreStatus(GraphicalPost->SetSharedData(static_cast<UINTN>(item.Id), TRUE, item.Address, item.SecondAddress));
  }
  const EFI_STATUS last =
      GraphicalPost->SetSharedData(static_cast<UINTN>(GraphicalPostData::BgrtTableKey), TRUE, &Bgrt.Key, &Bgrt.Key);
  // Only the hand-over decides whether callers may forward their work.
  IgnoreStatus(GraphicalPost->Initialize(LibraryServices.ImageHandle, LibraryServices.SystemTable));
  return last;
}

void ProcessSetupEntry() {
  if (SetupEntryDone) return;
  SetupEntryDone = true;
  SignalProtocolEvent(kSetupEntryEventGuid);
  SetupEntryHook();
  if (CurrentPostStatus == PostStatus::SetupEntry || CurrentPostStatus == PostStatus::SetupRunning) {
    SelectGopMode1024();
  }
  SignalProtocolEvent(kSetupEntryEventGuid);
  IgnoreStatus(ReportStatusCode(kStatusCodeProgress, kSetupEntryProgressCode));
}

void ResetSetupEntryState() { SetupEntryDone = false; }
