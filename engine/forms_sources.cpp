#include "engine/forms_sources.h"

#include "engine/ifr_copies.h"

// Nothing is bound until the forms engine has tables to offer.
constinit FormsSources Forms{};

EFI_STATUS FindPage(UINT32 pageIndex, PageRecord** page) {
  if (Forms.pageRecord == nullptr) return EFI_NOT_READY;
  return Forms.pageRecord(pageIndex, page);
}

EFI_STATUS FindPageControl(UINT32 pageIndex, UINT32 position, ControlRecord** control) {
  if (Forms.pageControl == nullptr) return EFI_NOT_READY;
  return Forms.pageControl(pageIndex, position, control);
}

ByteSpan PackageBytesFrom(const UINT8* opcode) {
  if (opcode == nullptr) return {};
  if (ByteSpan copy = IfrCopyBytesFrom(opcode); !copy.empty()) return copy;
  if (Forms.packageBytesFrom == nullptr) return {};
  return Forms.packageBytesFrom(opcode);
}

PoolPtr<CHAR16> ReadString(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  if (Forms.getString == nullptr || id == 0) return PoolPtr<CHAR16>();
  return PoolPtr<CHAR16>(Forms.getString(handle, id));
}
