#include "board/net/pppoe_ip_layer.h"

#include <algorithm>
#include <optional>

#include "board/net/session_frames.h"
#include "platform/board/pppoe_data.h"
#include "platform/debug_port.h"
#include "platform/owned.h"
#include "platform/uefi/simple_network.h"

namespace {

// One card here; room for the second one that the update tool may try.
constexpr UINTN kMaxCards = 2;
// Session frames that the card may hold at once; a card that holds them all
// is busy, and the managed network then takes back what it has sent.
constexpr UINTN kFramesInFlight = 8;
// Buffers that the layer finished itself (answered or dropped), given back
// through GetStatus as the card gives back its own.
constexpr UINTN kFinishedCapacity = 8;
constexpr UINTN kAnswerCapacity = 2;
// Frames that one Receive call may drop before it reports that none waits.
constexpr UINTN kDropsPerReceive = 32;

struct HeldFrame {
  void* original = nullptr;  // the caller's buffer, given back for this one
  std::array<UINT8, kMaxFrameSize> bytes{};
};

struct Answer {
  UINTN size = 0;
  std::array<UINT8, kMaxFrameSize> bytes{};
};

template <typename T, UINTN Capacity>
struct Fifo {
  std::array<T, Capacity> items{};
  UINTN first = 0;
  UINTN count = 0;

  bool Full() const { return count == Capacity; }
  T& Back() { return items[(first + count) % Capacity]; }
  void Push() { ++count; }
  T& Front() { return items[first]; }
  void Pop() {
    first = (first + 1) % Capacity;
    --count;
  }
};

struct Card {
  EFI_SIMPLE_NETWORK_PROTOCOL* snp = nullptr;
  decltype(EFI_SIMPLE_NETWORK_PROTOCOL::GetStatus) getStatus = nullptr;
  decltype(EFI_SIMPLE_NETWORK_PROTOCOL::Transmit) transmit = nullptr;
  decltype(EFI_SIMPLE_NETWORK_PROTOCOL::Receive) receive = nullptr;
  std::array<HeldFrame, kFramesInFlight> held{};
  Fifo<void*, kFinishedCapacity> finished{};
  Fifo<Answer, kAnswerCapacity> answers{};
};

struct Layer {
  std::array<Card, kMaxCards> cards{};
  UINTN cardCount = 0;
  const NorvPppoeData* record = nullptr;  // published once, never withdrawn
};

constinit Layer layer{};

Card* Find(const EFI_SIMPLE_NETWORK_PROTOCOL* snp) {
  for (UINTN i = 0; i < layer.cardCount; ++i) {
    if (layer.cards[i].snp == snp) return &layer.cards[i];
  }
  return nullptr;
}

std::optional<PppoeSession> CurrentSession() {
  if (layer.record == nullptr) layer.record = LocateProtocolInterface<const NorvPppoeData>(NORV_PPPOE_DATA_GUID);
  if (layer.record == nullptr) return std::nullopt;
  return SessionOf(*layer.record);
}

void PutMac(EFI_MAC_ADDRESS* out, ByteSpan mac) {
  if (out == nullptr) return;
  *out = EFI_MAC_ADDRESS{};
  std::ranges::copy(mac, out->Addr);
}

// A buffer that never reaches the card: it is given back as sent.
EFI_STATUS Finish(Card& card, void* buffer) {
  if (card.finished.Full()) return EFI_NOT_READY;
  card.finished.Back() = buffer;
  card.finished.Push();
  return EFI_SUCCESS;
}

EFI_STATUS SendWrapped(Card& card, const PppoeSession& session, ByteSpan packet, void* buffer) {
  auto free = std::ranges::find(card.held, nullptr, &HeldFrame::original);
  if (free == card.held.end()) return EFI_NOT_READY;
  // A packet beyond the session's MTU is refused as the card refuses a frame
  // beyond its largest.
  const std::optional<UINTN> size = WrapIpv4(session, packet, free->bytes);
  if (!size) return EFI_INVALID_PARAMETER;
  const EFI_STATUS status = card.transmit(card.snp, 0, *size, free->bytes.data(), nullptr, nullptr, nullptr);
  if (!EFI_ERROR(status)) free->original = buffer;
  return status;
}

EFI_STATUS Answered(Card& card, const PppoeSession& session, ByteSpan arp, void* buffer) {
  if (!card.answers.Full()) {
    Answer& answer = card.answers.Back();
    if (const std::optional<UINTN> size = AnswerArp(session, arp, answer.bytes)) {
      answer.size = *size;
      card.answers.Push();
    }
  }
  return Finish(card, buffer);
}

EFI_STATUS EFIAPI LayerTransmit(EFI_SIMPLE_NETWORK_PROTOCOL* self, UINTN headerSize, UINTN bufferSize, void* buffer,
                                EFI_MAC_ADDRESS* srcAddr, EFI_MAC_ADDRESS* destAddr, UINT16* protocol) {
  Card* card = Find(self);
  if (card == nullptr) return EFI_DEVICE_ERROR;
  const std::optional<PppoeSession> session = CurrentSession();
  const bool headerKnown = headerSize == 0 || (headerSize == kMediaHeaderSize && protocol != nullptr);
  if (!session || !headerKnown || buffer == nullptr || bufferSize < kMediaHeaderSize) {
    return card->transmit(self, headerSize, bufferSize, buffer, srcAddr, destAddr, protocol);
  }
  const ByteSpan frame(static_cast<const UINT8*>(buffer), bufferSize);
  // With a header size the card was to write the media header itself.
  const UINT16 etherType = headerSize != 0 ? *protocol : EtherTypeOf(frame).value_or(0);
  const ByteSpan payload = frame.subspan(kMediaHeaderSize);
  switch (etherType) {
    case kEtherTypePppoeDiscovery:
    case kEtherTypePppoeSession:
      return card->transmit(self, headerSize, bufferSize, buffer, srcAddr, destAddr, protocol);
    case kEtherTypeIpv4:
      return SendWrapped(*card, *session, payload, buffer);
    case kEtherTypeArp:
      return Answered(*card, *session, payload, buffer);
    default:  // nothing else crosses a PPPoE link
      return Finish(*card, buffer);
  }
}

EFI_STATUS EFIAPI LayerGetStatus(EFI_SIMPLE_NETWORK_PROTOCOL* self, UINT32* interruptStatus, void** txBuf) {
  Card* card = Find(self);
  if (card == nullptr) return EFI_DEVICE_ERROR;
  if (txBuf != nullptr && card->finished.count != 0) {
    *txBuf = card->finished.Front();
    card->finished.Pop();
    return interruptStatus == nullptr ? EFI_SUCCESS : card->getStatus(self, interruptStatus, nullptr);
  }
  const EFI_STATUS status = card->getStatus(self, interruptStatus, txBuf);
  if (EFI_ERROR(status) || txBuf == nullptr || *txBuf == nullptr) return status;
  for (HeldFrame& held : card->held) {
    if (held.original != nullptr && held.bytes.data() == *txBuf) *txBuf = std::exchange(held.original, nullptr);
  }
  return status;
}

EFI_STATUS Deliver(ByteSpan frame, UINTN* headerSize, UINTN* bufferSize, EFI_MAC_ADDRESS* srcAddr,
                   EFI_MAC_ADDRESS* destAddr, UINT16* protocol) {
  *bufferSize = frame.size();
  if (headerSize != nullptr) *headerSize = kMediaHeaderSize;
  PutMac(destAddr, frame.first(6));
  PutMac(srcAddr, frame.subspan(6, 6));
  if (protocol != nullptr) *protocol = EtherTypeOf(frame).value_or(0);
  return EFI_SUCCESS;
}

EFI_STATUS DeliverAnswer(Card& card, UINTN* headerSize, UINTN* bufferSize, void* buffer, EFI_MAC_ADDRESS* srcAddr,
                         EFI_MAC_ADDRESS* destAddr, UINT16* protocol) {
  const Answer& answer = card.answers.Front();
  if (*bufferSize < answer.size) {
    *bufferSize = answer.size;
    return EFI_BUFFER_TOO_SMALL;
  }
  const ByteSpan frame(answer.bytes.data(), answer.size);
  std::ranges::copy(frame, static_cast<UINT8*>(buffer));
  card.answers.Pop();
  return Deliver(frame, headerSize, bufferSize, srcAddr, destAddr, protocol);
}

EFI_STATUS EFIAPI LayerReceive(EFI_SIMPLE_NETWORK_PROTOCOL* self, UINTN* headerSize, UINTN* bufferSize, void* buffer,
                               EFI_MAC_ADDRESS* srcAddr, EFI_MAC_ADDRESS* destAddr, UINT16* protocol) {
  Card* card = Find(self);
  if (card == nullptr) return EFI_DEVICE_ERROR;
  const std::optional<PppoeSession> session = CurrentSession();
  if (!session || bufferSize == nullptr || buffer == nullptr) {
    return card->receive(self, headerSize, bufferSize, buffer, srcAddr, destAddr, protocol);
  }
  if (card->answers.count != 0)
    return DeliverAnswer(*card, headerSize, bufferSize, buffer, srcAddr, destAddr, protocol);
  for (UINTN dropped = 0; dropped < kDropsPerReceive; ++dropped) {
    UINTN size = *bufferSize;
    const EFI_STATUS status = card->receive(self, nullptr, &size, buffer, nullptr, nullptr, nullptr);
    if (status == EFI_BUFFER_TOO_SMALL) *bufferSize = size;
    if (status != EFI_SUCCESS) return status;
    const std::span<UINT8> frame(static_cast<UINT8*>(buffer), std::min(size, *bufferSize));
    const InboundFrame inbound = ClassifyInbound(*session, frame);
    if (inbound.Kind == Inbound::Drop) continue;
    if (inbound.Kind == Inbound::Ipv4) size = UnwrapIpv4(frame, inbound.Packet);
    return Deliver(frame.first(size), headerSize, bufferSize, srcAddr, destAddr, protocol);
  }
  return EFI_NOT_READY;
}

void Wrap(EFI_SIMPLE_NETWORK_PROTOCOL& snp) {
  if (Find(&snp) != nullptr || layer.cardCount == kMaxCards) return;
  Card& card = layer.cards[layer.cardCount++];
  card = Card{.snp = &snp, .getStatus = snp.GetStatus, .transmit = snp.Transmit, .receive = snp.Receive};
  snp.GetStatus = LayerGetStatus;
  snp.Transmit = LayerTransmit;
  snp.Receive = LayerReceive;
}

// Keeps watching: a card may be connected at any time.
bool WrapCards(void*) {
  const HandleBuffer handles = HandleBuffer::Locate(EFI_SIMPLE_NETWORK_PROTOCOL_GUID);
  for (EFI_HANDLE handle : handles.Handles()) {
    auto* snp = HandleProtocolOn<EFI_SIMPLE_NETWORK_PROTOCOL>(handle, EFI_SIMPLE_NETWORK_PROTOCOL_GUID);
    if (snp != nullptr) Wrap(*snp);
  }
  return false;
}

}  // namespace

EFI_STATUS InstallPppoeIpLayer(ProtocolWatch& watch) {
  layer.cardCount = 0;
  layer.record = nullptr;
  return StartProtocolWatch(watch, EFI_SIMPLE_NETWORK_PROTOCOL_GUID, WrapCards, nullptr);
}
