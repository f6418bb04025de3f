// The network client's PPPoE link on a raw packet socket of this machine, to
// check it against concentrators that nobody here wrote: it runs discovery
// and, unless told to stop there, the PPP set-up with the given login, then
// ends the session with a PADT and prints what it reached, one line a step.
// After discovery alone it holds the session until a line comes on its input.
//   pppoe_probe INTERFACE USER PASSWORD [--discovery-only]
// Exit status 0 when every step asked for was reached.
#include <arpa/inet.h>
#include <linux/if_ether.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/host/update/net_peer.h"

namespace {

constexpr UINT64 kTickMs = 500;
constexpr UINT64 kDiscoveryLimitMs = 8'000;

UINT64 NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<UINT64>(now.tv_sec) * 1000 + static_cast<UINT64>(now.tv_nsec) / 1'000'000;
}

UINT32 ClockRandom() { return static_cast<UINT32>(NowMs() * 2654435761u) | 1; }

struct PacketSink final : FrameSink {
  int socket = -1;
  int index = 0;
  bool Send(ByteSpan frame) override {
    sockaddr_ll to{};
    to.sll_family = AF_PACKET;
    to.sll_ifindex = index;
    to.sll_halen = 6;
    std::memcpy(to.sll_addr, frame.data(), 6);
    return sendto(socket, frame.data(), frame.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to)) ==
           static_cast<ssize_t>(frame.size());
  }
};

struct Probe {
  PacketSink sink;
  MacAddress mac{};
  UINT64 lastTick = NowMs();

  bool Open(const char* interface) {
    sink.socket = socket(AF_PACKET, SOCK_RAW, htons(ETH_P_ALL));
    if (sink.socket < 0) return false;
    ifreq request{};
    std::strncpy(request.ifr_name, interface, IFNAMSIZ - 1);
    if (ioctl(sink.socket, SIOCGIFINDEX, &request) != 0) return false;
    sink.index = request.ifr_ifindex;
    if (ioctl(sink.socket, SIOCGIFHWADDR, &request) != 0) return false;
    std::memcpy(mac.data(), request.ifr_hwaddr.sa_data, mac.size());
    sockaddr_ll bound{};
    bound.sll_family = AF_PACKET;
    bound.sll_protocol = htons(ETH_P_ALL);
    bound.sll_ifindex = sink.index;
    return bind(sink.socket, reinterpret_cast<sockaddr*>(&bound), sizeof(bound)) == 0;
  }

  // Feeds the frames that arrive within one short wait, and the timer.
  void Pump(PppoeLink& link) {
    pollfd ready = {.fd = sink.socket, .events = POLLIN, .revents = 0};
    if (poll(&ready, 1, 20) > 0) {
      std::vector<UINT8> frame(2048);
      sockaddr_ll from{};
      socklen_t size = sizeof(from);
      const ssize_t got =
          recvfrom(sink.socket, frame.data(), frame.size(), 0, reinterpret_cast<sockaddr*>(&from), &size);
      if (got >= 14 && from.sll_pkttype != PACKET_OUTGOING) {
        frame.resize(static_cast<UINTN>(got));
        const auto type = static_cast<UINT16>(frame[12] << 8 | frame[13]);
        if (type == kEtherTypeDiscovery || type == kEtherTypeSession) link.OnFrame(type, frame);
      }
    }
    if (NowMs() - lastTick >= kTickMs) {
      lastTick = NowMs();
      link.OnTimer();
    }
  }
};

std::string Address(const Ipv4Address& address) {
  return std::to_string(address[0]) + "." + std::to_string(address[1]) + "." + std::to_string(address[2]) + "." +
         std::to_string(address[3]);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: pppoe_probe INTERFACE USER PASSWORD [--discovery-only]\n");
    return 2;
  }
  const bool discoveryOnly = argc > 4 && std::string(argv[4]) == "--discovery-only";
  DebugCapture debug;
  Probe probe;
  if (!probe.Open(argv[1])) {
    std::perror("pppoe_probe: packet socket");
    return 2;
  }
  PppoeLink link{probe.mac,   Bytes("BIOS"), {.Name = argv[2], .Password = argv[3]},
                 kDefaultMru, ClockRandom,   probe.sink};
  link.StartDiscovery();
  const UINT64 start = NowMs();
  while (link.Discovery().State() != PppoeState::Session && link.Discovery().Error() == LinkError::None &&
         NowMs() - start < kDiscoveryLimitMs) {
    probe.Pump(link);
  }
  if (link.Discovery().State() != PppoeState::Session || link.Discovery().Error() != LinkError::None) {
    std::printf("discovery failed\n");
    return 1;
  }
  std::printf("session 0x%04x\n", ntohs(link.Discovery().SessionId()));
  std::fflush(stdout);
  int result = 0;
  if (discoveryOnly) {
    char line[16];
    (void)std::fgets(line, sizeof(line), stdin);
  } else {
    std::optional<EFI_STATUS> status;
    if (link.BeginSession(NowMs()) != EFI_SUCCESS) return 1;
    while (!(status = link.AdvanceSession(NowMs()))) probe.Pump(link);
    if (*status == EFI_SUCCESS) {
      std::printf("address %s dns %s\n", Address(link.Ppp().Address()).c_str(),
                  Address(link.Ppp().PrimaryDns()).c_str());
    } else {
      std::printf("ppp failed 0x%llx\n", static_cast<unsigned long long>(StatusValue(*status)));
      result = 1;
    }
  }
  link.Stop();
  std::printf("padt sent\n");
  std::fflush(stdout);
  // The client's own log, which must never hold the password.
  std::fprintf(stderr, "%s", debug.Log().c_str());
  return result;
}
