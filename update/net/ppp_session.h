// The PPP machines of one PPPoE session: LCP with this client as the peer
// that is authenticated, then PAP or CHAP with MD5, then IPCP with the DNS
// address options. Input is a parsed packet; output goes to a PppOutput,
// which the PPPoE link wraps in session frames.
#pragma once

#include <array>
#include <string_view>

#include "update/net/ppp_packet.h"

// RFC 1661 numbering, shared by LCP and IPCP.
enum class PppState : UINT16 {
  Initial = 0,
  Starting = 1,
  Closed = 2,
  Stopped = 3,
  Closing = 4,
  Stopping = 5,
  ReqSent = 6,
  AckRcvd = 7,
  AckSent = 8,
  Opened = 9,
};

enum class PppPhase : UINT16 { Lcp = 1, Pap = 2, Chap = 3, Ipcp = 4 };
enum class AuthChoice : UINT8 { None = 0, Chap = 1, Pap = 2 };
enum class AuthResult : UINT8 { Pending, Refused };

class PppOutput {
 public:
  // Sends one packet of `protocol`; false when it could not be queued.
  virtual bool Send(UINT16 protocol, UINT8 code, UINT8 identifier, ByteSpan data) = 0;

 protected:
  ~PppOutput() = default;
};

// The login fields hold what the connection page lets a user type.
inline constexpr UINTN kLoginCapacity = 40;
inline constexpr UINT16 kDefaultMru = 1492;
// The option lists of one reply: no reply quotes more than a frame holds.
inline constexpr UINTN kOptionListCapacity = kDefaultMru;

struct PppLogin {
  std::string_view Name;
  std::string_view Password;
};

using OptionList = WireBuffer<kOptionListCapacity>;
using RandomSource = UINT32 (*)();

class PppSession {
 public:
  PppSession(const PppLogin& login, UINT16 mru, RandomSource random);

  // The accepted PADS: LCP starts in Req-Sent.
  void BeginLcp();
  void OnPacket(ByteSpan payload, PppOutput& out);

  // What Session starts in each phase.
  bool SendLcpRequest(PppOutput& out);
  bool SendPapRequest(PppOutput& out);
  bool SendIpcpRequest(PppOutput& out);
  void SetPhase(PppPhase phase) { phase_ = phase; }
  void SkipAuthentication() { ipcp_ = PppState::ReqSent; }
  void MarkIpcpAckSent() { ipcp_ = PppState::AckSent; }

  PppState Lcp() const { return lcp_; }
  PppState Ipcp() const { return ipcp_; }
  AuthChoice Auth() const { return auth_; }
  bool PapRefused() const { return papRefused_; }
  bool ChapRefused() const { return chapRefused_; }
  const Ipv4Address& Address() const { return address_; }
  const Ipv4Address& PrimaryDns() const { return primaryDns_; }
  UINT32 Magic() const { return magic_; }
  UINT16 PeerMru() const { return peerMru_; }
  UINTN Dropped() const { return dropped_; }

 private:
  enum class Check : UINT8 { Acked, Refused, Failed };

  void OnLcp(const PppPacket& packet, PppOutput& out);
  void OnLcpConfigure(const PppPacket& packet, PppOutput& out);
  void OnLcpControl(const PppPacket& packet, PppOutput& out);
  void OnIpcp(const PppPacket& packet, PppOutput& out);
  void OnIpcpConfigure(const PppPacket& packet, PppOutput& out);
  void OnIpcpControl(const PppPacket& packet, PppOutput& out);
  void OnPap(const PppPacket& packet);
  void OnChap(const PppPacket& packet, PppOutput& out);

  Check CheckLcpRequest(const PppPacket& packet, PppOutput& out);
  bool CheckLcpNak(const PppPacket& packet, PppOutput& out);
  Check CheckIpcpRequest(const PppPacket& packet, PppOutput& out);
  bool CheckIpcpNak(const PppPacket& packet, PppOutput& out);
  bool CheckIpcpReject(const PppPacket& packet);
  Check SendLists(UINT16 protocol, const PppPacket& packet, PppOutput& out);

  bool SendTerminateRequest(UINT16 protocol, PppOutput& out);
  bool SendTerminateAck(const PppPacket& packet, PppOutput& out);
  bool SendEchoReply(const PppPacket& packet, PppOutput& out);
  bool SendCodeReject(const PppPacket& packet, PppOutput& out);
  bool SendProtocolReject(ByteSpan payload, UINT8 identifier, PppOutput& out);
  void StopIpcp() { ipcp_ = lcp_ = PppState::Stopped; }
  void Count() { ++dropped_; }
  UINT8 NextIdentifier() { return ++identifier_; }

  PppState lcp_ = PppState::Initial;
  PppState ipcp_ = PppState::Initial;
  PppPhase phase_ = PppPhase::Lcp;
  AuthChoice auth_ = AuthChoice::None;
  UINT8 identifier_ = 0;
  UINT16 mru_;
  UINT16 peerMru_ = kDefaultMru;
  UINT32 magic_;
  UINTN dropped_ = 0;
  UINTN echoes_ = 0;
  RandomSource random_;
  std::array<char, kLoginCapacity> name_{};
  std::array<char, kLoginCapacity> password_{};
  UINT8 nameSize_ = 0;
  UINT8 passwordSize_ = 0;
  bool papRefused_ = false;
  bool chapRefused_ = false;
  bool wantPrimaryDns_ = true;
  bool wantSecondaryDns_ = true;
  Ipv4Address address_{};
  Ipv4Address primaryDns_{};
  Ipv4Address secondaryDns_{};
  OptionList nak_;
  OptionList reject_;
};
