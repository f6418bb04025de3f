// IPCP: the local address and the DNS servers, by the same state table as
// LCP with the stop of both layers when the address cannot be agreed.
#include <algorithm>

#include "platform/debug_port.h"
#include "update/net/ppp_session.h"

namespace {

constexpr UINT8 kOptionIpAddress = 3;
constexpr UINT8 kOptionPrimaryDns = 129;
constexpr UINT8 kOptionSecondaryDns = 131;
constexpr UINTN kAddressSize = 4;

bool IsAddressOption(const PppOption& option) {
  return (option.Type == kOptionIpAddress || option.Type == kOptionPrimaryDns || option.Type == kOptionSecondaryDns) &&
         option.Value.size() == kAddressSize;
}

Ipv4Address ToAddress(ByteSpan value) {
  Ipv4Address address{};
  std::copy_n(value.begin(), address.size(), address.begin());
  return address;
}

bool IsZero(const Ipv4Address& address) { return address == Ipv4Address{}; }

}  // namespace

void PppSession::OnIpcp(const PppPacket& packet, PppOutput& out) {
  if (ipcp_ < PppState::Stopping) return;
  const bool configure = packet.Code >= static_cast<UINT8>(PppCode::ConfigureRequest) &&
                         packet.Code <= static_cast<UINT8>(PppCode::ConfigureReject);
  if (configure) {
    if (!OptionsWellFormed(packet.Data)) return DebugPortLine("IPCP options are malformed");
    return OnIpcpConfigure(packet, out);
  }
  OnIpcpControl(packet, out);
}

PppSession::Check PppSession::CheckIpcpRequest(const PppPacket& packet, PppOutput& out) {
  OptionWalker options(packet.Data);
  bool listed = true;
  while (auto option = options.Next()) {
    if (!IsAddressOption(*option)) {
      listed = listed && reject_.Append(option->Whole);
      continue;
    }
    const Ipv4Address address = ToAddress(option->Value);
    // The peer's IP-Address option names the peer itself: acknowledged, never
    // taken as ours.
    if (option->Type == kOptionIpAddress) continue;
    if (IsZero(address)) {
      listed = listed && reject_.Append(option->Whole);
    } else {
      (option->Type == kOptionPrimaryDns ? primaryDns_ : secondaryDns_) = address;
    }
  }
  if (!listed) {
    reject_ = OptionList{};
    return Check::Failed;
  }
  return SendLists(packet.Protocol, packet, out);
}

bool PppSession::CheckIpcpNak(const PppPacket& packet, PppOutput& out) {
  OptionWalker options(packet.Data);
  OptionList reject;
  while (auto option = options.Next()) {
    if (!IsAddressOption(*option)) {
      if (!reject.Append(option->Whole)) return false;
      continue;
    }
    const Ipv4Address address = ToAddress(option->Value);
    if (option->Type == kOptionIpAddress) address_ = address;
    if (option->Type == kOptionPrimaryDns) primaryDns_ = address;
    if (option->Type == kOptionSecondaryDns) secondaryDns_ = address;
  }
  if (reject.Size() == 0) return true;
  out.Send(packet.Protocol, static_cast<UINT8>(PppCode::ConfigureReject), packet.Identifier, reject.View());
  return false;
}

bool PppSession::CheckIpcpReject(const PppPacket& packet) {
  OptionWalker options(packet.Data);
  bool addressKept = true;
  while (auto option = options.Next()) {
    if (option->Type == kOptionIpAddress) addressKept = false;
    if (option->Type == kOptionPrimaryDns) wantPrimaryDns_ = false;
    if (option->Type == kOptionSecondaryDns) wantSecondaryDns_ = false;
  }
  return addressKept;
}

void PppSession::OnIpcpConfigure(const PppPacket& packet, PppOutput& out) {
  const bool stopping = ipcp_ == PppState::Stopping;
  if (stopping && packet.Code != static_cast<UINT8>(PppCode::ConfigureReject)) return Count();
  switch (static_cast<PppCode>(packet.Code)) {
    case PppCode::ConfigureRequest: {
      if (ipcp_ == PppState::Opened && !SendIpcpRequest(out)) return;
      const Check check = CheckIpcpRequest(packet, out);
      if (check == Check::Acked) ipcp_ = ipcp_ == PppState::AckRcvd ? PppState::Opened : PppState::AckSent;
      if (check == Check::Refused && ipcp_ != PppState::AckRcvd) ipcp_ = PppState::ReqSent;
      return;
    }
    case PppCode::ConfigureAck:
      if (ipcp_ == PppState::ReqSent) {
        ipcp_ = PppState::AckRcvd;
      } else if (ipcp_ == PppState::AckSent) {
        DebugPortLine("IPCP Current State = OPENED");
        ipcp_ = PppState::Opened;
      } else if (SendIpcpRequest(out) || ipcp_ == PppState::Opened) {
        ipcp_ = PppState::ReqSent;
      }
      return;
    case PppCode::ConfigureNak: {
      const bool plain = CheckIpcpNak(packet, out);
      if (ipcp_ == PppState::Opened) {
        SendIpcpRequest(out);
        ipcp_ = PppState::ReqSent;
      } else if (plain && SendIpcpRequest(out) && ipcp_ == PppState::AckRcvd) {
        ipcp_ = PppState::ReqSent;
      }
      return;
    }
    default: {
      const bool addressKept = CheckIpcpReject(packet);
      if (stopping) {
        if (addressKept) StopIpcp();
        return;
      }
      if (!addressKept) {
        if (ipcp_ != PppState::Opened) return StopIpcp();
        if (SendTerminateRequest(packet.Protocol, out)) ipcp_ = PppState::Stopping;
        return;
      }
      // A reject of the DNS options only asks for a request without them.
      if (ipcp_ == PppState::Opened) return;
      if (SendIpcpRequest(out) && ipcp_ == PppState::AckRcvd) ipcp_ = PppState::ReqSent;
    }
  }
}

void PppSession::OnIpcpControl(const PppPacket& packet, PppOutput& out) {
  switch (static_cast<PppCode>(packet.Code)) {
    case PppCode::TerminateRequest: {
      const PppState before = ipcp_;
      if (before == PppState::Opened) ipcp_ = PppState::Stopping;
      SendTerminateAck(packet, out);
      if (before == PppState::Stopping) ipcp_ = lcp_ = PppState::Starting;
      if (before == PppState::AckRcvd || before == PppState::AckSent) ipcp_ = PppState::ReqSent;
      return;
    }
    case PppCode::TerminateAck:
      if (ipcp_ == PppState::Stopping) return StopIpcp();
      if (ipcp_ == PppState::AckRcvd) ipcp_ = PppState::ReqSent;
      if (ipcp_ == PppState::Opened) {
        SendIpcpRequest(out);
        ipcp_ = PppState::ReqSent;
      }
      return;
    case PppCode::EchoReply:
      if (ipcp_ == PppState::Stopping) return Count();
      SendCodeReject(packet, out);
      return;
    default:
      SendCodeReject(packet, out);
  }
}
