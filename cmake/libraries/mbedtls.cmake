# mbedTLS, only SHA-256 and ECDSA verification for the board's image verifier
# and MD5 for PPP's CHAP. The configuration keeps the rest of the library out.
set(mbedtls_dir ${NORV_DEPS_DIR}/mbedtls)
add_library(norv_mbedtls STATIC
    ${mbedtls_dir}/library/asn1parse.c ${mbedtls_dir}/library/asn1write.c ${mbedtls_dir}/library/bignum.c
    ${mbedtls_dir}/library/constant_time.c ${mbedtls_dir}/library/ecdsa.c ${mbedtls_dir}/library/ecp.c
    ${mbedtls_dir}/library/ecp_curves.c ${mbedtls_dir}/library/md5.c ${mbedtls_dir}/library/platform_util.c
    ${mbedtls_dir}/library/sha256.c)
target_include_directories(norv_mbedtls SYSTEM PUBLIC ${mbedtls_dir}/include ${CMAKE_CURRENT_LIST_DIR}/mbedtls)
target_compile_definitions(norv_mbedtls PUBLIC MBEDTLS_CONFIG_FILE="norv_mbedtls_config.h")
target_compile_options(norv_mbedtls PRIVATE -w)
add_library(norv_md5 INTERFACE)
target_link_libraries(norv_md5 INTERFACE norv_mbedtls)
