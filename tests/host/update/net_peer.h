// A scripted concentrator for the PPPoE and PPP tests: it records what the
// client sends and builds the frames a peer would answer with.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/debug_port.h"
#include "platform/hardware_host.h"
#include "update/net/pppoe_link.h"

// Catches the debug log for the life of a test, so that a test can read what
// the client wrote there; any other hardware access is a fault of the test.
class DebugCapture final : public HostMachine {
 public:
  DebugCapture() { SetHostMachine(this); }
  ~DebugCapture() override { SetHostMachine(nullptr); }
  const std::string& Log() const { return log_; }

  void PortWrite(UINT16 port, UINT8, UINT32 value) override {
    if (port != kDebugPort) std::abort();
    log_ += static_cast<char>(value);
  }
  UINT32 PortRead(UINT16, UINT8) override { std::abort(); }
  UINT64 MsrRead(UINT32) override { std::abort(); }
  void MsrWrite(UINT32, UINT64) override { std::abort(); }
  CpuidResult Cpuid(UINT32, UINT32) override { std::abort(); }
  UINT8 MemoryRead(UINT64) override { std::abort(); }
  void MemoryWrite(UINT64, UINT8) override { std::abort(); }
  UINT64 TimeStampCounter() override { std::abort(); }

 private:
  std::string log_;
};

struct RecordingSink final : FrameSink {
  std::vector<std::vector<UINT8>> Frames;
  bool Fail = false;
  bool Send(ByteSpan frame) override {
    if (Fail) return false;
    Frames.emplace_back(frame.begin(), frame.end());
    return true;
  }
  PppoeHeader Last() const { return *ParsePppoeFrame(Frames.back()); }
};

inline const MacAddress kClientMac = {0x52, 0x54, 0x00, 0x12, 0x34, 0x56};
inline const MacAddress kServerMac = {0x52, 0x54, 0x00, 0xAA, 0xBB, 0xCC};
inline const MacAddress kStrangerMac = {0x52, 0x54, 0x00, 0x66, 0x66, 0x66};
inline constexpr UINT16 kSessionId = 0x2A00;

inline std::vector<UINT8> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

struct Tag {
  PppoeTag Type;
  std::vector<UINT8> Value;
};

inline std::vector<UINT8> HostUniqValue(UINT32 value) {
  return {static_cast<UINT8>(value), static_cast<UINT8>(value >> 8), static_cast<UINT8>(value >> 16),
          static_cast<UINT8>(value >> 24)};
}

inline std::vector<UINT8> DiscoveryFrame(PppoeCode code, const MacAddress& source, const std::vector<Tag>& tags,
                                         UINT16 session = 0, const MacAddress& destination = kClientMac) {
  PppoeFrameBuilder frame(destination, source, kEtherTypeDiscovery, code, session);
  for (const Tag& tag : tags) {
    if (!frame.AddTag(tag.Type, tag.Value)) return {};
  }
  auto view = frame.Frame().View();
  return {view.begin(), view.end()};
}

inline std::vector<UINT8> SessionFrame(UINT16 protocol, UINT8 code, UINT8 id, const std::vector<UINT8>& data,
                                       const MacAddress& source = kServerMac) {
  PppoeFrameBuilder frame(kClientMac, source, kEtherTypeSession, PppoeCode::Session, kSessionId);
  const auto length = static_cast<UINT16>(4 + data.size());
  const UINT8 header[] = {static_cast<UINT8>(protocol >> 8), static_cast<UINT8>(protocol), code, id,
                          static_cast<UINT8>(length >> 8),   static_cast<UINT8>(length)};
  if (!frame.AddPayload(header) || !frame.AddPayload(data)) return {};
  auto view = frame.Frame().View();
  return {view.begin(), view.end()};
}

// The PPP packet of a session frame the client sent.
inline PppPacket SentPacket(const std::vector<UINT8>& frame) {
  return *ParsePppPacket(ParsePppoeFrame(frame)->Payload);
}
