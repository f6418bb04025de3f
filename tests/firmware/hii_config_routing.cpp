#include "tests/firmware/hii_config_routing.h"

#include <algorithm>
#include <optional>

#include "tests/firmware/device_path_walk.h"

namespace {

FakeConfigRouting* current = nullptr;

constexpr std::u16string_view kGuidName = u"GUID=";
constexpr std::u16string_view kNextPart = u"&GUID=";
constexpr std::u16string_view kPathName = u"PATH=";

EFI_STATUS EFIAPI ExtractConfigThunk(const EFI_HII_CONFIG_ROUTING_PROTOCOL*, const CHAR16* request, CHAR16** progress,
                                     CHAR16** results) {
  return current->ExtractConfig(request, progress, results);
}
EFI_STATUS EFIAPI ExportConfigThunk(const EFI_HII_CONFIG_ROUTING_PROTOCOL*, CHAR16**) { return EFI_UNSUPPORTED; }
EFI_STATUS EFIAPI RouteConfigThunk(const EFI_HII_CONFIG_ROUTING_PROTOCOL*, const CHAR16* configuration,
                                   CHAR16** progress) {
  return current->RouteConfig(configuration, progress);
}
EFI_STATUS EFIAPI BlockToConfigThunk(const EFI_HII_CONFIG_ROUTING_PROTOCOL*, const CHAR16*, const UINT8*, UINTN,
                                     CHAR16**, CHAR16**) {
  return EFI_UNSUPPORTED;
}
EFI_STATUS EFIAPI ConfigToBlockThunk(const EFI_HII_CONFIG_ROUTING_PROTOCOL*, const CHAR16*, UINT8*, UINTN*, CHAR16**) {
  return EFI_UNSUPPORTED;
}
EFI_STATUS EFIAPI GetAltConfigThunk(const EFI_HII_CONFIG_ROUTING_PROTOCOL*, const CHAR16*, const EFI_GUID*,
                                    const CHAR16*, const EFI_DEVICE_PATH_PROTOCOL*, const UINT16*, CHAR16**) {
  return EFI_UNSUPPORTED;
}

// The parts of a configuration string, each starting at its "GUID=".
std::vector<std::u16string_view> Parts(std::u16string_view text) {
  std::vector<std::u16string_view> parts;
  while (!text.empty()) {
    const UINTN next = text.find(kNextPart);
    parts.push_back(text.substr(0, next));
    text.remove_prefix(next == std::u16string_view::npos ? text.size() : next + 1);
  }
  return parts;
}

std::optional<UINT8> HexDigit(CHAR16 c) {
  if (c >= u'0' && c <= u'9') return static_cast<UINT8>(c - u'0');
  if (c >= u'a' && c <= u'f') return static_cast<UINT8>(c - u'a' + 10);
  if (c >= u'A' && c <= u'F') return static_cast<UINT8>(c - u'A' + 10);
  return std::nullopt;
}

// The PATH value's bytes: two hex digits a byte, in path order.
std::optional<std::vector<UINT8>> PathBytes(std::u16string_view part) {
  const UINTN at = part.find(kPathName);
  if (at == std::u16string_view::npos) return std::nullopt;
  std::u16string_view hex = part.substr(at + kPathName.size());
  hex = hex.substr(0, hex.find(u'&'));
  if (hex.empty() || hex.size() % 2 != 0) return std::nullopt;
  std::vector<UINT8> bytes;
  for (UINTN i = 0; i < hex.size(); i += 2) {
    const auto high = HexDigit(hex[i]);
    const auto low = HexDigit(hex[i + 1]);
    if (!high || !low) return std::nullopt;
    bytes.push_back(static_cast<UINT8>(*high << 4 | *low));
  }
  return bytes;
}

CHAR16* Position(const CHAR16* text, UINTN offset) { return const_cast<CHAR16*>(text + offset); }

}  // namespace

FakeConfigRouting::FakeConfigRouting(FakeProtocols& protocols, FakePool& pool) : protocols_(protocols), pool_(pool) {
  current = this;
  protocol_ = {ExtractConfigThunk, ExportConfigThunk,  RouteConfigThunk,
               BlockToConfigThunk, ConfigToBlockThunk, GetAltConfigThunk};
  IgnoreStatus(protocols_.InstallProtocolInterface(&handle_, &EFI_HII_CONFIG_ROUTING_PROTOCOL_GUID, &protocol_));
}

FakeConfigRouting::~FakeConfigRouting() {
  IgnoreStatus(protocols_.UninstallProtocolInterface(handle_, &EFI_HII_CONFIG_ROUTING_PROTOCOL_GUID, &protocol_));
  current = nullptr;
}

EFI_HII_CONFIG_ACCESS_PROTOCOL* FakeConfigRouting::Owner(std::u16string_view part) const {
  const auto wanted = PathBytes(part);
  if (!wanted) return nullptr;
  for (EFI_HANDLE handle : protocols_.HandlesWith(EFI_HII_CONFIG_ACCESS_PROTOCOL_GUID)) {
    const auto* path =
        static_cast<const EFI_DEVICE_PATH_PROTOCOL*>(protocols_.Interface(handle, EFI_DEVICE_PATH_PROTOCOL_GUID));
    const auto bytes = path == nullptr ? std::nullopt : DevicePathBytes(path);
    if (bytes && std::ranges::equal(*bytes, *wanted)) {
      return static_cast<EFI_HII_CONFIG_ACCESS_PROTOCOL*>(
          protocols_.Interface(handle, EFI_HII_CONFIG_ACCESS_PROTOCOL_GUID));
    }
  }
  return nullptr;
}

EFI_STATUS FakeConfigRouting::ExtractConfig(const CHAR16* request, CHAR16** progress, CHAR16** results) {
  if (request == nullptr) return EFI_UNSUPPORTED;
  if (progress == nullptr || results == nullptr) return EFI_INVALID_PARAMETER;
  *progress = const_cast<CHAR16*>(request);
  *results = nullptr;
  const std::u16string_view text(request);
  if (!text.starts_with(kGuidName)) return EFI_INVALID_PARAMETER;
  std::u16string joined;
  for (std::u16string_view part : Parts(text)) {
    const UINTN offset = static_cast<UINTN>(part.data() - request);
    *progress = Position(request, offset);
    EFI_HII_CONFIG_ACCESS_PROTOCOL* access = Owner(part);
    if (access == nullptr) return EFI_NOT_FOUND;
    // The driver reads a terminated string of its part alone.
    const std::u16string own(part);
    CHAR16* driverProgress = nullptr;
    CHAR16* answer = nullptr;
    const EFI_STATUS status = access->ExtractConfig(access, own.c_str(), &driverProgress, &answer);
    if (EFI_ERROR(status)) {
      if (driverProgress != nullptr) *progress = Position(request, offset + (driverProgress - own.c_str()));
      return status;
    }
    if (answer == nullptr) return EFI_DEVICE_ERROR;
    if (!joined.empty()) joined += u'&';
    joined += answer;
    IgnoreStatus(pool_.FreePool(answer));
  }
  *results = static_cast<CHAR16*>(pool_.AllocateCopy(joined.c_str(), (joined.size() + 1) * sizeof(CHAR16)));
  if (*results == nullptr) return EFI_OUT_OF_RESOURCES;
  *progress = Position(request, text.size());
  return EFI_SUCCESS;
}

EFI_STATUS FakeConfigRouting::RouteConfig(const CHAR16* configuration, CHAR16** progress) {
  if (configuration == nullptr || progress == nullptr) return EFI_INVALID_PARAMETER;
  *progress = const_cast<CHAR16*>(configuration);
  const std::u16string_view text(configuration);
  if (!text.starts_with(kGuidName)) return EFI_INVALID_PARAMETER;
  for (std::u16string_view part : Parts(text)) {
    const UINTN offset = static_cast<UINTN>(part.data() - configuration);
    *progress = Position(configuration, offset);
    EFI_HII_CONFIG_ACCESS_PROTOCOL* access = Owner(part);
    if (access == nullptr) return EFI_NOT_FOUND;
    const std::u16string own(part);
    CHAR16* driverProgress = nullptr;
    const EFI_STATUS status = access->RouteConfig(access, own.c_str(), &driverProgress);
    if (EFI_ERROR(status)) {
      if (driverProgress != nullptr) *progress = Position(configuration, offset + (driverProgress - own.c_str()));
      return status;
    }
  }
  *progress = Position(configuration, text.size());
  return EFI_SUCCESS;
}
