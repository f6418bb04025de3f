// Writing strings into one language or into every language of a list.
#include "engine/engine.h"
#include "engine/strings.h"
#include "platform/owned.h"

namespace {

constexpr UINTN kLanguagesBufferSize = 4096;
constexpr UINTN kLanguageCodeSize = 40;

// The package list's languages, in a buffer grown once to the size asked for.
char* ReadLanguages(EFI_HII_HANDLE handle) {
  EFI_HII_STRING_PROTOCOL& strings = *HiiProtocols.String;
  UINTN size = kLanguagesBufferSize;
  auto* list = static_cast<char*>(EngineAllocateZeroPool(size + 1));
  if (list == nullptr) return nullptr;
  EFI_STATUS status = strings.GetLanguages(&strings, handle, list, &size);
  if (status == EFI_BUFFER_TOO_SMALL) {
    IgnoreStatus(FreePoolAndClear(&list));
    list = static_cast<char*>(EngineAllocateZeroPool(size + 1));
    if (list == nullptr) return nullptr;
    status = strings.GetLanguages(&strings, handle, list, &size);
  }
  if (EFI_ERROR(status) || list[0] == '\0') IgnoreStatus(FreePoolAndClear(&list));
  return list;
}

struct AsciiCode {
  char text[kLanguageCodeSize] = {};
};

AsciiCode Narrow(const CHAR16* code) {
  AsciiCode out;
  for (UINTN i = 0; code != nullptr && code[i] != u'\0' && i + 1 < kLanguageCodeSize; ++i) {
    out.text[i] = static_cast<char>(code[i]);
  }
  return out;
}

AsciiCode Copy(std::string_view code) {
  AsciiCode out;
  __builtin_memcpy(out.text, code.data(), std::min(code.size(), kLanguageCodeSize - 1));
  return out;
}

EFI_HII_HANDLE Resolve(EFI_HII_HANDLE handle) { return handle == kEngineHiiHandleAlias ? EngineHiiHandle : handle; }

}  // namespace

EFI_STRING_ID SetHiiStringForLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id, const CHAR16* language,
                                      const CHAR16* text) {
  if (EFI_ERROR(LocateHiiProtocols()) || text == nullptr) return kNoStringId;
  handle = Resolve(handle);
  char* supported = ReadLanguages(handle);
  if (supported == nullptr) return kNoStringId;
  const AsciiCode wanted = Narrow(language);
  const std::string_view candidates[] = {wanted.text};
  const AsciiCode best = Copy(BestLanguage(supported, candidates));
  IgnoreStatus(FreePoolAndClear(&supported));
  EFI_HII_STRING_PROTOCOL& strings = *HiiProtocols.String;
  if (id != 0) return EFI_ERROR(strings.SetString(&strings, handle, id, best.text, text, nullptr)) ? kNoStringId : id;
  EFI_STRING_ID added = 0;
  if (EFI_ERROR(strings.NewString(&strings, handle, &added, best.text, nullptr, text, nullptr))) return kNoStringId;
  return added;
}

EFI_STRING_ID NewStringAllLanguages(EFI_HII_HANDLE handle, const CHAR16* text) {
  const std::span<const LanguageRecord> languages = Languages.View();
  if (languages.empty()) return kNoStringId;
  const EFI_STRING_ID first = SetHiiStringForLanguage(handle, 0, languages[0].Code, text);
  if (first == kNoStringId) return kNoStringId;
  EFI_STRING_ID current = first;
  UINTN creator = 0;
  // A language that refuses the id gets one of its own and the walk starts
  // again under it. Each restart needs a new refusal, so after as many
  // restarts as there are languages the list cannot agree on one id.
  for (UINTN restarts = 0, i = 1; i < languages.size(); ++i) {
    if (i == creator || SetHiiStringForLanguage(handle, current, languages[i].Code, text) != kNoStringId) continue;
    const EFI_STRING_ID own = SetHiiStringForLanguage(handle, 0, languages[i].Code, text);
    if (own == kNoStringId || ++restarts > languages.size()) return first;
    current = own;
    creator = i;
    i = 0;
  }
  return current;
}

CHAR16* AllocatePrintfBuffer() {
  return static_cast<CHAR16*>(EngineAllocateZeroPool(kPrintfStringChars * sizeof(CHAR16)));
}

void FreePrintfBuffer(CHAR16* buffer) { IgnoreStatus(FreePoolAndClear(&buffer)); }

void SetStringInEveryLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id, const CHAR16* text) {
  if (EFI_ERROR(LocateHiiProtocols())) return;
  handle = Resolve(handle);
  char* supported = ReadLanguages(handle);
  if (supported == nullptr) return;
  EFI_HII_STRING_PROTOCOL& strings = *HiiProtocols.String;
  for (std::string_view rest = supported; !rest.empty();) {
    const UINTN end = std::min(rest.find(';'), rest.size());
    const AsciiCode language = Copy(rest.substr(0, end));
    if (EFI_ERROR(strings.SetString(&strings, handle, id, language.text, text, nullptr))) break;
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  IgnoreStatus(FreePoolAndClear(&supported));
}
