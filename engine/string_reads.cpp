// Reading strings: the language comes from the caller, then the platform
// language, then "en-US", then any language the package list supports.
#include "engine/engine.h"
#include "engine/strings.h"

namespace {

constexpr char kFallbackLanguage[] = "en-US";
constexpr char kDefaultLanguageCode[] = "DEFAULT_LANGUAGE_CODE";
constexpr CHAR16 kPlatformLang[] = u"PlatformLang";
// GetHiiString's language: one code and its terminator.
constexpr UINTN kStringLanguageSize = 40;

constinit char StringLanguage[kStringLanguageSize] = {};
// The readers' copy of "PlatformLang": a pool block, or the literal.
constinit char* PlatformLanguage = nullptr;

EFI_HII_HANDLE Resolve(EFI_HII_HANDLE handle) { return handle == kEngineHiiHandleAlias ? EngineHiiHandle : handle; }

EFI_HII_STRING_PROTOCOL* StringProtocol() {
  if (HiiProtocols.String == nullptr) {
    void* found = nullptr;
    if (EFI_ERROR(EngineServices.BootServices->LocateProtocol(&EFI_HII_STRING_PROTOCOL_GUID, nullptr, &found))) {
      return nullptr;
    }
    HiiProtocols.String = static_cast<EFI_HII_STRING_PROTOCOL*>(found);
  }
  return HiiProtocols.String;
}

bool OwnsPlatformLanguage() { return PlatformLanguage != nullptr && PlatformLanguage != kFallbackLanguage; }

EFI_STATUS ReadInBest(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::span<const std::string_view> candidates,
                      UINTN* size, CHAR16* buffer) {
  EFI_HII_STRING_PROTOCOL* strings = StringProtocol();
  if (strings == nullptr) return EFI_NOT_FOUND;
  handle = Resolve(handle);
  char* supported = GetSupportedLanguages(handle);
  if (supported == nullptr) return EFI_NOT_FOUND;
  const std::string_view list(supported);
  std::string_view best = BestLanguage(list, candidates);
  if (best.empty()) best = list.substr(0, std::min(list.find(';'), list.size()));
  char language[kStringLanguageSize] = {};
  __builtin_memcpy(language, best.data(), std::min(best.size(), kStringLanguageSize - 1));
  EFI_STATUS status = strings->GetString(strings, language, handle, id, buffer, size, nullptr);
  if (status == EFI_INVALID_LANGUAGE) status = GetStringAnySupportedLanguage(list, handle, id, size, buffer);
  IgnoreStatus(FreePoolAndClear(&supported));
  return status;
}

// The language of a read without one: kept from the first such read.
const char* StringReadLanguage() {
  if (StringLanguage[0] != '\0') return StringLanguage;
  UINTN size = 0;
  char* variable = static_cast<char*>(GetVariableAlloc(kPlatformLang, EFI_GLOBAL_VARIABLE, nullptr, &size));
  if (variable == nullptr) return nullptr;
  // At most one byte short of the cache, so that it always ends in a terminator.
  __builtin_memcpy(StringLanguage, variable, std::min(size, kStringLanguageSize - 1));
  IgnoreStatus(FreePoolAndClear(&variable));
  return StringLanguage;
}

bool HasSize(EFI_STATUS status) { return status == EFI_BUFFER_TOO_SMALL || !EFI_ERROR(status); }

// Asks for the size through the fallback chain; returns the language that
// answered, or NULL.
const char* SizeString(EFI_HII_HANDLE handle, EFI_STRING_ID id, const char* language, UINTN* size) {
  CHAR16 empty[1] = {};
  *size = 0;
  EFI_STATUS status = ReadHiiStringCachedLanguage(handle, id, language, size, nullptr);
  if (status == EFI_INVALID_PARAMETER) {
    *size = sizeof empty;
    status = ReadHiiStringCachedLanguage(handle, id, language, size, empty);
  }
  if (HasSize(status)) return language;
  for (const char* fallback : {kDefaultLanguageCode, kFallbackLanguage}) {
    *size = 0;
    status = HiiProtocols.String->GetString(HiiProtocols.String, fallback, Resolve(handle), id, nullptr, size, nullptr);
    if (HasSize(status)) return fallback;
  }
  return nullptr;
}

}  // namespace

void ForgetStringLanguage() { __builtin_memset(StringLanguage, 0, sizeof StringLanguage); }

const char* GetPlatformLanguage(bool refresh) {
  if (PlatformLanguage != nullptr && !refresh) return PlatformLanguage;
  void* buffer = OwnsPlatformLanguage() ? PlatformLanguage : nullptr;
  UINTN size = 0;
  const EFI_STATUS status = GetVariableGrowBuffer(kPlatformLang, EFI_GLOBAL_VARIABLE, nullptr, &size, &buffer);
  if (EFI_ERROR(status) || size == 0) {
    IgnoreStatus(FreeBlockAndClear(&buffer));
    PlatformLanguage = const_cast<char*>(kFallbackLanguage);
    return PlatformLanguage;
  }
  // The variable need not end in a terminator; the reader's copy must.
  void* terminated = ReallocateBuffer(buffer, size, size + 1);
  if (terminated == nullptr) {
    IgnoreStatus(FreeBlockAndClear(&buffer));
    PlatformLanguage = const_cast<char*>(kFallbackLanguage);
  } else {
    PlatformLanguage = static_cast<char*>(terminated);
  }
  return PlatformLanguage;
}

char* GetSupportedLanguages(EFI_HII_HANDLE handle) {
  EFI_HII_STRING_PROTOCOL* strings = StringProtocol();
  if (strings == nullptr) return nullptr;
  UINTN size = 0;
  handle = Resolve(handle);
  if (strings->GetLanguages(strings, handle, nullptr, &size) != EFI_BUFFER_TOO_SMALL) return nullptr;
  auto* list = static_cast<char*>(EngineAllocateZeroPool(size + 1));
  if (list != nullptr && EFI_ERROR(strings->GetLanguages(strings, handle, list, &size))) {
    IgnoreStatus(FreePoolAndClear(&list));
  }
  return list;
}

EFI_STATUS GetStringAnySupportedLanguage(std::string_view supported, EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                         UINTN* size, CHAR16* buffer) {
  EFI_STATUS status = EFI_INVALID_LANGUAGE;
  while (!supported.empty() && status == EFI_INVALID_LANGUAGE) {
    const UINTN end = std::min(supported.find(';'), supported.size());
    char language[kStringLanguageSize] = {};
    __builtin_memcpy(language, supported.data(), std::min(end, kStringLanguageSize - 1));
    status = HiiProtocols.String->GetString(HiiProtocols.String, language, Resolve(handle), id, buffer, size, nullptr);
    supported.remove_prefix(std::min(end + 1, supported.size()));
  }
  return status;
}

EFI_STATUS ReadHiiStringBestLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id, UINTN* size, CHAR16* buffer) {
  const std::string_view candidates[] = {GetPlatformLanguage(true), kFallbackLanguage};
  return ReadInBest(handle, id, candidates, size, buffer);
}

EFI_STATUS ReadHiiStringCachedLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id, const char* language, UINTN* size,
                                       CHAR16* buffer) {
  const std::string_view candidates[] = {language == nullptr ? "" : language, GetPlatformLanguage(false),
                                         kFallbackLanguage};
  return ReadInBest(handle, id, candidates, size, buffer);
}

CHAR16* GetHiiString(EFI_HII_HANDLE handle, EFI_STRING_ID id, const CHAR16* language) {
  if (EFI_ERROR(LocateHiiProtocols())) return nullptr;
  char given[kStringLanguageSize] = {};
  for (UINTN i = 0; language != nullptr && language[i] != u'\0' && i + 1 < sizeof given; ++i) {
    given[i] = static_cast<char>(language[i]);
  }
  const char* chosen = language != nullptr ? given : StringReadLanguage();
  if (chosen == nullptr) return nullptr;
  UINTN size = 0;
  const char* answered = SizeString(handle, id, chosen, &size);
  if (answered == nullptr || size == 0) return nullptr;
  auto* text = static_cast<CHAR16*>(EngineAllocateZeroPool(size));
  if (text != nullptr && EFI_ERROR(ReadHiiStringCachedLanguage(handle, id, answered, &size, text))) {
    IgnoreStatus(FreePoolAndClear(&text));
  }
  return text;
}
