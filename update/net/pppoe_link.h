// One PPPoE link: the discovery stage, the PPP machines inside the session
// and the flow that Session walks through, each wait with a deadline. The
// firmware glue feeds it frames and timer ticks and polls Advance.
#pragma once

#include <optional>

#include "update/net/ppp_session.h"
#include "update/net/pppoe_discovery.h"

// How long each step of the PPP set-up may wait for the peer.
inline constexpr UINT64 kSessionStepTimeoutMs = 10'000;

class PppoeLink final : public PppOutput {
 public:
  PppoeLink(const MacAddress& ownMac, ByteSpan serviceName, const PppLogin& login, UINT16 mru, RandomSource random,
            FrameSink& sink);

  void StartDiscovery() { discovery_.Start(sink_); }
  void OnTimer();
  void OnFrame(UINT16 etherType, ByteSpan frame);
  void Stop() { discovery_.Terminate(sink_); }
  bool Send(UINT16 protocol, UINT8 code, UINT8 identifier, ByteSpan data) override;

  const PppoeDiscovery& Discovery() const { return discovery_; }
  const PppSession& Ppp() const { return ppp_; }

  // The PPP set-up: Begin refuses a link that is not in session; Advance
  // gives the result once the set-up ended, or nothing while it goes on.
  [[nodiscard]] EFI_STATUS BeginSession(UINT64 nowMs);
  std::optional<EFI_STATUS> AdvanceSession(UINT64 nowMs);

 private:
  enum class Step : UINT8 { Lcp, Authentication, Ipcp, Done };
  void EnterIpcp(UINT64 nowMs);
  std::optional<EFI_STATUS> Failure(UINT64 nowMs) const;

  FrameSink& sink_;
  PppoeDiscovery discovery_;
  PppSession ppp_;
  Step step_ = Step::Lcp;
  UINT64 deadline_ = 0;
};
