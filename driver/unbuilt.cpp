// Placeholders for what later work builds. Each says what replaces it; on
// the start-up path a placeholder answers so that start-up goes on.
#include "boot/board_hooks.h"
#include "boot/bootflow.h"
#include "boot/bootoptions.h"
#include "boot/drive_security.h"
#include "boot/driver_health.h"
#include "boot/handshake.h"
#include "boot/legacy_order.h"
#include "boot/passwords.h"
#include "engine/control_callbacks.h"
#include "engine/control_conditions.h"
#include "engine/dynamic_pages.h"
#include "engine/form_browser.h"
#include "engine/forms_session.h"
#include "engine/frontend_upcalls.h"
#include "engine/post_status.h"
#include "engine/save_upcalls.h"
#include "engine/setup_actions.h"
#include "engine/setup_data.h"
#include "engine/upcalls.h"
#include "engine/variables.h"
#include "frontend/advanced_frame.h"
#include "frontend/boot_menu.h"
#include "frontend/dashboard.h"
#include "frontend/engine_items.h"
#include "frontend/fan_tuning.h"
#include "frontend/screen_capture.h"
#include "gui/upcalls.h"
#include "textui/boot_upcalls.h"
#include "textui/postmanager.h"

// Graphical front end (frontend/).
void ShowRequestedPage() {}        // replaced by the front end's page requests
void RefreshOverlayPanelItem() {}  // replaced by the front end's item refresh
void ExpandSpecialControl(ItemNode*, const ControlRecord&, const UINT8*, bool) {}  // replaced by the list expansion
