#include "update/net/ppp_packet.h"

namespace {

constexpr UINT8 kCompressedIpProtocol = 0x21;
constexpr UINTN kOptionHeaderSize = 2;

}  // namespace

std::optional<PppPacket> ParsePppPacket(ByteSpan payload) {
  PppPacket packet;
  if (!payload.empty() && payload[0] == kCompressedIpProtocol) {
    packet.Protocol = static_cast<UINT16>(PppProtocol::Ip);
    return packet;
  }
  ByteReader reader(payload);
  auto protocol = ReadBe16(reader);
  if (!protocol) return std::nullopt;
  packet.Protocol = *protocol;
  if (packet.Protocol == static_cast<UINT16>(PppProtocol::Ip)) return packet;
  const ByteSpan rest = reader.Rest();
  auto code = reader.Read<UINT8>();
  auto identifier = reader.Read<UINT8>();
  auto length = ReadBe16(reader);
  if (!code || !identifier || !length || *length < kPppHeaderSize || *length > rest.size()) return std::nullopt;
  packet.Code = *code;
  packet.Identifier = *identifier;
  packet.Packet = rest.first(*length);
  packet.Data = packet.Packet.subspan(kPppHeaderSize);
  return packet;
}

bool OptionsWellFormed(ByteSpan options) {
  ByteReader reader(options);
  while (!reader.AtEnd()) {
    auto header = reader.Take(kOptionHeaderSize);
    if (!header || (*header)[1] < kOptionHeaderSize || !reader.Skip((*header)[1] - kOptionHeaderSize)) return false;
  }
  return true;
}

std::optional<PppOption> OptionWalker::Next() {
  const ByteSpan rest = reader_.Rest();
  auto header = reader_.Take(kOptionHeaderSize);
  if (!header || (*header)[1] < kOptionHeaderSize) return std::nullopt;
  auto value = reader_.Take((*header)[1] - kOptionHeaderSize);
  if (!value) return std::nullopt;
  return PppOption{.Type = (*header)[0], .Value = *value, .Whole = rest.first((*header)[1])};
}
