# The third-party libraries: FreeType, libpng, zlib, liblzma and mbedTLS. The host
# build uses Debian's -dev packages; the firmware build compiles Debian's
# source packages (fetched by tools/setup into NORV_DEPS_DIR) with the
# firmware flags, because the packaged static libraries are built for Linux.
# Both builds give the same target names.
set(NORV_DEPS_DIR ${CMAKE_SOURCE_DIR}/build/deps CACHE PATH "Where the library source packages are unpacked")

if(NORV_TARGET STREQUAL "firmware")
  foreach(package freetype libpng1.6 zlib xz-utils mbedtls)
    if(NOT EXISTS ${NORV_DEPS_DIR}/${package}/.fetched)
      message(FATAL_ERROR "The source package ${package} is missing in ${NORV_DEPS_DIR}; run ./run --build-only")
    endif()
  endforeach()
  include(${CMAKE_CURRENT_LIST_DIR}/libraries/zlib.cmake)
  include(${CMAKE_CURRENT_LIST_DIR}/libraries/png.cmake)
  include(${CMAKE_CURRENT_LIST_DIR}/libraries/freetype.cmake)
  include(${CMAKE_CURRENT_LIST_DIR}/libraries/lzma.cmake)
  include(${CMAKE_CURRENT_LIST_DIR}/libraries/mbedtls.cmake)
else()
  find_package(Freetype REQUIRED)
  find_package(PNG REQUIRED)
  find_package(ZLIB REQUIRED)
  find_package(LibLZMA REQUIRED)
  add_library(norv_freetype INTERFACE)
  target_link_libraries(norv_freetype INTERFACE Freetype::Freetype)
  add_library(norv_png INTERFACE)
  target_link_libraries(norv_png INTERFACE PNG::PNG)
  add_library(norv_zlib INTERFACE)
  target_link_libraries(norv_zlib INTERFACE ZLIB::ZLIB)
  add_library(norv_lzma INTERFACE)
  target_link_libraries(norv_lzma INTERFACE LibLZMA::LibLZMA)
  find_library(NORV_MBEDCRYPTO mbedcrypto REQUIRED)
  find_library(NORV_MBEDX509 mbedx509 REQUIRED)
  find_library(NORV_MBEDTLS mbedtls REQUIRED)
  add_library(norv_mbedtls INTERFACE)
  target_link_libraries(norv_mbedtls INTERFACE ${NORV_MBEDTLS} ${NORV_MBEDX509} ${NORV_MBEDCRYPTO})
  add_library(norv_md5 INTERFACE)
  target_link_libraries(norv_md5 INTERFACE ${NORV_MBEDCRYPTO})
endif()

# uthash is one header from uthash-dev, the same in both builds. It is copied
# into a folder of its own, so that the firmware build does not search the
# host's system headers for it.
find_file(NORV_UTHASH_HEADER uthash.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
configure_file(${NORV_UTHASH_HEADER} ${NORV_GENERATED_DIR}/uthash/uthash.h COPYONLY)
add_library(norv_uthash INTERFACE)
target_include_directories(norv_uthash SYSTEM INTERFACE ${NORV_GENERATED_DIR}/uthash)
