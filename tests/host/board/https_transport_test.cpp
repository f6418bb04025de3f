// The board's HTTPS exchange against a real TLS server on loopback, with
// certificates made by openssl for the test: a server of the trusted
// authority is read in every framing; a server of another authority, one
// for another name, an expired chain, a missing authority and a server that
// speaks plain HTTP are all refused before any request reaches them.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "board/http/board_sources.h"
#include "board/http/https_exchange.h"
#include "platform/owned.h"
#include "tests/firmware/firmware_test.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kServerName = "update.norv.example";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// A key and a certificate for `name`, signed by the authority `ca` (or by
// itself when `ca` is empty).
bool MakeCertificate(const fs::path& dir, const std::string& stem, const std::string& name, const std::string& ca) {
  const std::string base = (dir / stem).string();
  if (!Run("openssl ecparam -name prime256v1 -genkey -noout -out " + base + ".key")) return false;
  if (ca.empty()) {
    return Run("openssl req -x509 -new -key " + base + ".key -subj '/CN=" + name + "' -days 2 -out " + base +
               ".pem -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign");
  }
  const std::string caBase = (dir / ca).string();
  std::ofstream(base + ".ext") << "subjectAltName=DNS:" << name << "\n";
  return Run("openssl req -new -key " + base + ".key -subj '/CN=" + name + "' -out " + base + ".csr") &&
         Run("openssl x509 -req -in " + base + ".csr -CA " + caBase + ".pem -CAkey " + caBase +
             ".key -CAcreateserial -days 2 -extfile " + base + ".ext -out " + base + ".pem");
}

// The test peer: the project's HTTPS server, started with one certificate.
class Peer {
 public:
  Peer(const fs::path& dir, const std::string& certificate) : log_(dir / (certificate + ".log")) {
    fs::remove(log_);
    std::string command =
        "/usr/bin/python3 " NORV_HTTPS_SERVER " --root " + (dir / "www").string() + " --log " + log_.string();
    if (!certificate.empty()) {
      command +=
          " --cert " + (dir / (certificate + ".pem")).string() + " --key " + (dir / (certificate + ".key")).string();
    }
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    FILE* lines = fdopen(out[0], "r");
    int port = 0;
    int plainPort = 0;
    if (lines != nullptr && std::fscanf(lines, "https %d http %d", &port, &plainPort) == 2) {
      port_ = static_cast<UINT16>(port);
    }
    if (lines != nullptr) std::fclose(lines);
  }
  ~Peer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  UINT16 Port() const { return port_; }
  std::string Requests() const { return ReadFile(log_); }

 private:
  fs::path log_;
  pid_t pid_ = -1;
  UINT16 port_ = 0;
};

// A loopback socket that counts what it sends.
class SocketStream final : public ByteStream {
 public:
  explicit SocketStream(UINT16 port) : socket_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval limit = {.tv_sec = 10, .tv_usec = 0};
    setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
    connected_ = connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  }
  ~SocketStream() { close(socket_); }
  bool Connected() const { return connected_; }
  UINTN Sent() const { return sent_; }

  EFI_STATUS Send(ByteSpan bytes, UINTN* sent) override {
    const ssize_t count = send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    *sent = count > 0 ? static_cast<UINTN>(count) : 0;
    sent_ += *sent;
    return count > 0 ? EFI_SUCCESS : EFI_DEVICE_ERROR;
  }
  EFI_STATUS Receive(std::span<UINT8> buffer, UINTN* received) override {
    const ssize_t count = recv(socket_, buffer.data(), buffer.size(), 0);
    *received = count > 0 ? static_cast<UINTN>(count) : 0;
    if (count < 0) return errno == EAGAIN ? EFI_TIMEOUT : EFI_DEVICE_ERROR;
    return EFI_SUCCESS;
  }

 private:
  int socket_;
  bool connected_ = false;
  UINTN sent_ = 0;
};

bool HostClock(mbedtls_x509_time* now) {
  const std::time_t seconds = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  *now = {.year = parts.tm_year + 1900,
          .mon = parts.tm_mon + 1,
          .day = parts.tm_mday,
          .hour = parts.tm_hour,
          .min = parts.tm_min,
          .sec = parts.tm_sec};
  return true;
}

bool LateClock(mbedtls_x509_time* now) {
  *now = {.year = 2200, .mon = 1, .day = 1, .hour = 0, .min = 0, .sec = 0};
  return true;
}

struct Result {
  EFI_STATUS status;
  EFI_HTTP_STATUS_CODE code;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  UINTN sent;
  DOWNLOAD_PROGRESS_PROTOCOL progress;
};

class HttpsTransport : public FirmwareTest {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/https-transport-XXXXXX";
    dir_ = mkdtemp(pattern);
    fs::create_directories(dir_ / "www" / "firmware");
    std::string release;
    for (int i = 0; i < 6000; ++i) release += "line " + std::to_string(i) + " of the release file\n";
    std::ofstream(dir_ / "www" / "firmware" / "release.bin", std::ios::binary) << release;
    made_ = MakeCertificate(dir_, "authority", "Test Authority", "") &&
            MakeCertificate(dir_, "server", kServerName, "authority") &&
            MakeCertificate(dir_, "other", "other.norv.example", "authority") &&
            MakeCertificate(dir_, "rogue-authority", "Rogue Authority", "") &&
            MakeCertificate(dir_, "rogue", kServerName, "rogue-authority");
    authority_ = ReadFile(dir_ / "authority.pem");
    authority_.push_back('\0');
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }

  void SetUp() override { ASSERT_TRUE(made_) << "openssl could not make the test certificates"; }

  Result Get(Peer& peer, const std::string& path, ByteSpan authority, WallClock clock = HostClock,
             UINTN capacity = 1 << 20) {
    SocketStream stream(peer.Port());
    EXPECT_TRUE(stream.Connected());
    HttpsTarget target;
    std::copy_n(kServerName, std::strlen(kServerName), target.HostName.begin());
    target.HostNameLength = std::strlen(kServerName);
    RequestText request;
    EXPECT_TRUE(request.Append("GET " + path + " HTTP/1.1\r\nHost: " + kServerName + "\r\n\r\n"));
    std::vector<UINT8> body(capacity);
    EFI_HTTP_RESPONSE_DATA data{};
    EFI_HTTP_MESSAGE response = {.Data = {.Response = &data},
                                 .HeaderCount = 0,
                                 .Headers = nullptr,
                                 .BodyLength = body.size(),
                                 .Body = body.data()};
    DOWNLOAD_PROGRESS_PROTOCOL progress{};
    const HttpsSettings settings = {
        .Authority = authority, .Sources = {.Entropy = ReadProcessorRandom, .Clock = clock}, .Progress = &progress};
    Result result{};
    result.status = RunHttpsExchange(stream, settings, target, request, response);
    result.code = data.StatusCode;
    result.sent = stream.Sent();
    result.progress.TotalSize = progress.TotalSize;
    result.progress.ReceivedSize = progress.ReceivedSize;
    if (!EFI_ERROR(result.status)) {
      result.body.assign(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(response.BodyLength));
      for (UINTN i = 0; i < response.HeaderCount; ++i) {
        result.headers.emplace_back(reinterpret_cast<char*>(response.Headers[i].FieldName),
                                    reinterpret_cast<char*>(response.Headers[i].FieldValue));
      }
      FreePoolBlock(response.Headers);
    }
    return result;
  }

  ByteSpan Authority() const { return ByteSpan(reinterpret_cast<const UINT8*>(authority_.data()), authority_.size()); }
  static std::string Release() { return ReadFile(dir_ / "www" / "firmware" / "release.bin"); }

  static inline fs::path dir_;
  static inline bool made_ = false;
  static inline std::string authority_;
};

TEST_F(HttpsTransport, ReadsTheFileInEveryFramingFromTheTrustedServer) {
  Peer peer(dir_, "server");
  ASSERT_NE(peer.Port(), 0);
  for (const std::string prefix : {"", "/chunked", "/close"}) {
    const Result result = Get(peer, prefix + "/firmware/release.bin", Authority());
    ASSERT_EQ(result.status, EFI_SUCCESS) << prefix;
    EXPECT_EQ(result.code, EFI_HTTP_STATUS_CODE::Status200Ok) << prefix;
    EXPECT_EQ(result.body, Release()) << prefix;
    EXPECT_EQ(result.progress.ReceivedSize, Release().size()) << prefix;
  }
  const Result counted = Get(peer, "/firmware/release.bin", Authority());
  EXPECT_EQ(counted.progress.TotalSize, Release().size());
  EXPECT_NE(std::find(counted.headers.begin(), counted.headers.end(),
                      std::pair<std::string, std::string>("Content-Length", std::to_string(Release().size()))),
            counted.headers.end());
}

TEST_F(HttpsTransport, ReportsTheServersStatusAndRefusesAnOversizedOrCutBody) {
  Peer peer(dir_, "server");
  ASSERT_NE(peer.Port(), 0);
  EXPECT_EQ(Get(peer, "/firmware/absent.bin", Authority()).code, EFI_HTTP_STATUS_CODE::Status404NotFound);
  EXPECT_EQ(Get(peer, "/firmware/release.bin", Authority(), HostClock, 1000).status, EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(Get(peer, "/cut/firmware/release.bin", Authority()).status, EFI_PROTOCOL_ERROR);
}

TEST_F(HttpsTransport, RefusesEveryServerItCannotVerifyBeforeSendingTheRequest) {
  struct Case {
    const char* what;
    const char* certificate;
    bool withAuthority;
    WallClock clock;
  };
  const Case cases[] = {
      {"another authority", "rogue", true, HostClock},
      {"another name", "other", true, HostClock},
      {"an expired chain", "server", true, LateClock},
      {"no authority", "server", false, HostClock},
  };
  for (const Case& c : cases) {
    Peer peer(dir_, c.certificate);
    ASSERT_NE(peer.Port(), 0) << c.what;
    const Result result = Get(peer, "/firmware/release.bin", c.withAuthority ? Authority() : ByteSpan(), c.clock);
    EXPECT_EQ(result.status, EFI_SECURITY_VIOLATION) << c.what;
    EXPECT_EQ(peer.Requests(), "") << c.what;
    if (!c.withAuthority) EXPECT_EQ(result.sent, 0U) << c.what;
  }
}

TEST_F(HttpsTransport, NeverFallsBackToPlainHttp) {
  Peer peer(dir_, "");
  ASSERT_NE(peer.Port(), 0);
  const Result result = Get(peer, "/firmware/release.bin", Authority());
  // The server's plain answer to the greeting is no TLS record.
  EXPECT_EQ(result.status, EFI_PROTOCOL_ERROR);
  EXPECT_NE(result.sent, 0U);
  EXPECT_EQ(peer.Requests().find("GET /firmware"), std::string::npos);
}

}  // namespace
