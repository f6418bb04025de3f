// PPPoE frames on the wire: the 20-byte header (Ethernet and PPPoE), the
// tags of the discovery stage and the frames this client sends. Parsing is a
// pure function of the received bytes.
#pragma once

#include <optional>
#include <string_view>

#include "update/net/wire.h"

inline constexpr UINT16 kEtherTypeDiscovery = 0x8863;
inline constexpr UINT16 kEtherTypeSession = 0x8864;
inline constexpr UINT8 kPppoeVersionType = 0x11;
inline constexpr UINTN kPppoeHeaderSize = 20;
// Largest payload of a discovery frame: the Ethernet payload less the PPPoE
// header and the space a session needs for its PPP protocol field.
inline constexpr UINTN kPppoeTagSpace = 1484;
inline constexpr MacAddress kBroadcastMac = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

enum class PppoeCode : UINT8 {
  Session = 0x00,
  Pado = 0x07,
  Padi = 0x09,
  Padr = 0x19,
  Pads = 0x65,
  Padt = 0xA7,
};

enum class PppoeTag : UINT16 {
  EndOfList = 0x0000,
  ServiceName = 0x0101,
  AcName = 0x0102,
  HostUniq = 0x0103,
  AcCookie = 0x0104,
  ServiceNameError = 0x0201,
  AcSystemError = 0x0202,
  GenericError = 0x0203,
};

struct PppoeHeader {
  MacAddress Destination{};
  MacAddress Source{};
  UINT16 EtherType = 0;
  UINT8 Code = 0;
  UINT16 SessionId = 0;  // network order as received
  ByteSpan Payload;      // exactly the payload length of the header
};

// The header of a received frame: at least 20 bytes, version and type 0x11,
// and a payload length within the bytes received.
std::optional<PppoeHeader> ParsePppoeFrame(ByteSpan frame);

// What a discovery frame's tags say. Values are views into the frame.
struct DiscoveryTags {
  UINTN Count = 0;
  bool HaveHostUniq = false;
  bool HostUniqBadLength = false;
  UINT32 HostUniq = 0;  // as it lies in memory, least significant byte first
  bool ServiceNameMatched = false;
  std::optional<ByteSpan> ServiceName;  // the last one
  std::optional<ByteSpan> AcName;
  std::optional<ByteSpan> AcCookie;
  const char* Error = nullptr;  // name of the last error tag
};

// Walks the tags: valid when they use the payload up exactly or end with an
// End-Of-List tag of length 0. `serviceName` is the one this client asked for.
std::optional<DiscoveryTags> ParseDiscoveryTags(ByteSpan payload, ByteSpan serviceName);

// Builds a frame of either stage; tags and payload bytes are bounded by the
// tag space, so a long cookie from a station cannot overrun the frame.
class PppoeFrameBuilder {
 public:
  PppoeFrameBuilder(const MacAddress& destination, const MacAddress& source, UINT16 etherType, PppoeCode code,
                    UINT16 sessionId);
  [[nodiscard]] bool AddTag(PppoeTag type, ByteSpan value);
  [[nodiscard]] bool AddPayload(ByteSpan bytes);
  const EthernetFrame& Frame() const { return frame_; }

 private:
  EthernetFrame frame_;
};
