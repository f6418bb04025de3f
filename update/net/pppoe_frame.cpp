#include "update/net/pppoe_frame.h"

#include <algorithm>

namespace {

constexpr UINTN kPayloadLengthOffset = 18;
constexpr UINTN kTagHeaderSize = 4;
constexpr UINTN kHostUniqSize = 4;

MacAddress ReadMac(ByteSpan bytes) {
  MacAddress mac{};
  std::copy_n(bytes.begin(), mac.size(), mac.begin());
  return mac;
}

bool SameBytes(ByteSpan a, ByteSpan b) { return std::ranges::equal(a, b); }

void NoteTag(DiscoveryTags& tags, PppoeTag type, ByteSpan value, ByteSpan serviceName) {
  switch (type) {
    case PppoeTag::ServiceName:
      tags.ServiceName = value;
      if (SameBytes(value, serviceName)) tags.ServiceNameMatched = true;
      break;
    case PppoeTag::AcName:
      tags.AcName = value;
      break;
    case PppoeTag::AcCookie:
      tags.AcCookie = value;
      break;
    case PppoeTag::HostUniq:
      tags.HaveHostUniq = true;
      if (value.size() != kHostUniqSize) {
        tags.HostUniqBadLength = true;
        break;
      }
      tags.HostUniq = UINT32{value[0]} | (UINT32{value[1]} << 8) | (UINT32{value[2]} << 16) | (UINT32{value[3]} << 24);
      break;
    case PppoeTag::ServiceNameError:
      tags.Error = "Service-Name-Error";
      break;
    case PppoeTag::AcSystemError:
      tags.Error = "AC-System-Error";
      break;
    case PppoeTag::GenericError:
      tags.Error = "Generic-Error";
      break;
    default:
      break;
  }
}

}  // namespace

std::optional<PppoeHeader> ParsePppoeFrame(ByteSpan frame) {
  if (frame.size() < kPppoeHeaderSize) return std::nullopt;
  ByteReader reader(frame);
  PppoeHeader header;
  header.Destination = ReadMac(*reader.Take(6));
  header.Source = ReadMac(*reader.Take(6));
  header.EtherType = *ReadBe16(reader);
  if (*reader.Read<UINT8>() != kPppoeVersionType) return std::nullopt;
  header.Code = *reader.Read<UINT8>();
  auto session = *reader.Take(2);
  header.SessionId = static_cast<UINT16>(session[0] | (session[1] << 8));
  const UINT16 length = *ReadBe16(reader);
  auto payload = reader.Take(length);
  if (!payload) return std::nullopt;
  header.Payload = *payload;
  return header;
}

std::optional<DiscoveryTags> ParseDiscoveryTags(ByteSpan payload, ByteSpan serviceName) {
  DiscoveryTags tags;
  ByteReader reader(payload);
  while (!reader.AtEnd()) {
    if (reader.Remaining() < kTagHeaderSize) return std::nullopt;
    const auto type = static_cast<PppoeTag>(*ReadBe16(reader));
    const UINT16 length = *ReadBe16(reader);
    if (type == PppoeTag::EndOfList) {
      if (length != 0) return std::nullopt;
      break;
    }
    auto value = reader.Take(length);
    if (!value) return std::nullopt;
    ++tags.Count;
    NoteTag(tags, type, *value, serviceName);
  }
  return tags;
}

PppoeFrameBuilder::PppoeFrameBuilder(const MacAddress& destination, const MacAddress& source, UINT16 etherType,
                                     PppoeCode code, UINT16 sessionId) {
  const UINT8 session[] = {static_cast<UINT8>(sessionId), static_cast<UINT8>(sessionId >> 8)};
  // A fresh frame has room for its header; these cannot fail.
  (void)(frame_.Append(destination) && frame_.Append(source) && frame_.Append16(etherType) &&
         frame_.Append8(kPppoeVersionType) && frame_.Append8(static_cast<UINT8>(code)) && frame_.Append(session) &&
         frame_.Append16(0));
}

bool PppoeFrameBuilder::AddPayload(ByteSpan bytes) {
  const UINTN payload = frame_.Size() - kPppoeHeaderSize;
  if (bytes.size() > kPppoeTagSpace - payload) return false;
  if (!frame_.Append(bytes)) return false;
  frame_.Patch16(kPayloadLengthOffset, static_cast<UINT16>(payload + bytes.size()));
  return true;
}

bool PppoeFrameBuilder::AddTag(PppoeTag type, ByteSpan value) {
  const UINTN payload = frame_.Size() - kPppoeHeaderSize;
  if (value.size() > kPppoeTagSpace || kTagHeaderSize + value.size() > kPppoeTagSpace - payload) return false;
  const auto tag = static_cast<UINT16>(type);
  const UINT8 header[] = {static_cast<UINT8>(tag >> 8), static_cast<UINT8>(tag), static_cast<UINT8>(value.size() >> 8),
                          static_cast<UINT8>(value.size())};
  return AddPayload(header) && AddPayload(value);
}
