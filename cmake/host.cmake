# The host build: every library and test runs under AddressSanitizer and
# UndefinedBehaviorSanitizer, so that a stray read in the code under test
# stops the test that caused it. Undefined behaviour aborts instead of
# printing and going on.
set(NORV_HOST_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_compile_options(${NORV_HOST_SANITIZERS} -g)
add_link_options(-fsanitize=address,undefined)
