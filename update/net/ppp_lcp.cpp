// LCP: the peer's configure packets, the terminate, reject and echo codes,
// by the state table of RFC 1661 as this client plays it.
#include "platform/debug_port.h"
#include "update/net/ppp_session.h"

namespace {

constexpr UINT8 kOptionMru = 1;
constexpr UINT8 kOptionAccm = 2;
constexpr UINT8 kOptionAuth = 3;
constexpr UINT8 kOptionMagic = 5;
constexpr UINT8 kOptionPfc = 7;
constexpr UINT8 kOptionAcfc = 8;
constexpr UINT8 kOptionFcsAlternatives = 9;
constexpr UINT8 kChapMd5 = 5;
constexpr UINTN kEchoRequestMinimum = 4;  // the magic number after the header

UINT32 Be32(ByteSpan bytes) {
  return (UINT32{bytes[0]} << 24) | (UINT32{bytes[1]} << 16) | (UINT32{bytes[2]} << 8) | bytes[3];
}

bool IsConfigure(UINT8 code) {
  return code >= static_cast<UINT8>(PppCode::ConfigureRequest) && code <= static_cast<UINT8>(PppCode::ConfigureReject);
}

}  // namespace

void PppSession::OnLcp(const PppPacket& packet, PppOutput& out) {
  if (lcp_ < PppState::Closing) return;
  if (IsConfigure(packet.Code)) {
    if (!OptionsWellFormed(packet.Data)) return DebugPortLine("LCP options are malformed");
    return OnLcpConfigure(packet, out);
  }
  OnLcpControl(packet, out);
}

PppSession::Check PppSession::CheckLcpRequest(const PppPacket& packet, PppOutput& out) {
  const auto lcp = static_cast<UINT16>(PppProtocol::Lcp);
  OptionWalker options(packet.Data);
  bool listed = true;
  while (auto option = options.Next()) {
    switch (option->Type) {
      case kOptionMru:
        if (option->Value.size() == 2) peerMru_ = static_cast<UINT16>((option->Value[0] << 8) | option->Value[1]);
        break;
      case kOptionAuth: {
        const auto protocol = option->Value.size() >= 2 ? (option->Value[0] << 8) | option->Value[1] : 0;
        const bool md5 = option->Value.size() == 3 && option->Value[2] == kChapMd5;
        if (protocol == static_cast<UINT16>(PppProtocol::Chap) && md5) {
          DebugPortLine("PPP_CHAP_PROTOCOL");
          auth_ = AuthChoice::Chap;
        } else if (protocol == static_cast<UINT16>(PppProtocol::Pap) && option->Value.size() == 2) {
          DebugPortLine("PPP_PAP_PROTOCOL");
          auth_ = AuthChoice::Pap;
        } else {
          // Only PAP and CHAP with MD5 are known here: suggest PAP.
          listed = listed && nak_.Append8(kOptionAuth) && nak_.Append8(4) &&
                   nak_.Append16(static_cast<UINT16>(PppProtocol::Pap));
        }
        break;
      }
      case kOptionMagic:
        if (option->Value.size() == 4 && Be32(option->Value) == magic_) {
          listed = listed && nak_.Append8(kOptionMagic) && nak_.Append8(6) && nak_.Append32(random_());
        }
        break;
      case kOptionAccm:
      case kOptionPfc:
      case kOptionAcfc:
      case kOptionFcsAlternatives:
        break;
      default:
        listed = listed && reject_.Append(option->Whole);
    }
  }
  if (!listed) {
    nak_ = OptionList{};
    reject_ = OptionList{};
    return Check::Failed;
  }
  return SendLists(lcp, packet, out);
}

bool PppSession::CheckLcpNak(const PppPacket& packet, PppOutput& out) {
  OptionWalker options(packet.Data);
  while (auto option = options.Next()) {
    if (option->Type != kOptionMagic || option->Value.size() != 4 || Be32(option->Value) != magic_) continue;
    OptionList nak;
    if (nak.Append8(kOptionMagic) && nak.Append8(6) && nak.Append32(random_())) {
      out.Send(packet.Protocol, static_cast<UINT8>(PppCode::ConfigureNak), packet.Identifier, nak.View());
    }
    return false;
  }
  return true;
}

void PppSession::OnLcpConfigure(const PppPacket& packet, PppOutput& out) {
  if (lcp_ == PppState::Closing || lcp_ == PppState::Stopping) return Count();
  switch (static_cast<PppCode>(packet.Code)) {
    case PppCode::ConfigureRequest: {
      if (lcp_ == PppState::Opened && !SendLcpRequest(out)) return;
      const Check check = CheckLcpRequest(packet, out);
      if (check == Check::Acked) {
        if (lcp_ == PppState::AckRcvd) echoes_ = 0;
        lcp_ = lcp_ == PppState::AckRcvd ? PppState::Opened : PppState::AckSent;
      } else if (check == Check::Refused && lcp_ != PppState::ReqSent && lcp_ != PppState::AckRcvd) {
        lcp_ = PppState::ReqSent;
      }
      return;
    }
    case PppCode::ConfigureAck:
      if (lcp_ == PppState::ReqSent) {
        lcp_ = PppState::AckRcvd;
      } else if (lcp_ == PppState::AckSent) {
        lcp_ = PppState::Opened;
        echoes_ = 0;
      } else if (SendLcpRequest(out) || lcp_ == PppState::AckRcvd) {
        lcp_ = PppState::ReqSent;
      }
      return;
    case PppCode::ConfigureNak: {
      const bool plain = CheckLcpNak(packet, out);
      // In Req-Sent a Nak always asks for a fresh request; in Ack-Sent only
      // when it did not collide with our magic number.
      if (lcp_ == PppState::ReqSent || lcp_ == PppState::AckSent) {
        if (plain || lcp_ == PppState::ReqSent) SendLcpRequest(out);
      } else if (plain && (SendLcpRequest(out) || lcp_ == PppState::AckRcvd)) {
        lcp_ = PppState::ReqSent;
      }
      return;
    }
    default:  // Configure-Reject: nothing we request can be left out
      if (lcp_ == PppState::ReqSent || lcp_ == PppState::AckSent) return;
      if (SendLcpRequest(out) || lcp_ == PppState::AckRcvd) lcp_ = PppState::ReqSent;
  }
}

void PppSession::OnLcpControl(const PppPacket& packet, PppOutput& out) {
  const bool open = lcp_ == PppState::Opened;
  switch (static_cast<PppCode>(packet.Code)) {
    case PppCode::TerminateRequest:
      if (open) lcp_ = PppState::Stopping;
      if (SendTerminateAck(packet, out)) {
        if (lcp_ == PppState::Stopping && !open) lcp_ = PppState::Starting;
        if (lcp_ == PppState::AckRcvd || lcp_ == PppState::AckSent) lcp_ = PppState::ReqSent;
      }
      return;
    case PppCode::TerminateAck:
      if (lcp_ == PppState::Closing) lcp_ = PppState::Closed;
      if (lcp_ == PppState::Stopping) lcp_ = PppState::Stopped;
      if (lcp_ == PppState::AckRcvd) lcp_ = PppState::ReqSent;
      if (open && SendLcpRequest(out)) lcp_ = PppState::ReqSent;
      return;
    case PppCode::CodeReject:
      if (lcp_ == PppState::Closing) {
        lcp_ = PppState::Closed;
      } else if (!open) {
        lcp_ = PppState::Stopped;
      } else if (SendTerminateRequest(packet.Protocol, out)) {
        lcp_ = PppState::Stopping;
      }
      return;
    case PppCode::EchoRequest:
      if (lcp_ == PppState::Closing || lcp_ == PppState::Stopping) return Count();
      if (packet.Data.size() < kEchoRequestMinimum) return DebugPortLine("Echo-Request too short");
      SendEchoReply(packet, out);
      return;
    case PppCode::EchoReply:
      if (open) {
        echoes_ = 0;
        return;
      }
      SendCodeReject(packet, out);
      return;
    case PppCode::DiscardRequest:
      return Count();
    default:
      SendCodeReject(packet, out);
  }
}
