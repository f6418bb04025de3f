#include "board/bds/variables.h"

#include <new>

#include "platform/services.h"

std::optional<std::vector<UINT8>> ReadVariable(const CHAR16* name, const EFI_GUID& guid) {
  UINTN size = 0;
  EFI_STATUS status = RuntimeServices().GetVariable(name, &guid, nullptr, &size, nullptr);
  if (status != EFI_BUFFER_TOO_SMALL) return std::nullopt;
  std::vector<UINT8> bytes(size);
  status = RuntimeServices().GetVariable(name, &guid, nullptr, &size, bytes.data());
  if (EFI_ERROR(status)) return std::nullopt;
  bytes.resize(size);
  return bytes;
}

EFI_STATUS WriteVariable(const CHAR16* name, const EFI_GUID& guid, std::span<const UINT8> bytes, UINT32 attributes) {
  return RuntimeServices().SetVariable(name, &guid, attributes, bytes.size(), bytes.data());
}

EFI_STATUS DeleteVariable(const CHAR16* name, const EFI_GUID& guid) {
  return RuntimeServices().SetVariable(name, &guid, 0, 0, nullptr);
}
