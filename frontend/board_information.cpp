// The board information's start and its table of constants and services,
// which the dashboard, the advanced frame and the form pages read.
#include "engine/strings.h"
#include "frontend/board_caches.h"
#include "frontend/fan_model.h"
#include "frontend/system_info.h"
#include "platform/board/memory_profile.h"
#include "platform/debug_port.h"
#include "platform/owned.h"

namespace {

// The board's texts on the debug port: their ASCII characters, the colour
// escapes left out.
void DebugText(const CHAR16* text) {
  constexpr CHAR16 kEscape = 0x1B;
  constexpr CHAR16 kLastAscii = 0x7E;
  char line[2] = {};
  for (bool inEscape = false; text != nullptr && *text != 0; ++text) {
    if (*text == kEscape) inEscape = true;
    if (!inEscape && ((*text >= u' ' && *text <= kLastAscii) || *text == u'\n')) {
      line[0] = *text == u'\n' ? ' ' : static_cast<char>(*text);
      DebugPortWrite(line);
    }
    if (inEscape && *text == u'm') inEscape = false;
  }
}

void DebugItem(INT32 item) {
  CHAR16* text = nullptr;
  IgnoreStatus(FormatSystemInfoItem(item, &text, nullptr));
  DebugText(text);
  FreePoolBlock(text);
}

bool NoStorageQuery() { return false; }
UINT64 NoSpare() { return 0; }

constexpr INT32 kProcessorNameItem = 1;
constexpr INT32 kMemoryItem = 8;
constexpr INT32 kCpuFanItem = 16;

struct BoardSources {
  MEMORY_PROFILE_PROTOCOL* memory_profiles;
};
constinit BoardSources Sources{};

}  // namespace

constinit BoardCallbackTable BoardCallbacks = {
    .ProcessorRows = 5,
    .MemoryRows = 3,
    .VoltageRows = 3,
    .GetSystemInfoValue = GetSystemInfoValue,
    .FanCode = 2,
    .DimmCount = 2,
    .FormatDimmLine = FormatDimmLine,
    .FormatSystemInfoItem = FormatSystemInfoItem,
    .DashboardFanCount = 2,
    .ReadSetupChoiceByte = ReadSetupChoiceByte,
    .WriteSetupChoiceByte = WriteSetupChoiceByte,
    .SataPortCount = 4,
    .GetSataPortLine = GetSataPortLine,
    .StorageQueryFlag = 0,
    .Readout = {NoStorageQuery, NoSpare, GetQuestionReadoutMode, FormatDramReadout},
};

EFI_STATUS GetHiiStringRealloc(EFI_HII_HANDLE handle, EFI_STRING_ID id, UINTN* size, CHAR16** buffer) {
  if (size == nullptr || buffer == nullptr) return EFI_INVALID_PARAMETER;
  if (*buffer == nullptr) *size = 0;
  EFI_STATUS status = ReadHiiStringBestLanguage(handle, id, size, *buffer);
  if (status != EFI_BUFFER_TOO_SMALL) return status;
  FreePoolBlock(*buffer);
  *buffer = static_cast<CHAR16*>(AllocatePoolBlock(*size));
  if (*buffer == nullptr) {
    *size = 0;
    return EFI_OUT_OF_RESOURCES;
  }
  return ReadHiiStringBestLanguage(handle, id, size, *buffer);
}

MEMORY_PROFILE_PROTOCOL* BoardMemoryProfiles() { return Sources.memory_profiles; }

void InitBoardInformation() {
  if (!BoardCachesReachable()) return;
  Sources.memory_profiles = LocateProtocolInterface<MEMORY_PROFILE_PROTOCOL>(MEMORY_PROFILE_PROTOCOL_GUID);
  const EFI_STATUS fans = LoadFanProfiles();
  BuildSataPortLines();
  DebugPortWrite("setup: board information: ");
  DebugItem(kProcessorNameItem);
  DebugPortWrite(", ");
  DebugItem(kMemoryItem);
  DebugPortWrite(", CPU fan ");
  DebugItem(kCpuFanItem);
  DebugPortWrite(", fan profiles ");
  DebugPortLine(EFI_ERROR(fans) ? "missing" : "loaded");
}
