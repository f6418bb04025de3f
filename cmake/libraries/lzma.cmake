# liblzma, only the decoder of the LZMA-alone format that firmware volumes
# use for compressed sections.
set(xz_dir ${NORV_DEPS_DIR}/xz-utils/src)
set(lzma_dir ${xz_dir}/liblzma)
add_library(norv_lzma STATIC
    ${lzma_dir}/common/alone_decoder.c ${lzma_dir}/common/common.c
    ${lzma_dir}/lz/lz_decoder.c ${lzma_dir}/lzma/lzma_decoder.c)
target_include_directories(norv_lzma SYSTEM PUBLIC ${lzma_dir}/api)
target_include_directories(norv_lzma PRIVATE ${CMAKE_CURRENT_LIST_DIR}/lzma ${xz_dir}/common ${lzma_dir}/common
                                             ${lzma_dir}/lz ${lzma_dir}/lzma ${lzma_dir}/rangecoder)
target_compile_definitions(norv_lzma PUBLIC LZMA_API_STATIC PRIVATE HAVE_CONFIG_H)
target_compile_options(norv_lzma PRIVATE -w)
