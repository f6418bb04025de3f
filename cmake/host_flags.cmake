# Compiler settings of the host build: sanitizers on every object and every
# link, so that a fault in the sources shows in the tests; a sanitizer report
# fails the test instead of only printing.
set(NORV_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
option(NORV_SANITIZE "Build the host tree under the sanitizers" ON)
if(NORV_SANITIZE)
  add_compile_options(${NORV_SANITIZERS} -g -O1)
  add_link_options(${NORV_SANITIZERS})
else()
  add_compile_options(-O2)
endif()
