// The languages that the platform offers. Any codes are accepted by the base
// firmware; these are the nine that the setup's strings come in.
#include <string_view>

#include "board/bds/steps.h"
#include "board/bds/variables.h"
#include "platform/debug_port.h"

namespace {

constexpr std::string_view kLanguageCodes = "en-US;fr-FR;de-DE;es-ES;ru-RU;ja-JP;ko-KR;zh-Hans;zh-Hant";
constexpr std::string_view kDefaultLanguage = "en-US";

// The ASCII text and its NUL, as the variable holds it.
std::span<const UINT8> WithTerminator(std::string_view text) {
  return {reinterpret_cast<const UINT8*>(text.data()), text.size() + 1};
}

}  // namespace

void WritePlatformLanguages() {
  const UINT32 attributes = EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
  if (EFI_ERROR(WriteVariable(u"PlatformLangCodes", EFI_GLOBAL_VARIABLE, WithTerminator(kLanguageCodes), attributes))) {
    DebugPortLine("board: PlatformLangCodes not written");
  }
  if (!ReadVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE) &&
      EFI_ERROR(WriteVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE, WithTerminator(kDefaultLanguage)))) {
    DebugPortLine("board: PlatformLang not written");
  }
  DebugPortLine("board: languages set");
}
