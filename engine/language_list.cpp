// The languages offered to the user, from "PlatformLangCodes".
#include "engine/engine.h"
#include "engine/strings.h"

constinit LanguageList Languages{};

namespace {

constexpr CHAR16 kPlatformLangCodes[] = u"PlatformLangCodes";
constexpr CHAR16 kPlatformLang[] = u"PlatformLang";

UINTN CountCodes(std::string_view codes) {
  UINTN count = 0;
  for (std::string_view rest = codes; !rest.empty();) {
    const UINTN end = std::min(rest.find(';'), rest.size());
    count += end != 0 ? 1 : 0;
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return count;
}

char* CopyCode(std::string_view code) {
  auto* copy = static_cast<char*>(EngineAllocateZeroPool(code.size() + 1));
  if (copy != nullptr) __builtin_memcpy(copy, code.data(), code.size());
  return copy;
}

// Fills the codes first, so that the names can be added in every language.
bool FillCodes(std::string_view codes) {
  Languages.Records = static_cast<LanguageRecord*>(EngineAllocateZeroPool(CountCodes(codes) * sizeof(LanguageRecord)));
  if (Languages.Records == nullptr) return false;
  UINTN count = 0;
  for (std::string_view rest = codes; !rest.empty();) {
    const UINTN end = std::min(rest.find(';'), rest.size());
    if (end != 0) {
      LanguageRecord& record = Languages.Records[count++];
      record.AsciiCode = CopyCode(rest.substr(0, end));
      record.Code = AsciiToUnicodeString(record.AsciiCode);
    }
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  Languages.Count = count;
  return true;
}

void FillNames() {
  for (UINTN i = 0; i < Languages.Count; ++i) {
    LanguageRecord& record = Languages.Records[i];
    record.Name = GetHiiString(kEngineHiiHandleAlias, kLanguageNameStringId, record.Code);
    record.NameId = NewStringAllLanguages(kEngineHiiHandleAlias, record.Name);
  }
}

char* ReadVariableText(const CHAR16* name) {
  UINTN size = 0;
  auto* text = static_cast<char*>(GetVariableAlloc(name, EFI_GLOBAL_VARIABLE, nullptr, &size));
  if (text != nullptr && text[0] == '\0') IgnoreStatus(FreePoolAndClear(&text));
  return text;
}

}  // namespace

// Console start and the POST handshake both build the list; the second
// build must not leave the first one behind.
void ReleaseLanguageList() {
  for (LanguageRecord& record : std::span(Languages.Records, Languages.Records == nullptr ? 0 : Languages.Count)) {
    IgnoreStatus(FreePoolAndClear(&record.AsciiCode));
    IgnoreStatus(FreePoolAndClear(&record.Code));
    IgnoreStatus(FreePoolAndClear(&record.Name));
  }
  IgnoreStatus(FreePoolAndClear(&Languages.Records));
  Languages.Count = 0;
}

void InitLanguageList() {
  ReleaseLanguageList();
  char* codes = ReadVariableText(kPlatformLangCodes);
  if (codes == nullptr) codes = ReadVariableText(kPlatformLang);
  if (FillCodes(codes != nullptr ? std::string_view(codes) : std::string_view("en-US"))) FillNames();
  IgnoreStatus(FreePoolAndClear(&codes));
}
