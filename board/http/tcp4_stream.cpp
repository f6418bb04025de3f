/*
 * Turns the firmware's asynchronous TCP4 calls into blocking ones. Connect tries the cards in
 * turn; ConnectFrom creates a child on one card, configures it and connects, and Release undoes
 * whatever an attempt left. Send and Receive each hand a token to the child and let Wait poll
 * until its status changes or the deadline passes. The connected_ flag gates both: it is set by a
 * successful connect and cleared by a timeout or by Release.
 */
#include "board/http/tcp4_stream.h"

#include <algorithm>

#include "platform/services.h"

namespace {

constexpr UINT64 kUnitsPerSecond = 10'000'000;  // timer units of 100 ns
constexpr UINT64 kConnectDeadline = 15 * kUnitsPerSecond;
// The longest silence of the server within one transfer.
constexpr UINT64 kTransferDeadline = 20 * kUnitsPerSecond;
constexpr UINT64 kCloseDeadline = 2 * kUnitsPerSecond;
// How long a card's address may still be in the making (a DHCP lease, or
// the check that nobody else holds a fixed address).
constexpr UINT64 kMappingDeadline = 5 * kUnitsPerSecond;
constexpr UINTN kMappingPauseMicroseconds = 10'000;
constexpr UINTN kPollPauseMicroseconds = 200;
constexpr UINT32 kLargestFragment = 0xFFFF;

// Nagle is off so that small writes leave without waiting for earlier data to be acknowledged. The
// connection timeout is in seconds: 150,000,000 units / 10,000,000 = 15.
EFI_TCP4_OPTION ConnectionOptions() {
  return {.ReceiveBufferSize = 0x10000,
          .SendBufferSize = 0x10000,
          .MaxSynBackLog = 0,
          .ConnectionTimeout = static_cast<UINT32>(kConnectDeadline / kUnitsPerSecond),
          .DataRetries = 12,
          .FinTimeout = 2,
          .TimeWaitTimeout = 1,
          .KeepAliveProbes = 0,
          .KeepAliveTime = 0,
          .KeepAliveInterval = 0,
          .EnableNagle = FALSE,
          .EnableTimeStamp = FALSE,
          .EnableWindowScaling = TRUE,
          .EnableSelectiveAck = FALSE,
          .EnablePathMtuDiscovery = FALSE};
}

// An event that a token can carry: the waits read the token's status, so
// the event only has to exist.
class TokenEvent {
 public:
  EFI_STATUS Create() { return BootServices().CreateEvent(0, TPL_CALLBACK, nullptr, nullptr, event_.OutParam()); }
  EFI_EVENT Get() const { return event_.Get(); }

 private:
  ScopedEvent event_;
};

}  // namespace

Tcp4Stream::~Tcp4Stream() { Release(); }

// Serves both the destructor and the retry after a failed card, so it accepts a half-built state
// and can run twice. The order matters: the connection is closed while the child is still
// configured, and the child is destroyed last because tcp_ belongs to it. Without an event, or
// after a timeout, the orderly close is skipped and unconfiguring ends the connection.
void Tcp4Stream::Release() {
  if (tcp_ != nullptr && connected_) {
    TokenEvent event;
    EFI_TCP4_CLOSE_TOKEN close = {.CompletionToken = {.Event = nullptr, .Status = EFI_NOT_READY},
                                  .AbortOnClose = FALSE};
    if (!EFI_ERROR(event.Create())) {
      close.CompletionToken.Event = event.Get();
      if (!EFI_ERROR(tcp_->Close(tcp_, &close))) IgnoreStatus(Wait(close.CompletionToken, kCloseDeadline));
    }
  }
  // Unconfiguring the child drops whatever it still holds, tokens included.
  if (tcp_ != nullptr) IgnoreStatus(tcp_->Configure(tcp_, nullptr));
  if (child_ != nullptr) IgnoreStatus(binding_->DestroyChild(binding_, child_));
  child_ = nullptr;
  tcp_ = nullptr;
  connected_ = false;
}

EFI_STATUS Tcp4Stream::Connect(const EFI_IPv4_ADDRESS& server, UINT16 port) {
  const HandleBuffer cards = HandleBuffer::Locate(EFI_TCP4_SERVICE_BINDING_PROTOCOL_GUID);
  EFI_STATUS status = EFI_NOT_FOUND;
  // The first card that connects wins. If none does, the caller gets the last card's status, or
  // EFI_NOT_FOUND when there was no card.
  for (EFI_HANDLE card : cards.Handles()) {
    status = ConnectFrom(card, server, port);
    if (!EFI_ERROR(status)) return status;
    Release();
  }
  return status;
}

// On failure a created child stays in the members; the caller must run Release before the next
// attempt overwrites them.
EFI_STATUS Tcp4Stream::ConnectFrom(EFI_HANDLE card, const EFI_IPv4_ADDRESS& server, UINT16 port) {
  binding_ = HandleProtocolOn<EFI_SERVICE_BINDING_PROTOCOL>(card, EFI_TCP4_SERVICE_BINDING_PROTOCOL_GUID);
  if (binding_ == nullptr) return EFI_NOT_FOUND;
  EFI_STATUS status = binding_->CreateChild(binding_, &child_);
  if (EFI_ERROR(status)) return status;
  tcp_ = HandleProtocolOn<EFI_TCP4_PROTOCOL>(child_, EFI_TCP4_PROTOCOL_GUID);
  if (tcp_ == nullptr) return EFI_NOT_FOUND;
  EFI_TCP4_OPTION options = ConnectionOptions();
  // The card's own address is used, so the station address and mask stay blank; station port 0
  // lets the stack choose a port, and the active flag makes this side open the connection.
  EFI_TCP4_CONFIG_DATA config = {.TypeOfService = 0,
                                 .TimeToLive = 64,
                                 .AccessPoint = {.UseDefaultAddress = TRUE,
                                                 .StationAddress = {},
                                                 .SubnetMask = {},
                                                 .StationPort = 0,
                                                 .RemoteAddress = server,
                                                 .RemotePort = port,
                                                 .ActiveFlag = TRUE},
                                 .ControlOption = &options};
  status = ConfigureWhenMapped(config);
  if (EFI_ERROR(status)) return status;
  TokenEvent event;
  status = event.Create();
  if (EFI_ERROR(status)) return status;
  // Wait takes EFI_NOT_READY to mean still pending, so the status has to start with it.
  EFI_TCP4_CONNECTION_TOKEN connect = {.CompletionToken = {.Event = event.Get(), .Status = EFI_NOT_READY}};
  status = tcp_->Connect(tcp_, &connect);
  if (!EFI_ERROR(status)) status = Wait(connect.CompletionToken, kConnectDeadline);
  connected_ = !EFI_ERROR(status);
  return status;
}

EFI_STATUS Tcp4Stream::ConfigureWhenMapped(EFI_TCP4_CONFIG_DATA& config) {
  ScopedEvent deadline;
  EFI_STATUS status = BootServices().CreateEvent(EVT_TIMER, TPL_CALLBACK, nullptr, nullptr, deadline.OutParam());
  if (!EFI_ERROR(status)) status = BootServices().SetTimer(deadline.Get(), TimerRelative, kMappingDeadline);
  if (EFI_ERROR(status)) return status;
  // A card without an address answers EFI_NO_MAPPING until it has one.
  while ((status = tcp_->Configure(tcp_, &config)) == EFI_NO_MAPPING) {
    // Checked only after an attempt, so at least one is made; when time runs out the result is
    // EFI_NO_MAPPING itself.
    if (BootServices().CheckEvent(deadline.Get()) == EFI_SUCCESS) return status;
    IgnoreStatus(BootServices().Stall(kMappingPauseMicroseconds));
  }
  return status;
}

EFI_STATUS Tcp4Stream::Send(ByteSpan bytes, UINTN* sent) {
  *sent = 0;
  if (!connected_) return EFI_NOT_STARTED;
  TokenEvent event;
  EFI_STATUS status = event.Create();
  if (EFI_ERROR(status)) return status;
  // A longer span is sent in part and the caller must continue from *sent: of 100,000 bytes the
  // first call takes 65,535, leaving 34,465.
  const UINT32 length = static_cast<UINT32>(std::min<UINTN>(bytes.size(), kLargestFragment));
  EFI_TCP4_TRANSMIT_DATA data = {
      .Push = TRUE,
      .Urgent = FALSE,
      .DataLength = length,
      .FragmentCount = 1,
      .FragmentTable = {{.FragmentLength = length, .FragmentBuffer = const_cast<UINT8*>(bytes.data())}}};
  EFI_TCP4_IO_TOKEN token = {.CompletionToken = {.Event = event.Get(), .Status = EFI_NOT_READY},
                             .Packet = {.TxData = &data}};
  status = tcp_->Transmit(tcp_, &token);
  if (!EFI_ERROR(status)) status = Wait(token.CompletionToken, kTransferDeadline);
  if (!EFI_ERROR(status)) *sent = length;
  return status;
}

EFI_STATUS Tcp4Stream::Receive(std::span<UINT8> buffer, UINTN* received) {
  *received = 0;
  if (!connected_) return EFI_NOT_STARTED;
  TokenEvent event;
  EFI_STATUS status = event.Create();
  if (EFI_ERROR(status)) return status;
  const UINT32 length = static_cast<UINT32>(std::min<UINTN>(buffer.size(), kLargestFragment));
  EFI_TCP4_RECEIVE_DATA data = {.UrgentFlag = FALSE,
                                .DataLength = length,
                                .FragmentCount = 1,
                                .FragmentTable = {{.FragmentLength = length, .FragmentBuffer = buffer.data()}}};
  EFI_TCP4_IO_TOKEN token = {.CompletionToken = {.Event = event.Get(), .Status = EFI_NOT_READY},
                             .Packet = {.RxData = &data}};
  status = tcp_->Receive(tcp_, &token);
  if (!EFI_ERROR(status)) status = Wait(token.CompletionToken, kTransferDeadline);
  // The server closing its side ends the stream, it is no failure.
  if (status == EFI_CONNECTION_FIN) return EFI_SUCCESS;
  // The driver replaces DataLength with the count it delivered, which may be less than asked for;
  // the cap keeps the result within the buffer.
  if (!EFI_ERROR(status)) *received = std::min<UINTN>(data.DataLength, length);
  return status;
}

// The deadline is per call, so a long transfer may exceed it in total as long as each wait ends in
// time. Errors carried by the token, EFI_CONNECTION_FIN among them, are returned as they are.
EFI_STATUS Tcp4Stream::Wait(EFI_TCP4_COMPLETION_TOKEN& token, UINT64 units) {
  ScopedEvent deadline;
  EFI_STATUS status = BootServices().CreateEvent(EVT_TIMER, TPL_CALLBACK, nullptr, nullptr, deadline.OutParam());
  if (!EFI_ERROR(status)) status = BootServices().SetTimer(deadline.Get(), TimerRelative, units);
  if (EFI_ERROR(status)) return status;
  while (token.Status == EFI_NOT_READY) {
    if (BootServices().CheckEvent(deadline.Get()) == EFI_SUCCESS) {
      // The token's memory is the caller's: it must be out of the child
      // before the caller returns.
      IgnoreStatus(tcp_->Cancel(tcp_, &token));
      // A token that Cancel did not complete may still be held by the child; resetting the child
      // makes it let go.
      if (token.Status == EFI_NOT_READY) IgnoreStatus(tcp_->Configure(tcp_, nullptr));
      connected_ = false;
      return EFI_TIMEOUT;
    }
    // Polling makes the stack process packets at once instead of at its next timer tick.
    IgnoreStatus(tcp_->Poll(tcp_));
    IgnoreStatus(BootServices().Stall(kPollPauseMicroseconds));
  }
  return token.Status;
}
