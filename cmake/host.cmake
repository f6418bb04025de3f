# Toolchain for the host build: the tests run natively, compiled by the same
# clang as the firmware, under the address and undefined-behaviour sanitizers.
set(CMAKE_C_COMPILER clang-19)
set(CMAKE_CXX_COMPILER clang++-19)
set(NORV_TARGET host CACHE STRING "What to build: firmware or host" FORCE)
