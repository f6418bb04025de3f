// The console variables. The console handles are the ones with text output
// or text input and a device path of their own (the base firmware's
// splitter handles have none). The keyboard is named by a USB class path,
// which matches every boot keyboard, so that a keyboard plugged in later
// needs no new variable and USB need not be reconnected to pick it up.
#include <vector>

#include "board/bds/device_path_bytes.h"
#include "board/bds/steps.h"
#include "board/bds/variables.h"
#include "platform/debug_port.h"
#include "platform/owned.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/simple_text_in.h"
#include "platform/uefi/simple_text_out.h"

namespace {

ByteSpan PathOf(EFI_HANDLE handle) {
  auto* path = HandleProtocolOn<EFI_DEVICE_PATH_PROTOCOL>(handle, EFI_DEVICE_PATH_PROTOCOL_GUID);
  if (path == nullptr) return {};
  // A device path from the firmware is well formed; its size is found by
  // walking it with a generous bound.
  constexpr UINTN kLongestPath = 4096;
  ByteSpan bounded(reinterpret_cast<const UINT8*>(path), kLongestPath);
  auto size = DevicePathSize(bounded);
  return size ? bounded.first(*size) : ByteSpan{};
}

// Joins instances: each instance's end node becomes an instance end, the
// last one stays an entire end.
void AppendInstance(std::vector<UINT8>& multi, ByteSpan instance) {
  constexpr UINTN kEndNodeSize = 4;
  if (!multi.empty()) multi[multi.size() - kEndNodeSize + 1] = END_INSTANCE_DEVICE_PATH_SUBTYPE;
  multi.insert(multi.end(), instance.begin(), instance.end());
}

struct ConsolePaths {
  std::vector<UINT8> Multi;
  std::vector<EFI_HANDLE> Handles;
};

ConsolePaths Collect(const EFI_GUID& protocol, bool usbByClass) {
  ConsolePaths paths;
  if (usbByClass) AppendInstance(paths.Multi, UsbKeyboardClassPath());
  for (EFI_HANDLE handle : HandleBuffer::Locate(protocol).Handles()) {
    ByteSpan path = PathOf(handle);
    if (path.empty()) continue;
    paths.Handles.push_back(handle);
    if (!(usbByClass && IsUsbPath(path))) AppendInstance(paths.Multi, path);
  }
  return paths;
}

void WriteConsole(const CHAR16* name, const ConsolePaths& paths) {
  if (paths.Multi.empty() || EFI_ERROR(WriteVariable(name, EFI_GLOBAL_VARIABLE, paths.Multi))) {
    DebugPortLine("board: a console variable was not written");
  }
}

void Reconnect(const ConsolePaths& paths) {
  for (EFI_HANDLE handle : paths.Handles) {
    IgnoreStatus(BootServices().ConnectController(handle, nullptr, nullptr, TRUE));
  }
}

}  // namespace

void WriteConsoleVariables() {
  const ConsolePaths output = Collect(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL_GUID, false);
  const ConsolePaths input = Collect(EFI_SIMPLE_TEXT_INPUT_PROTOCOL_GUID, true);
  WriteConsole(u"ConOut", output);
  WriteConsole(u"ConIn", input);
  Reconnect(output);
  Reconnect(input);
  DebugPortLine("board: consoles set");
}
