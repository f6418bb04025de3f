#include "update/net/pppoe_discovery.h"

#include <algorithm>

#include "platform/debug_port.h"

namespace {

void Drop(std::string_view why) { DebugPortLine(why); }

bool IsBroadcast(const MacAddress& mac) { return mac == kBroadcastMac; }

}  // namespace

void KeptTag::Keep(ByteSpan value) {
  Size = std::min(value.size(), Bytes.size());
  std::copy_n(value.begin(), Size, Bytes.begin());
  Kept = true;
}

PppoeDiscovery::PppoeDiscovery(const MacAddress& ownMac, ByteSpan serviceName) : ownMac_(ownMac) {
  serviceNameSize_ = std::min(serviceName.size(), serviceName_.size());
  std::copy_n(serviceName.begin(), serviceNameSize_, serviceName_.begin());
}

void PppoeDiscovery::Start(FrameSink& sink) {
  state_ = PppoeState::PadiSent;
  retries_ = 0;
  SendPadi(sink);
}

bool PppoeDiscovery::AddHostUniq(PppoeFrameBuilder& frame) const {
  const UINT8 value[] = {static_cast<UINT8>(hostUniq_), static_cast<UINT8>(hostUniq_ >> 8),
                         static_cast<UINT8>(hostUniq_ >> 16), static_cast<UINT8>(hostUniq_ >> 24)};
  return frame.AddTag(PppoeTag::HostUniq, value);
}

void PppoeDiscovery::SendPadi(FrameSink& sink) {
  PppoeFrameBuilder frame(kBroadcastMac, ownMac_, kEtherTypeDiscovery, PppoeCode::Padi, 0);
  ++hostUniq_;
  if (frame.AddTag(PppoeTag::ServiceName, ServiceName()) && AddHostUniq(frame)) sink.Send(frame.Frame().View());
}

void PppoeDiscovery::SendPadr(FrameSink& sink) {
  PppoeFrameBuilder frame(peerMac_, ownMac_, kEtherTypeDiscovery, PppoeCode::Padr, 0);
  ++hostUniq_;
  bool built = (serviceNameSize_ == 0 || frame.AddTag(PppoeTag::ServiceName, ServiceName())) && AddHostUniq(frame);
  if (built && acCookie_.Kept) built = frame.AddTag(PppoeTag::AcCookie, acCookie_.View());
  if (built) sink.Send(frame.Frame().View());
}

void PppoeDiscovery::SendPadt(FrameSink& sink) const {
  PppoeFrameBuilder frame(peerMac_, ownMac_, kEtherTypeDiscovery, PppoeCode::Padt, sessionId_);
  sink.Send(frame.Frame().View());
}

void PppoeDiscovery::OnTimer(FrameSink& sink) {
  if (state_ != PppoeState::PadiSent && state_ != PppoeState::PadrSent) return;
  if (retries_ < kDiscoveryRetries) {
    ++retries_;
    if (state_ == PppoeState::PadiSent) {
      DebugPortLine("PPPOE Debug Message:sending PADI");
      SendPadi(sink);
    } else {
      DebugPortLine("PPPOE Debug Message:sending PADR");
      SendPadr(sink);
    }
    return;
  }
  DebugPortLine(state_ == PppoeState::PadiSent ? "PPPOE Debug Message:PADI retries exceeded"
                                               : "PPPOE Debug Message:PADR retries exceeded");
  Fail(LinkError::Discovery);
  Terminate(sink);
}

void PppoeDiscovery::OnDiscoveryFrame(ByteSpan frame, FrameSink& sink) {
  auto header = ParsePppoeFrame(frame);
  if (!header || header->EtherType != kEtherTypeDiscovery) return Drop("Packet is Invalid");
  auto tags = ParseDiscoveryTags(header->Payload, ServiceName());
  if (!tags) return Drop("Tags is Invalid");
  switch (static_cast<PppoeCode>(header->Code)) {
    case PppoeCode::Pado:
      return OnPado(*header, *tags, sink);
    case PppoeCode::Pads:
      return OnPads(*header, *tags, sink);
    case PppoeCode::Padt:
      return OnPadt(*header);
    default:
      return Drop("PPPOE Debug Message: unknown packet code");
  }
}

void PppoeDiscovery::OnPado(const PppoeHeader& header, const DiscoveryTags& tags, FrameSink& sink) {
  if (header.SessionId != 0) return Drop("PADO with nonzero session id");
  if (IsBroadcast(header.Destination)) return Drop("PADO Destination is broadcast address");
  if (state_ != PppoeState::PadiSent) return Drop("State Error");
  retries_ = 0;
  if (tags.HostUniqBadLength) return Drop("Host-Uniq tag has wrong length");
  if (tags.Count == 0 || !tags.HaveHostUniq) return Drop("HaveHostUniq = 0");
  if (!tags.AcName) return Drop("ACName == NULL");
  if (tags.Error != nullptr) return Drop("ERROR Type");
  if (tags.HostUniq != hostUniq_) return Drop("Host-Uniq differs from the one sent");
  if (!tags.ServiceNameMatched) return Drop("CheckPassFlag = 0");
  if (acName_.Kept && !std::ranges::equal(acName_.View(), *tags.AcName)) {
    return Drop("AC Name different with earlier record");
  }
  if (acCookie_.Kept && tags.AcCookie && !std::ranges::equal(acCookie_.View(), *tags.AcCookie)) {
    return Drop("AC Cookie different with earlier record");
  }
  if (!acName_.Kept && !tags.AcName->empty()) acName_.Keep(*tags.AcName);
  if (!acCookie_.Kept && tags.AcCookie && !tags.AcCookie->empty()) acCookie_.Keep(*tags.AcCookie);
  peerMac_ = header.Source;
  state_ = PppoeState::PadrSent;
  retries_ = 0;
  SendPadr(sink);
}

void PppoeDiscovery::OnPads(const PppoeHeader& header, const DiscoveryTags& tags, FrameSink& sink) {
  if (IsBroadcast(header.Destination)) return Drop("PADS Destination is broadcast address");
  // Only the concentrator that made the offer may open the session.
  if (header.Source != peerMac_) return Drop("Packet not from expected server");
  if (state_ != PppoeState::PadrSent) return Drop("State Error");
  retries_ = 0;
  if (tags.HostUniqBadLength) return Drop("Host-Uniq tag has wrong length");
  if (!tags.HaveHostUniq || !tags.ServiceName) return;
  if (tags.HostUniq != hostUniq_) return Drop("wrong Host-Uniq");
  if (tags.Error != nullptr) {
    DebugPortWrite("ErrorType: ");
    return Drop(tags.Error);
  }
  if (serviceNameSize_ != 0 && !std::ranges::equal(*tags.ServiceName, ServiceName())) {
    sessionId_ = header.SessionId;
    state_ = PppoeState::Session;
    Fail(LinkError::Discovery);
    return Terminate(sink);
  }
  sessionId_ = header.SessionId;
  state_ = PppoeState::Session;
}

void PppoeDiscovery::OnPadt(const PppoeHeader& header) {
  if (IsBroadcast(header.Destination)) return Drop("PADT Destination is broadcast address");
  if (header.SessionId == 0) return Drop("PADT with 0 session id");
  // Any station could name our session; only the concentrator may end it.
  if (header.Source != peerMac_) return Drop("Packet not from expected server");
  if (state_ != PppoeState::Session) return Drop("State Error");
  retries_ = 0;
  if (header.SessionId != sessionId_) return;
  state_ = PppoeState::PadtReceived;
  Fail(LinkError::Discovery);
}

std::optional<ByteSpan> PppoeDiscovery::OnSessionFrame(ByteSpan frame) const {
  auto header = ParsePppoeFrame(frame);
  if (!header || header->EtherType != kEtherTypeSession) return std::nullopt;
  if (header->Code != static_cast<UINT8>(PppoeCode::Session)) return std::nullopt;
  if (state_ != PppoeState::Session || header->SessionId != sessionId_) return std::nullopt;
  if (header->Source != peerMac_ || header->Destination != ownMac_) return std::nullopt;
  return header->Payload;
}

void PppoeDiscovery::Terminate(FrameSink& sink) {
  if (state_ == PppoeState::Idle) return;
  if (state_ == PppoeState::Session) SendPadt(sink);
  state_ = PppoeState::Idle;
  acName_.Clear();
  acCookie_.Clear();
}
