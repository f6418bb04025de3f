// The boot-flow table and the two functions that consult it.
#include "boot/boot_flow_table.h"

#include "boot/bootflow.h"
#include "boot/passwords.h"
#include "boot/post_state.h"
#include "boot/protocol_event.h"
#include "engine/engine.h"
#include "engine/ifr.h"
#include "engine/post_status.h"
#include "engine/setup_data.h"
#include "engine/variables.h"

namespace {

// Told to listeners when no option booted, before the shell is tried.
constexpr EFI_GUID kNoBootOptionEventGuid = {
    0x06449BC5, 0x4494, 0x4F8C, {0x87, 0x73, 0x1D, 0x24, 0x64, 0xC0, 0xE7, 0xEC}};

constexpr BootFlowPage kNoPage = {0, 0, 0};
constexpr BootFlowPage kUpdatePage = {1, 0, 0x2714};

EFI_STATUS RequestBootMenu(const BootFlowRecord&);
EFI_STATUS BootStoredHotKeyOption(const BootFlowRecord&);
EFI_STATUS SetBootFlowNoBoot(const BootFlowRecord&);
EFI_STATUS DrawBoardBootBitmap(const BootFlowRecord&) {
  DrawOemBootBitmap();
  return EFI_SUCCESS;
}

// Codes 1, 2, 9 and 0xA002 come from other drivers; 0xB draws the board's
// bitmap; 5 and 7 boot at once.
constexpr BootFlowRecord kTable[] = {
    {kBootFlowNormal, kNoPage, false, true, false, false, false, nullptr},
    {kBootFlowFirmwareUpdate, kUpdatePage, true, true, false, false, false, nullptr},
    {0xA002, kUpdatePage, true, true, false, false, false, nullptr},
    {1, {0xF00C, 0, 1}, true, false, false, true, false, nullptr},
    {2, {0x40, 0, 1}, true, true, false, true, false, nullptr},
    {9, {0x79, 0, 1}, true, true, false, true, false, nullptr},
    {kBootFlowSetupRequested, kUpdatePage, true, true, false, true, false, nullptr},
    {0xB, kNoPage, false, true, false, false, false, DrawBoardBootBitmap},
    {kBootFlowHotKey, kNoPage, false, true, false, false, false, BootStoredHotKeyOption},
    {kBootFlowBootMenu, kNoPage, false, true, false, false, false, RequestBootMenu},
    // No OEM key callback is built in, so this row never gets a handler.
    {kBootFlowOemKey, kNoPage, false, true, false, false, false, nullptr},
    {5, kNoPage, false, true, true, false, true, nullptr},
    {kBootFlowHandoff, kNoPage, false, true, false, true, true, SetBootFlowNoBoot},
    {kBootFlowEndMarker, kNoPage, false, true, false, true, false, nullptr},
};

EFI_STATUS RequestBootMenu(const BootFlowRecord&) {
  // A user who gave only the first password may not choose the device.
  const UINT8 installed = GetInstalledPasswords() & kBothPasswordsInstalled;
  if (installed == kFirstPasswordInstalled ||
      (installed == kBothPasswordsInstalled && PostFlow.SystemAccess == AccessLevel::User)) {
    return EFI_SUCCESS;
  }
  CurrentPostStatus = PostStatus::BootMenu;
  PostFlow.EnterSetup = 1;
  return EFI_SUCCESS;
}

EFI_STATUS BootStoredHotKeyOption(const BootFlowRecord&) {
  if (PostFlow.HotKeyOptionNumber == kNoHotKeyOption) return EFI_NOT_FOUND;
  return BootOptionByNumber(static_cast<UINT16>(PostFlow.HotKeyOptionNumber), nullptr, 0);
}

EFI_STATUS SetBootFlowNoBoot(const BootFlowRecord&) {
  PostBootFlowCode = kBootFlowHandoff;
  return EFI_SUCCESS;
}

const FormSetRow* FormSetOf(const PageRecord& page) {
  if (SetupData.FormSetTable == nullptr || SetupData.FirstFormSet == nullptr) return nullptr;
  if (page.FormSetRow >= SetupData.FormSetTable->Count) return nullptr;
  return &SetupData.FirstFormSet[page.FormSetRow];
}

void OpenBootFlowSetupPage(const BootFlowRecord& row) {
  const UINT32 count = SetupData.PageTable != nullptr ? SetupData.PageTable->Count : 0;
  for (UINT32 index = 0; index < count; ++index) {
    PageRecord* page = nullptr;
    if (EFI_ERROR(GetPageRecord(index, &page))) return;
    const FormSetRow* formSet = FormSetOf(*page);
    if (formSet == nullptr || formSet->Class != row.Page.Class || formSet->SubClass != row.Page.SubClass ||
        page->FormId != row.Page.FormId) {
      continue;
    }
    PostFlow.EnterSetup = 1;
    PostFlow.BootFlowStartPage = static_cast<UINT16>(index);
    return;
  }
}

void TryDefaultBootFiles() {
  IgnoreStatus(BootFileFromFileSystems(kDefaultBootFileName));
  SignalProtocolEvent(kNoBootOptionEventGuid);
  IgnoreStatus(BootFirmwareVolumeFile(kBuiltInShellFileGuid));
}

}  // namespace

std::span<const BootFlowRecord> BootFlowTable() { return kTable; }

const BootFlowRecord* FindBootFlowRow(UINT32 code) {
  for (const BootFlowRecord& row : kTable) {
    if (row.Code == kBootFlowEndMarker) return nullptr;
    if (row.Code == code) return &row;
  }
  return nullptr;
}

EFI_STATUS ProcessBootFlow() {
  const BootFlowRecord* row = FindBootFlowRow(ReadEffectiveBootFlow());
  if (row == nullptr) return EFI_SUCCESS;
  EFI_STATUS result = row->Handler != nullptr ? row->Handler(*row) : EFI_SUCCESS;
  if (!row->UseResult) result = EFI_UNSUPPORTED;
  if (row->OpenPage && row->Page.Class != 0) OpenBootFlowSetupPage(*row);
  if (row->StartAtOnce) {
    PostFlow.EnterSetup = 0;
    result = EFI_NOT_STARTED;
  }
  return result;
}

EFI_STATUS ProcessBootFlowFailure() {
  const BootFlowRecord* row = FindBootFlowRow(ReadEffectiveBootFlow());
  if (row == nullptr) return EFI_SUCCESS;
  if (row->Page.Class != 0) {
    OpenBootFlowSetupPage(*row);
    return EFI_NOT_STARTED;
  }
  const EFI_STATUS result = row->WaitOnFailure ? EFI_NOT_STARTED : EFI_UNSUPPORTED;
  if (row->TryDefaults) TryDefaultBootFiles();
  return result;
}
