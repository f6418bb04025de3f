# zlib, inflate only, without its own allocator (Z_SOLO): libpng passes one.
set(zlib_dir ${NORV_DEPS_DIR}/zlib)
add_library(norv_zlib STATIC
    ${zlib_dir}/inflate.c ${zlib_dir}/inftrees.c ${zlib_dir}/inffast.c
    ${zlib_dir}/adler32.c ${zlib_dir}/crc32.c ${zlib_dir}/zutil.c)
target_compile_definitions(norv_zlib PUBLIC Z_SOLO)
target_include_directories(norv_zlib SYSTEM PUBLIC ${zlib_dir})
target_compile_options(norv_zlib PRIVATE -w)
