// PPP packets inside a PPPoE session: the protocol field, the code,
// identifier and length of LCP, PAP, CHAP and IPCP, and the option lists of
// the configure packets. Lengths are held against the bytes received; a
// packet or option list that does not fit is malformed and dropped.
#pragma once

#include <optional>

#include "update/net/wire.h"

enum class PppProtocol : UINT16 { Ip = 0x0021, Ipcp = 0x8021, Lcp = 0xC021, Pap = 0xC023, Chap = 0xC223 };

enum class PppCode : UINT8 {
  ConfigureRequest = 1,
  ConfigureAck = 2,
  ConfigureNak = 3,
  ConfigureReject = 4,
  TerminateRequest = 5,
  TerminateAck = 6,
  CodeReject = 7,
  ProtocolReject = 8,
  EchoRequest = 9,
  EchoReply = 10,
  DiscardRequest = 11,
};

inline constexpr UINTN kPppHeaderSize = 4;

struct PppPacket {
  UINT16 Protocol = 0;
  UINT8 Code = 0;
  UINT8 Identifier = 0;
  ByteSpan Data;    // after the 4-byte header, as long as its length says
  ByteSpan Packet;  // code to the end of the length, for the rejects that quote it
};

// The PPP protocol and, when one follows, the packet's header. A compressed
// IPv4 protocol byte gives the protocol 0x0021 and no packet.
std::optional<PppPacket> ParsePppPacket(ByteSpan payload);

struct PppOption {
  UINT8 Type = 0;
  ByteSpan Value;  // after type and length
  ByteSpan Whole;  // the option as received
};

// Walks an option list that OptionsWellFormed accepted.
class OptionWalker {
 public:
  explicit OptionWalker(ByteSpan options) : reader_(options) {}
  std::optional<PppOption> Next();

 private:
  ByteReader reader_;
};

// Every option has a length of at least 2 that stays within the list.
bool OptionsWellFormed(ByteSpan options);
