// What the board's TLS channel draws on: the processor's random numbers
// and the real-time clock.
#pragma once

#include "board/http/tls_channel.h"

// RDRAND output; false on a processor without it or when it keeps failing.
bool ReadProcessorRandom(std::span<UINT8> bytes);
// The firmware's real-time clock as a certificate time.
bool ReadFirmwareClock(mbedtls_x509_time* now);
