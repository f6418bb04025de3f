#include "update/net/pppoe_link.h"

#include "platform/debug_port.h"

namespace {

bool Down(PppState state) { return state >= PppState::Starting && state <= PppState::Stopped; }

}  // namespace

PppoeLink::PppoeLink(const MacAddress& ownMac, ByteSpan serviceName, const PppLogin& login, UINT16 mru,
                     RandomSource random, FrameSink& sink)
    : sink_(sink), discovery_(ownMac, serviceName), ppp_(login, mru, random) {}

void PppoeLink::OnTimer() {
  if (discovery_.State() != PppoeState::Session) return discovery_.OnTimer(sink_);
  if (Down(ppp_.Lcp())) discovery_.Fail(LinkError::Lcp);
  if (Down(ppp_.Ipcp())) discovery_.Fail(LinkError::Ipcp);
}

void PppoeLink::OnFrame(UINT16 etherType, ByteSpan frame) {
  if (etherType == kEtherTypeDiscovery) {
    const bool before = discovery_.State() == PppoeState::Session;
    discovery_.OnDiscoveryFrame(frame, sink_);
    if (!before && discovery_.State() == PppoeState::Session && discovery_.Error() == LinkError::None) {
      ppp_.BeginLcp();
    }
    return;
  }
  if (auto payload = discovery_.OnSessionFrame(frame)) ppp_.OnPacket(*payload, *this);
}

bool PppoeLink::Send(UINT16 protocol, UINT8 code, UINT8 identifier, ByteSpan data) {
  if (data.size() > kPppoeTagSpace - 2 - kPppHeaderSize) return false;
  PppoeFrameBuilder frame(discovery_.PeerMac(), discovery_.OwnMac(), kEtherTypeSession, PppoeCode::Session,
                          discovery_.SessionId());
  const auto length = static_cast<UINT16>(kPppHeaderSize + data.size());
  const UINT8 header[] = {static_cast<UINT8>(protocol >> 8), static_cast<UINT8>(protocol), code, identifier,
                          static_cast<UINT8>(length >> 8),   static_cast<UINT8>(length)};
  return frame.AddPayload(header) && frame.AddPayload(data) && sink_.Send(frame.Frame().View());
}

EFI_STATUS PppoeLink::BeginSession(UINT64 nowMs) {
  if (discovery_.State() != PppoeState::Session) return EFI_NOT_READY;
  step_ = Step::Lcp;
  deadline_ = nowMs + kSessionStepTimeoutMs;
  ppp_.SetPhase(PppPhase::Lcp);
  ppp_.SendLcpRequest(*this);
  return EFI_SUCCESS;
}

void PppoeLink::EnterIpcp(UINT64 nowMs) {
  step_ = Step::Ipcp;
  deadline_ = nowMs + kSessionStepTimeoutMs;
  ppp_.SetPhase(PppPhase::Ipcp);
  ppp_.SendIpcpRequest(*this);
}

std::optional<EFI_STATUS> PppoeLink::Failure(UINT64 nowMs) const {
  switch (discovery_.Error()) {
    case LinkError::None:
      break;
    case LinkError::Pap:
    case LinkError::Chap:
      return EFI_INVALID_PARAMETER;
    default:
      return EFI_UNSUPPORTED;
  }
  if (nowMs > deadline_) {
    DebugPortLine("PPP peer did not answer in time");
    return EFI_UNSUPPORTED;
  }
  return std::nullopt;
}

std::optional<EFI_STATUS> PppoeLink::AdvanceSession(UINT64 nowMs) {
  if (step_ == Step::Done) return EFI_SUCCESS;
  if (ppp_.PapRefused()) discovery_.Fail(LinkError::Pap);
  if (ppp_.ChapRefused()) discovery_.Fail(LinkError::Chap);
  if (auto failed = Failure(nowMs)) return failed;
  switch (step_) {
    case Step::Lcp:
      if (ppp_.Lcp() != PppState::Opened) return std::nullopt;
      step_ = Step::Authentication;
      deadline_ = nowMs + kSessionStepTimeoutMs;
      if (ppp_.Auth() == AuthChoice::Pap) {
        ppp_.SetPhase(PppPhase::Pap);
        ppp_.SendPapRequest(*this);
      } else if (ppp_.Auth() == AuthChoice::Chap) {
        ppp_.SetPhase(PppPhase::Chap);
      } else {
        ppp_.SkipAuthentication();
      }
      return std::nullopt;
    case Step::Authentication:
      if (ppp_.Ipcp() >= PppState::ReqSent) EnterIpcp(nowMs);
      return std::nullopt;
    case Step::Ipcp:
      if (ppp_.Ipcp() != PppState::Opened) return std::nullopt;
      DebugPortLine("!!PPP Connect IpConfig!!");
      step_ = Step::Done;
      return EFI_SUCCESS;
    case Step::Done:
      break;
  }
  return EFI_SUCCESS;
}
