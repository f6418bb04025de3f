// The board's steps around a legacy boot and the boot menu: the marks it
// keeps in variables, the legacy region it hands the compatibility code,
// and the retries of the other devices of a legacy option.
#include "boot/bbs_table.h"
#include "boot/board_hooks.h"
#include "boot/board_variables.h"
#include "boot/bootflow.h"
#include "boot/bootoptions.h"
#include "boot/legacy_order.h"
#include "textui/postmanager.h"

namespace {

constexpr UINT32 kBbsPopupCalledMark = 0x55AA55AA;

}  // namespace

void DeleteLastBootVariable() { DeleteVariable(u"LastBoot", kBbsPopupVariableGuid); }

void RetryLegacyBootDevices() {
  BbsTableView table;
  if (EFI_ERROR(GetBbsTable(&table))) return;
  UINT16 current = 0;
  UINTN size = sizeof(current);
  if (EFI_ERROR(RuntimeServices().GetVariable(u"BootCurrent", &EFI_GLOBAL_VARIABLE, nullptr, &size, &current)) ||
      size != sizeof(current)) {
    return;
  }
  const BootOptionRecord* option = FindBootOption(current);
  if (option == nullptr || !option->IsLegacy()) return;
  // The first device was the one just tried; an option without devices has
  // nothing to retry.
  for (UINT16 retry = 1; retry < option->LegacyDeviceCount; ++retry) {
    if (EFI_ERROR(LocateLegacyBios())) return;
    auto* path = reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(option->FilePathList.Get());
    IgnoreStatus(LegacyBios->LegacyBoot(LegacyBios, path, 0, nullptr));
  }
}

void MarkBbsPopupCalled() {
  UINT32 mark = kBbsPopupCalledMark;
  IgnoreStatus(RuntimeServices().SetVariable(u"BbsPopupCalled", &kBbsPopupVariableGuid, EFI_VARIABLE_BOOTSERVICE_ACCESS,
                                             sizeof(mark), &mark));
  BootSelectedThenOthers();
}
