// The internet update's connection page and its newer-release check,
// through the real event loop and the driver's strings, over a network
// client that the test plays: cards that do or do not get an address, a
// DNS server that answers, times out or refuses, and an update server whose
// index and release the test chooses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_settings.h"
#include "engine/engine.h"
#include "engine/strings.h"
#include "frontend/page_display.h"
#include "gui/layer.h"
#include "gui/widgets/widget.h"
#include "platform/uefi/ip4_config.h"
#include "tests/host/frontend/dialog_fixture.h"
#include "update/connection_page.h"
#include "update/download_box.h"
#include "update/flash_strings.h"
#include "update/flash_tool.h"
#include "update/net/client_addresses.h"
#include "update/network_update.h"

namespace {

using namespace NetItem;

constexpr EFI_GUID kStackGuid = {0xD1405D16, 0x7AFC, 0x4695, {0xBB, 0x12, 0x41, 0x45, 0x9D, 0x36, 0x95, 0xA2}};
constexpr EFI_GUID kActiveFlagGuid = {0x4034591C, 0x48EA, 0x4CDC, {0x86, 0x4F, 0xE7, 0xCB, 0x61, 0xCF, 0xD0, 0xF2}};
const Ipv4Address kFallback = std::to_array(kFallbackDnsServer);
const Ipv4Address kPppoeDns = {10, 64, 0, 53};

EFI_HANDLE Card(UINTN index) { return reinterpret_cast<EFI_HANDLE>(0x1000 + index * 0x10); }

UINTN CardIndex(EFI_HANDLE handle) { return (reinterpret_cast<UINTN>(handle) - 0x1000) / 0x10; }

std::string Release(const std::string& version, const std::string& path) {
  return "<version>" + version + "\r\n<release-date>29/12/2026\r\n<path> " + path + "\r\n";
}

// The network client as the test plays it.
struct PlayedClient {
  static inline PlayedClient* current = nullptr;

  UINTN cards = 1;
  std::vector<EFI_STATUS> start = {EFI_SUCCESS};  // the DHCP answer of each card
  std::vector<UINTN> started;
  EFI_STATUS pppoe_init = EFI_SUCCESS;  // the first card's PPPoE set-up
  std::string login_name;
  std::string login_password;
  std::vector<EFI_STATUS> lookups = {EFI_SUCCESS};  // in turn; the last repeats
  UINTN lookup_count = 0;
  std::vector<Ipv4Address> dns_servers;  // asked by each DNSInit
  std::vector<UINTN> dns_cards;
  UINTN dns_open = 0;
  std::vector<UINTN> http_cards;
  UINTN http_inits = 0;
  UINTN disconnects = 0;
  std::string index_text = Release("1", "\\fw\\OLD.CAP");
  EFI_STATUS index_status = EFI_SUCCESS;
  std::string index_host;
  std::string index_path;
  EFI_STATUS download_status = EFI_SUCCESS;
  std::string download_path;
  std::vector<UINT8> image = {1, 2, 3, 4};
  int tokens[4] = {};

  static EFI_STATUS Devices(UINTN* count, EFI_HANDLE** handles) {
    *count = current->cards;
    auto list = AllocateZeroed<EFI_HANDLE>(current->cards);
    for (UINTN i = 0; i < current->cards; ++i) list.Get()[i] = Card(i);
    *handles = list.Release();
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI CableDevices(CableProtocol*, UINTN* count, EFI_HANDLE** handles) {
    return Devices(count, handles);
  }
  static EFI_STATUS EFIAPI Start(CableProtocol*, EFI_HANDLE card, EFI_IP4_IPCONFIG_DATA* result) {
    const UINTN index = CardIndex(card);
    current->started.push_back(index);
    const EFI_STATUS status = current->start[std::min(index, current->start.size() - 1)];
    if (EFI_ERROR(status)) return status;
    auto route = AllocateZeroed<EFI_IP4_ROUTE_TABLE>(1);
    route.Get()->GatewayAddress = {{10, 0, 2, 2}};
    *result = {{{10, 0, 2, 15}}, {{255, 255, 255, 0}}, 1, route.Release()};
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI CableStop(CableProtocol*) { return EFI_SUCCESS; }

  static EFI_STATUS EFIAPI PppoeDevices(PPPOEProtocol*, UINTN* count, EFI_HANDLE** handles) {
    return Devices(count, handles);
  }
  static EFI_STATUS EFIAPI PppoeInit(PPPOEProtocol*, EFI_HANDLE card, PppoeClient** service,
                                     NetworkConfigRecord* config) {
    current->login_name = config->Login_Name;
    current->login_password = config->Login_Password;
    if (CardIndex(card) == 0 && EFI_ERROR(current->pppoe_init)) return current->pppoe_init;
    *service = reinterpret_cast<PppoeClient*>(&current->tokens[0]);
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Discovery(PPPOEProtocol*, PppoeClient*) { return EFI_SUCCESS; }
  static EFI_STATUS EFIAPI Session(PPPOEProtocol*, PppoeClient*, EFI_IPv4_ADDRESS* local, EFI_IPv4_ADDRESS* dns) {
    *local = {{10, 64, 0, 9}};
    std::ranges::copy(kPppoeDns, dns->Addr);
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI PppoeStop(PPPOEProtocol*, PppoeClient*) { return EFI_SUCCESS; }
  static void ReleasePppoe(PppoeClient*) {}

  static EFI_STATUS EFIAPI DnsDevices(DNSProtocol*, UINTN* count, EFI_HANDLE** handles) {
    return Devices(count, handles);
  }
  static EFI_STATUS EFIAPI DnsInit(DNSProtocol*, DnsSession** session, const EFI_IPv4_ADDRESS*) {
    current->dns_servers.push_back(ClientAddresses().DnsServerAddress);
    ++current->dns_open;
    *session = reinterpret_cast<DnsSession*>(&current->tokens[1]);
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI DnsConnect(DNSProtocol*, EFI_HANDLE card, EFI_IP4_IPCONFIG_DATA*, DnsSession*) {
    current->dns_cards.push_back(CardIndex(card));
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Lookup(DNSProtocol*, DnsSession*, const CHAR8*) {
    const auto& answers = current->lookups;
    const EFI_STATUS status = answers[std::min(current->lookup_count++, answers.size() - 1)];
    if (status == EFI_SUCCESS) ClientAddresses().ResolvedServerAddress = {192, 0, 2, 80};
    return status;
  }
  static EFI_STATUS EFIAPI IndexLookup(DNSProtocol*, DnsSession*) { return EFI_UNSUPPORTED; }
  static void ReleaseDns(DnsSession*) { --current->dns_open; }

  static EFI_STATUS EFIAPI HttpDevices(HTTPProtocol*, UINTN* count, EFI_HANDLE** handles) {
    return Devices(count, handles);
  }
  static EFI_STATUS EFIAPI HttpInit(HTTPProtocol*, HttpSession** session, const EFI_IPv4_ADDRESS*,
                                    const EFI_IPv4_ADDRESS*) {
    ++current->http_inits;
    *session = new HttpSession{};
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI HttpConnect(HTTPProtocol*, EFI_HANDLE card, EFI_IP4_IPCONFIG_DATA*, HttpSession*) {
    current->http_cards.push_back(CardIndex(card));
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI GetIndex(HTTPProtocol*, HttpSession* session, const CHAR8* host, const CHAR8* path) {
    current->index_host = host;
    current->index_path = path;
    if (EFI_ERROR(current->index_status)) return current->index_status;
    const auto& text = current->index_text;
    return AnalyzeIdx(*session, {reinterpret_cast<const UINT8*>(text.data()), text.size()});
  }
  static EFI_STATUS EFIAPI Disconnect(HTTPProtocol*, HttpSession*) {
    ++current->disconnects;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Download(DownloadProtocol*, const CHAR8*, const CHAR8* path, UINT8, UINT8, UINT8** image,
                                    UINT64* size) {
    current->download_path = path;
    if (EFI_ERROR(current->download_status)) return current->download_status;
    *image = current->image.data();
    *size = current->image.size();
    return EFI_SUCCESS;
  }

  void Install() {
    current = this;
    ClientRecords.cable = {nullptr, CableDevices, Start, CableStop};
    ClientRecords.pppoe = {nullptr, nullptr, PppoeDevices, PppoeInit, Discovery, Session, PppoeStop};
    ClientRecords.dns = {nullptr, nullptr, DnsDevices, DnsInit, DnsConnect, Lookup, IndexLookup};
    HTTPProtocol http = HttpInterface();
    http.DeviceHandle = HttpDevices;
    http.HTTPInit = HttpInit;
    http.HTTPConnect = HttpConnect;
    http.HTTP_GetIdx = GetIndex;
    http.HTTP_Disconnect = Disconnect;
    ClientRecords.http = http;
    ClientRecords.download = {nullptr, Download, nullptr};
    ClientRecords.release_pppoe = ReleasePppoe;
    ClientRecords.release_dns = ReleaseDns;
    ClientRecords.release_http = ReleaseHttpSession;
    ClientRecords.made = true;
  }
};

class NetworkFlowTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    current = this;
    FlashToolAsk = {AskIds, AskTitleId, AskTexts};
    // The network stack is on: the update goes on without asking.
    fake.Variables().Put(u"NetworkStackVar", kStackGuid, {1, 0, 0, 0, 0, 0, 0, 0});
    ClientAddresses() = {};
    client.Install();
  }
  void TearDown() override {
    ReleaseConnection();
    EXPECT_EQ(client.dns_open, 0u) << "a DNS session was left open";
    FlashToolAsk = {ShowMessageBoxIds, ShowMessageBoxTitleId, ShowMessageBoxTexts};
    PlayedClient::current = nullptr;
    current = nullptr;
    DialogsTest::TearDown();
  }

  // Starts anew: the page opened, nothing connected, the client fresh.
  void Restart(const PlayedClient& with) {
    ReleaseConnection();
    client = with;
    client.Install();
    StartNetworkUpdate(nullptr);
    ASSERT_NE(Connection.root, nullptr);
  }

  void PressTwice(ItemHandler button) {
    button(nullptr);
    button(nullptr);
  }

  static bool Visible(uint32_t item) {
    ItemNode* node = ConnectionItem(item);
    const CLayer* layer = node != nullptr ? LayerOf(*node) : nullptr;
    return layer != nullptr && layer->GetVisible();
  }
  static std::u16string String(EFI_STRING_ID id) {
    PoolPtr<CHAR16> text(GetHiiString(EngineHiiHandle, id, u"en-US"));
    return text ? std::u16string(text.Get()) : u"";
  }
  static std::u16string Status() { return String(NetString::kStatusFirst) + u" / " + String(NetString::kStatusSecond); }

  static EFI_STATUS AskIds(EFI_STRING_ID, EFI_STRING_ID text, UINT8, UINT8* result) {
    current->asked.push_back(String(text));
    if (result != nullptr) *result = kMessageBoxConfirmed;
    return EFI_SUCCESS;
  }
  static EFI_STATUS AskTitleId(EFI_STRING_ID, const CHAR16* text, UINT8, UINT8* result) {
    current->asked.push_back(text);
    if (result != nullptr) *result = kMessageBoxConfirmed;
    return EFI_SUCCESS;
  }
  static EFI_STATUS AskTexts(const CHAR16*, const CHAR16* text, UINT8, UINT8* result) {
    return AskTitleId(0, text, 0, result);
  }

  static inline NetworkFlowTest* current = nullptr;
  PlayedClient client;
  std::vector<std::u16string> asked;
};

const std::u16string kConnectionFailed = u"Connection Failed. / Please check your network connection and try again.";
const std::u16string kFileNotFound =
    u"File not found! / Server connection failed.\r\nPlease check your connection and try again.";
const std::u16string kUpToDate = u":) / BIOS version is already up to date!";

TEST_F(NetworkFlowTest, ThePageOpensOnTheTypeFrameAndTheFlagChoosesServerAndIndex) {
  struct Case {
    std::vector<UINT8> flag;  // empty: absent
    const char* host;
    std::string path;
  };
  const std::string board = kIndexBoardName;
  const Case cases[] = {
      {{}, kPreviewHostName, "/firmware/index/preview/" + board + ".idx"},
      {{1}, kPreviewHostName, "/firmware/index/preview/" + board + ".idx"},
      {{0}, kUpdateHostName, "/firmware/index/release/" + board + ".idx"},
      {{7}, kUpdateHostName, "/firmware/index/release/" + board + ".idx"},
  };
  for (const Case& c : cases) {
    if (!c.flag.empty()) fake.Variables().Put(u"FTMActiveFlag", kActiveFlagGuid, c.flag);
    Restart(PlayedClient{});
    UINTN rows = Connection.root->item_id == kPage ? 1 : 0;
    for (uint32_t item = kPage + 1; item <= kStatusOk; ++item) rows += ConnectionItem(item) != nullptr;
    EXPECT_EQ(rows, 74u);
    EXPECT_EQ(Pages.current, Connection.root);
    EXPECT_TRUE(Visible(kTypeFrame));
    for (const uint32_t frame : {kPppoeFrame, kFixedFrame, kNoteFrame, kStatusFrame}) EXPECT_FALSE(Visible(frame));
    EXPECT_NE(ConnectionItem(kDhcp)->widget->focused, 0);
    Pass();
    Snapshot("connection_type");
    // The first press only selects; the second connects.
    OnCableButton(nullptr);
    EXPECT_TRUE(client.started.empty());
    EXPECT_TRUE(Visible(kTypeMark));
    OnCableButton(nullptr);
    EXPECT_EQ(client.index_host, c.host);
    EXPECT_EQ(client.index_path, c.path);
    EXPECT_EQ(Status(), kUpToDate);
    EXPECT_TRUE(Visible(kStatusFrame));
    Pass();
    Snapshot("connection_status");
  }
}

TEST_F(NetworkFlowTest, DhcpTriesTheSecondCardOnlyWhenTheFirstFails) {
  struct Case {
    UINTN cards;
    std::vector<EFI_STATUS> start;
    std::vector<UINTN> started;
    bool connected;
  };
  const Case cases[] = {
      {1, {EFI_TIMEOUT}, {0}, false},
      {2, {EFI_SUCCESS}, {0}, true},
      {2, {EFI_TIMEOUT, EFI_SUCCESS}, {0, 1}, true},
      {2, {EFI_TIMEOUT, EFI_NO_MEDIA}, {0, 1}, false},
      {3, {EFI_TIMEOUT, EFI_SUCCESS}, {0}, false},  // only a pair of cards is tried
  };
  for (const Case& c : cases) {
    PlayedClient played;
    played.cards = c.cards;
    played.start = c.start;
    Restart(played);
    Connection.nic = 1;  // what an earlier attempt left changes nothing
    PressTwice(OnCableButton);
    EXPECT_EQ(client.started, c.started);
    EXPECT_EQ(Connection.established, c.connected);
    if (c.connected) {
      // Name and server are reached through the card that has the address.
      EXPECT_EQ(client.dns_cards, std::vector<UINTN>{c.started.back()});
      EXPECT_EQ(client.http_cards, std::vector<UINTN>{c.started.back()});
    } else {
      EXPECT_EQ(Status(), kConnectionFailed);
      EXPECT_EQ(client.http_inits, 0u);
    }
  }
}

TEST_F(NetworkFlowTest, ATimedOutLookupIsAskedAgainOfTheFallbackServerTwice) {
  struct Case {
    LinkType type;
    std::vector<EFI_STATUS> lookups;
    UINTN cards;
    std::vector<Ipv4Address> servers;
    bool connected;
  };
  const Ipv4Address typed = {10, 0, 0, 53};
  const Case cases[] = {
      {LinkType::kDhcp, {EFI_TIMEOUT, EFI_TIMEOUT, EFI_SUCCESS}, 1, {kFallback, kFallback, kFallback}, true},
      {LinkType::kDhcp, {EFI_TIMEOUT}, 1, {kFallback, kFallback, kFallback}, false},
      // A refused answer is no address, though its code is no error.
      {LinkType::kDhcp, {kDnsResponseRefused}, 1, {kFallback}, false},
      {LinkType::kPppoe, {EFI_TIMEOUT, EFI_SUCCESS}, 1, {kPppoeDns, kFallback}, true},
      {LinkType::kFixed, {EFI_TIMEOUT, EFI_TIMEOUT, EFI_SUCCESS}, 1, {typed, kFallback, kFallback}, true},
      // With two cards the fixed address is tried on the second after a
      // third time-out.
      {LinkType::kFixed,
       {EFI_TIMEOUT, EFI_TIMEOUT, EFI_TIMEOUT, EFI_SUCCESS},
       2,
       {typed, kFallback, kFallback, typed},
       true},
      {LinkType::kFixed, {EFI_TIMEOUT}, 2, {typed, kFallback, kFallback, typed, kFallback, kFallback}, false},
  };
  UINTN marked = 0;
  for (const Case& c : cases) {
    PlayedClient played;
    played.lookups = c.lookups;
    played.cards = c.cards;
    Restart(played);
    if (c.type == LinkType::kDhcp) PressTwice(OnCableButton);
    if (c.type == LinkType::kPppoe) {
      PressTwice(OnPppoeButton);
      OnConnectionOkButton(nullptr);
    }
    if (c.type == LinkType::kFixed) {
      // Each card carries the marker of a card that takes a fixed address.
      static int marker;
      while (marked < c.cards) {
        EFI_HANDLE handle = nullptr;
        ASSERT_EQ(fake.Protocols().InstallProtocolInterface(&handle, &EFI_IP4_CONFIG_PROTOCOL_GUID, &marker),
                  EFI_SUCCESS);
        ++marked;
      }
      PressTwice(OnFixedIpButton);
      std::ranges::copy(std::to_array<UINT16>({10, 0, 0, 9, 255, 255, 255, 0, 10, 0, 0, 1, 10, 0, 0, 53}),
                        Connection.octets.begin());
      // The boxes show what is stored; OK commits what they show.
      RefreshItemTexts(Connection.root);
      RefreshItem(Connection.root);
      OnConnectionOkButton(nullptr);
    }
    EXPECT_EQ(client.dns_servers, c.servers) << static_cast<int>(c.type) << " " << c.lookups.size();
    EXPECT_EQ(Connection.established, c.connected);
    if (!c.connected) EXPECT_EQ(Status(), kConnectionFailed);
  }
}

TEST_F(NetworkFlowTest, TypedOctetsAreClampedAndTheLoginHoldsFortyCharacters) {
  Restart(PlayedClient{});
  PressTwice(OnFixedIpButton);
  EXPECT_TRUE(Visible(kFixedFrame));
  EXPECT_FALSE(Visible(kTypeFrame));
  // The first octet of the address may not exceed 223, the mask's may be 255.
  for (const CHAR16 c : std::u16string(u"250")) Key(0, c);
  Enter();
  input.Then([] { BroadcastSetFocus(GetApplication(), LayerOf(*ConnectionItem(OctetBox(4)))); });
  for (const CHAR16 c : std::u16string(u"250")) Key(0, c);
  Enter();
  Play();
  Snapshot("connection_fixed");
  EXPECT_EQ(Connection.octets[0], 223);
  EXPECT_EQ(Connection.octets[4], 250);
  EXPECT_EQ(ConnectionItem(OctetBox(0))->descriptor->cached_length, 2u);

  OnConnectionBackButton(nullptr);
  EXPECT_TRUE(Visible(kTypeFrame));
  PressTwice(OnPppoeButton);
  EXPECT_TRUE(Visible(kPppoeFrame));
  // A "-" is a character of the account, not a commit of what came before.
  for (const CHAR16 c : std::u16string(u"norv-")) Key(0, c);
  for (int i = 0; i < 40; ++i) Key(0, static_cast<CHAR16>(u'a' + i % 26));
  input.Then([] { BroadcastSetFocus(GetApplication(), LayerOf(*ConnectionItem(kPasswordBox))); });
  for (const CHAR16 c : std::u16string(u"secret")) Key(0, c);
  Play();
  Snapshot("connection_pppoe");
  // OK commits the account and the password that were typed but not entered.
  client.pppoe_init = EFI_DEVICE_ERROR;
  client.cards = 2;
  OnConnectionOkButton(nullptr);
  EXPECT_EQ(std::u16string(Connection.account.Get()).size(), 40u);
  EXPECT_EQ(client.login_name.size(), 40u);
  EXPECT_EQ(client.login_name.substr(0, 6), "norv-a");
  EXPECT_EQ(client.login_password, "secret");
  EXPECT_TRUE(Connection.established);  // the second card took over
  // The password does not outlast its use in the link's record.
  EXPECT_EQ(std::string(Connection.pppoe_config.Login_Password), "");
}

TEST_F(NetworkFlowTest, TheIndexEndsInTheNoteOrInTheStatedMessage) {
  const std::string running = std::to_string(RunningFirmwareVersion());
  const std::string newer = std::to_string(RunningFirmwareVersion() + 1);
  struct Case {
    const char* what;
    std::string index;
    EFI_STATUS fetched;
    std::u16string status;  // empty: the note is offered
    bool stays;             // the session still stands afterwards
  };
  const Case cases[] = {
      {"newer", Release(running, "\\fw\\OLD.CAP") + Release(newer, "\\fw\\x\\NEW.CAP"), EFI_SUCCESS, u"", true},
      {"the same version", Release(running, "\\fw\\SAME.CAP"), EFI_SUCCESS, kUpToDate, true},
      {"not found", "", EFI_NOT_FOUND, kFileNotFound, false},
      {"no entry", "<html>nothing here</html>", EFI_SUCCESS, kFileNotFound, false},
      {"a path that does not fit", Release(newer, "\\" + std::string(100, 'd') + "\\NEW.CAP"), EFI_SUCCESS,
       kFileNotFound, false},
  };
  for (const Case& c : cases) {
    PlayedClient played;
    played.index_text = c.index;
    played.index_status = c.fetched;
    Restart(played);
    PressTwice(OnCableButton);
    EXPECT_EQ(Connection.established, c.stays) << c.what;
    EXPECT_EQ(client.disconnects, c.stays ? 0u : 1u) << c.what;
    if (!c.status.empty()) {
      EXPECT_EQ(Status(), c.status) << c.what;
      EXPECT_TRUE(Visible(kStatusFrame)) << c.what;
      continue;
    }
    EXPECT_TRUE(Visible(kNoteFrame));
    EXPECT_FALSE(Visible(kNoteDownloading));
    EXPECT_EQ(String(NetString::kNoteFile), u"NEW.CAP");
    EXPECT_EQ(std::u16string(Connection.download_path), u"\\fw\\x/NEW.CAP");
    Pass();
    Snapshot("connection_note");
    // Opened again while the session stands, the update asks the index at once.
    client.index_path.clear();
    StartNetworkUpdate(nullptr);
    EXPECT_FALSE(client.index_path.empty());
    EXPECT_TRUE(Visible(kNoteFrame));
  }
}

TEST_F(NetworkFlowTest, TheDownloadIsFetchedBySlashesAndItsFailuresAreTold) {
  const std::string newer = std::to_string(RunningFirmwareVersion() + 1);
  PlayedClient played;
  played.index_text = Release(newer, "\\fw\\x\\NEW.CAP");
  played.download_status = EFI_CRC_ERROR;
  Restart(played);
  PressTwice(OnCableButton);
  ASSERT_TRUE(Visible(kNoteFrame));
  DownloadAndFlashFirmware(nullptr);
  EXPECT_EQ(client.download_path, "/fw/x/NEW.CAP");
  EXPECT_EQ(Status(), kFileNotFound);
  EXPECT_FALSE(Connection.established);
  // The progress box is closed again: a second close is refused.
  EXPECT_EQ(ShowDownloadProgress(false, u"", u""), EFI_INVALID_PARAMETER);
  EXPECT_TRUE(asked.empty());

  // A file that carries no flash driver is told, and nothing is flashed.
  played.download_status = EFI_SUCCESS;
  Restart(played);
  PressTwice(OnCableButton);
  DownloadAndFlashFirmware(nullptr);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], u"Selected file is not a UEFI BIOS!");
  EXPECT_EQ(Pages.current, Pages.return_page);
}

}  // namespace
