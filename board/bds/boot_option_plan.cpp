#include "board/bds/boot_option_plan.h"

#include <algorithm>
#include <ranges>

namespace {

bool SamePath(const std::vector<UINT8>& a, const std::vector<UINT8>& b) { return std::ranges::equal(a, b); }

bool Contains(const std::vector<UINT16>& numbers, UINT16 number) {
  return std::ranges::find(numbers, number) != numbers.end();
}

std::optional<UINT16> FreeNumber(const std::vector<UINT16>& used) {
  for (UINT32 number = 0; number <= 0xFFFF; ++number) {
    if (!Contains(used, static_cast<UINT16>(number))) return static_cast<UINT16>(number);
  }
  return std::nullopt;
}

}  // namespace

std::optional<BootOptionPlan> PlanBootOptions(const std::vector<ExistingBootOption>& existing,
                                              const std::vector<std::vector<UINT8>>& loaderPaths,
                                              const std::vector<UINT16>& order) {
  BootOptionPlan plan;
  std::vector<UINT16> kept;
  for (const ExistingBootOption& option : existing) {
    const bool present =
        std::ranges::any_of(loaderPaths, [&](const auto& path) { return SamePath(path, option.FilePath); });
    if (option.MadeByBoard && !present) {
      plan.Delete.push_back(option.Number);
    } else {
      kept.push_back(option.Number);
    }
  }
  std::vector<UINT16> used = kept;
  used.insert(used.end(), plan.Delete.begin(), plan.Delete.end());
  for (const auto& path : loaderPaths) {
    const bool covered = std::ranges::any_of(existing, [&](const ExistingBootOption& option) {
      return option.MadeByBoard && SamePath(option.FilePath, path);
    });
    if (covered) continue;
    auto number = FreeNumber(used);
    if (!number) return std::nullopt;
    used.push_back(*number);
    plan.Create.push_back({*number, path});
  }
  // The existing order stays as it was, less what is gone or named twice;
  // new options go to the end.
  for (UINT16 number : order) {
    if (Contains(kept, number) && !Contains(plan.Order, number)) plan.Order.push_back(number);
  }
  for (UINT16 number : kept) {
    if (!Contains(plan.Order, number)) plan.Order.push_back(number);
  }
  for (const NewBootOption& option : plan.Create) plan.Order.push_back(option.Number);
  return plan;
}
