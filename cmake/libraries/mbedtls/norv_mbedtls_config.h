// The parts of mbedTLS that the firmware compiles: SHA-256 and ECDSA
// verification on P-256 for the board's image verifier, and the MD5 digest
// that PPP's CHAP answers with; portable C without the library's platform
// layer (allocation goes to the runtime's calloc and free).
#pragma once

#define MBEDTLS_BIGNUM_C
#define MBEDTLS_ECP_C
#define MBEDTLS_ECP_DP_SECP256R1_ENABLED
#define MBEDTLS_ECDSA_C
#define MBEDTLS_ASN1_PARSE_C
#define MBEDTLS_ASN1_WRITE_C
#define MBEDTLS_SHA256_C
#define MBEDTLS_MD5_C
// Division of 128-bit numbers would want compiler-runtime helpers that the
// firmware does not link.
#define MBEDTLS_NO_UDBL_DIVISION
// Verification works on public values only, so it needs no blinding and
// no random numbers.
#define MBEDTLS_ECP_NO_INTERNAL_RNG

#include "mbedtls/check_config.h"
