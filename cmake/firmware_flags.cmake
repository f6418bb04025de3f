# Compiler and linker settings of the firmware build. The target compiler
# believes it builds for Windows; the _WIN32 family is undefined so that no
# library takes a Windows path, and nothing of the host's C library is seen:
# C++ sees our libc++ configuration, then libc++'s headers (used without its
# library, and wrapping the C headers), then the runtime's C headers, then
# the compiler's own. C sees the runtime's headers and the compiler's.
set(NORV_RUNTIME_INCLUDE ${CMAKE_SOURCE_DIR}/platform/runtime/include)
set(NORV_LIBCXX_CONFIG_INCLUDE ${CMAKE_SOURCE_DIR}/platform/runtime/include/libcxx)
set(NORV_LIBCXX_INCLUDE /usr/lib/llvm-19/include/c++/v1)

set(NORV_FIRMWARE_FLAGS
    -ffreestanding -nostdlibinc -mno-red-zone -mno-stack-arg-probe -fno-stack-protector -fno-math-errno
    -fno-exceptions -fno-rtti -fno-threadsafe-statics -fno-unwind-tables -fno-asynchronous-unwind-tables
    -ffunction-sections -fdata-sections -Os -g0
    -U_WIN32 -U_WIN64 -UWIN32 -U__WIN32__ -U__MINGW32__ -U__MINGW64__)
add_compile_options(${NORV_FIRMWARE_FLAGS} "$<$<COMPILE_LANGUAGE:CXX>:-nostdinc++>")
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-isystem ${NORV_LIBCXX_CONFIG_INCLUDE}>"
                    "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-isystem ${NORV_LIBCXX_INCLUDE}>"
                    "SHELL:-isystem ${NORV_RUNTIME_INCLUDE}")

# Nothing runs global constructors or registers exit-time destructors in the
# firmware, so our code may not need them: every global is constant-
# initialised (constinit or constexpr), which the compiler checks here.
list(APPEND NORV_WARNINGS -Wglobal-constructors -Wexit-time-destructors)

# norv_efi_image(NAME ENTRY SOURCES... LIBRARIES... [RESOURCE file.rc]): links
# a boot-service driver image NAME.efi with lld-link.
set(CMAKE_CXX_LINK_EXECUTABLE
    "${NORV_LLD_LINK} /lldmingw /nodefaultlib /dll /subsystem:efi_boot_service_driver /opt:ref /opt:icf /debug:none /Brepro /out:<TARGET> <LINK_FLAGS> <OBJECTS> <LINK_LIBRARIES>")
set(CMAKE_EXECUTABLE_SUFFIX .efi)

function(norv_efi_image name)
  cmake_parse_arguments(ARG "" "ENTRY;RESOURCE" "SOURCES;LIBRARIES" ${ARGN})
  set(sources ${ARG_SOURCES})
  if(ARG_RESOURCE)
    list(APPEND sources ${ARG_RESOURCE})
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${NORV_GENERATED_DIR})
  target_compile_options(${name} PRIVATE ${NORV_WARNINGS})
  # Libraries that refer to each other (runtime and the third-party code)
  # are searched as a group, so their order does not matter.
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES})
  target_link_options(${name} PRIVATE /entry:${ARG_ENTRY})
endfunction()
