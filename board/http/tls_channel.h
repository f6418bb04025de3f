// A TLS 1.2 client channel over a byte stream. Opening it verifies the
// server's chain against the configured authority, the server's name
// against the name asked for, and every certificate's validity against the
// board's clock; there is no way to open it without those checks.
#pragma once

#include <mbedtls/ctr_drbg.h>
#include <mbedtls/ssl.h>
#include <mbedtls/x509_crt.h>

#include <string_view>

#include "board/http/byte_stream.h"

// Fills the span with unpredictable bytes, or says that it cannot.
using EntropySource = bool (*)(std::span<UINT8> bytes);
// The calendar time now, or false when the clock cannot be read.
using WallClock = bool (*)(mbedtls_x509_time* now);

struct TlsPeer {
  ByteSpan Authority;         // PEM text of the trusted authorities; empty: none is trusted
  std::string_view HostName;  // the name the server's certificate must carry
};

struct TlsSources {
  EntropySource Entropy;
  WallClock Clock;
};

class TlsChannel {
 public:
  TlsChannel();
  ~TlsChannel();
  TlsChannel(const TlsChannel&) = delete;
  TlsChannel& operator=(const TlsChannel&) = delete;

  // Shakes hands with the server. An authority that is missing or does not
  // parse, and a chain, name or validity that does not verify, give
  // EFI_SECURITY_VIOLATION; a failing stream gives its own status.
  [[nodiscard]] EFI_STATUS Open(ByteStream& stream, const TlsPeer& peer, const TlsSources& sources);
  [[nodiscard]] EFI_STATUS Write(ByteSpan bytes);
  // Success with *received 0: the server ended the connection.
  [[nodiscard]] EFI_STATUS Read(std::span<UINT8> buffer, UINTN* received);
  // Tells the server that no more requests follow.
  void Close();

 private:
  static int SendThrough(void* channel, const unsigned char* bytes, size_t size);
  static int ReceiveThrough(void* channel, unsigned char* bytes, size_t size);
  EFI_STATUS Failure(int code) const;

  mbedtls_ssl_context ssl_;
  mbedtls_ssl_config config_;
  mbedtls_x509_crt authority_;
  mbedtls_ctr_drbg_context random_;
  ByteStream* stream_ = nullptr;
  TlsSources sources_{};
  EFI_STATUS streamStatus_ = EFI_SUCCESS;
  bool open_ = false;
};
