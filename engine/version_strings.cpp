#include "engine/version_strings.h"

#include <expected>

#include "engine/engine.h"
#include "engine/setup_data.h"
#include "engine/strings.h"
#include "platform/board/firmware_version.h"
#include "platform/bytes.h"

namespace {

// Room for the digits that replace the placeholders.
constexpr UINTN kFormattedGrowth = 20;

// "M.mm.bbbb.yyyy": each digit group read as binary-coded decimal.
struct FirmwareVersion {
  UINT64 major;
  UINT64 minor;
  UINT64 build;
  UINT64 year;
};

// Shown when the board gives no version record.
constexpr FirmwareVersion kFallbackVersion = {.major = 1, .minor = 0x02, .build = 0x0003, .year = 0x2019};

std::optional<UINT64> ReadBcd(ByteSpan text, UINTN offset, UINTN digits) {
  UINT64 value = 0;
  for (UINTN i = 0; i < digits; ++i) {
    const auto character = ReadAt<UINT8>(text, offset + i);
    if (!character) return std::nullopt;
    value = (value << 4) | static_cast<UINT8>(*character - '0');
  }
  return value;
}

std::optional<FirmwareVersion> ParseVersionText(ByteSpan text) {
  const auto major = ReadBcd(text, 0, 1);
  const auto minor = ReadBcd(text, 2, 2);
  const auto build = ReadBcd(text, 5, 4);
  const auto year = ReadBcd(text, 10, 4);
  if (!major || !minor || !build || !year) return std::nullopt;
  return FirmwareVersion{.major = *major, .minor = *minor, .build = *build, .year = *year};
}

std::expected<FirmwareVersion, EFI_STATUS> ReadFirmwareVersion() {
  void* found = nullptr;
  EFI_STATUS status = EngineServices.BootServices->LocateProtocol(&FIRMWARE_VERSION_PROTOCOL_GUID, nullptr, &found);
  if (EFI_ERROR(status)) return std::unexpected(status);
  void* data = nullptr;
  UINTN size = 0;
  status = static_cast<FIRMWARE_VERSION_PROTOCOL*>(found)->GetRecord(kFirmwareVersionTextRecord, &data, &size);
  if (EFI_ERROR(status)) return std::unexpected(status);
  const auto version = ParseVersionText(ByteSpan(static_cast<const UINT8*>(data), data == nullptr ? 0 : size));
  if (!version) return std::unexpected(EFI_VOLUME_CORRUPTED);
  return *version;
}

UINTN GrownSize(const CHAR16* text) { return (StringLength(text) + 1) * sizeof(CHAR16) + kFormattedGrowth; }

// Formats a template into a new block `kFormattedGrowth` bytes longer.
template <typename... Args>
CHAR16* FormatTemplate(const CHAR16* text, Args... args) {
  const UINTN size = GrownSize(text);
  auto* formatted = static_cast<CHAR16*>(EngineAllocateZeroPool(size));
  if (formatted != nullptr) FormatString(formatted, size / sizeof(CHAR16), text, args...);
  return formatted;
}

// A copy of the template with room for what formatting adds.
CHAR16* GrownCopy(const CHAR16* text) {
  auto* copy = static_cast<CHAR16*>(EngineAllocateZeroPool(GrownSize(text)));
  if (copy != nullptr) __builtin_memcpy(copy, text, (StringLength(text) + 1) * sizeof(CHAR16));
  return copy;
}

// The version line in one language; false when the template is missing.
bool UpdateVersionLine(const LanguageRecord& language) {
  CHAR16* line = GetHiiString(kEngineHiiHandleAlias, kVersionLineStringId, language.Code);
  if (line == nullptr) return false;
  CHAR16* sized = GrownCopy(line);
  if (sized != nullptr) {
    if (EFI_ERROR(FormatFirmwareVersionString(sized))) {
      const FirmwareVersion v = kFallbackVersion;
      IgnoreStatus(FreePoolAndClear(&sized));
      sized = FormatTemplate(line, v.major, v.minor, v.build, v.year);
    }
    SetHiiStringForLanguage(kEngineHiiHandleAlias, kVersionLineStringId, language.Code, sized);
  }
  IgnoreStatus(FreePoolAndClear(&sized));
  IgnoreStatus(FreePoolAndClear(&line));
  return true;
}

bool UpdateTitle(const LanguageRecord& language) {
  CHAR16* title = GetHiiString(kEngineHiiHandleAlias, kSetupTitleStringId, language.Code);
  if (title == nullptr) return false;
  const auto version = ReadFirmwareVersion();
  CHAR16* formatted = FormatTemplate(title, version ? version->year : kFallbackVersion.year);
  if (formatted != nullptr) {
    SetHiiStringForLanguage(kEngineHiiHandleAlias, kSetupTitleStringId, language.Code, formatted);
  }
  IgnoreStatus(FreePoolAndClear(&formatted));
  IgnoreStatus(FreePoolAndClear(&title));
  return true;
}

}  // namespace

EFI_STATUS FormatFirmwareVersionString(CHAR16* text) {
  const auto version = ReadFirmwareVersion();
  if (!version) return version.error();
  CHAR16* formatted = FormatTemplate(text, version->major, version->minor, version->build, version->year);
  if (formatted == nullptr) return EFI_OUT_OF_RESOURCES;
  __builtin_memcpy(text, formatted, (StringLength(formatted) + 1) * sizeof(CHAR16));
  IgnoreStatus(FreePoolAndClear(&formatted));
  return EFI_SUCCESS;
}

void UpdateVersionLineStrings() {
  for (const LanguageRecord& language : Languages.View()) {
    if (!UpdateVersionLine(language)) return;
  }
}

void UpdateTitleAndVersionStrings() {
  for (const LanguageRecord& language : Languages.View()) {
    if (!UpdateVersionLine(language) || !UpdateTitle(language)) return;
  }
}
