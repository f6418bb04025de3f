#include "board/http/tls_channel.h"

#include <mbedtls/net_sockets.h>

namespace {

// Seeds the generator with this text beside the entropy, so that two
// programs seeded from the same source still differ.
constexpr unsigned char kPersonalisation[] = "board https transport";

int Entropy(void* sources, unsigned char* bytes, size_t size) {
  const auto* given = static_cast<const TlsSources*>(sources);
  return given->Entropy(std::span<UINT8>(bytes, size)) ? 0 : MBEDTLS_ERR_CTR_DRBG_ENTROPY_SOURCE_FAILED;
}

// Orders two calendar times: negative, zero or positive.
int Compare(const mbedtls_x509_time& a, const mbedtls_x509_time& b) {
  const int fields[][2] = {{a.year, b.year}, {a.mon, b.mon}, {a.day, b.day},
                           {a.hour, b.hour}, {a.min, b.min}, {a.sec, b.sec}};
  for (const auto& pair : fields) {
    if (pair[0] != pair[1]) return pair[0] < pair[1] ? -1 : 1;
  }
  return 0;
}

// The library checks the dates only where it has a C clock; the board's
// clock stands in for it on every certificate of the chain. A clock that
// cannot be read fails every certificate.
int CheckValidity(void* sources, mbedtls_x509_crt* certificate, int, uint32_t* flags) {
  const auto* given = static_cast<const TlsSources*>(sources);
  mbedtls_x509_time now{};
  if (!given->Clock(&now)) {
    *flags |= MBEDTLS_X509_BADCERT_EXPIRED;
    return 0;
  }
  if (Compare(now, certificate->valid_from) < 0) *flags |= MBEDTLS_X509_BADCERT_FUTURE;
  if (Compare(now, certificate->valid_to) > 0) *flags |= MBEDTLS_X509_BADCERT_EXPIRED;
  return 0;
}

}  // namespace

TlsChannel::TlsChannel() {
  mbedtls_ssl_init(&ssl_);
  mbedtls_ssl_config_init(&config_);
  mbedtls_x509_crt_init(&authority_);
  mbedtls_ctr_drbg_init(&random_);
}

TlsChannel::~TlsChannel() {
  mbedtls_ssl_free(&ssl_);
  mbedtls_ssl_config_free(&config_);
  mbedtls_x509_crt_free(&authority_);
  mbedtls_ctr_drbg_free(&random_);
}

EFI_STATUS TlsChannel::Open(ByteStream& stream, const TlsPeer& peer, const TlsSources& sources) {
  if (open_ || sources.Entropy == nullptr || sources.Clock == nullptr) return EFI_INVALID_PARAMETER;
  // PEM text is parsed with its terminating NUL.
  if (peer.Authority.empty() || peer.Authority.back() != 0 || peer.HostName.empty() ||
      mbedtls_x509_crt_parse(&authority_, peer.Authority.data(), peer.Authority.size()) != 0) {
    return EFI_SECURITY_VIOLATION;
  }
  stream_ = &stream;
  sources_ = sources;
  if (mbedtls_ctr_drbg_seed(&random_, Entropy, &sources_, kPersonalisation, sizeof(kPersonalisation)) != 0 ||
      mbedtls_ssl_config_defaults(&config_, MBEDTLS_SSL_IS_CLIENT, MBEDTLS_SSL_TRANSPORT_STREAM,
                                  MBEDTLS_SSL_PRESET_DEFAULT) != 0) {
    return EFI_DEVICE_ERROR;
  }
  mbedtls_ssl_conf_min_version(&config_, MBEDTLS_SSL_MAJOR_VERSION_3, MBEDTLS_SSL_MINOR_VERSION_3);
  mbedtls_ssl_conf_authmode(&config_, MBEDTLS_SSL_VERIFY_REQUIRED);
  mbedtls_ssl_conf_ca_chain(&config_, &authority_, nullptr);
  mbedtls_ssl_conf_verify(&config_, CheckValidity, &sources_);
  mbedtls_ssl_conf_rng(&config_, mbedtls_ctr_drbg_random, &random_);
  // The name is copied by the library; it becomes the server name sent and
  // the name the certificate is checked against.
  char name[256] = {};
  if (peer.HostName.size() >= sizeof(name)) return EFI_INVALID_PARAMETER;
  __builtin_memcpy(name, peer.HostName.data(), peer.HostName.size());
  if (mbedtls_ssl_setup(&ssl_, &config_) != 0 || mbedtls_ssl_set_hostname(&ssl_, name) != 0) {
    return EFI_OUT_OF_RESOURCES;
  }
  mbedtls_ssl_set_bio(&ssl_, this, SendThrough, ReceiveThrough, nullptr);
  const int shaken = mbedtls_ssl_handshake(&ssl_);
  if (shaken != 0) return Failure(shaken);
  open_ = true;
  return EFI_SUCCESS;
}

EFI_STATUS TlsChannel::Write(ByteSpan bytes) {
  if (!open_) return EFI_NOT_STARTED;
  while (!bytes.empty()) {
    const int written = mbedtls_ssl_write(&ssl_, bytes.data(), bytes.size());
    if (written <= 0) return Failure(written);
    bytes = bytes.subspan(static_cast<UINTN>(written));
  }
  return EFI_SUCCESS;
}

EFI_STATUS TlsChannel::Read(std::span<UINT8> buffer, UINTN* received) {
  *received = 0;
  if (!open_) return EFI_NOT_STARTED;
  const int read = mbedtls_ssl_read(&ssl_, buffer.data(), buffer.size());
  // A server may end the connection with or without its closing alert.
  if (read == MBEDTLS_ERR_SSL_PEER_CLOSE_NOTIFY || read == MBEDTLS_ERR_SSL_CONN_EOF || read == 0) {
    return EFI_ERROR(streamStatus_) ? streamStatus_ : EFI_SUCCESS;
  }
  if (read < 0) return Failure(read);
  *received = static_cast<UINTN>(read);
  return EFI_SUCCESS;
}

void TlsChannel::Close() {
  if (open_) static_cast<void>(mbedtls_ssl_close_notify(&ssl_));
  open_ = false;
}

int TlsChannel::SendThrough(void* channel, const unsigned char* bytes, size_t size) {
  auto* self = static_cast<TlsChannel*>(channel);
  UINTN sent = 0;
  self->streamStatus_ = self->stream_->Send(ByteSpan(bytes, size), &sent);
  if (EFI_ERROR(self->streamStatus_) || sent == 0) return MBEDTLS_ERR_NET_SEND_FAILED;
  return static_cast<int>(sent);
}

int TlsChannel::ReceiveThrough(void* channel, unsigned char* bytes, size_t size) {
  auto* self = static_cast<TlsChannel*>(channel);
  UINTN received = 0;
  self->streamStatus_ = self->stream_->Receive(std::span<UINT8>(bytes, size), &received);
  if (EFI_ERROR(self->streamStatus_)) return MBEDTLS_ERR_NET_RECV_FAILED;
  return static_cast<int>(received);
}

EFI_STATUS TlsChannel::Failure(int code) const {
  if (EFI_ERROR(streamStatus_)) return streamStatus_;
  if (code == MBEDTLS_ERR_X509_CERT_VERIFY_FAILED) return EFI_SECURITY_VIOLATION;
  return EFI_PROTOCOL_ERROR;
}
