# Shared rules for every folder: warnings, the generated settings header and
# norv_library(), which builds a folder's sources the same way in both builds.

set(NORV_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${NORV_GENERATED_DIR})
if(NORV_WIDGET_GALLERY)
  set(NORV_WIDGET_GALLERY_ENABLED true)
else()
  set(NORV_WIDGET_GALLERY_ENABLED false)
endif()
if(NORV_INPUT_PANEL)
  set(NORV_INPUT_PANEL_ENABLED true)
else()
  set(NORV_INPUT_PANEL_ENABLED false)
endif()
configure_file(${CMAKE_SOURCE_DIR}/cmake/build_settings.h.in ${NORV_GENERATED_DIR}/build_settings.h @ONLY)
# norv_version_header(DIR VERSION) writes DIR/firmware_version_text.h.
function(norv_version_header dir version)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/firmware_version_text.h.in ${dir}/firmware_version_text.h @ONLY)
endfunction()
norv_version_header(${NORV_GENERATED_DIR} ${NORV_FIRMWARE_VERSION})

set(NORV_WARNINGS -Wall -Wextra -Werror -Wno-unused-parameter)

# norv_library(NAME SOURCES... [DEPENDS libs...])
function(norv_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${NORV_GENERATED_DIR})
  target_compile_options(${name} PRIVATE ${NORV_WARNINGS})
  # The driver is never unloaded and nothing runs constructors for it: every
  # global is constant-initialised and needs no destructor, in both builds.
  if(NOT name MATCHES "^norv_(fake|firmware_test)$")
    target_compile_options(${name} PRIVATE -Wglobal-constructors -Wexit-time-destructors)
  endif()
  if(ARG_DEPENDS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  endif()
endfunction()
