// Reads one HTTP/1.1 response as its bytes arrive: the head (status line
// and headers, at most kResponseHeadCapacity bytes) and a body framed by
// Content-Length, by chunks, or by the end of the connection. The body goes
// straight into the caller's buffer; one that would not fit is an error, as
// is every malformed line and a body coded in a way nothing here decodes.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "platform/bytes.h"

inline constexpr UINTN kResponseHeadCapacity = 8192;
inline constexpr UINTN kResponseHeaderLimit = 64;

struct ResponseHeader {
  std::string_view Name;
  std::string_view Value;
};

class HttpResponseReader {
 public:
  explicit HttpResponseReader(std::span<UINT8> body) : body_(body) {}
  HttpResponseReader(const HttpResponseReader&) = delete;
  HttpResponseReader& operator=(const HttpResponseReader&) = delete;

  // Takes the next received bytes. EFI_BUFFER_TOO_SMALL: the body outgrows
  // the buffer; EFI_PROTOCOL_ERROR: the response is malformed. Bytes after
  // the end of the response are ignored.
  [[nodiscard]] EFI_STATUS Take(ByteSpan bytes);
  // The connection ended: complete only for a body framed by the end.
  [[nodiscard]] EFI_STATUS Finish();
  bool Done() const { return stage_ == Stage::Done; }

  UINT32 StatusNumber() const { return status_; }
  UINTN BodyLength() const { return bodyLength_; }
  // The Content-Length announced, 0 when the body is framed otherwise.
  UINT64 AnnouncedLength() const { return announced_; }
  std::span<const ResponseHeader> Headers() const { return {headers_.data(), headerCount_}; }

 private:
  enum class Stage { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer, Done };
  enum class Framing { Length, Chunked, UntilClose };

  EFI_STATUS TakeHead(ByteSpan& bytes);
  EFI_STATUS ParseHead();
  EFI_STATUS ParseHeader(std::string_view line, bool* chunked, bool* lengthGiven);
  EFI_STATUS TakeLine(ByteSpan& bytes, std::string_view* line);
  EFI_STATUS TakeBody(ByteSpan& bytes, UINT64 limit);
  EFI_STATUS TakeChunkSize(std::string_view line);

  std::span<UINT8> body_;
  std::array<char, kResponseHeadCapacity> head_{};
  UINTN headLength_ = 0;
  std::array<char, 128> line_{};  // a chunk-size or trailer line being gathered
  UINTN lineLength_ = 0;
  std::array<ResponseHeader, kResponseHeaderLimit> headers_{};
  UINTN headerCount_ = 0;
  Stage stage_ = Stage::Head;
  Framing framing_ = Framing::UntilClose;
  UINT32 status_ = 0;
  UINT64 announced_ = 0;
  UINT64 remaining_ = 0;  // of the body (by length) or of the current chunk
  UINTN bodyLength_ = 0;
};
