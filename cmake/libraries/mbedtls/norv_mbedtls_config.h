/* The one part of the cryptography library that the firmware compiles:
 * the MD5 digest that PPP's CHAP answers with. */
#ifndef NORV_MBEDTLS_CONFIG_H
#define NORV_MBEDTLS_CONFIG_H
#define MBEDTLS_MD5_C
#endif
