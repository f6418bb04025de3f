#include "engine/strings.h"

namespace {

// Whether `code` is `candidate` or begins with it and goes on with a subtag.
bool Covers(std::string_view code, std::string_view candidate) {
  return code.starts_with(candidate) && (code.size() == candidate.size() || code[candidate.size()] == '-');
}

std::string_view MatchIn(std::string_view supported, std::string_view candidate) {
  while (!supported.empty()) {
    const UINTN end = std::min(supported.find(';'), supported.size());
    const std::string_view code = supported.substr(0, end);
    if (!candidate.empty() && Covers(code, candidate)) return code;
    supported.remove_prefix(std::min(end + 1, supported.size()));
  }
  return {};
}

}  // namespace

std::string_view BestLanguage(std::string_view supported, std::span<const std::string_view> candidates) {
  for (std::string_view candidate : candidates) {
    for (std::string_view tried = candidate; !tried.empty();) {
      if (const std::string_view found = MatchIn(supported, tried); !found.empty()) return found;
      const UINTN dash = tried.rfind('-');
      tried = dash == std::string_view::npos ? std::string_view() : tried.substr(0, dash);
    }
  }
  return {};
}
