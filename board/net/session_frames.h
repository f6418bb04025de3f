// Ethernet frames of the base firmware's IP stack on a PPPoE link: IPv4
// packets put into and taken out of the session that the update tool's
// network client opened, and the answers to the stack's ARP requests on a
// link that has one other station. Pure functions of the bytes; the IP
// layer on the card applies them.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "platform/board/pppoe_data.h"
#include "platform/bytes.h"

using MacBytes = std::array<UINT8, 6>;

inline constexpr UINTN kMediaHeaderSize = 14;
// An Ethernet frame without its check sequence, the largest a card sends.
inline constexpr UINTN kMaxFrameSize = 1514;
// The PPPoE header after the media header, and the PPP protocol field.
inline constexpr UINTN kSessionHeaderSize = 8;
// The largest IPv4 packet that a session frame carries.
inline constexpr UINTN kSessionMtu = kMaxFrameSize - kMediaHeaderSize - kSessionHeaderSize;

inline constexpr UINT16 kEtherTypeIpv4 = 0x0800;
inline constexpr UINT16 kEtherTypeArp = 0x0806;
inline constexpr UINT16 kEtherTypePppoeDiscovery = 0x8863;
inline constexpr UINT16 kEtherTypePppoeSession = 0x8864;

using FrameBytes = std::span<UINT8, kMaxFrameSize>;

// The session that a record describes: nothing unless it is valid and
// describes IPv4 in a PPPoE session.
struct PppoeSession {
  MacBytes Own{};
  MacBytes Peer{};
  std::array<UINT8, 2> Id{};  // network order
};
std::optional<PppoeSession> SessionOf(const NorvPppoeData& record);

// The EtherType of a frame that carries its media header, or nothing.
std::optional<UINT16> EtherTypeOf(ByteSpan frame);

// Puts an IPv4 packet into a session frame to the concentrator; nothing
// when the packet is longer than the session's MTU.
std::optional<UINTN> WrapIpv4(const PppoeSession& session, ByteSpan packet, FrameBytes out);

enum class Inbound : UINT8 {
  Pass,  // PPPoE frames that the network client judges itself
  Ipv4,  // IPv4 of this session, from the concentrator to this card
  Drop,  // anything else, which no station on this link may send the stack
};

struct InboundFrame {
  Inbound Kind = Inbound::Drop;
  ByteSpan Packet;  // the IPv4 packet of an Ipv4 frame, within the frame
};

InboundFrame ClassifyInbound(const PppoeSession& session, ByteSpan frame);

// Rewrites an Ipv4 frame in place as the plain IPv4 frame from the
// concentrator to this card; `packet` is what ClassifyInbound found in it.
UINTN UnwrapIpv4(std::span<UINT8> frame, ByteSpan packet);

// The reply frame to the stack's ARP request (`arp`, after the media
// header) for any address: the concentrator is the next hop of every
// packet. Nothing for other ARP packets and for probes of the stack's own
// address, which nobody else may claim.
std::optional<UINTN> AnswerArp(const PppoeSession& session, ByteSpan arp, FrameBytes out);
