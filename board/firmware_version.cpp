#include "board/firmware_version.h"

#include "build_settings.h"
#include "firmware_version_text.h"
#include "platform/services.h"

namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "M.mm.bbbb.yyyy": the engine reads the digits by position.
template <UINTN N>
constexpr bool IsVersionText(const char (&text)[N]) {
  if (N != 15) return false;
  for (int i = 0; i < 14; ++i) {
    const bool separator = i == 1 || i == 4 || i == 9;
    if (separator ? text[i] != '.' : !IsDigit(text[i])) return false;
  }
  return text[14] == '\0';
}
static_assert(IsVersionText(kFirmwareVersionText), "NORV_FIRMWARE_VERSION must read M.mm.bbbb.yyyy");

constexpr UINTN kVersionTextLength = sizeof(kFirmwareVersionText) - 1;

EFI_STATUS EFIAPI GetRecord(UINT32 record, void **data, UINTN *size) {
  if (data == nullptr || size == nullptr) return EFI_INVALID_PARAMETER;
  if (record == kFirmwareVersionTextRecord) {
    *data = const_cast<char *>(kFirmwareVersionText);
    *size = kVersionTextLength;
    return EFI_SUCCESS;
  }
  if (record == kBoardModelTextRecord) {
    *data = const_cast<char *>(kBoardModelText);
    *size = sizeof(kBoardModelText) - 1;
    return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}

constinit FIRMWARE_VERSION_PROTOCOL firmwareVersion = {
    .Revision = 1,
    .RecordCount = kBoardModelTextRecord + 1,
    .Reserved = nullptr,
    .GetRecord = GetRecord,
};

}  // namespace

EFI_STATUS InstallFirmwareVersion() {
  EFI_HANDLE handle = nullptr;
  return BootServices().InstallProtocolInterface(&handle, &FIRMWARE_VERSION_PROTOCOL_GUID, EFI_NATIVE_INTERFACE,
                                                 &firmwareVersion);
}
