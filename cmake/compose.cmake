# The firmware image: the base firmware's code flash with our drivers in
# its DXE volume (code.fd), and a variable store that lasts from run to run
# (vars.fd, made only when missing). The emulator scenarios also boot
# code-inspect.fd: the same image with the inspector driver added, and
# code-devices.fd with the test devices (tests/vm/fixtures/devices), and
# code-handoff.fd with the hand-off of an update (tests/vm/fixtures/handoff),
# code-legacy.fd with a Legacy BIOS (tests/vm/fixtures/legacy). ./run's
# USB drive carries NORV.CAP: the signed update file of the same firmware a
# version higher (code-offered.fd).
set(NORV_BASE_CODE /usr/share/OVMF/OVMF_CODE_4M.fd CACHE FILEPATH "The base firmware's code flash")
set(NORV_BASE_VARS /usr/share/OVMF/OVMF_VARS_4M.fd CACHE FILEPATH "The base firmware's variable store")
set(compose_dir ${CMAKE_SOURCE_DIR}/tools/compose)
file(GLOB compose_sources CONFIGURE_DEPENDS ${compose_dir}/*.py)

# norv_compose(OUT BOARD FLASH [EXTRA_DRIVER target] [ROOM file]): composes
# OUT from our driver and the given board and flash driver images.
function(norv_compose out board flash)
  cmake_parse_arguments(ARG "" "EXTRA_DRIVER;ROOM" "" ${ARGN})
  set(outputs ${CMAKE_BINARY_DIR}/${out})
  set(options)
  set(depends)
  if(ARG_ROOM)
    list(APPEND outputs ${CMAKE_BINARY_DIR}/${ARG_ROOM})
    list(APPEND options --room ${CMAKE_BINARY_DIR}/${ARG_ROOM})
  endif()
  if(ARG_EXTRA_DRIVER)
    list(APPEND options --extra-driver $<TARGET_FILE:${ARG_EXTRA_DRIVER}>)
    list(APPEND depends ${ARG_EXTRA_DRIVER})
  endif()
  add_custom_command(
      OUTPUT ${outputs}
      COMMAND /usr/bin/python3 ${compose_dir}/compose.py --base ${NORV_BASE_CODE} --out ${CMAKE_BINARY_DIR}/${out}
              --driver $<TARGET_FILE:NorvSetup> --setup-data ${NORV_DRIVER_SETUP_DATA}
              --board $<TARGET_FILE:${board}> --flash-driver $<TARGET_FILE:${flash}>
              --text-screen-logo ${NORV_TEXT_SCREEN_LOGO} --boot-logo ${NORV_BOOT_LOGO} ${options}
      DEPENDS NorvSetup ${board} ${flash} ${depends} ${NORV_DRIVER_SETUP_DATA} ${compose_sources} ${NORV_BASE_CODE}
              ${NORV_TEXT_SCREEN_LOGO} ${NORV_BOOT_LOGO}
      COMMENT "Composing ${out}")
endfunction()

norv_compose(code.fd NorvBoard NorvFlash ROOM room.txt)
norv_compose(code-inspect.fd NorvBoard NorvFlash EXTRA_DRIVER NorvInspector)
norv_compose(code-devices.fd NorvBoard NorvFlash EXTRA_DRIVER NorvTestDevices)
norv_compose(code-handoff.fd NorvBoard NorvFlash EXTRA_DRIVER NorvTestHandoff)
norv_compose(code-legacy.fd NorvBoard NorvFlash EXTRA_DRIVER NorvTestLegacy)
norv_compose(code-offered.fd NorvBoardOffered NorvFlashOffered)

set(pack_tool ${CMAKE_SOURCE_DIR}/tools/pack/pack.py)
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/NORV.CAP
    COMMAND /usr/bin/python3 ${pack_tool} --image ${CMAKE_BINARY_DIR}/code-offered.fd --key ${NORV_SIGNING_KEY_FILE}
            --out ${CMAKE_BINARY_DIR}/NORV.CAP
    DEPENDS ${CMAKE_BINARY_DIR}/code-offered.fd ${pack_tool} ${NORV_SIGNING_KEY_FILE}
    COMMENT "Packing the offered update file")
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/vars.fd
    COMMAND ${CMAKE_COMMAND} -E copy ${NORV_BASE_VARS} ${CMAKE_BINARY_DIR}/vars.fd
    COMMENT "Making the variable store")
add_custom_target(norv_firmware ALL DEPENDS ${CMAKE_BINARY_DIR}/code.fd ${CMAKE_BINARY_DIR}/code-inspect.fd
                                             ${CMAKE_BINARY_DIR}/code-devices.fd ${CMAKE_BINARY_DIR}/code-handoff.fd
                                             ${CMAKE_BINARY_DIR}/code-legacy.fd
                                             ${CMAKE_BINARY_DIR}/NORV.CAP ${CMAKE_BINARY_DIR}/vars.fd)
