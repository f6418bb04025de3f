// The board's image packs: the built-in pack holds the pointer's two
// cursors, drawn from their SVG sources into PNG files when the board is
// built and carried in its image. The protocol hands out those bytes, which
// stay its own.
#pragma once

#include "platform/uefi/base.h"

// Installs the image-package protocol on a new handle.
EFI_STATUS InstallImagePackage();
