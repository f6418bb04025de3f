# The key that update files are signed with and that the firmware checks
# them against: NORV_SIGNING_KEY, or a development key made once in the
# build folder. Its public half becomes the generated signing_key.h.
find_program(NORV_OPENSSL openssl REQUIRED)
if(NORV_SIGNING_KEY)
  set(NORV_SIGNING_KEY_FILE ${NORV_SIGNING_KEY})
else()
  set(NORV_SIGNING_KEY_FILE ${CMAKE_BINARY_DIR}/signing/development-key.pem)
  if(NOT EXISTS ${NORV_SIGNING_KEY_FILE})
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/signing)
    execute_process(COMMAND ${NORV_OPENSSL} ecparam -name prime256v1 -genkey -noout -out ${NORV_SIGNING_KEY_FILE}
                    RESULT_VARIABLE made)
    if(NOT made EQUAL 0)
      message(FATAL_ERROR "could not make the development signing key")
    endif()
  endif()
endif()
set(public_der ${CMAKE_BINARY_DIR}/signing/public-key.der)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/signing)
execute_process(COMMAND ${NORV_OPENSSL} ec -in ${NORV_SIGNING_KEY_FILE} -pubout -outform DER -out ${public_der}
                RESULT_VARIABLE derived ERROR_QUIET)
if(NOT derived EQUAL 0)
  message(FATAL_ERROR "${NORV_SIGNING_KEY_FILE} is not an EC private key")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${NORV_SIGNING_KEY_FILE})
# A P-256 public key's DER ends in the 65-byte uncompressed point.
file(READ ${public_der} der HEX)
string(LENGTH "${der}" der_length)
if(NOT der_length EQUAL 182)
  message(FATAL_ERROR "${NORV_SIGNING_KEY_FILE} is not a P-256 key")
endif()
string(SUBSTRING "${der}" 52 130 point)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1, " NORV_SIGNING_PUBLIC_POINT "${point}")
configure_file(${CMAKE_SOURCE_DIR}/cmake/signing_key.h.in ${NORV_GENERATED_DIR}/signing_key.h @ONLY)
