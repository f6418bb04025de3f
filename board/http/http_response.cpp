#include "board/http/http_response.h"

#include <algorithm>

namespace {

constexpr std::string_view kHeadEnd = "\r\n\r\n";
constexpr std::string_view kLineEnd = "\r\n";
// Statuses whose responses carry no body whatever their headers say.
constexpr UINT32 kNoContent = 204;
constexpr UINT32 kNotModified = 304;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool ParseDecimal(std::string_view text, UINT64* value) {
  constexpr UINT64 kLimit = UINT64{1} << 62;
  if (text.empty()) return false;
  UINT64 result = 0;
  for (char c : text) {
    if (c < '0' || c > '9' || result > kLimit / 10) return false;
    result = result * 10 + static_cast<UINT64>(c - '0');
  }
  *value = result;
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (Lower(c) >= 'a' && Lower(c) <= 'f') return Lower(c) - 'a' + 10;
  return -1;
}

}  // namespace

EFI_STATUS HttpResponseReader::Take(ByteSpan bytes) {
  while (!bytes.empty() && stage_ != Stage::Done) {
    std::string_view line;
    EFI_STATUS status = EFI_SUCCESS;
    switch (stage_) {
      case Stage::Head:
        status = TakeHead(bytes);
        break;
      case Stage::Body:
        status = TakeBody(bytes, framing_ == Framing::Length ? remaining_ : UINT64{~0ULL});
        if (!EFI_ERROR(status) && framing_ == Framing::Length && remaining_ == 0) stage_ = Stage::Done;
        break;
      case Stage::ChunkSize:
        status = TakeLine(bytes, &line);
        if (status == EFI_SUCCESS) status = TakeChunkSize(line);
        break;
      case Stage::ChunkData:
        status = TakeBody(bytes, remaining_);
        if (!EFI_ERROR(status) && remaining_ == 0) stage_ = Stage::ChunkEnd;
        break;
      case Stage::ChunkEnd:
      case Stage::Trailer:
        status = TakeLine(bytes, &line);
        if (status != EFI_SUCCESS) break;
        if (stage_ == Stage::ChunkEnd && !line.empty()) return EFI_PROTOCOL_ERROR;
        if (stage_ == Stage::ChunkEnd)
          stage_ = Stage::ChunkSize;
        else if (line.empty())
          stage_ = Stage::Done;
        break;
      case Stage::Done:
        break;
    }
    if (EFI_ERROR(status) && status != EFI_NOT_READY) return status;
  }
  return EFI_SUCCESS;
}

EFI_STATUS HttpResponseReader::Finish() {
  if (stage_ == Stage::Body && framing_ == Framing::UntilClose) stage_ = Stage::Done;
  return stage_ == Stage::Done ? EFI_SUCCESS : EFI_PROTOCOL_ERROR;
}

EFI_STATUS HttpResponseReader::TakeHead(ByteSpan& bytes) {
  const UINTN searchFrom = headLength_ < kHeadEnd.size() ? 0 : headLength_ - (kHeadEnd.size() - 1);
  const UINTN room = head_.size() - headLength_;
  const UINTN count = std::min<UINTN>(room, bytes.size());
  std::copy_n(bytes.begin(), count, head_.begin() + static_cast<std::ptrdiff_t>(headLength_));
  headLength_ += count;
  const std::string_view head(head_.data(), headLength_);
  const UINTN end = head.find(kHeadEnd, searchFrom);
  if (end == std::string_view::npos) {
    bytes = bytes.subspan(count);
    return headLength_ == head_.size() ? EFI_PROTOCOL_ERROR : EFI_NOT_READY;
  }
  // Only the head's own bytes are kept; the rest is body.
  const UINTN used = end + kHeadEnd.size() - (headLength_ - count);
  headLength_ = end + kLineEnd.size();
  bytes = bytes.subspan(used);
  return ParseHead();
}

EFI_STATUS HttpResponseReader::ParseHead() {
  std::string_view head(head_.data(), headLength_);
  UINTN lineEnd = head.find(kLineEnd);
  const std::string_view statusLine = head.substr(0, lineEnd);
  // "HTTP/1.x NNN reason"
  if (statusLine.size() < 12 || statusLine.substr(0, 7) != "HTTP/1." || statusLine[8] != ' ' ||
      (statusLine.size() > 12 && statusLine[12] != ' ')) {
    return EFI_PROTOCOL_ERROR;
  }
  UINT64 status = 0;
  if (!ParseDecimal(statusLine.substr(9, 3), &status) || status < 200 || status > 599) return EFI_PROTOCOL_ERROR;
  status_ = static_cast<UINT32>(status);
  bool chunked = false;
  bool lengthGiven = false;
  for (head.remove_prefix(lineEnd + kLineEnd.size()); !head.empty(); head.remove_prefix(lineEnd + kLineEnd.size())) {
    lineEnd = head.find(kLineEnd);
    const EFI_STATUS parsed = ParseHeader(head.substr(0, lineEnd), &chunked, &lengthGiven);
    if (EFI_ERROR(parsed)) return parsed;
  }
  if (chunked && lengthGiven) return EFI_PROTOCOL_ERROR;  // framed twice: which one the server meant is unknown
  framing_ = chunked ? Framing::Chunked : (lengthGiven ? Framing::Length : Framing::UntilClose);
  remaining_ = announced_;
  const bool empty = status_ == kNoContent || status_ == kNotModified || (lengthGiven && announced_ == 0);
  if (empty) {
    announced_ = 0;
    stage_ = Stage::Done;
  } else {
    stage_ = chunked ? Stage::ChunkSize : Stage::Body;
  }
  return EFI_SUCCESS;
}

EFI_STATUS HttpResponseReader::ParseHeader(std::string_view line, bool* chunked, bool* lengthGiven) {
  const UINTN colon = line.find(':');
  // A continuation line or a nameless field is not HTTP/1.1 any more.
  if (colon == std::string_view::npos || colon == 0 || line.front() == ' ' || line.front() == '\t' ||
      headerCount_ == headers_.size()) {
    return EFI_PROTOCOL_ERROR;
  }
  const ResponseHeader header = {.Name = line.substr(0, colon), .Value = Trim(line.substr(colon + 1))};
  if (EqualsIgnoringCase(header.Name, "Content-Length")) {
    UINT64 length = 0;
    if (!ParseDecimal(header.Value, &length) || (*lengthGiven && length != announced_)) return EFI_PROTOCOL_ERROR;
    announced_ = length;
    *lengthGiven = true;
  } else if (EqualsIgnoringCase(header.Name, "Transfer-Encoding")) {
    // Only plain chunks: a coded body would reach the image unread.
    if (!EqualsIgnoringCase(header.Value, "chunked")) return EFI_UNSUPPORTED;
    *chunked = true;
  } else if (EqualsIgnoringCase(header.Name, "Content-Encoding") && !EqualsIgnoringCase(header.Value, "identity")) {
    // Nothing here decodes a compressed body; the archive must arrive as it
    // is stored.
    return EFI_UNSUPPORTED;
  }
  headers_[headerCount_++] = header;
  return EFI_SUCCESS;
}

EFI_STATUS HttpResponseReader::TakeLine(ByteSpan& bytes, std::string_view* line) {
  while (!bytes.empty()) {
    const char c = static_cast<char>(bytes.front());
    bytes = bytes.subspan(1);
    if (c == '\n') {
      if (lineLength_ == 0 || line_[lineLength_ - 1] != '\r') return EFI_PROTOCOL_ERROR;
      *line = std::string_view(line_.data(), lineLength_ - 1);
      lineLength_ = 0;
      return EFI_SUCCESS;
    }
    if (lineLength_ == line_.size()) return EFI_PROTOCOL_ERROR;
    line_[lineLength_++] = c;
  }
  return EFI_NOT_READY;
}

EFI_STATUS HttpResponseReader::TakeBody(ByteSpan& bytes, UINT64 limit) {
  const UINTN count = static_cast<UINTN>(std::min<UINT64>(limit, bytes.size()));
  if (count > body_.size() - bodyLength_) return EFI_BUFFER_TOO_SMALL;
  std::copy_n(bytes.begin(), count, body_.begin() + static_cast<std::ptrdiff_t>(bodyLength_));
  bodyLength_ += count;
  if (framing_ != Framing::UntilClose) remaining_ -= count;
  bytes = bytes.subspan(count);
  return EFI_SUCCESS;
}

EFI_STATUS HttpResponseReader::TakeChunkSize(std::string_view line) {
  const std::string_view digits = Trim(line.substr(0, line.find(';')));
  constexpr UINT64 kLimit = UINT64{1} << 56;
  UINT64 size = 0;
  if (digits.empty()) return EFI_PROTOCOL_ERROR;
  for (char c : digits) {
    const int digit = HexDigit(c);
    if (digit < 0 || size >= kLimit) return EFI_PROTOCOL_ERROR;
    size = size * 16 + static_cast<UINT64>(digit);
  }
  remaining_ = size;
  stage_ = size == 0 ? Stage::Trailer : Stage::ChunkData;
  return EFI_SUCCESS;
}
