# Toolchain for the firmware build: freestanding clang for the x64 UEFI
# target (PE/COFF, the Microsoft calling convention) and lld-link.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER clang-19)
set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_AR llvm-ar-19 CACHE FILEPATH "")
set(CMAKE_RANLIB llvm-ranlib-19 CACHE FILEPATH "")
set(CMAKE_RC_COMPILER llvm-rc-19 CACHE FILEPATH "")
set(NORV_LLD_LINK lld-link-19 CACHE FILEPATH "The PE/COFF linker")

set(CMAKE_C_COMPILER_TARGET x86_64-unknown-windows-gnu)
set(CMAKE_CXX_COMPILER_TARGET x86_64-unknown-windows-gnu)
# The compilers cannot link a test program without our runtime.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(NORV_TARGET firmware CACHE STRING "What to build: firmware or host" FORCE)
