# libpng, read side only, without stdio, time conversion or floating point.
# Its configuration header is the packaged default with those switched off.
set(png_dir ${NORV_DEPS_DIR}/libpng1.6)
set(png_config_dir ${NORV_GENERATED_DIR}/libpng)
set(png_config ${png_config_dir}/pnglibconf.h)
file(READ ${png_dir}/scripts/pnglibconf.h.prebuilt png_settings)
foreach(option STDIO CONSOLE_IO SAVE_INT_32 CONVERT_tIME TIME_RFC1123 FLOATING_POINT FLOATING_ARITHMETIC WRITE
               SIMPLIFIED_WRITE SIMPLIFIED_WRITE_AFIRST SIMPLIFIED_WRITE_BGR SIMPLIFIED_WRITE_STDIO
               SIMPLIFIED_READ_AFIRST SIMPLIFIED_READ_BGR)
  string(REGEX REPLACE "#define PNG_${option}_SUPPORTED\n" "" png_settings "${png_settings}")
endforeach()
string(REGEX REPLACE "#define PNG_WRITE_[A-Za-z0-9_]*_SUPPORTED\n" "" png_settings "${png_settings}")
file(CONFIGURE OUTPUT ${png_config} CONTENT "${png_settings}" @ONLY)

add_library(norv_png STATIC
    ${png_dir}/png.c ${png_dir}/pngerror.c ${png_dir}/pngget.c ${png_dir}/pngmem.c ${png_dir}/pngpread.c
    ${png_dir}/pngread.c ${png_dir}/pngrio.c ${png_dir}/pngrtran.c ${png_dir}/pngrutil.c ${png_dir}/pngset.c
    ${png_dir}/pngtrans.c)
target_include_directories(norv_png SYSTEM PUBLIC ${png_dir} ${png_config_dir})
target_compile_definitions(norv_png PRIVATE PNG_ARM_NEON_OPT=0 PNG_POWERPC_VSX_OPT=0 PNG_INTEL_SSE_OPT=0
                                            PNG_MIPS_MSA_OPT=0)
target_compile_options(norv_png PRIVATE -w)
target_link_libraries(norv_png PUBLIC norv_zlib)
