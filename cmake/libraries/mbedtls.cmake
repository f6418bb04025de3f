# mbedTLS, only its MD5 digest and the helper that wipes its state.
set(mbedtls_dir ${NORV_DEPS_DIR}/mbedtls)
add_library(norv_md5 STATIC ${mbedtls_dir}/library/md5.c ${mbedtls_dir}/library/platform_util.c)
target_include_directories(norv_md5 SYSTEM PUBLIC ${mbedtls_dir}/include)
target_include_directories(norv_md5 SYSTEM PUBLIC ${CMAKE_CURRENT_LIST_DIR}/mbedtls)
target_compile_definitions(norv_md5 PUBLIC MBEDTLS_CONFIG_FILE="norv_mbedtls_config.h")
target_compile_options(norv_md5 PRIVATE -w)
