# The firmware image: the base firmware's code flash with our drivers in
# its DXE volume (code.fd), and a variable store that lasts from run to run
# (vars.fd, made only when missing). The emulator scenarios also boot
# code-inspect.fd: the same image with the inspector driver added.
set(NORV_BASE_CODE /usr/share/OVMF/OVMF_CODE_4M.fd CACHE FILEPATH "The base firmware's code flash")
set(NORV_BASE_VARS /usr/share/OVMF/OVMF_VARS_4M.fd CACHE FILEPATH "The base firmware's variable store")
set(compose_dir ${CMAKE_SOURCE_DIR}/tools/compose)
file(GLOB compose_sources CONFIGURE_DEPENDS ${compose_dir}/*.py)
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/code.fd ${CMAKE_BINARY_DIR}/room.txt
    COMMAND /usr/bin/python3 ${compose_dir}/compose.py --base ${NORV_BASE_CODE} --out ${CMAKE_BINARY_DIR}/code.fd
            --room ${CMAKE_BINARY_DIR}/room.txt
            --driver $<TARGET_FILE:NorvSetup> --setup-data ${NORV_DRIVER_SETUP_DATA}
            --board $<TARGET_FILE:NorvBoard> --flash-driver $<TARGET_FILE:NorvFlash>
            --text-screen-logo ${NORV_TEXT_SCREEN_LOGO} --boot-logo ${NORV_BOOT_LOGO}
    DEPENDS NorvSetup NorvBoard NorvFlash ${NORV_DRIVER_SETUP_DATA} ${compose_sources} ${NORV_BASE_CODE}
            ${NORV_TEXT_SCREEN_LOGO} ${NORV_BOOT_LOGO}
    COMMENT "Composing the firmware image")
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/code-inspect.fd
    COMMAND /usr/bin/python3 ${compose_dir}/compose.py --base ${NORV_BASE_CODE}
            --out ${CMAKE_BINARY_DIR}/code-inspect.fd
            --driver $<TARGET_FILE:NorvSetup> --setup-data ${NORV_DRIVER_SETUP_DATA}
            --board $<TARGET_FILE:NorvBoard> --flash-driver $<TARGET_FILE:NorvFlash>
            --text-screen-logo ${NORV_TEXT_SCREEN_LOGO} --boot-logo ${NORV_BOOT_LOGO}
            --extra-driver $<TARGET_FILE:NorvInspector>
    DEPENDS NorvSetup NorvBoard NorvFlash NorvInspector ${NORV_DRIVER_SETUP_DATA} ${compose_sources} ${NORV_BASE_CODE}
            ${NORV_TEXT_SCREEN_LOGO} ${NORV_BOOT_LOGO}
    COMMENT "Composing the test image with the inspector")
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/vars.fd
    COMMAND ${CMAKE_COMMAND} -E copy ${NORV_BASE_VARS} ${CMAKE_BINARY_DIR}/vars.fd
    COMMENT "Making the variable store")
add_custom_target(norv_firmware ALL DEPENDS ${CMAKE_BINARY_DIR}/code.fd ${CMAKE_BINARY_DIR}/code-inspect.fd
                                             ${CMAKE_BINARY_DIR}/vars.fd)
