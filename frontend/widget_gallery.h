// The widget gallery: with the build setting NORV_WIDGET_GALLERY, setup
// opens on one screen that shows controls and containers of the widget
// library in their states, so that they can be looked at on the emulated
// board. It is no page of the product, and the default build leaves it out.
#pragma once

#include "platform/uefi/base.h"

// Builds the gallery under the desktop layer; the session's loop shows it.
EFI_STATUS ShowWidgetGallery();
