// The reliable byte stream under the board's TLS channel: a TCP4 connection
// on the board, a socket in the host tests.
#pragma once

#include <span>

#include "platform/bytes.h"

class ByteStream {
 public:
  // Sends some of the bytes; on success *sent is at least one.
  [[nodiscard]] virtual EFI_STATUS Send(ByteSpan bytes, UINTN* sent) = 0;
  // Receives up to the buffer's size; success with *received 0 means that
  // the peer closed its side.
  [[nodiscard]] virtual EFI_STATUS Receive(std::span<UINT8> buffer, UINTN* received) = 0;

 protected:
  ByteStream() = default;
  ~ByteStream() = default;
  ByteStream(const ByteStream&) = delete;
  ByteStream& operator=(const ByteStream&) = delete;
};
