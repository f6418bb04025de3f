/*
 * Publishes the HTTPS transport as a firmware protocol, with its progress counters beside it on
 * the same handle. Both interfaces live in one static record, which SendReceive also reads for the
 * authority. A call composes the request, refuses to go on without an authority, connects, runs
 * the exchange and logs the outcome; the connection is released when the local stream goes out of
 * scope.
 */
#include "board/http/platform_http.h"

#include "board/http/board_sources.h"
#include "board/http/https_exchange.h"
#include "board/http/tcp4_stream.h"
#include "platform/board/platform_http.h"
#include "platform/debug_port.h"
#include "platform/services.h"

namespace {

constexpr UINT16 kHttpsPort = 443;

struct TransportState {
  PLATFORM_HTTP_PROTOCOL protocol;
  DOWNLOAD_PROGRESS_PROTOCOL progress;
  ByteSpan authority;
};
// Declared ahead because SendReceive uses the record and the record's initialiser names
// SendReceive.
extern TransportState transport;

EFI_STATUS EFIAPI SendReceive(PLATFORM_HTTP_PROTOCOL*, EFI_HTTP_MESSAGE* request, EFI_HTTP_MESSAGE* response) {
  if (request == nullptr || response == nullptr) return EFI_INVALID_PARAMETER;
  HttpsTarget target;
  RequestText text;
  EFI_STATUS status = ComposeGetRequest(*request, target, text);
  if (EFI_ERROR(status)) return status;
  // Without an authority no server can be verified: nothing is sent.
  if (transport.authority.empty()) {
    DebugPortLine("https: no trusted authority is configured");
    return EFI_SECURITY_VIOLATION;
  }
  Tcp4Stream stream;
  status = stream.Connect(target.Address, kHttpsPort);
  if (!EFI_ERROR(status)) {
    const HttpsSettings settings = {.Authority = transport.authority,
                                    .Sources = {.Entropy = ReadProcessorRandom, .Clock = ReadFirmwareClock},
                                    .Progress = &transport.progress};
    status = RunHttpsExchange(stream, settings, target, text, *response);
  }
  // Reached after a failed connect or exchange as well as after success; the earlier returns skip
  // this line.
  DebugPortWrite("https: GET from ");
  DebugPortWrite(target.Name());
  DebugPortWrite(" - ");
  DebugPortHex(StatusValue(status));
  DebugPortLine("");
  return status;
}

constinit TransportState transport = {.protocol = {.SendReceive = SendReceive},
                                      .progress = {.Revision = 1, .TotalSize = 0, .ReceivedSize = 0},
                                      .authority = {}};

}  // namespace

EFI_STATUS InstallPlatformHttp(ByteSpan authority) {
  // Set before the protocol is published, since a caller may use it as soon as it is installed.
  transport.authority = authority;
  // A null handle makes the firmware create a new one, to which the second call then adds the
  // counters.
  EFI_HANDLE handle = nullptr;
  const EFI_STATUS status = BootServices().InstallProtocolInterface(&handle, &PLATFORM_HTTP_PROTOCOL_GUID,
                                                                    EFI_NATIVE_INTERFACE, &transport.protocol);
  if (EFI_ERROR(status)) return status;
  return BootServices().InstallProtocolInterface(&handle, &DOWNLOAD_PROGRESS_PROTOCOL_GUID, EFI_NATIVE_INTERFACE,
                                                 &transport.progress);
}
