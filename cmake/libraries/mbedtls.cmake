# mbedTLS for the firmware: SHA-256 and ECDSA verification for the board's
# image verifier, MD5 for PPP's CHAP and the TLS client of the board's HTTPS
# transport. The configuration keeps the rest of the library out.
set(mbedtls_dir ${NORV_DEPS_DIR}/mbedtls)
set(mbedtls_sources
    aes asn1parse asn1write base64 bignum cipher cipher_wrap constant_time ctr_drbg ecdh ecdsa ecp ecp_curves gcm md
    md5 oid pem pk pk_wrap pkparse platform platform_util rsa rsa_internal sha256 sha512 ssl_ciphersuites ssl_cli
    ssl_msg ssl_tls x509 x509_crt)
list(TRANSFORM mbedtls_sources PREPEND ${mbedtls_dir}/library/)
list(TRANSFORM mbedtls_sources APPEND .c)
add_library(norv_mbedtls STATIC ${mbedtls_sources} ${CMAKE_CURRENT_LIST_DIR}/mbedtls/norv_mbedtls_platform.c)
target_include_directories(norv_mbedtls SYSTEM PUBLIC ${mbedtls_dir}/include ${CMAKE_CURRENT_LIST_DIR}/mbedtls)
target_compile_definitions(norv_mbedtls PUBLIC MBEDTLS_CONFIG_FILE="norv_mbedtls_config.h")
target_compile_options(norv_mbedtls PRIVATE -w)
add_library(norv_md5 INTERFACE)
target_link_libraries(norv_md5 INTERFACE norv_mbedtls)
