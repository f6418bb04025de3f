#include "update/net/pppoe_client.h"

#include <algorithm>

#include "platform/debug_port.h"
#include "update/net/time_random.h"

namespace {

constexpr UINTN kEthernetHeaderSize = 14;
constexpr UINT64 kDiscoveryTickLimit = 2 * (kDiscoveryRetries + 1) + 2;
constexpr UINT8 kServiceName[] = {'B', 'I', 'O', 'S'};

// One queued frame: its token, its transmit data and its bytes, in one pool
// block that the completion notify gives back.
struct QueuedFrame {
  EFI_MANAGED_NETWORK_COMPLETION_TOKEN Token;
  EFI_MANAGED_NETWORK_TRANSMIT_DATA Data;
  UINT8 Bytes[kEthernetFrameCapacity];
};

void EFIAPI ReleaseFrame(EFI_EVENT event, void* context) {
  IgnoreStatus(BootServices().CloseEvent(event));
  FreePoolBlock(context);
}

}  // namespace

bool MnpFrameSink::Send(ByteSpan frame) {
  if (mnp_ == nullptr || frame.size() < headerSize_ || frame.size() > kEthernetFrameCapacity) return false;
  auto queued = AllocateZeroed<QueuedFrame>();
  if (!queued) return false;
  std::copy(frame.begin(), frame.end(), queued->Bytes);
  queued->Data = {.DestinationAddress = nullptr,
                  .SourceAddress = nullptr,
                  .ProtocolType = 0,
                  .DataLength = static_cast<UINT32>(frame.size() - headerSize_),
                  .HeaderLength = static_cast<UINT16>(headerSize_),
                  .FragmentCount = 1,
                  .FragmentTable = {{static_cast<UINT32>(frame.size()), queued->Bytes}}};
  queued->Token.Status = EFI_NOT_READY;
  queued->Token.Packet.TxData = &queued->Data;
  if (EFI_ERROR(BootServices().CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, ReleaseFrame, queued.Get(),
                                           &queued->Token.Event))) {
    return false;
  }
  if (EFI_ERROR(mnp_->Transmit(mnp_, &queued->Token))) {
    IgnoreStatus(BootServices().CloseEvent(queued->Token.Event));
    DebugPortLine("Mnp Transmit Fail");
    return false;
  }
  queued.Release();  // the completion notify frees it
  return true;
}

EFI_STATUS PppoeClient::Init(EFI_HANDLE agent, EFI_HANDLE controller, const PppLogin& login) {
  if (controller == nullptr) return EFI_ABORTED;
  agent_ = agent;
  EFI_STATUS status =
      mnpChild_.Create(controller, EFI_MANAGED_NETWORK_SERVICE_BINDING_GUID, EFI_MANAGED_NETWORK_PROTOCOL_GUID, agent);
  if (EFI_ERROR(status)) return status;
  mnp_ = mnpChild_.Get<EFI_MANAGED_NETWORK_PROTOCOL>();
  config_ = {.ReceivedQueueTimeoutValue = 0,
             .TransmitQueueTimeoutValue = 0,
             .ProtocolTypeFilter = kEtherTypeDiscovery,
             .EnableUnicastReceive = TRUE,
             .EnableMulticastReceive = FALSE,
             .EnableBroadcastReceive = TRUE,
             .EnablePromiscuousReceive = FALSE,
             .FlushQueuesOnReset = TRUE,
             .EnableReceiveTimestamps = FALSE,
             .DisableBackgroundPolling = FALSE};
  status = mnp_->Configure(mnp_, &config_);
  if (EFI_ERROR(status)) return status;
  EFI_MANAGED_NETWORK_CONFIG_DATA current{};
  EFI_SIMPLE_NETWORK_MODE mode{};
  status = mnp_->GetModeData(mnp_, &current, &mode);
  if (EFI_ERROR(status)) return status;
  if (mode.MediaHeaderSize != kEthernetHeaderSize) return EFI_UNSUPPORTED;
  MacAddress mac{};
  std::copy_n(mode.CurrentAddress.Addr, mac.size(), mac.begin());
  sink_.Attach(mnp_, mode.MediaHeaderSize);
  const UINTN nameSize = std::min(login.Name.size(), name_.size());
  const UINTN passwordSize = std::min(login.Password.size(), password_.size());
  std::copy_n(login.Name.begin(), nameSize, name_.begin());
  std::copy_n(login.Password.begin(), passwordSize, password_.begin());
  link_.emplace(mac, kServiceName,
                PppLogin{.Name = {name_.data(), nameSize}, .Password = {password_.data(), passwordSize}}, kPppoeMru,
                GetTimeBasedRandom, sink_);
  status = BootServices().CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, OnReceive, this, receiveEvent_.OutParam());
  if (!EFI_ERROR(status)) {
    status = BootServices().CreateEvent(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_CALLBACK, OnTimer, this, timer_.OutParam());
  }
  if (!EFI_ERROR(status)) status = BootServices().SetTimer(timer_.Get(), TimerPeriodic, kPppoeTimerUnits);
  return status;
}

void EFIAPI PppoeClient::OnTimer(EFI_EVENT, void* context) {
  auto& client = *static_cast<PppoeClient*>(context);
  ++client.ticks_;
  if (client.link_) client.link_->OnTimer();
}

EFI_STATUS PppoeClient::ArmReceive() {
  if (receiving_) return EFI_ALREADY_STARTED;
  receive_ = {.Event = receiveEvent_.Get(), .Status = EFI_NOT_READY, .Packet = {.RxData = nullptr}};
  const EFI_STATUS status = mnp_->Receive(mnp_, &receive_);
  receiving_ = !EFI_ERROR(status);
  return status;
}

void EFIAPI PppoeClient::OnReceive(EFI_EVENT, void* context) {
  auto& client = *static_cast<PppoeClient*>(context);
  client.receiving_ = false;
  if (EFI_ERROR(client.receive_.Status) || client.receive_.Packet.RxData == nullptr) {
    DebugPortLine("Mnp error, receive not re-armed");
    return;
  }
  client.TakeFrame();
  IgnoreStatus(client.ArmReceive());
}

void PppoeClient::TakeFrame() {
  EFI_MANAGED_NETWORK_RECEIVE_DATA& data = *receive_.Packet.RxData;
  // The frame is copied whole or not at all; the card's buffer goes back at once.
  EthernetFrame frame;
  const bool copied = data.HeaderLength == kEthernetHeaderSize && data.MediaHeader != nullptr &&
                      data.PacketData != nullptr &&
                      frame.Append(ByteSpan(static_cast<const UINT8*>(data.MediaHeader), data.HeaderLength)) &&
                      frame.Append(ByteSpan(static_cast<const UINT8*>(data.PacketData), data.DataLength));
  const UINT16 etherType = data.ProtocolType;
  IgnoreStatus(BootServices().SignalEvent(data.RecycleEvent));
  if (!copied) return DebugPortLine("Receive Discovery Packet Size Error");
  if (!link_) return;
  const bool wasSession = link_->Discovery().State() == PppoeState::Session;
  link_->OnFrame(etherType, frame.View());
  if (!wasSession && link_->Discovery().State() == PppoeState::Session) {
    const EFI_STATUS status = ConfigureFilter(kEtherTypeSession);
    if (EFI_ERROR(status)) DebugPortLine("Mnp Configuration Data Fail");
  }
}

EFI_STATUS PppoeClient::ConfigureFilter(UINT16 etherType) {
  config_.ProtocolTypeFilter = etherType;
  return mnp_->Configure(mnp_, &config_);
}

EFI_STATUS PppoeClient::Discovery() {
  if (!link_) return EFI_NOT_STARTED;
  link_->StartDiscovery();
  const EFI_STATUS armed = ArmReceive();
  const UINT64 deadline = ticks_ + kDiscoveryTickLimit;
  while (link_->Discovery().State() != PppoeState::Session && link_->Discovery().Error() == LinkError::None &&
         ticks_ < deadline) {
    IgnoreStatus(mnp_->Poll(mnp_));
  }
  if (link_->Discovery().State() != PppoeState::Session || link_->Discovery().Error() != LinkError::None) {
    DebugPortLine("Discovery fail");
    return EFI_UNSUPPORTED;
  }
  return armed == EFI_ALREADY_STARTED ? EFI_SUCCESS : armed;
}

EFI_STATUS PppoeClient::Session(Ipv4Address& local, Ipv4Address& dns) {
  if (!link_) return EFI_NOT_READY;
  EFI_STATUS status = link_->BeginSession(ticks_ * kPppoeTickMs);
  if (EFI_ERROR(status)) return status;
  std::optional<EFI_STATUS> result;
  while (!(result = link_->AdvanceSession(ticks_ * kPppoeTickMs))) IgnoreStatus(mnp_->Poll(mnp_));
  if (EFI_ERROR(*result)) return *result;
  local = link_->Ppp().Address();
  dns = link_->Ppp().PrimaryDns();
  return Publish();
}

EFI_STATUS PppoeClient::Publish() {
  if (published_ == nullptr) {
    published_ = LocateProtocolInterface<NorvPppoeData>(NORV_PPPOE_DATA_GUID);
  }
  if (published_ == nullptr) {
    auto record = AllocateZeroed<NorvPppoeData>();
    if (!record) return EFI_OUT_OF_RESOURCES;
    EFI_HANDLE handle = agent_;
    const EFI_STATUS status =
        BootServices().InstallProtocolInterface(&handle, &NORV_PPPOE_DATA_GUID, EFI_NATIVE_INTERFACE, record.Get());
    if (EFI_ERROR(status)) return status;
    published_ = record.Release();  // lives as long as the driver
  }
  if (!link_) return EFI_NOT_READY;
  const PppoeDiscovery& discovery = link_->Discovery();
  const UINT16 session = discovery.SessionId();
  *published_ = {.Valid = 1,
                 .ClientAddress = {},
                 .ServerAddress = {},
                 .Reserved = 0,
                 .EtherType = {0x64, 0x88},
                 .VersionType = kPppoeVersionType,
                 .Code = 0,
                 .SessionId = {static_cast<UINT8>(session), static_cast<UINT8>(session >> 8)},
                 .PppProtocol = {0x21, 0x00}};
  std::copy(discovery.OwnMac().begin(), discovery.OwnMac().end(), published_->ClientAddress);
  std::copy(discovery.PeerMac().begin(), discovery.PeerMac().end(), published_->ServerAddress);
  return EFI_SUCCESS;
}

EFI_STATUS PppoeClient::Stop() {
  if (published_ != nullptr) published_->Valid = 0;
  if (mnp_ == nullptr) return EFI_SUCCESS;
  const EFI_STATUS status = ConfigureFilter(kEtherTypeDiscovery);
  if (EFI_ERROR(status)) DebugPortLine("Change Discovery Mode failed");
  if (link_) link_->Stop();
  if (receiving_) IgnoreStatus(mnp_->Cancel(mnp_, &receive_));
  receiving_ = false;
  timer_.Reset();
  receiveEvent_.Reset();
  IgnoreStatus(mnpChild_.Destroy());
  mnp_ = nullptr;
  return status;
}
