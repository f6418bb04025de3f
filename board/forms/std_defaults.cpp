#include "board/forms/std_defaults.h"

#include <array>

#include "board/forms/main_form_ids.h"
#include "board/forms/nvar_writer.h"

namespace {

using namespace main_forms;

constexpr UINT32 kVolatileAttributes = EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

// The settings whose default is not 0; each agrees with its form's default.
struct DefaultByte {
  UINT16 offset;
  UINT8 value;
};
constexpr UINT16 kDramVoltageDefault = 1200;  // mV
constexpr DefaultByte kSetupDefaults[] = {
    {kCasLatencyOffset, 16},
    {kDramVoltageOffset, static_cast<UINT8>(kDramVoltageDefault)},
    {kDramVoltageOffset + 1, static_cast<UINT8>(kDramVoltageDefault >> 8)},
    {kVirtualizationOffset, 1},
    {kAbove4GOffset, 1},
};
constexpr std::array<UINT8, 2> kTimeoutDefault = {3, 0};  // seconds

std::array<UINT8, kSetupSize> SetupDefaults() {
  std::array<UINT8, kSetupSize> setup{};
  for (const DefaultByte& d : kSetupDefaults) setup[d.offset] = d.value;
  return setup;
}

}  // namespace

std::vector<UINT8> BuildStdDefaultsImage() {
  const std::array<UINT8, kSetupSize> setup = SetupDefaults();
  const NvarVariable variables[] = {
      {"Setup", kSetupGuid, setup},
      {"Timeout", kGlobalVariableGuid, kTimeoutDefault},
  };
  return BuildNvarStore(variables);
}

EFI_STATUS WriteStdDefaults(EFI_RUNTIME_SERVICES& runtime) {
  std::vector<UINT8> image = BuildStdDefaultsImage();
  if (image.empty()) return EFI_OUT_OF_RESOURCES;
  const EFI_STATUS status =
      runtime.SetVariable(u"StdDefaults", &kStdDefaultsGuid, kVolatileAttributes, image.size(), image.data());
  if (status != EFI_INVALID_PARAMETER) return status;
  // An image that another firmware stored with other attributes stands in
  // the way; it is of no use to this one.
  IgnoreStatus(runtime.SetVariable(u"StdDefaults", &kStdDefaultsGuid, 0, 0, nullptr));
  return runtime.SetVariable(u"StdDefaults", &kStdDefaultsGuid, kVolatileAttributes, image.size(), image.data());
}
