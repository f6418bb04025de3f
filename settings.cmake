# Build settings: everything that a board vendor sets for one product. They
# reach the code through the generated header build_settings.h.
set(NORV_BOARD_MODEL "NORV-X670 Reference" CACHE STRING "Board model shown in setup and checked by the updater")
set(NORV_FIRMWARE_VERSION "1.02.0003.2026" CACHE STRING "Firmware version text: major.minor.build.year")
set(NORV_FIRMWARE_DATE "12/29/2026" CACHE STRING "Firmware build date, MM/DD/YYYY")
