// The forms engine's anchors, its start-up and clean-up, and its base
// library. The engine reaches the firmware through its own anchor set, filled
// once by SetupDriverEntry; the library set (platform/services.h) names the
// same tables and serves the runtime and the graphics kit.
#pragma once

#include "engine/device_paths.h"
#include "engine/firmware_services.h"
#include "engine/format.h"
#include "engine/memory.h"
#include "engine/text_codes.h"
#include "platform/services.h"
#include "platform/uefi/form_browser2.h"
#include "platform/uefi/hii_config.h"
#include "platform/uefi/hii_database.h"
#include "platform/uefi/hii_font.h"
#include "platform/uefi/hii_image.h"
#include "platform/uefi/hii_string.h"
#include "platform/uefi/unicode_collation.h"

extern constinit ServiceAnchors EngineServices;

// The HII protocols that the engine and the text screens use. Font, Database
// and String are located again on every LocateHiiProtocols; Config Routing
// only until it has once been found.
struct HiiProtocolSet {
  EFI_HII_STRING_PROTOCOL* String;
  EFI_HII_DATABASE_PROTOCOL* Database;
  EFI_HII_CONFIG_ROUTING_PROTOCOL* ConfigRouting;
  EFI_HII_FONT_PROTOCOL* Font;
  EFI_HII_IMAGE_PROTOCOL* Image;
  bool configRoutingFound;
};
extern constinit HiiProtocolSet HiiProtocols;

// The package list of the driver's own strings in nine languages; string
// lookups name it with kEngineHiiHandleAlias.
extern constinit EFI_HII_HANDLE EngineHiiHandle;
inline const EFI_HII_HANDLE kEngineHiiHandleAlias = reinterpret_cast<EFI_HII_HANDLE>(~UINTN{0});

// Start-up: registers the strings, loads the setup data, builds the variable
// cache and installs the post manager, the form browser and the boot-logo
// service on one handle; then arms the console notifications.
EFI_STATUS SetupDriverEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE* systemTable);

// Releases the engine's session state and returns `status` unchanged: after a
// failed start, at the end of POST and when the graphical setup ends.
EFI_STATUS CleanupEngineResources(EFI_STATUS status);

// The first failing lookup's status, else success.
EFI_STATUS LocateHiiProtocols();
// Unicode collation 2 when present, else the original protocol; the status
// of the last lookup.
EFI_STATUS LocateUnicodeCollation(EFI_UNICODE_COLLATION_PROTOCOL** collation);

// Uninstalls the form browser that another driver installed before us, so
// that ours is the only one. Any failure ends it quietly.
void RemovePreviousFormBrowser();
