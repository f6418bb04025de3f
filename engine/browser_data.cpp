// Configuration strings that meet the form browser and device paths: the
// handle behind a string's PATH, and blocks pushed into the browser's copy
// of a varstore.
#include <algorithm>

#include "engine/engine.h"
#include "engine/hii_varstore.h"

namespace {

EFI_BOOT_SERVICES& Boot() { return *EngineServices.BootServices; }

constexpr UINTN kMinDevicePathBytes = 4;
constexpr UINT8 kLastNodeTypeBeforeEnd = 5;
constexpr UINT8 kEndNodeType = 0x7F;

// The header that SetBrowserData puts in front of the browser's data; the
// router needs one to read the request, and ignores what it says.
constexpr ConfigView kPlaceholderHeader = u"GUID=00000000000000000000000000000000&NAME=0000&PATH=00&";
static_assert(kPlaceholderHeader.size() * sizeof(CHAR16) == 112);

bool IsPlausiblePath(ByteSpan path) {
  if (path.size() < kMinDevicePathBytes) return false;
  const UINT8 type = path[0];
  const UINTN length = path[2] | (static_cast<UINTN>(path[3]) << 8);
  if (length > path.size()) return false;
  return (type >= 1 && type <= kLastNodeTypeBeforeEnd) || type == kEndNodeType;
}

struct BrowserProtocols {
  EFI_FORM_BROWSER2_PROTOCOL* browser;
  EFI_HII_CONFIG_ROUTING_PROTOCOL* routing;
};

EFI_STATUS LocateBrowserProtocols(BrowserProtocols& found) {
  static constinit BrowserProtocols kept = {};
  if (kept.browser == nullptr) {
    void* browser = nullptr;
    if (!EFI_ERROR(Boot().LocateProtocol(&EFI_FORM_BROWSER2_PROTOCOL_GUID, nullptr, &browser))) {
      kept.browser = static_cast<EFI_FORM_BROWSER2_PROTOCOL*>(browser);
    }
  }
  if (kept.routing == nullptr) {
    void* routing = nullptr;
    if (!EFI_ERROR(Boot().LocateProtocol(&EFI_HII_CONFIG_ROUTING_PROTOCOL_GUID, nullptr, &routing))) {
      kept.routing = static_cast<EFI_HII_CONFIG_ROUTING_PROTOCOL*>(routing);
    }
  }
  found = kept;
  return (kept.browser == nullptr || kept.routing == nullptr) ? EFI_NOT_FOUND : EFI_SUCCESS;
}

}  // namespace

EFI_STATUS ConfigPathToDevicePath(const CHAR16* config, EFI_HANDLE* handle) {
  if (config == nullptr || handle == nullptr) return EFI_INVALID_PARAMETER;
  const std::optional<ConfigView> value = ConfigElement(ConfigView(config, StringLength(config)), kConfigPathKey);
  if (!value) return EFI_NOT_FOUND;
  const UINTN digits = CountHexDigits(*value);
  PoolPtr<UINT8> path = AllocateZeroed<UINT8>((digits + 1) / 2 + 1);
  if (!path) return EFI_OUT_OF_RESOURCES;
  HexTextToBytes(*value, digits, path.Get());
  if (!IsPlausiblePath(ByteSpan(path.Get(), (digits + 1) / 2))) return EFI_NOT_FOUND;
  auto* remaining = reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(path.Get());
  return Boot().LocateDevicePath(&EFI_DEVICE_PATH_PROTOCOL_GUID, &remaining, handle);
}

EFI_STATUS SetBrowserData(UINTN size, const UINT8* block, const EFI_GUID* guid, const CHAR16* name) {
  BrowserProtocols found;
  EFI_STATUS status = LocateBrowserProtocols(found);
  if (EFI_ERROR(status)) return status;
  UINTN dataSize = 0;
  status = found.browser->BrowserCallback(found.browser, &dataSize, nullptr, TRUE, guid, name);
  if (status != EFI_BUFFER_TOO_SMALL) return status;
  const UINTN headerChars = kPlaceholderHeader.size();
  const UINTN bufferBytes = dataSize + headerChars * sizeof(CHAR16) + sizeof(CHAR16);
  PoolPtr<CHAR16> request = AllocateZeroed<CHAR16>(bufferBytes / sizeof(CHAR16) + 1);
  if (!request) return EFI_OUT_OF_RESOURCES;
  std::ranges::copy(kPlaceholderHeader, request.Get());
  status = found.browser->BrowserCallback(found.browser, &dataSize, request.Get() + headerChars, TRUE, guid, name);
  if (EFI_ERROR(status)) return status;
  StripConfigValues(request.Get(), bufferBytes);
  PoolPtr<CHAR16> resp;
  CHAR16* progress = nullptr;
  status = found.routing->BlockToConfig(found.routing, request.Get(), block, size, resp.OutParam(), &progress);
  if (EFI_ERROR(status)) return status;
  UINTN respSize = (StringLength(resp.Get()) + 1) * sizeof(CHAR16);
  return found.browser->BrowserCallback(found.browser, &respSize, resp.Get(), FALSE, guid, name);
}
