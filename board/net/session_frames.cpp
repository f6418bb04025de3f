#include "board/net/session_frames.h"

#include <algorithm>

namespace {

constexpr UINTN kDestinationOffset = 0;
constexpr UINTN kSourceOffset = 6;
constexpr UINTN kEtherTypeOffset = 12;
constexpr UINTN kVersionTypeOffset = 14;
constexpr UINTN kCodeOffset = 15;
constexpr UINTN kSessionIdOffset = 16;
constexpr UINTN kLengthOffset = 18;
constexpr UINTN kPppProtocolOffset = 20;
constexpr UINTN kPppProtocolSize = 2;
constexpr UINT8 kVersionType = 0x11;
constexpr UINT8 kSessionCode = 0x00;
constexpr UINT16 kPppIpv4 = 0x0021;

// ARP for IPv4 over Ethernet, after the media header.
constexpr UINTN kArpSize = 28;
constexpr UINTN kArpOperationOffset = 6;
constexpr UINTN kArpSenderMacOffset = 8;
constexpr UINTN kArpSenderIpOffset = 14;
constexpr UINTN kArpTargetMacOffset = 18;
constexpr UINTN kArpTargetIpOffset = 24;
constexpr UINTN kIpv4AddressSize = 4;
constexpr UINT8 kArpRequestHeader[] = {0x00, 0x01, 0x08, 0x00, 6, 4, 0x00, 0x01};
constexpr UINT16 kArpReply = 2;

UINT16 Be16(ByteSpan bytes, UINTN offset) { return static_cast<UINT16>((bytes[offset] << 8) | bytes[offset + 1]); }

void PutBe16(std::span<UINT8> bytes, UINTN offset, UINT16 value) {
  bytes[offset] = static_cast<UINT8>(value >> 8);
  bytes[offset + 1] = static_cast<UINT8>(value);
}

void Put(std::span<UINT8> bytes, UINTN offset, ByteSpan value) { std::ranges::copy(value, bytes.begin() + offset); }

InboundFrame Verdict(Inbound kind) { return {.Kind = kind, .Packet = {}}; }

bool Same(ByteSpan frame, UINTN offset, ByteSpan expected) {
  return std::ranges::equal(frame.subspan(offset, expected.size()), expected);
}

}  // namespace

std::optional<PppoeSession> SessionOf(const NorvPppoeData& record) {
  const bool ipInSession = record.Valid == 1 && record.EtherType[0] == 0x64 && record.EtherType[1] == 0x88 &&
                           record.VersionType == kVersionType && record.Code == kSessionCode &&
                           record.PppProtocol[0] == 0x21 && record.PppProtocol[1] == 0x00;
  if (!ipInSession) return std::nullopt;
  PppoeSession session;
  std::ranges::copy(record.ClientAddress, session.Own.begin());
  std::ranges::copy(record.ServerAddress, session.Peer.begin());
  std::ranges::copy(record.SessionId, session.Id.begin());
  return session;
}

std::optional<UINT16> EtherTypeOf(ByteSpan frame) {
  if (frame.size() < kMediaHeaderSize) return std::nullopt;
  return Be16(frame, kEtherTypeOffset);
}

std::optional<UINTN> WrapIpv4(const PppoeSession& session, ByteSpan packet, FrameBytes out) {
  if (packet.size() > kSessionMtu) return std::nullopt;
  Put(out, kDestinationOffset, session.Peer);
  Put(out, kSourceOffset, session.Own);
  PutBe16(out, kEtherTypeOffset, kEtherTypePppoeSession);
  out[kVersionTypeOffset] = kVersionType;
  out[kCodeOffset] = kSessionCode;
  Put(out, kSessionIdOffset, session.Id);
  PutBe16(out, kLengthOffset, static_cast<UINT16>(kPppProtocolSize + packet.size()));
  PutBe16(out, kPppProtocolOffset, kPppIpv4);
  Put(out, kMediaHeaderSize + kSessionHeaderSize, packet);
  return kMediaHeaderSize + kSessionHeaderSize + packet.size();
}

InboundFrame ClassifyInbound(const PppoeSession& session, ByteSpan frame) {
  const std::optional<UINT16> etherType = EtherTypeOf(frame);
  if (etherType == kEtherTypePppoeDiscovery) return Verdict(Inbound::Pass);
  if (etherType != kEtherTypePppoeSession) return Verdict(Inbound::Drop);
  constexpr UINTN kFixed = kMediaHeaderSize + kSessionHeaderSize;
  // Session frames of other protocols (LCP echoes, a late IPCP packet) are
  // the network client's; only IPv4 is taken apart here.
  if (frame.size() < kFixed || Be16(frame, kPppProtocolOffset) != kPppIpv4) return Verdict(Inbound::Pass);
  const UINTN length = Be16(frame, kLengthOffset);
  const bool ours = frame[kVersionTypeOffset] == kVersionType && frame[kCodeOffset] == kSessionCode &&
                    Same(frame, kSessionIdOffset, session.Id) && Same(frame, kSourceOffset, session.Peer) &&
                    Same(frame, kDestinationOffset, session.Own);
  // The length counts the bytes after the PPPoE header, the protocol field
  // among them; bytes after those are the card's padding.
  const UINTN room = frame.size() - kPppProtocolOffset;
  if (!ours || length <= kPppProtocolSize || length > room) return Verdict(Inbound::Drop);
  return {.Kind = Inbound::Ipv4, .Packet = frame.subspan(kFixed, length - kPppProtocolSize)};
}

UINTN UnwrapIpv4(std::span<UINT8> frame, ByteSpan packet) {
  // The packet moves down over the session header; the addresses stay.
  std::copy(packet.begin(), packet.end(), frame.begin() + kMediaHeaderSize);
  PutBe16(frame, kEtherTypeOffset, kEtherTypeIpv4);
  return kMediaHeaderSize + packet.size();
}

std::optional<UINTN> AnswerArp(const PppoeSession& session, ByteSpan arp, FrameBytes out) {
  if (arp.size() < kArpSize || !Same(arp, 0, kArpRequestHeader)) return std::nullopt;
  const ByteSpan senderMac = arp.subspan(kArpSenderMacOffset, session.Own.size());
  const ByteSpan senderIp = arp.subspan(kArpSenderIpOffset, kIpv4AddressSize);
  const ByteSpan targetIp = arp.subspan(kArpTargetIpOffset, kIpv4AddressSize);
  const bool probe =
      std::ranges::equal(senderIp, targetIp) || std::ranges::all_of(senderIp, [](UINT8 byte) { return byte == 0; });
  if (probe) return std::nullopt;
  Put(out, kDestinationOffset, session.Own);
  Put(out, kSourceOffset, session.Peer);
  PutBe16(out, kEtherTypeOffset, kEtherTypeArp);
  const std::span<UINT8> reply = std::span<UINT8>(out).subspan(kMediaHeaderSize, kArpSize);
  Put(reply, 0, kArpRequestHeader);
  PutBe16(reply, kArpOperationOffset, kArpReply);
  Put(reply, kArpSenderMacOffset, session.Peer);
  Put(reply, kArpSenderIpOffset, targetIp);
  Put(reply, kArpTargetMacOffset, senderMac);
  Put(reply, kArpTargetIpOffset, senderIp);
  return kMediaHeaderSize + kArpSize;
}
