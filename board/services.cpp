#include "board/services.h"

#include "board/console_control.h"
#include "board/firmware_version.h"
#include "board/gop_mode_order.h"
#include "board/ip4_config_marker.h"
#include "board/key_code.h"
#include "board/main_forms_service.h"
#include "board/pointer.h"
#include "board/status_code_listener.h"
#include "board/verifier/image_verifier.h"
#include "platform/services.h"
#include "signing_key.h"

namespace {

// The services stay installed for the life of the image.
constinit ConsoleControlService consoleControl{};
constinit KeyCodeService keyCode{};
constinit PointerService pointer{};
constinit ProtocolWatch statusCodeWatch{};
constinit ProtocolWatch mainFormsWatch{};
constinit ProtocolWatch cardWatch{};
constinit ProtocolWatch outputWatch{};

EFI_STATUS FirstError(EFI_STATUS first, EFI_STATUS next) { return EFI_ERROR(first) ? first : next; }

}  // namespace

EFI_STATUS InstallBoardServices(EFI_HANDLE image, EFI_SYSTEM_TABLE *systemTable) {
  if (systemTable == nullptr) return EFI_INVALID_PARAMETER;
  LibraryServices = {image, systemTable, systemTable->BootServices, systemTable->RuntimeServices};
  EFI_STATUS status = InstallConsoleControl(consoleControl);
  status = FirstError(status, InstallFirmwareVersion());
  status = FirstError(status, InstallKeyCode(keyCode));
  status = FirstError(status, InstallPointer(pointer));
  status = FirstError(status, InstallImageVerifier(kSigningPublicKey));
  status = FirstError(status, InstallMainFormsService(mainFormsWatch));
  status = FirstError(status, InstallIp4ConfigMarkers(cardWatch));
  status = FirstError(status, InstallGopModeOrder(outputWatch));
  return FirstError(status, InstallStatusCodeListener(statusCodeWatch));
}
