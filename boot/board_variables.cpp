#include "boot/board_variables.h"

#include "platform/owned.h"
#include "textui/graphics.h"

std::optional<UINT8> ReadBoardItemControlByte(UINTN offset) {
  UINT8 bytes[kBoardItemControlSize] = {};
  UINTN size = sizeof(bytes);
  if (offset >= sizeof(bytes) ||
      EFI_ERROR(RuntimeServices().GetVariable(u"SIBoardItemControl", &kBoardItemControlGuid, nullptr, &size, bytes))) {
    return std::nullopt;
  }
  if (offset >= size) return std::nullopt;
  return bytes[offset];
}

bool BoardKeepsPostPrompt() { return ReadBoardItemControlByte(kKeepPostPromptByte).value_or(1) != 0; }

bool IsHiResScreen() {
  UINT32 width = 0;
  UINT32 height = 0;
  if (EFI_ERROR(GetScreenResolution(&width, &height))) return false;
  return width >= kHiResWidth || height >= kHiResHeight;
}

bool VariableReadable(const CHAR16* name, const EFI_GUID& guid, UINTN size) {
  PoolPtr<UINT8> buffer(static_cast<UINT8*>(AllocatePoolBlock(size == 0 ? 1 : size)));
  if (!buffer) return false;
  return !EFI_ERROR(RuntimeServices().GetVariable(name, &guid, nullptr, &size, buffer.Get()));
}

void DeleteVariable(const CHAR16* name, const EFI_GUID& guid) {
  // Nothing to delete is as good as deleted.
  IgnoreStatus(RuntimeServices().SetVariable(name, &guid, 0, 0, nullptr));
}
