// Authentication of this client to the concentrator: PAP's answer, and the
// CHAP response with MD5 over identifier, secret and challenge.
#include "platform/debug_port.h"
#include "update/net/md5.h"
#include "update/net/ppp_session.h"

namespace {

enum class PapCode : UINT8 { Request = 1, Ack = 2, Nak = 3 };
enum class ChapCode : UINT8 { Challenge = 1, Response = 2, Success = 3, Failure = 4 };

ByteSpan Text(const char* text, UINTN size) { return ByteSpan(reinterpret_cast<const UINT8*>(text), size); }

}  // namespace

void PppSession::OnPap(const PppPacket& packet) {
  if (lcp_ != PppState::Opened || auth_ != AuthChoice::Pap) return;
  switch (static_cast<PapCode>(packet.Code)) {
    case PapCode::Ack:
      DebugPortLine("Authentication Success");
      ipcp_ = PppState::ReqSent;
      return;
    case PapCode::Nak:
      papRefused_ = true;
      return;
    default:  // this client never authenticates others
      return;
  }
}

void PppSession::OnChap(const PppPacket& packet, PppOutput& out) {
  if (lcp_ != PppState::Opened || auth_ != AuthChoice::Chap) return;
  switch (static_cast<ChapCode>(packet.Code)) {
    case ChapCode::Challenge: {
      ByteReader reader(packet.Data);
      auto valueSize = reader.Read<UINT8>();
      auto value = valueSize ? reader.Take(*valueSize) : std::nullopt;
      if (!value) return DebugPortLine("CHAP challenge is malformed");
      const Md5Value digest =
          Md5Digest({ByteSpan(&packet.Identifier, 1), Text(password_.data(), passwordSize_), *value});
      OptionList response;
      if (response.Append8(static_cast<UINT8>(digest.size())) && response.Append(digest) &&
          response.Append(Text(name_.data(), nameSize_))) {
        out.Send(packet.Protocol, static_cast<UINT8>(ChapCode::Response), packet.Identifier, response.View());
      }
      return;
    }
    case ChapCode::Success:
      // As after PAP: IPCP starts with our request, whichever side speaks first.
      if (ipcp_ < PppState::ReqSent) ipcp_ = PppState::ReqSent;
      return;
    case ChapCode::Failure:
      chapRefused_ = true;
      return;
    default:
      return;
  }
}
