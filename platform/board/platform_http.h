// The board's HTTPS transport: one GET per call, over TLS that verifies the
// server's chain and its "Host" name. The response's headers, body and
// status record may come back as the transport's own pool blocks.
#pragma once

#include "platform/uefi/http.h"

inline constexpr EFI_GUID PLATFORM_HTTP_PROTOCOL_GUID = {
    0x0DB48A36, 0x4E54, 0xEA9C, {0x9B, 0x09, 0x1E, 0xA5, 0xBE, 0x3A, 0x66, 0x0B}};

struct PLATFORM_HTTP_PROTOCOL {
  EFI_STATUS(EFIAPI* SendReceive)(PLATFORM_HTTP_PROTOCOL* This, EFI_HTTP_MESSAGE* request, EFI_HTTP_MESSAGE* response);
};
