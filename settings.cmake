# Build settings: everything that a board vendor sets for one product. They
# reach the code through the generated header build_settings.h.
set(NORV_BOARD_MODEL "NORV-X670 Reference" CACHE STRING "Board model shown in setup and checked by the updater")
set(NORV_FIRMWARE_VERSION "1.02.0003.2026" CACHE STRING "Firmware version text: major.minor.build.year")
# The version of the signed update file that ./run puts on its USB drive: the
# same firmware, one build higher, so that anyone can try the update.
set(NORV_OFFERED_UPDATE_VERSION "1.02.0004.2026" CACHE STRING "Version of the update file on ./run's USB drive")
set(NORV_FIRMWARE_DATE "12/29/2026" CACHE STRING "Firmware build date, MM/DD/YYYY")
# The private key (PEM, ECDSA P-256) that signs update files; the firmware
# accepts only files signed by it. Empty: the build makes a development key
# of its own in the build folder.
set(NORV_SIGNING_KEY "" CACHE FILEPATH "Private key that signs update files")
# The 16-bit key with which setup passwords are scrambled before they are
# stored; changing it makes the stored passwords of earlier builds unusable.
set(NORV_PASSWORD_KEY "0x5A3C" CACHE STRING "Key of the stored form of setup passwords (16 bits)")
# The internet update: the servers asked for the update index and for
# previews, and the DNS server asked. The defaults name documentation hosts
# and addresses, so that no default build reaches a real party.
set(NORV_UPDATE_HOST "update.norv.example" CACHE STRING "Host that serves the update index and release files")
set(NORV_PREVIEW_HOST "preview.norv.example" CACHE STRING "Host that serves the preview releases")
# The board's name in the update index's path on the servers: the model
# in the characters that a path may hold.
set(NORV_INDEX_BOARD_NAME "NORV-X670-R" CACHE STRING "Board name in the path of the update index")
set(NORV_FALLBACK_DNS "192, 0, 2, 53" CACHE STRING "DNS server used by the update, as four comma-separated octets")
# The certificate authorities (a PEM file) that the board's HTTPS transport
# trusts for the update server. Empty: none, and every download is refused.
set(NORV_UPDATE_AUTHORITY "" CACHE FILEPATH "PEM file of the authorities trusted for the update server")
# The password with which the update tool locks the console's input while it
# writes the flash, on boards whose console control protocol asks for one.
set(NORV_CONSOLE_LOCK_PASSWORD "TrobLinDesk" CACHE STRING "Password that locks the console input during a flash")
# Setup opens on a gallery of the widget library's controls and containers
# in their states instead of its first page, to look at them on the emulated
# board. Never on in a product.
option(NORV_WIDGET_GALLERY "Open setup on the widget gallery" OFF)
# Setup times the compositor's main paths, writes the figures to the debug
# port and then opens on a test scene of rows in every language, for the
# benchmarks and the emulator scenarios. Never on in a product.
option(NORV_GRAPHICS_BENCH "Build the graphics benchmark and its test scene into setup" OFF)
# Setup times the way from the setup key to its first page and from each key
# to the frame it leads to, and writes the figures to the debug port, for
# the benchmarks. Never on in a product.
option(NORV_SETUP_TIMING "Time setup's keys to their frames" OFF)
# The reference board's input panel, a keypad over the setup screen for
# entry fields, goes into the board's image. The emulated board has no
# touch screen, so the default image leaves it out.
option(NORV_INPUT_PANEL "Put the board's input panel into the image" OFF)
