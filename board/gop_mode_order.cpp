#include "board/gop_mode_order.h"

#include <optional>

#include "platform/owned.h"
#include "platform/uefi/graphics_output.h"

namespace {

constexpr UINT32 kWideWidth = 1024;
constexpr UINT32 kShortHeight = 600;
constexpr UINT32 kTallHeight = 768;
// One adapter here; room for a few more.
constexpr UINTN kMaxOutputs = 4;

// An output whose mode numbers `first` and `second` are swapped, with the
// members it had before.
struct OrderedOutput {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* output;
  decltype(EFI_GRAPHICS_OUTPUT_PROTOCOL::QueryMode) query;
  decltype(EFI_GRAPHICS_OUTPUT_PROTOCOL::SetMode) set;
  UINT32 first;
  UINT32 second;
};

constinit OrderedOutput outputs[kMaxOutputs] = {};
constinit UINTN outputCount = 0;

OrderedOutput* Find(const EFI_GRAPHICS_OUTPUT_PROTOCOL* output) {
  for (UINTN i = 0; i < outputCount; ++i) {
    if (outputs[i].output == output) return &outputs[i];
  }
  return nullptr;
}

// The swap is its own inverse: it maps presented numbers to the adapter's and back.
UINT32 Swapped(const OrderedOutput& ordered, UINT32 mode) {
  if (mode == ordered.first) return ordered.second;
  if (mode == ordered.second) return ordered.first;
  return mode;
}

EFI_STATUS EFIAPI QueryOrdered(EFI_GRAPHICS_OUTPUT_PROTOCOL* self, UINT32 mode, UINTN* size,
                               EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info) {
  const OrderedOutput* ordered = Find(self);
  if (ordered == nullptr) return EFI_DEVICE_ERROR;
  return ordered->query(self, Swapped(*ordered, mode), size, info);
}

EFI_STATUS EFIAPI SetOrdered(EFI_GRAPHICS_OUTPUT_PROTOCOL* self, UINT32 mode) {
  const OrderedOutput* ordered = Find(self);
  if (ordered == nullptr) return EFI_DEVICE_ERROR;
  const EFI_STATUS status = ordered->set(self, Swapped(*ordered, mode));
  // The adapter records its own number of the mode it now shows.
  if (!EFI_ERROR(status) && self->Mode != nullptr) self->Mode->Mode = Swapped(*ordered, self->Mode->Mode);
  return status;
}

std::optional<UINT32> ModeOfSize(EFI_GRAPHICS_OUTPUT_PROTOCOL& output, UINT32 width, UINT32 height) {
  for (UINT32 mode = 0; mode < output.Mode->MaxMode; ++mode) {
    UINTN size = 0;
    EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* info = nullptr;
    if (EFI_ERROR(output.QueryMode(&output, mode, &size, &info)) || info == nullptr) continue;
    const bool match = info->HorizontalResolution == width && info->VerticalResolution == height;
    FreePoolBlock(info);
    if (match) return mode;
  }
  return std::nullopt;
}

void Order(EFI_GRAPHICS_OUTPUT_PROTOCOL& output) {
  if (output.Mode == nullptr || Find(&output) != nullptr || outputCount == kMaxOutputs) return;
  const std::optional<UINT32> shortMode = ModeOfSize(output, kWideWidth, kShortHeight);
  const std::optional<UINT32> tallMode = ModeOfSize(output, kWideWidth, kTallHeight);
  if (!shortMode || !tallMode || *tallMode < *shortMode) return;
  outputs[outputCount++] = {&output, output.QueryMode, output.SetMode, *shortMode, *tallMode};
  output.QueryMode = QueryOrdered;
  output.SetMode = SetOrdered;
  output.Mode->Mode = Swapped(outputs[outputCount - 1], output.Mode->Mode);
}

// Keeps watching: an adapter may be connected at any time.
bool OrderOutputs(void*) {
  const HandleBuffer handles = HandleBuffer::Locate(EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID);
  for (EFI_HANDLE handle : handles.Handles()) {
    auto* output = HandleProtocolOn<EFI_GRAPHICS_OUTPUT_PROTOCOL>(handle, EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID);
    if (output != nullptr) Order(*output);
  }
  return false;
}

}  // namespace

EFI_STATUS InstallGopModeOrder(ProtocolWatch& watch) {
  return StartProtocolWatch(watch, EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID, OrderOutputs, nullptr);
}
