#include "board/services.h"

#include "board/console_control.h"
#include "board/firmware_version.h"
#include "board/gop_mode_order.h"
#include "board/http/platform_http.h"
#include "board/image_package.h"
#include "board/input_panel/input_panel.h"
#include "board/ip4_config_marker.h"
#include "board/key_code.h"
#include "board/main_forms_service.h"
#include "board/net/address_config.h"
#include "board/net/pppoe_ip_layer.h"
#include "board/pointer.h"
#include "board/status_code_listener.h"
#include "board/update_authority.h"
#include "board/verifier/image_verifier.h"
#include "build_settings.h"
#include "platform/services.h"
#include "signing_key.h"

namespace {

// The services stay installed for the life of the image.
constinit ConsoleControlService consoleControl{};
constinit KeyCodeService keyCode{};
constinit PointerService pointer{};
constinit InputPanelService inputPanel{};
constinit ProtocolWatch statusCodeWatch{};
constinit ProtocolWatch mainFormsWatch{};
constinit ProtocolWatch cardWatch{};
constinit ProtocolWatch outputWatch{};
constinit ProtocolWatch sessionCardWatch{};

EFI_STATUS FirstError(EFI_STATUS first, EFI_STATUS next) { return EFI_ERROR(first) ? first : next; }

}  // namespace

EFI_STATUS InstallBoardServices(EFI_HANDLE image, EFI_SYSTEM_TABLE *systemTable) {
  if (systemTable == nullptr) return EFI_INVALID_PARAMETER;
  LibraryServices = {image, systemTable, systemTable->BootServices, systemTable->RuntimeServices};
  EFI_STATUS status = InstallConsoleControl(consoleControl);
  status = FirstError(status, InstallFirmwareVersion());
  status = FirstError(status, InstallKeyCode(keyCode));
  status = FirstError(status, InstallPointer(pointer));
  status = FirstError(status, InstallImagePackage());
  status = FirstError(status, InstallImageVerifier(kSigningPublicKey));
  status = FirstError(status, InstallMainFormsService(mainFormsWatch));
  status = FirstError(status, InstallIp4ConfigMarkers(cardWatch));
  status = FirstError(status, InstallPlatformHttp(kUpdateAuthority));
  status = FirstError(status, InstallAddressConfig());
  status = FirstError(status, InstallPppoeIpLayer(sessionCardWatch));
  status = FirstError(status, InstallGopModeOrder(outputWatch));
  status = FirstError(status, kInputPanel ? InstallInputPanel(inputPanel) : EFI_SUCCESS);
  return FirstError(status, InstallStatusCodeListener(statusCodeWatch));
}
