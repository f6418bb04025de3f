// The boot-now list and the boot of a chosen entry followed by the others.
#include "boot/boot_now.h"

#include "boot/bootoptions.h"
#include "boot/launch.h"
#include "boot/post_services.h"
#include "boot/post_state.h"
#include "engine/variables.h"
#include "platform/uefi/simple_text_out.h"
#include "textui/postmanager.h"
#include "textui/screen.h"

[[clang::no_destroy]] constinit BootNowList BootNow;
constinit UINT16 BootNowSelection = 0;

namespace {

constexpr UINT16 kUnreadableCountRows = 2;
constexpr UINTN kShortenedKeep = kBootNowNameChars - 3;

UINT16 ReadBootNowCount() {
  UINT16 count = 0;
  UINTN size = sizeof count;
  if (EFI_ERROR(RuntimeServices().GetVariable(u"BootNowCount", &kBootNowCountVariableGuid, nullptr, &size, &count)) ||
      size != sizeof count) {
    return kUnreadableCountRows;
  }
  return count;
}

// The boot menus are laid out for the wide text screen; a console of another
// size keeps the layout it has, so later text lands where it expects.
void AdoptWideScreenIfShown() {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = SystemTable().ConOut;
  UINTN columns = 0;
  UINTN rows = 0;
  if (out == nullptr || out->Mode == nullptr ||
      EFI_ERROR(out->QueryMode(out, static_cast<UINTN>(out->Mode->Mode), &columns, &rows))) {
    return;
  }
  if (columns != kWideScreenColumns || rows != kWideScreenRows) return;
  ScreenRows = kWideScreenRows;
  ScreenColumns = kWideScreenColumns;
}

}  // namespace

EFI_STATUS InitBootNowList() {
  ProcessSetupEntry();
  UINT16 entries = GetBootListEntryCount();
  IgnoreStatus(RuntimeServices().SetVariable(u"BootNowCount", &kBootNowCountVariableGuid,
                                             EFI_VARIABLE_BOOTSERVICE_ACCESS, sizeof entries, &entries));
  const EFI_STATUS status = ReloadVariableCache(&VariableCache, StandardDefaultsCache);
  if (EFI_ERROR(status)) return status;
  AdoptWideScreenIfShown();
  const UINT16 count = ReadBootNowCount();
  PoolPtr<BootNowRow> rows = AllocateZeroed<BootNowRow>(count);
  if (!rows && count != 0) return EFI_OUT_OF_RESOURCES;
  for (UINT16 i = 0; i < count; ++i) rows.Get()[i] = {GetBootListEntryName(i, 0, 0), i};
  BootNow.Rows = std::move(rows);
  BootNow.Count = count;
  return status;
}

void ReleaseBootNowList() {
  BootNow.Rows.Reset();
  BootNow.Count = 0;
}

void ShortenBootNowName(const CHAR16* name, CHAR16 (&shortened)[kBootNowNameChars + 1]) {
  __builtin_memset(shortened, 0, sizeof shortened);
  if (name == nullptr) return;
  UINTN length = 0;
  while (length <= kBootNowNameChars && name[length] != 0) ++length;
  if (length <= kBootNowNameChars) {
    __builtin_memcpy(shortened, name, length * sizeof(CHAR16));
    return;
  }
  __builtin_memcpy(shortened, name, kShortenedKeep * sizeof(CHAR16));
  for (UINTN i = kShortenedKeep; i < kBootNowNameChars; ++i) shortened[i] = u'.';
}

// The menu chose setup: nothing boots. Otherwise the chosen entry, then
// every other one that is not disabled, in list order.
void BootSelectedThenOthers() {
  if (PostFlow.EnterSetup != 0) return;
  IgnoreStatus(BootListEntryByIndex(BootNowSelection, false));
  const UINT16 count = GetBootListEntryCount();
  for (UINT16 i = 0; i < count; ++i) {
    if (i == BootNowSelection || IsBootListEntryDisabled(i, 0, 0, false)) continue;
    IgnoreStatus(BootListEntryByIndex(i, false));
  }
}
