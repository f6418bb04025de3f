#include "update/net/ppp_session.h"

#include <algorithm>

#include "platform/debug_port.h"

namespace {

constexpr UINT8 kOptionMru = 1;
constexpr UINT8 kOptionMagic = 5;
constexpr UINT8 kOptionIpAddress = 3;
constexpr UINT8 kOptionPrimaryDns = 129;
constexpr UINT8 kOptionSecondaryDns = 131;
constexpr UINTN kEchoMagicSize = 4;
// The largest PPP packet a session frame carries after the protocol field.
constexpr UINTN kPppPacketCapacity = 1492;

template <UINTN N>
UINT8 CopyLogin(std::array<char, N>& field, std::string_view text) {
  const UINTN size = std::min(text.size(), N);
  std::copy_n(text.begin(), size, field.begin());
  return static_cast<UINT8>(size);
}

bool AppendAddressOption(OptionList& list, UINT8 type, const Ipv4Address& address) {
  return list.Append8(type) && list.Append8(6) && list.Append(address);
}

}  // namespace

PppSession::PppSession(const PppLogin& login, UINT16 mru, RandomSource random)
    : mru_(mru == 0 ? kDefaultMru : mru), magic_(random()), random_(random) {
  nameSize_ = CopyLogin(name_, login.Name);
  passwordSize_ = CopyLogin(password_, login.Password);
}

void PppSession::BeginLcp() { lcp_ = PppState::ReqSent; }

void PppSession::OnPacket(ByteSpan payload, PppOutput& out) {
  auto packet = ParsePppPacket(payload);
  if (!packet) return DebugPortLine("PPP packet is malformed");
  switch (static_cast<PppProtocol>(packet->Protocol)) {
    case PppProtocol::Ip:
      return;
    case PppProtocol::Lcp:
      return OnLcp(*packet, out);
    case PppProtocol::Ipcp:
      return OnIpcp(*packet, out);
    case PppProtocol::Pap:
      return OnPap(*packet);
    case PppProtocol::Chap:
      return OnChap(*packet, out);
    default:
      // Protocol-Reject is an LCP packet and only valid once LCP is open.
      if (lcp_ == PppState::Opened) SendProtocolReject(payload, packet->Identifier, out);
  }
}

bool PppSession::SendLcpRequest(PppOutput& out) {
  OptionList options;
  bool built = options.Append8(kOptionMru) && options.Append8(4) && options.Append16(mru_);
  if (magic_ != 0) {
    magic_ = random_();
    built = built && options.Append8(kOptionMagic) && options.Append8(6) && options.Append32(magic_);
  }
  return built && out.Send(static_cast<UINT16>(PppProtocol::Lcp), static_cast<UINT8>(PppCode::ConfigureRequest),
                           NextIdentifier(), options.View());
}

bool PppSession::SendPapRequest(PppOutput& out) {
  OptionList data;
  const bool built = data.Append8(nameSize_) &&
                     data.Append(ByteSpan(reinterpret_cast<const UINT8*>(name_.data()), nameSize_)) &&
                     data.Append8(passwordSize_) &&
                     data.Append(ByteSpan(reinterpret_cast<const UINT8*>(password_.data()), passwordSize_));
  return built && out.Send(static_cast<UINT16>(PppProtocol::Pap), 1, NextIdentifier(), data.View());
}

bool PppSession::SendIpcpRequest(PppOutput& out) {
  OptionList options;
  bool built = AppendAddressOption(options, kOptionIpAddress, address_);
  if (wantPrimaryDns_) built = built && AppendAddressOption(options, kOptionPrimaryDns, primaryDns_);
  if (wantSecondaryDns_) built = built && AppendAddressOption(options, kOptionSecondaryDns, secondaryDns_);
  return built && out.Send(static_cast<UINT16>(PppProtocol::Ipcp), static_cast<UINT8>(PppCode::ConfigureRequest),
                           NextIdentifier(), options.View());
}

bool PppSession::SendTerminateRequest(UINT16 protocol, PppOutput& out) {
  return out.Send(protocol, static_cast<UINT8>(PppCode::TerminateRequest), NextIdentifier(), {});
}

bool PppSession::SendTerminateAck(const PppPacket& packet, PppOutput& out) {
  if (!out.Send(packet.Protocol, static_cast<UINT8>(PppCode::TerminateAck), packet.Identifier, packet.Data)) {
    return false;
  }
  phase_ = packet.Protocol == static_cast<UINT16>(PppProtocol::Lcp) ? PppPhase::Lcp : PppPhase::Ipcp;
  return true;
}

bool PppSession::SendEchoReply(const PppPacket& packet, PppOutput& out) {
  OptionList data;
  if (!data.Append32(magic_) || !data.Append(packet.Data.subspan(kEchoMagicSize))) return false;
  return out.Send(packet.Protocol, static_cast<UINT8>(PppCode::EchoReply), packet.Identifier, data.View());
}

bool PppSession::SendCodeReject(const PppPacket& packet, PppOutput& out) {
  const UINTN quoted = std::min(packet.Packet.size(), kPppPacketCapacity - kPppHeaderSize);
  return out.Send(packet.Protocol, static_cast<UINT8>(PppCode::CodeReject), packet.Identifier,
                  packet.Packet.first(quoted));
}

bool PppSession::SendProtocolReject(ByteSpan payload, UINT8 identifier, PppOutput& out) {
  // The rejected packet is quoted with its protocol, cut to what one reply holds.
  const UINTN quoted = std::min(payload.size(), kPppPacketCapacity - kPppHeaderSize);
  return out.Send(static_cast<UINT16>(PppProtocol::Lcp), static_cast<UINT8>(PppCode::ProtocolReject), identifier,
                  payload.first(quoted));
}

PppSession::Check PppSession::SendLists(UINT16 protocol, const PppPacket& packet, PppOutput& out) {
  PppCode code = PppCode::ConfigureAck;
  ByteSpan data = packet.Data;
  if (nak_.Size() != 0) {
    code = PppCode::ConfigureNak;
    data = nak_.View();
  } else if (reject_.Size() != 0) {
    code = PppCode::ConfigureReject;
    data = reject_.View();
  }
  const bool sent = out.Send(protocol, static_cast<UINT8>(code), packet.Identifier, data);
  nak_ = OptionList{};
  reject_ = OptionList{};
  if (!sent) return Check::Failed;
  return code == PppCode::ConfigureAck ? Check::Acked : Check::Refused;
}
