// The parts of mbedTLS that the firmware compiles: SHA-256 and ECDSA
// verification on P-256 for the board's image verifier, the MD5 digest
// that PPP's CHAP answers with, and a TLS 1.2 client for the board's HTTPS
// transport; portable C without the library's platform layer (allocation
// goes to the runtime's calloc and free).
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
// Verification works on public values only, so it needs no blinding; the
// TLS client hands the library its own random generator where one is due.
#define MBEDTLS_ECP_NO_INTERNAL_RNG

// The TLS client: TLS 1.2 with ECDHE and AES-GCM, servers that present an
// ECDSA or an RSA chain, authorities given as PEM text.
#define MBEDTLS_SSL_TLS_C
#define MBEDTLS_SSL_CLI_C
#define MBEDTLS_SSL_PROTO_TLS1_2
#define MBEDTLS_SSL_SERVER_NAME_INDICATION
#define MBEDTLS_KEY_EXCHANGE_ECDHE_ECDSA_ENABLED
#define MBEDTLS_KEY_EXCHANGE_ECDHE_RSA_ENABLED
#define MBEDTLS_ECDH_C
#define MBEDTLS_ECP_DP_SECP384R1_ENABLED
#define MBEDTLS_ECP_DP_CURVE25519_ENABLED
#define MBEDTLS_RSA_C
#define MBEDTLS_PKCS1_V15
#define MBEDTLS_OID_C
#define MBEDTLS_PK_C
#define MBEDTLS_PK_PARSE_C
#define MBEDTLS_X509_USE_C
#define MBEDTLS_X509_CRT_PARSE_C
#define MBEDTLS_PEM_PARSE_C
#define MBEDTLS_BASE64_C
#define MBEDTLS_MD_C
#define MBEDTLS_SHA512_C
#define MBEDTLS_CIPHER_C
#define MBEDTLS_AES_C
#define MBEDTLS_GCM_C
#define MBEDTLS_CTR_DRBG_C
// The firmware has no formatted printing. The library formats certificate
// names only for texts that the board never asks for; the stand-in writes
// an empty text.
#define MBEDTLS_PLATFORM_C
#define MBEDTLS_PLATFORM_SNPRINTF_MACRO norv_mbedtls_snprintf
#include <stddef.h>
#ifdef __cplusplus
extern "C" {
#endif
int norv_mbedtls_snprintf(char* text, size_t size, const char* format, ...);
#ifdef __cplusplus
}
#endif

#include "mbedtls/check_config.h"
