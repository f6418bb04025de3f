// Parses arbitrary bytes as the IFR of a forms package: the parse must
// never read outside them, must end, and must give back all it took. A
// package that passes validation must also leave every control's opcode
// pointer inside the package.
#include <cstdlib>
#include <vector>

#include "engine/form_parse.h"
#include "engine/ifr_validate.h"
#include "engine/parse_tables.h"
#include "engine/refresh_events.h"
#include "tests/firmware/fake_firmware.h"

namespace {

constexpr size_t kLargestPackage = 0xFFFFFF - sizeof(EFI_HII_PACKAGE_HEADER);

void CheckControls(const std::vector<UINT8>& package) {
  for (UINT32 p = 1; p < WorkTables.pageOffsets.Count(); ++p) {
    const auto* page = reinterpret_cast<const PageRecord*>(WorkTables.pages.Data() + WorkTables.pageOffsets.At(p));
    for (UINT32 i = 0; i < page->ControlCount; ++i) {
      const ControlRecord* c = ControlAt(page->ControlOffsets[i]);
      if (c == nullptr) std::abort();
      const UINT8* op = OpcodeOf(*c);
      if (op != nullptr && (op < package.data() || op >= package.data() + package.size())) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const UINT8* data, size_t size) {
  if (size > kLargestPackage) return 0;
  FakeFirmware fake;
  const UINTN blocksBefore = fake.Pool().LiveBlocks();
  // The exact size, so that a read past the package is caught.
  std::vector<UINT8> package(size + sizeof(EFI_HII_PACKAGE_HEADER));
  const UINTN length = package.size();
  package[0] = static_cast<UINT8>(length);
  package[1] = static_cast<UINT8>(length >> 8);
  package[2] = static_cast<UINT8>(length >> 16);
  package[3] = EFI_HII_PACKAGE_FORMS;
  if (size != 0) __builtin_memcpy(package.data() + sizeof(EFI_HII_PACKAGE_HEADER), data, size);
  FormSetHandleRecord entry{package.data(), package.size(), reinterpret_cast<EFI_HII_HANDLE>(0x1000), 0, 0, 0, 0};
  const EFI_STATUS status = ParseFormSet(entry);
  if (ValidateFormsPackage(package) != EFI_SUCCESS && status != EFI_INVALID_PARAMETER) std::abort();
  CheckControls(package);
  ReleaseRefreshEventTable();
  ResetWorkTables();
  if (fake.Pool().LiveBlocks() != blocksBefore) std::abort();
  return 0;
}
