// The PPPoE discovery stage as a machine of parsed frames: PADI out, PADO
// in, PADR out, PADS in, and PADT either way. The retransmit timer calls
// OnTimer every half second; the receive path calls OnDiscoveryFrame and
// OnSessionFrame. Nothing here touches the firmware.
#pragma once

#include <optional>

#include "update/net/frame_sink.h"
#include "update/net/pppoe_frame.h"

enum class PppoeState : UINT16 { Idle = 0, PadiSent = 1, PadrSent = 2, Session = 3, PadtReceived = 4 };

enum class LinkError : UINT16 { None = 0, Discovery = 1, Lcp = 2, Pap = 3, Chap = 4, Ipcp = 5 };

inline constexpr UINTN kDiscoveryRetries = 5;
inline constexpr UINTN kServiceNameCapacity = 32;

// A tag value kept between PADO and PADR, at most the tag space long.
struct KeptTag {
  std::array<UINT8, kPppoeTagSpace> Bytes{};
  UINTN Size = 0;
  bool Kept = false;
  ByteSpan View() const { return ByteSpan(Bytes.data(), Size); }
  void Keep(ByteSpan value);
  void Clear() { *this = KeptTag{}; }
};

class PppoeDiscovery {
 public:
  PppoeDiscovery(const MacAddress& ownMac, ByteSpan serviceName);

  void Start(FrameSink& sink);
  void OnTimer(FrameSink& sink);
  void OnDiscoveryFrame(ByteSpan frame, FrameSink& sink);
  // The PPP packet of a session frame meant for this session, or nothing.
  std::optional<ByteSpan> OnSessionFrame(ByteSpan frame) const;
  // Sends a PADT when in session, then forgets the session's tags.
  void Terminate(FrameSink& sink);

  PppoeState State() const { return state_; }
  LinkError Error() const { return error_; }
  void Fail(LinkError error) {
    if (error_ == LinkError::None) error_ = error;
  }
  const MacAddress& OwnMac() const { return ownMac_; }
  const MacAddress& PeerMac() const { return peerMac_; }
  UINT16 SessionId() const { return sessionId_; }
  UINT32 HostUniq() const { return hostUniq_; }

 private:
  void SendPadi(FrameSink& sink);
  void SendPadr(FrameSink& sink);
  void SendPadt(FrameSink& sink) const;
  bool AddHostUniq(PppoeFrameBuilder& frame) const;
  void OnPado(const PppoeHeader& header, const DiscoveryTags& tags, FrameSink& sink);
  void OnPads(const PppoeHeader& header, const DiscoveryTags& tags, FrameSink& sink);
  void OnPadt(const PppoeHeader& header);
  ByteSpan ServiceName() const { return ByteSpan(serviceName_.data(), serviceNameSize_); }

  PppoeState state_ = PppoeState::Idle;
  LinkError error_ = LinkError::None;
  UINTN retries_ = 0;
  UINT32 hostUniq_ = 0;
  MacAddress ownMac_;
  MacAddress peerMac_{};
  UINT16 sessionId_ = 0;
  std::array<UINT8, kServiceNameCapacity> serviceName_{};
  UINTN serviceNameSize_ = 0;
  KeptTag acName_;
  KeptTag acCookie_;
};
