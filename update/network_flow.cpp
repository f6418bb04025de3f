// The internet update's flow over the connection page: its start from the
// update tool, the connection type buttons, the client's interfaces, and the
// end of an attempt on the status frame.
#include <algorithm>

#include "build_settings.h"
#include "engine/engine.h"
#include "engine/memory.h"
#include "frontend/owned_fields.h"
#include "frontend/page_display.h"
#include "platform/debug_port.h"
#include "platform/services.h"
#include "platform/uefi/ip4_config.h"
#include "update/connection_page.h"
#include "update/flash_strings.h"
#include "update/flash_tool.h"
#include "update/network_update.h"

[[clang::no_destroy]] constinit ConnectionState Connection;
constinit NetworkClientRecords ClientRecords;

namespace {

using namespace NetItem;
namespace S = NetString;

constexpr EFI_GUID kActiveFlagGuid = {0x4034591C, 0x48EA, 0x4CDC, {0x86, 0x4F, 0xE7, 0xCB, 0x61, 0xCF, 0xD0, 0xF2}};
constexpr UINT8 kPreviewChannel = 1;
constexpr UINTN kTwoCards = 2;

// "FTMActiveFlag": absent or 1 asks the preview server, anything else the
// release server.
bool PreviewChannel() {
  UINT8 flag = 0;
  UINTN size = sizeof(flag);
  const EFI_STATUS status =
      RuntimeServices().GetVariable(const_cast<CHAR16*>(u"FTMActiveFlag"), &kActiveFlagGuid, nullptr, &size, &flag);
  return EFI_ERROR(status) || size != sizeof(flag) || flag == kPreviewChannel;
}

PoolPtr<CHAR8> CopyHost(const char* name) {
  const UINTN length = AsciiStringLength(name);
  PoolPtr<CHAR8> copy = AllocateZeroed<CHAR8>(length + 1);
  if (copy) std::copy_n(name, length, copy.Get());
  return copy;
}

bool AllocateLogin(PoolPtr<CHAR16>& buffer) {
  if (!buffer) buffer = AllocateZeroed<CHAR16>(kLoginBufferChars);
  return static_cast<bool>(buffer);
}

// The second press of a type button: DHCP connects at once, the others
// open their frame first.
void GoOnWith(UINT8 selection) {
  Connection.selection = 0;
  ShowTypeMark();
  Connection.type = static_cast<LinkType>(selection);
  switch (Connection.type) {
    case LinkType::kDhcp:
      IgnoreStatus(InstallNetworkClientProtocols());
      if (!EFI_ERROR(ConnectNetwork())) CheckForNewerFirmware();
      return;
    case LinkType::kPppoe:
      ShowUpdateFrame(kPppoeFrame, kAccountBox);
      return;
    case LinkType::kFixed:
      ShowUpdateFrame(kFixedFrame, kFirstOctet);
      return;
    case LinkType::kNone:
      return;
  }
}

void Press(UINT8 selection) {
  if (Connection.selection == selection) {
    GoOnWith(selection);
    return;
  }
  Connection.selection = selection;
  ShowTypeMark();
}

// A fixed address needs a card that takes one: without the configuration
// protocol the address would silently not be set.
EFI_STATUS ConnectFixed() {
  const UINTN count = HandleBuffer::Locate(EFI_IP4_CONFIG_PROTOCOL_GUID).Handles().size();
  if (count == 0) return EFI_NOT_FOUND;
  Connection.nic = 0;
  EFI_STATUS status = ConnectNetwork();
  if (EFI_ERROR(status) && count == kTwoCards) {
    Connection.nic = 1;
    status = ConnectNetwork();
  }
  if (EFI_ERROR(status)) {
    EndNetworkSession(SessionEnd::kNoLink);
    return status;
  }
  CheckForNewerFirmware();
  return status;
}

template <typename Interface>
EFI_STATUS Open(const EFI_GUID& guid, Interface*& out) {
  void* found = nullptr;
  const EFI_STATUS status =
      BootServices().OpenProtocol(Connection.client_handle, &guid, &found, LibraryServices.ImageHandle,
                                  Connection.client_handle, EFI_OPEN_PROTOCOL_BY_DRIVER);
  // Opened before by this driver: the interface stays what that open gave.
  if (status == EFI_ALREADY_STARTED) {
    if (found != nullptr) out = static_cast<Interface*>(found);
    return out != nullptr ? EFI_SUCCESS : status;
  }
  out = EFI_ERROR(status) ? nullptr : static_cast<Interface*>(found);
  return status;
}

void MakeClientRecords() {
  if (ClientRecords.made) return;
  ClientRecords.cable = CableInterface();
  ClientRecords.pppoe = PppoeInterface();
  ClientRecords.dns = DnsInterface();
  ClientRecords.http = HttpInterface();
  ClientRecords.download = {
      .HTTPptr = nullptr, .Download_File = Download_File, .DownloadFileProgress = DownloadFileProgress};
  ClientRecords.release_pppoe = ReleasePppoeService;
  ClientRecords.release_dns = ReleaseDnsSession;
  ClientRecords.release_http = ReleaseHttpSession;
  ClientRecords.made = true;
}

}  // namespace

void StartNetworkUpdate(ItemDescriptor*) {
  if (CheckNetworkUpdateEnabled() != 1) return;
  Connection.preview = PreviewChannel();
  Connection.host = CopyHost(Connection.preview ? kPreviewHostName : kUpdateHostName);
  if (!Connection.host || !AllocateLogin(Connection.account) || !AllocateLogin(Connection.password)) return;
  BuildConnectionPage();
  if (Connection.root == nullptr) return;
  ResetConnectionFrames();
  if (Connection.established) CheckForNewerFirmware();
}

void OnCableButton(ItemDescriptor*) { Press(static_cast<UINT8>(LinkType::kDhcp)); }
void OnPppoeButton(ItemDescriptor*) { Press(static_cast<UINT8>(LinkType::kPppoe)); }
void OnFixedIpButton(ItemDescriptor*) { Press(static_cast<UINT8>(LinkType::kFixed)); }

void OnConnectionNextButton(ItemDescriptor*) {
  if (Connection.selection != 0) GoOnWith(Connection.selection);
}

void OnConnectionBackButton(ItemDescriptor*) { ShowUpdateFrame(kTypeFrame, NetItem::kDhcp); }

void OnConnectionCancelButton(ItemDescriptor*) {
  Connection.current_frame = kTypeFrame;
  ShowPage(Pages.return_page, nullptr);
}

void OnStatusOkButton(ItemDescriptor*) {
  Connection.current_frame = kTypeFrame;
  ShowPage(Pages.return_page, nullptr);
}

void OnConnectionOkButton(ItemDescriptor*) {
  if (Connection.type != LinkType::kPppoe && Connection.type != LinkType::kFixed) return;
  CommitConnectionBoxes(Connection.type);
  IgnoreStatus(InstallNetworkClientProtocols());
  if (Connection.type == LinkType::kFixed) {
    IgnoreStatus(ConnectFixed());
    return;
  }
  if (!EFI_ERROR(ConnectNetwork())) CheckForNewerFirmware();
}

EFI_STATUS InstallNetworkClientProtocols() {
  MakeClientRecords();
  const EFI_HANDLE image = LibraryServices.ImageHandle;
  ClientRecords.cable.ImageHandle = image;
  ClientRecords.pppoe.ImageHandle = image;
  ClientRecords.dns.ImageHandle = image;
  ClientRecords.http.ImageHandle = image;
  // Installed once on a handle of the client's own; a second install on
  // it fails and changes nothing.
  const bool fresh = Connection.client_handle == nullptr;
  const EFI_STATUS installed = BootServices().InstallMultipleProtocolInterfaces(
      &Connection.client_handle, &DNS_PROTOCOL_GUID, &ClientRecords.dns, &HTTP_PROTOCOL_GUID, &ClientRecords.http,
      &PPPOE_PROTOCOL_GUID, &ClientRecords.pppoe, &CABLE_PROTOCOL_GUID, &ClientRecords.cable, &DOWNLOAD_PROTOCOL_GUID,
      &ClientRecords.download, nullptr);
  if (fresh && EFI_ERROR(installed)) {
    Connection.client_handle = nullptr;
    return installed;
  }
  ClientRecords.pppoe.Handle = Connection.client_handle;
  ClientRecords.dns.Handle = Connection.client_handle;
  ClientRecords.http.Handle = Connection.client_handle;
  IgnoreStatus(Open(DNS_PROTOCOL_GUID, Connection.dns_client));
  IgnoreStatus(Open(HTTP_PROTOCOL_GUID, Connection.http));
  IgnoreStatus(Open(PPPOE_PROTOCOL_GUID, Connection.pppoe));
  IgnoreStatus(Open(CABLE_PROTOCOL_GUID, Connection.cable));
  return Open(DOWNLOAD_PROTOCOL_GUID, Connection.download);
}

void EndNetworkSession(SessionEnd reason) {
  SetStatusTextFromId(S::kStatusFirst, Connection.root, NetItem::kStatusFirst, S::kConnectionFailed);
  SetStatusTextFromId(S::kStatusSecond, Connection.root, NetItem::kStatusSecond, S::kCheckConnection);
  bool stop = false;
  switch (reason) {
    case SessionEnd::kNoIndex:
    case SessionEnd::kNoDownload:
      SetStatusTextFromId(S::kStatusFirst, Connection.root, NetItem::kStatusFirst, S::kFileNotFound);
      SetStatusTextFromId(S::kStatusSecond, Connection.root, NetItem::kStatusSecond, S::kServerFailed);
      stop = true;
      break;
    case SessionEnd::kLinkFailed:
      stop = true;
      break;
    case SessionEnd::kUpToDate:
      SetStatusTextFromId(S::kStatusFirst, Connection.root, NetItem::kStatusFirst, S::kSmile);
      SetStatusTextFromId(S::kStatusSecond, Connection.root, NetItem::kStatusSecond, S::kUpToDate);
      break;
    case SessionEnd::kNoLink:
      break;
  }
  if (stop) StopNetworkLink();
  for (const EFI_STRING_ID shown : {S::kStatusFirst, S::kStatusSecond}) {
    LogFlashToolText("update: status ", HiiStringOrEmpty(shown).Get());
  }
  Connection.current_frame = kTypeFrame;
  ShowPage(Pages.return_page, nullptr);
  ResetConnectionFrames();
  ShowUpdateFrame(kStatusFrame, NetItem::kStatusOk);
}

void StopNetworkLink() {
  if (!ClientRecords.made) return;
  const bool was_established = Connection.established;
  const LinkType link = was_established ? Connection.connected_type : Connection.type;
  if (Connection.http_session != nullptr) {
    if (was_established && Connection.http != nullptr) {
      IgnoreStatus(Connection.http->HTTP_Disconnect(Connection.http, Connection.http_session));
    }
    ClientRecords.release_http(Connection.http_session);
    Connection.http_session = nullptr;
  }
  if (Connection.http != nullptr) Connection.http->HTTPptr = nullptr;
  if (Connection.download != nullptr) Connection.download->HTTPptr = nullptr;
  ReleaseConnectionDns();
  if (link == LinkType::kDhcp && Connection.cable != nullptr) IgnoreStatus(Connection.cable->Stop(Connection.cable));
  if (Connection.pppoe_service != nullptr) {
    if (Connection.pppoe != nullptr)
      IgnoreStatus(Connection.pppoe->PPPOE_Stop(Connection.pppoe, Connection.pppoe_service));
    ClientRecords.release_pppoe(Connection.pppoe_service);
    Connection.pppoe_service = nullptr;
  }
  Connection.cable_devices.Release();
  Connection.pppoe_devices.Release();
  Connection.dns_devices.Release();
  Connection.http_devices.Release();
  ReleaseConnectionRoute();
  if (!was_established) return;
  SetStatusTextFromId(FlashString::kInternetLabel, FlashTool.root, FlashItem::kInternetButton,
                      FlashString::kInternetOffline);
  Connection.established = false;
}

void ReleaseConnection() {
  StopNetworkLink();
  ReleaseConnectionPage();
  OwnedFields = {};
  // The interfaces stay on their handle for the driver's life; a test's
  // firmware goes with the test, and the records with it.
  ClientRecords = {};
  Connection = {};
}
