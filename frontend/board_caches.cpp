#include "frontend/board_caches.h"

#include "platform/board/setup_services.h"
#include "platform/owned.h"

namespace {

SETUP_SERVICES_PROTOCOL* SetupServices() {
  return LocateProtocolInterface<SETUP_SERVICES_PROTOCOL>(SETUP_SERVICES_PROTOCOL_GUID);
}

}  // namespace

bool BoardCachesReachable() { return SetupServices() != nullptr; }

bool BoardCacheExists(const CHAR16* name, const EFI_GUID& guid) {
  SETUP_SERVICES_PROTOCOL* services = SetupServices();
  UINT8* buffer = nullptr;
  UINTN size = 0;
  return services != nullptr && services->FindVariableCacheByName != nullptr &&
         !EFI_ERROR(services->FindVariableCacheByName(name, &guid, &buffer, &size));
}

std::span<UINT8> FindBoardCache(const CHAR16* name, const EFI_GUID& guid) {
  SETUP_SERVICES_PROTOCOL* services = SetupServices();
  if (services == nullptr || services->FindVariableCacheByName == nullptr) return {};
  UINT8* buffer = nullptr;
  UINTN size = 0;
  if (EFI_ERROR(services->FindVariableCacheByName(name, &guid, &buffer, &size)) || buffer == nullptr) return {};
  return {buffer, size};
}
