// The internet update's connection page and the state of its connection.
// The page holds five frames of which one is shown at a time: the
// connection type, the PPPoE login, the fixed addresses, the note that
// offers a newer release, and the status of an attempt that ended. The
// state is global and lives as long as the driver: a connection that
// stands is used again when the update is opened once more.
#pragma once

#include <array>

#include "frontend/item_tree.h"
#include "platform/owned.h"
#include "platform/uefi/hii.h"
#include "update/download.h"
#include "update/net/client_protocols.h"
#include "update/net/dns_interface.h"
#include "update/net/http_client.h"
#include "update/net/pppoe_interface.h"

namespace NetItem {
inline constexpr uint32_t kPage = 0xAB832;
inline constexpr uint32_t kGround = 0xAB833;
inline constexpr uint32_t kBand = 0xAB834;
// The connection type.
inline constexpr uint32_t kTypeFrame = 0xAB835;
inline constexpr uint32_t kTypeTitle = 0xAB836;
inline constexpr uint32_t kTypeQuestion = 0xAB837;
inline constexpr uint32_t kTypeLine = 0xAB838;
inline constexpr uint32_t kTypeMark = 0xAB839;
inline constexpr uint32_t kDhcp = 0xAB83A;
inline constexpr uint32_t kPppoe = 0xAB83B;
inline constexpr uint32_t kFixedIp = 0xAB83C;
inline constexpr uint32_t kTypeNext = 0xAB83D;
inline constexpr uint32_t kTypeCancel = 0xAB83E;
// The PPPoE login.
inline constexpr uint32_t kPppoeFrame = 0xAB83F;
inline constexpr uint32_t kPppoeTitle = 0xAB840;
inline constexpr uint32_t kPppoeText = 0xAB841;
inline constexpr uint32_t kPppoeLine = 0xAB842;
inline constexpr uint32_t kAccountLabel = 0xAB843;
inline constexpr uint32_t kAccountBox = 0xAB844;
inline constexpr uint32_t kPasswordLabel = 0xAB845;
inline constexpr uint32_t kPasswordBox = 0xAB846;
inline constexpr uint32_t kPppoeBack = 0xAB847;
inline constexpr uint32_t kPppoeOk = 0xAB848;
// The fixed addresses: for each of the four, its label, then four octet
// boxes with a dot between two of them.
inline constexpr uint32_t kFixedFrame = 0xAB849;
inline constexpr uint32_t kFixedTitle = 0xAB84A;
inline constexpr uint32_t kFixedText = 0xAB84B;
inline constexpr uint32_t kFixedLine = 0xAB84C;
inline constexpr uint32_t kAddressRows = 0xAB84D;  // the first address's label
inline constexpr uint32_t kAddressRowIds = 8;      // label, 4 boxes, 3 dots
inline constexpr uint32_t kFirstOctet = kAddressRows + 1;
inline constexpr uint32_t kFixedBack = 0xAB86F;
inline constexpr uint32_t kFixedOk = 0xAB870;
// The note of a newer release.
inline constexpr uint32_t kNoteFrame = 0xAB871;
inline constexpr uint32_t kNotePicture = 0xAB872;
inline constexpr uint32_t kNoteTitle = 0xAB873;
inline constexpr uint32_t kNoteLatest = 0xAB874;
inline constexpr uint32_t kNoteFile = 0xAB875;
inline constexpr uint32_t kNoteQuestion = 0xAB876;
inline constexpr uint32_t kNoteDownloading = 0xAB877;
inline constexpr uint32_t kNoteOk = 0xAB878;
inline constexpr uint32_t kNoteCancel = 0xAB879;
// The status of an attempt that ended.
inline constexpr uint32_t kStatusFrame = 0xAB87A;
inline constexpr uint32_t kStatusFirst = 0xAB87B;
inline constexpr uint32_t kStatusSecond = 0xAB87C;
inline constexpr uint32_t kStatusOk = 0xAB87D;

// Octet box i (0-15, in page order), its item id.
constexpr uint32_t OctetBox(UINTN i) {
  const auto address = static_cast<uint32_t>(i / 4);
  const auto octet = static_cast<uint32_t>(i % 4);
  return kFirstOctet + address * kAddressRowIds + octet * 2;
}
}  // namespace NetItem

namespace NetString {
inline constexpr EFI_STRING_ID kInternetOnline = 598;
inline constexpr EFI_STRING_ID kConnectionTitle = 600;
inline constexpr EFI_STRING_ID kConnectionFailed = 601;
inline constexpr EFI_STRING_ID kCheckConnection = 602;
inline constexpr EFI_STRING_ID kFileNotFound = 603;
inline constexpr EFI_STRING_ID kServerFailed = 604;
inline constexpr EFI_STRING_ID kSmile = 605;
inline constexpr EFI_STRING_ID kUpToDate = 606;
inline constexpr EFI_STRING_ID kTypeQuestion = 607;
inline constexpr EFI_STRING_ID kDhcp = 608;
inline constexpr EFI_STRING_ID kPppoe = 609;
inline constexpr EFI_STRING_ID kFixedIp = 610;
inline constexpr EFI_STRING_ID kPppoeTitle = 611;
inline constexpr EFI_STRING_ID kPppoeText = 612;
inline constexpr EFI_STRING_ID kAccount = 613;
inline constexpr EFI_STRING_ID kPassword = 614;
inline constexpr EFI_STRING_ID kFixedTitle = 615;
inline constexpr EFI_STRING_ID kFixedText = 616;
inline constexpr EFI_STRING_ID kIpAddress = 617;  // then 618-620, one per address
inline constexpr EFI_STRING_ID kDot = 622;
inline constexpr EFI_STRING_ID kNoteTitle = 623;
inline constexpr EFI_STRING_ID kLatestFile = 624;
inline constexpr EFI_STRING_ID kNoteFile = 625;
inline constexpr EFI_STRING_ID kNoteQuestion = 626;
inline constexpr EFI_STRING_ID kDownloading = 627;
inline constexpr EFI_STRING_ID kStatusFirst = 628;
inline constexpr EFI_STRING_ID kStatusSecond = 629;
inline constexpr EFI_STRING_ID kBack = 630;
inline constexpr EFI_STRING_ID kOk = 632;
inline constexpr EFI_STRING_ID kCancel = 633;
inline constexpr EFI_STRING_ID kNoteOk = 634;
}  // namespace NetString

enum class LinkType : UINT8 { kNone = 0, kDhcp = 1, kPppoe = 2, kFixed = 3 };

// Why an attempt ends: the status frame's texts, and whether the link stops.
enum class SessionEnd : UINT8 { kNoLink = 0, kLinkFailed = 1, kNoIndex = 2, kNoDownload = 3, kUpToDate = 4 };

// A DeviceHandle member's answer: cleared when released, so that no list
// is freed twice.
struct DeviceList {
  PoolPtr<EFI_HANDLE> handles;
  UINTN count = 0;

  EFI_HANDLE At(UINTN index) const { return index < count ? handles.Get()[index] : nullptr; }
  void Release() {
    handles.Reset();
    count = 0;
  }
};

// The address account and password buffers hold: 512 bytes each.
inline constexpr UINTN kLoginBufferChars = 256;
inline constexpr UINTN kOctetCount = 16;
// The download path of the newest release: 99 characters and the end.
inline constexpr UINTN kDownloadPathChars = 100;

struct ConnectionState {
  UINT8 selection = 0;  // the type button pressed once: 1, 2, 3; 0 none
  LinkType type = LinkType::kNone;
  UINTN nic = 0;  // the card of the link: 0 or 1
  bool established = false;
  LinkType connected_type = LinkType::kNone;
  PoolPtr<CHAR8> host;  // the update server chosen by "FTMActiveFlag"
  bool preview = true;  // "FTMActiveFlag" absent or 1
  PoolPtr<CHAR16> account;
  PoolPtr<CHAR16> password;
  std::array<UINT16, kOctetCount> octets{};
  EFI_IP4_IPCONFIG_DATA route{};
  EFI_IP4_ROUTE_TABLE fixed_route{};  // the one route of a fixed address
  EFI_IPv4_ADDRESS own{};
  EFI_IPv4_ADDRESS mask{};
  EFI_IPv4_ADDRESS gateway{};
  EFI_IPv4_ADDRESS dns{};
  uint32_t current_frame = NetItem::kTypeFrame;
  ItemNode* nodes = nullptr;  // the page's node array, owned
  ItemNode* root = nullptr;
  DeviceList cable_devices;
  DeviceList pppoe_devices;
  DeviceList dns_devices;
  DeviceList http_devices;
  EFI_HANDLE client_handle = nullptr;  // where the client's interfaces are installed
  CableProtocol* cable = nullptr;
  PPPOEProtocol* pppoe = nullptr;
  DNSProtocol* dns_client = nullptr;
  HTTPProtocol* http = nullptr;
  DownloadProtocol* download = nullptr;
  PppoeClient* pppoe_service = nullptr;  // owned
  DnsSession* dns_session = nullptr;     // owned
  HttpSession* http_session = nullptr;   // owned
  NetworkConfigRecord pppoe_config{};    // the login and discovery of the link
  CHAR16 download_path[kDownloadPathChars] = {};
};
[[clang::no_destroy]] extern constinit ConnectionState Connection;

// The records installed on the client handle. They are made from the
// network client's members on first use; tests put records of their own in
// place before that.
struct NetworkClientRecords {
  bool made = false;
  CableProtocol cable{};
  PPPOEProtocol pppoe{};
  DNSProtocol dns{};
  HTTPProtocol http{};
  DownloadProtocol download{};
  decltype(&ReleasePppoeService) release_pppoe = nullptr;
  decltype(&ReleaseDnsSession) release_dns = nullptr;
  decltype(&ReleaseHttpSession) release_http = nullptr;
};
extern constinit NetworkClientRecords ClientRecords;

// The page.
void BuildConnectionPage();
void ReleaseConnectionPage();
ItemNode* ConnectionItem(uint32_t item_id);
void ShowUpdateFrame(uint32_t frame, uint32_t focus);
void HideUpdateFrame(uint32_t frame);
// Shows the connection page on the type frame, the other frames hidden.
void ResetConnectionFrames();
void SetItemTextAndRefresh(EFI_STRING_ID id, const CHAR16* text, ItemNode* root, uint32_t item);
void SetStatusTextFromId(EFI_STRING_ID target, ItemNode* root, uint32_t item, EFI_STRING_ID source);
// The type frame's mark under the button pressed once.
void ShowTypeMark();
// The edit boxes: their values and limits come from here; a commit stores
// the box's text or octet (item id) from LentCommitValue.
void InstallConnectionFields();
void CommitConnectionField(uint32_t item);
// Offers Enter to the boxes of a type's frame, so that each commits what it
// shows.
void CommitConnectionBoxes(LinkType type);

// The buttons.
void OnCableButton(ItemDescriptor* descriptor);
void OnPppoeButton(ItemDescriptor* descriptor);
void OnFixedIpButton(ItemDescriptor* descriptor);
void OnConnectionNextButton(ItemDescriptor* descriptor);
void OnConnectionBackButton(ItemDescriptor* descriptor);
void OnConnectionOkButton(ItemDescriptor* descriptor);
void OnStatusOkButton(ItemDescriptor* descriptor);
void OnConnectionCancelButton(ItemDescriptor* descriptor);

// The connection.
[[nodiscard]] EFI_STATUS InstallNetworkClientProtocols();
[[nodiscard]] EFI_STATUS ConnectNetwork();
void EndNetworkSession(SessionEnd reason);
// Stops the link of the attempt or of the session that stands, and frees
// what the client handed out for it.
void StopNetworkLink();
void ReleaseConnectionDns();
void ReleaseConnectionRoute();
// Frees everything the connection holds; the driver's clean-up and tests.
void ReleaseConnection();

// The newer release.
void CheckForNewerFirmware();
void DownloadAndFlashFirmware(ItemDescriptor* descriptor);
// The version of the running firmware as the index writes versions: the
// digits of its two version parts read as one decimal number.
UINT64 RunningFirmwareVersion();
// The index's path on the server for the preview or the release channel;
// false when it would not fit `out`.
bool BuildIndexPath(bool preview, std::span<CHAR8> out);
