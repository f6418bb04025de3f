// One HTTPS GET over a connected byte stream: the TLS channel to the named
// server, the request, and the response written into the caller's message.
#pragma once

#include "board/http/http_request.h"
#include "board/http/tls_channel.h"
#include "platform/board/download_progress.h"

struct HttpsSettings {
  ByteSpan Authority;  // PEM text with its NUL; empty: nothing is trusted
  TlsSources Sources;
  DOWNLOAD_PROGRESS_PROTOCOL* Progress;  // the counts of the running transfer; may be NULL
};

// The response message must offer a status record and a body buffer (its
// BodyLength is the buffer's size); on success the status, the body length
// and the headers (one pool block of the transport's, array and texts) are
// filled in. A body that outgrows the buffer gives EFI_BUFFER_TOO_SMALL.
[[nodiscard]] EFI_STATUS RunHttpsExchange(ByteStream& stream, const HttpsSettings& settings, const HttpsTarget& target,
                                          const RequestText& request, EFI_HTTP_MESSAGE& response);

// The UEFI status enumerator of an HTTP status number; Unsupported for one
// without an enumerator.
EFI_HTTP_STATUS_CODE HttpStatusCodeOf(UINT32 number);
