// The Boot#### options of the volumes. The board tags the options it makes,
// so that it removes only its own when their volume has gone and leaves
// every other option alone.
#include <algorithm>
#include <array>

#include "board/bds/boot_option_plan.h"
#include "board/bds/device_path_bytes.h"
#include "board/bds/load_option.h"
#include "board/bds/steps.h"
#include "board/bds/variables.h"
#include "platform/debug_port.h"
#include "platform/owned.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/simple_file_system.h"

namespace {

constexpr std::u16string_view kDefaultLoader = u"\\EFI\\BOOT\\BOOTX64.EFI";
constexpr std::u16string_view kDescription = u"UEFI Volume";
// The optional data of the board's own options.
constexpr std::array<UINT8, 8> kBoardTag = {'N', 'O', 'R', 'V', 'B', 'D', 'S', '1'};

using OptionName = std::array<CHAR16, 9>;  // "Boot" + four hex digits + NUL

OptionName NameOf(UINT16 number) {
  constexpr char16_t kHex[] = u"0123456789ABCDEF";
  OptionName name = {u'B', u'o', u'o', u't'};
  for (int digit = 0; digit < 4; ++digit) name[4 + digit] = kHex[(number >> (12 - 4 * digit)) & 0xF];
  name[8] = 0;
  return name;
}

std::vector<UINT16> ReadOrder() {
  std::vector<UINT16> order;
  auto bytes = ReadVariable(u"BootOrder", EFI_GLOBAL_VARIABLE);
  if (!bytes) return order;
  ByteReader reader(*bytes);
  while (auto number = reader.Read<UINT16>()) order.push_back(*number);
  return order;
}

std::optional<UINT16> OptionNumber(std::u16string_view name) {
  if (name.size() != 8 || name.substr(0, 4) != u"Boot") return std::nullopt;
  UINT16 number = 0;
  for (CHAR16 character : name.substr(4)) {
    const int digit = character >= u'0' && character <= u'9'   ? character - u'0'
                      : character >= u'A' && character <= u'F' ? character - u'A' + 10
                                                               : -1;
    if (digit < 0) return std::nullopt;
    number = static_cast<UINT16>(number * 16 + digit);
  }
  return number;
}

// The numbers of every Boot#### variable, whether the order names it or not.
std::vector<UINT16> ListOptionNumbers() {
  std::vector<UINT16> numbers;
  std::array<CHAR16, 128> name = {};
  EFI_GUID guid{};
  for (;;) {
    UINTN size = sizeof(name);
    if (EFI_ERROR(RuntimeServices().GetNextVariableName(&size, name.data(), &guid))) break;
    if (!(guid == EFI_GLOBAL_VARIABLE)) continue;
    if (auto number = OptionNumber(std::u16string_view(name.data()))) numbers.push_back(*number);
  }
  return numbers;
}

std::vector<ExistingBootOption> ReadOptions() {
  std::vector<ExistingBootOption> options;
  for (UINT16 number : ListOptionNumbers()) {
    auto bytes = ReadVariable(NameOf(number).data(), EFI_GLOBAL_VARIABLE);
    if (!bytes) continue;
    auto parsed = ParseLoadOption(*bytes);
    if (!parsed) continue;
    const bool tagged = std::ranges::equal(parsed->OptionalData, kBoardTag);
    options.push_back({number, tagged, {parsed->FilePath.begin(), parsed->FilePath.end()}});
  }
  return options;
}

std::vector<std::vector<UINT8>> VolumeLoaderPaths() {
  std::vector<std::vector<UINT8>> paths;
  for (EFI_HANDLE handle : HandleBuffer::Locate(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID).Handles()) {
    auto* path = HandleProtocolOn<EFI_DEVICE_PATH_PROTOCOL>(handle, EFI_DEVICE_PATH_PROTOCOL_GUID);
    if (path == nullptr) continue;
    constexpr UINTN kLongestPath = 4096;
    auto loader = AppendFilePathNode(ByteSpan(reinterpret_cast<const UINT8*>(path), kLongestPath), kDefaultLoader);
    if (loader) paths.push_back(std::move(*loader));
  }
  return paths;
}

void Apply(const BootOptionPlan& plan) {
  for (UINT16 number : plan.Delete) IgnoreStatus(DeleteVariable(NameOf(number).data(), EFI_GLOBAL_VARIABLE));
  for (const NewBootOption& option : plan.Create) {
    const auto record = BuildLoadOption(LOAD_OPTION_ACTIVE, kDescription, option.FilePath, kBoardTag);
    if (EFI_ERROR(WriteVariable(NameOf(option.Number).data(), EFI_GLOBAL_VARIABLE, record))) {
      DebugPortLine("board: a boot option was not written");
    }
  }
  std::span<const UINT8> order(reinterpret_cast<const UINT8*>(plan.Order.data()), plan.Order.size() * 2);
  if (EFI_ERROR(WriteVariable(u"BootOrder", EFI_GLOBAL_VARIABLE, order))) DebugPortLine("board: BootOrder not written");
}

}  // namespace

void RefreshBootOptions() {
  const std::vector<UINT16> order = ReadOrder();
  auto plan = PlanBootOptions(ReadOptions(), VolumeLoaderPaths(), order);
  if (!plan) {
    DebugPortLine("board: no free boot option number");
    return;
  }
  Apply(*plan);
  DebugPortWrite("board: boot options ");
  DebugPortHex(plan->Order.size());
  DebugPortWrite(" created ");
  DebugPortHex(plan->Create.size());
  DebugPortWrite(" removed ");
  DebugPortHex(plan->Delete.size());
  DebugPortLine("");
}
