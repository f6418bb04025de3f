/*
 * Carries one request over TLS and turns the reply into a UEFI HTTP message. RunHttpsExchange
 * opens the channel on the caller's stream, writes the request, then lets ReadResponse pump
 * decrypted pieces into an HttpResponseReader, which fills the caller's body buffer directly. The
 * status code, headers and body length are stored only after everything else has succeeded, so a
 * failed exchange can leave bytes in the body buffer while those fields keep their old values.
 */
#include "board/http/https_exchange.h"

#include <array>

#include "board/http/http_response.h"
#include "platform/owned.h"

namespace {

constexpr UINTN kReceiveChunk = 4096;

struct StatusPair {
  UINT32 Number;
  EFI_HTTP_STATUS_CODE Code;
};

// The UEFI enumerators have their own numbering, so an HTTP number cannot simply be cast; a number
// without a row here, such as 306, becomes Unsupported.
constexpr StatusPair kStatusPairs[] = {
    {200, EFI_HTTP_STATUS_CODE::Status200Ok},
    {201, EFI_HTTP_STATUS_CODE::Status201Created},
    {202, EFI_HTTP_STATUS_CODE::Status202Accepted},
    {203, EFI_HTTP_STATUS_CODE::Status203NonAuthoritative},
    {204, EFI_HTTP_STATUS_CODE::Status204NoContent},
    {205, EFI_HTTP_STATUS_CODE::Status205ResetContent},
    {206, EFI_HTTP_STATUS_CODE::Status206PartialContent},
    {300, EFI_HTTP_STATUS_CODE::Status300MultipleChoices},
    {301, EFI_HTTP_STATUS_CODE::Status301MovedPermanently},
    {302, EFI_HTTP_STATUS_CODE::Status302Found},
    {303, EFI_HTTP_STATUS_CODE::Status303SeeOther},
    {304, EFI_HTTP_STATUS_CODE::Status304NotModified},
    {305, EFI_HTTP_STATUS_CODE::Status305UseProxy},
    {307, EFI_HTTP_STATUS_CODE::Status307TemporaryRedirect},
    {400, EFI_HTTP_STATUS_CODE::Status400BadRequest},
    {401, EFI_HTTP_STATUS_CODE::Status401Unauthorized},
    {402, EFI_HTTP_STATUS_CODE::Status402PaymentRequired},
    {403, EFI_HTTP_STATUS_CODE::Status403Forbidden},
    {404, EFI_HTTP_STATUS_CODE::Status404NotFound},
    {500, EFI_HTTP_STATUS_CODE::Status500InternalServerError},
};

// The headers as the message layout wants them: one pool block that holds
// the pairs and, after them, their NUL-terminated texts.
EFI_HTTP_HEADER* CopyHeaders(std::span<const ResponseHeader> headers) {
  UINTN size = headers.size() * sizeof(EFI_HTTP_HEADER);
  // The 2 counts the NULs of name and value. With 16-byte pairs, the single header "Age: 5" needs
  // 16 + 3 + 1 + 2 = 22 bytes: the name starts at offset 16, the value at 20.
  for (const auto& header : headers) size += header.Name.size() + header.Value.size() + 2;
  // An empty header list still allocates one byte, because the caller reads a null result as out
  // of memory.
  auto block = AllocateZeroed<UINT8>(size == 0 ? 1 : size);
  if (!block) return nullptr;
  auto* pairs = reinterpret_cast<EFI_HTTP_HEADER*>(block.Get());
  auto* text = reinterpret_cast<CHAR8*>(block.Get() + headers.size() * sizeof(EFI_HTTP_HEADER));
  const auto place = [&text](std::string_view value) {
    CHAR8* start = text;
    __builtin_memcpy(text, value.data(), value.size());
    // The extra byte stepped over is already zero and ends the text.
    text += value.size() + 1;
    return start;
  };
  for (UINTN i = 0; i < headers.size(); ++i) {
    pairs[i].FieldName = place(headers[i].Name);
    pairs[i].FieldValue = place(headers[i].Value);
  }
  return reinterpret_cast<EFI_HTTP_HEADER*>(block.Release());
}

EFI_STATUS ReadResponse(TlsChannel& channel, HttpResponseReader& reader, DOWNLOAD_PROGRESS_PROTOCOL* progress) {
  std::array<UINT8, kReceiveChunk> chunk{};
  while (!reader.Done()) {
    UINTN received = 0;
    EFI_STATUS status = channel.Read(chunk, &received);
    if (EFI_ERROR(status)) return status;
    // An empty read is the end of the connection, and only the reader knows whether its framing
    // allows the body to end there.
    status = received == 0 ? reader.Finish() : reader.Take(ByteSpan(chunk.data(), received));
    if (EFI_ERROR(status)) return status;
    if (progress != nullptr) {
      progress->TotalSize = reader.AnnouncedLength();
      progress->ReceivedSize = reader.BodyLength();
    }
    if (received == 0) break;
  }
  return EFI_SUCCESS;
}

}  // namespace

EFI_HTTP_STATUS_CODE HttpStatusCodeOf(UINT32 number) {
  for (const auto& pair : kStatusPairs) {
    if (pair.Number == number) return pair.Code;
  }
  return EFI_HTTP_STATUS_CODE::Unsupported;
}

EFI_STATUS RunHttpsExchange(ByteStream& stream, const HttpsSettings& settings, const HttpsTarget& target,
                            const RequestText& request, EFI_HTTP_MESSAGE& response) {
  if (response.Data.Response == nullptr || response.Body == nullptr) return EFI_INVALID_PARAMETER;
  if (settings.Progress != nullptr) {
    settings.Progress->TotalSize = 0;
    settings.Progress->ReceivedSize = 0;
  }
  TlsChannel channel;
  EFI_STATUS status =
      channel.Open(stream, {.Authority = settings.Authority, .HostName = target.Name()}, settings.Sources);
  if (EFI_ERROR(status)) return status;
  const std::string_view text = request.View();
  status = channel.Write(ByteSpan(reinterpret_cast<const UINT8*>(text.data()), text.size()));
  // BodyLength is read here as the buffer's capacity; on success it is overwritten with the number
  // of body bytes received.
  HttpResponseReader reader(std::span<UINT8>(static_cast<UINT8*>(response.Body), response.BodyLength));
  if (!EFI_ERROR(status)) status = ReadResponse(channel, reader, settings.Progress);
  channel.Close();
  if (EFI_ERROR(status)) return status;
  // The reader and its header views end with this call, so the message needs its own copy.
  EFI_HTTP_HEADER* headers = CopyHeaders(reader.Headers());
  if (headers == nullptr) return EFI_OUT_OF_RESOURCES;
  response.Data.Response->StatusCode = HttpStatusCodeOf(reader.StatusNumber());
  response.Headers = headers;
  response.HeaderCount = reader.Headers().size();
  response.BodyLength = reader.BodyLength();
  return EFI_SUCCESS;
}
