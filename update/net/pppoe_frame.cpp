#include "update/net/pppoe_frame.h"

#include <algorithm>

namespace {

constexpr UINTN kEtherTypeOffset = 12;
constexpr UINTN kVersionTypeOffset = 14;
constexpr UINTN kCodeOffset = 15;
constexpr UINTN kSessionOffset = 16;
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
  if (frame.size() < kPppoeHeaderSize || frame[kVersionTypeOffset] != kPppoeVersionType) return std::nullopt;
  const UINT16 length = Be16At(frame, kPayloadLengthOffset).value_or(0);
  if (length > frame.size() - kPppoeHeaderSize) return std::nullopt;
  PppoeHeader header;
  header.Destination = ReadMac(frame.subspan(0));
  header.Source = ReadMac(frame.subspan(6));
  header.EtherType = Be16At(frame, kEtherTypeOffset).value_or(0);
  header.Code = frame[kCodeOffset];
  header.SessionId = static_cast<UINT16>(frame[kSessionOffset] | (frame[kSessionOffset + 1] << 8));
  header.Payload = frame.subspan(kPppoeHeaderSize, length);
  return header;
}

std::optional<DiscoveryTags> ParseDiscoveryTags(ByteSpan payload, ByteSpan serviceName) {
  DiscoveryTags tags;
  ByteReader reader(payload);
  while (!reader.AtEnd()) {
    auto rawType = ReadBe16(reader);
    auto length = ReadBe16(reader);
    if (!rawType || !length) return std::nullopt;
    const auto type = static_cast<PppoeTag>(*rawType);
    if (type == PppoeTag::EndOfList) {
      if (*length != 0) return std::nullopt;
      break;
    }
    auto value = reader.Take(*length);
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
