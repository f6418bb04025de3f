// Switching the graphics output to the display's native resolution for the
// scaled logo and before a boot.
#include "boot/edid_mode.h"

#include "boot/bootflow.h"
#include "boot/passwords.h"
#include "platform/owned.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/graphics_output.h"
#include "textui/screen.h"

namespace {

constexpr UINTN kEdidBaseBlock = 128;
constexpr UINTN kFeatureByte = 24;
constexpr UINT8 kPreferredIsNative = 0x02;
constexpr UINTN kWidthLow = 56;
constexpr UINTN kHeightLow = 59;
constexpr UINTN kWidthHigh = 58;
constexpr UINTN kHeightHigh = 61;
constexpr UINT8 kNativeLogoMode = 2;
constexpr DisplaySize kFallbackSize = {1024, 768};

EFI_HANDLE FirstDisplayHandle() {
  HandleBuffer handles = HandleBuffer::Locate(EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID);
  for (EFI_HANDLE handle : handles.Handles()) {
    if (HandleProtocolOn<EFI_DEVICE_PATH_PROTOCOL>(handle, EFI_DEVICE_PATH_PROTOCOL_GUID) != nullptr) return handle;
  }
  return nullptr;
}

bool NativeLogoModeChosen() {
  UINTN size = 0;
  PoolPtr<UINT8> record(GetPasswordVariable(&size));
  return record && size > kPasswordLogoModeOffset && record.Get()[kPasswordLogoModeOffset] == kNativeLogoMode;
}

// Every mode's size; a mode that cannot be queried gets size 0 x 0.
PoolPtr<DisplaySize> QueryModes(EFI_GRAPHICS_OUTPUT_PROTOCOL& output, UINT32 count) {
  PoolPtr<DisplaySize> sizes = AllocateZeroed<DisplaySize>(count == 0 ? 1 : count);
  if (!sizes) return {};
  for (UINT32 mode = 0; mode < count; ++mode) {
    UINTN infoSize = 0;
    EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* info = nullptr;
    if (EFI_ERROR(output.QueryMode(&output, mode, &infoSize, &info)) || info == nullptr) continue;
    sizes.Get()[mode] = {info->HorizontalResolution, info->VerticalResolution};
    IgnoreStatus(BootServices().FreePool(info));
  }
  return sizes;
}

}  // namespace

std::optional<DisplaySize> NativeSizeFromEdid(ByteSpan edid) {
  if (edid.size() < kEdidBaseBlock || (edid[kFeatureByte] & kPreferredIsNative) == 0) return std::nullopt;
  const UINT32 width = static_cast<UINT32>((edid[kWidthHigh] & 0xF0) << 4 | edid[kWidthLow]);
  const UINT32 height = static_cast<UINT32>((edid[kHeightHigh] & 0xF0) << 4 | edid[kHeightLow]);
  if (width == 0 || height == 0) return std::nullopt;
  return DisplaySize{width, height};
}

std::optional<UINTN> ChooseNativeMode(std::span<const DisplaySize> modes, std::optional<DisplaySize> native) {
  std::optional<UINTN> exact, sameRatio, fallback;
  for (UINTN i = 0; i < modes.size(); ++i) {
    const DisplaySize m = modes[i];
    if (m == kFallbackSize) fallback = i;
    if (!native) continue;
    if (m == *native) exact = i;
    if (m.Width != 0 && UINT64{m.Width} * native->Height == UINT64{m.Height} * native->Width) sameRatio = i;
  }
  if (exact) return exact;
  if (sameRatio) return sameRatio;
  return fallback;
}

void SelectEdidNativeMode() {
  const EFI_HANDLE display = FirstDisplayHandle();
  auto* output = HandleProtocolOn<EFI_GRAPHICS_OUTPUT_PROTOCOL>(display, EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID);
  if (output == nullptr || output->Mode == nullptr) return;
  std::optional<DisplaySize> native;
  if (auto* edid = HandleProtocolOn<EFI_EDID_ACTIVE_PROTOCOL>(display, EFI_EDID_ACTIVE_PROTOCOL_GUID)) {
    if (!NativeLogoModeChosen()) {
      ClearGraphicsScreen();
      return;
    }
    native = NativeSizeFromEdid(ByteSpan(edid->Edid, edid->Edid != nullptr ? edid->SizeOfEdid : 0));
  }
  const UINT32 count = output->Mode->MaxMode;
  PoolPtr<DisplaySize> sizes = QueryModes(*output, count);
  if (!sizes) return;
  const std::optional<UINTN> chosen = ChooseNativeMode(std::span<const DisplaySize>(sizes.Get(), count), native);
  if (!chosen) return;
  IgnoreStatus(output->SetMode(output, static_cast<UINT32>(*chosen)));
  ClearGraphicsScreen();
}
