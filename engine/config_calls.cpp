#include "engine/config_calls.h"

#include "engine/callback_state.h"
#include "engine/dynamic_pages.h"
#include "engine/engine.h"
#include "engine/forms_sources.h"
#include "engine/ifr_access.h"
#include "engine/strings.h"
#include "platform/uefi/hii_config.h"
#include "platform/uefi/hii_database.h"

namespace {

constexpr UINT8 kValueTypeUint64 = 3;
constexpr UINTN kConfigRefLength = sizeof(IfrRef);

}  // namespace

EFI_STATUS CallConfigAccessChanged(EFI_HII_HANDLE handle, EFI_QUESTION_ID questionId, UINT64 value) {
  if (EFI_ERROR(LocateHiiProtocols()) || HiiProtocols.Database == nullptr) return EFI_NOT_READY;
  EFI_HANDLE driver = nullptr;
  EFI_HII_DATABASE_PROTOCOL& database = *HiiProtocols.Database;
  if (EFI_STATUS status = database.GetPackageListHandle(&database, handle, &driver); EFI_ERROR(status)) return status;
  auto* access = HandleProtocolOn<EFI_HII_CONFIG_ACCESS_PROTOCOL>(driver, EFI_HII_CONFIG_ACCESS_PROTOCOL_GUID);
  if (access == nullptr) return EFI_UNSUPPORTED;
  EFI_IFR_TYPE_VALUE typed{};
  __builtin_memcpy(&typed, &value, sizeof(value));
  EFI_BROWSER_ACTION_REQUEST request = 0;
  {
    ScopedCallbackFlag inCallback;
    IgnoreStatus(access->Callback(access, EFI_BROWSER_ACTION_CHANGED, questionId, kValueTypeUint64, &typed, &request));
  }
  return FinishDynamicPageUpdate();
}

EFI_STATUS RouteConfigForRef(const ControlRecord* control) {
  if (control == nullptr || OpcodeOf(*control) == nullptr) return EFI_UNSUPPORTED;
  auto op = OpcodeAt(OpcodeOf(*control));
  if (!op || op->size() != kConfigRefLength) return EFI_SUCCESS;
  const EFI_STRING_ID config = ReadAt<UINT16>(*op, offsetof(IfrRef, FormId)).value_or(0);
  if (config == 0) return EFI_SUCCESS;
  PoolPtr<CHAR16> text(GetHiiString(HandleOf(control->HiiHandle), config, nullptr));
  if (!text || text.Get()[0] == 0) return EFI_SUCCESS;
  if (EFI_ERROR(LocateHiiProtocols()) || HiiProtocols.ConfigRouting == nullptr) return EFI_NOT_READY;
  EFI_HII_CONFIG_ROUTING_PROTOCOL& routing = *HiiProtocols.ConfigRouting;
  CHAR16* progress = nullptr;
  ScopedCallbackFlag inCallback;
  return routing.RouteConfig(&routing, text.Get(), &progress);
}
