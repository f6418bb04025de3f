// The setup-services protocol: the engine's variables, message and edit
// boxes, the settings-profile page and the standard defaults, for the
// platform's drivers while the graphical setup runs.
#include "platform/board/setup_services.h"

#include <algorithm>

#include "boot/bootflow.h"
#include "boot/frontend_upcalls.h"
#include "boot/protocol_event.h"
#include "engine/engine.h"
#include "engine/setup_actions.h"
#include "engine/setup_data.h"
#include "engine/strings.h"
#include "engine/variables.h"
#include "platform/board/post_manager.h"
#include "platform/owned.h"

namespace {

// Told to listeners once the protocol is there.
constexpr EFI_GUID kSetupServicesReadyEventGuid = {
    0x56A12F31, 0x1AE8, 0x47E8, {0xAB, 0x28, 0x4A, 0xAF, 0x6B, 0xDA, 0xA8, 0x34}};
constexpr UINT8 kNoAnswer = 255;
constexpr UINT8 kBoxTypeOk = 1;

POST_MANAGER_PROTOCOL* PostManager() {
  return LocateProtocolInterface<POST_MANAGER_PROTOCOL>(POST_MANAGER_PROTOCOL_GUID);
}

// The string in the best language, sized by a first read.
PoolPtr<CHAR16> ReadBestString(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  UINTN size = 0;
  if (ReadHiiStringBestLanguage(handle, id, &size, nullptr) != EFI_BUFFER_TOO_SMALL || size == 0) return {};
  PoolPtr<CHAR16> text(static_cast<CHAR16*>(EngineAllocateZeroPool(size)));
  if (!text || EFI_ERROR(ReadHiiStringBestLanguage(handle, id, &size, text.Get()))) return {};
  return text;
}

bool SameName(const CHAR16* a, const CHAR16* b, UINTN capacity) {
  for (UINTN i = 0; i < capacity; ++i) {
    if (a[i] != b[i]) return false;
    if (a[i] == 0) return true;
  }
  return b[capacity] == 0;
}

EFI_STATUS EFIAPI GetVariableTables(SetupVariableTables* tables) {
  *tables = {.Cache = VariableCache, .Table = SetupData.VariableTable};
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI WriteToStore(UINT32 index, const UINT8* buffer, UINTN size) {
  return WriteVariableToStore(index, buffer, size);
}

UINT8* EFIAPI ReadFromStore(UINT32 index, UINTN* size) { return ReadVariableFromStore(index, size); }

UINT8 EFIAPI DisplayMessageByStringIds(const SetupMessageRecord* message, UINT8 boxType) {
  POST_MANAGER_PROTOCOL* manager = PostManager();
  if (message == nullptr || manager == nullptr) return kNoAnswer;
  PoolPtr<CHAR16> title = ReadBestString(message->HiiHandle, message->TitleId);
  PoolPtr<CHAR16> text = ReadBestString(message->HiiHandle, message->TextId);
  UINT8 answer = kNoAnswer;
  if (EFI_ERROR(manager->ShowPostMessageBox(title.Get(), text.Get(), boxType, &answer))) return kNoAnswer;
  return answer;
}

EFI_STATUS EFIAPI FindCacheByName(const CHAR16* name, const EFI_GUID* guid, UINT8** buffer, UINTN* size) {
  if (name == nullptr || guid == nullptr || VariableCache == nullptr) return EFI_NOT_FOUND;
  const UINT32 count = VariableCount();
  for (UINT32 i = 0; i < count; ++i) {
    const VariableRecord* record = VariableRecordAt(i);
    if (record == nullptr || record->Guid != *guid || !SameName(record->Name, name, kVariableNameChars)) continue;
    if (buffer != nullptr) *buffer = VariableCache[i].Buffer;
    if (size != nullptr) *size = VariableCache[i].Size;
    return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}

UINT8 EFIAPI EditKeyFlags() { return GetEditKeyFlags(); }
UINTN EFIAPI AnswerZero() { return 0; }

EFI_STATUS EFIAPI DisplayGraphicalDialog(EFI_HII_HANDLE handle, EFI_STRING_ID titleId, EFI_STRING_ID promptId,
                                         CHAR16* buffer, UINTN maximumLength) {
  return ShowEditBox(handle, titleId, promptId, buffer, maximumLength);
}

EFI_STATUS EFIAPI LaunchOcProfilePage(SetupPageCallback callback) {
  if (!BuildUsbVolumeList()) {
    if (POST_MANAGER_PROTOCOL* manager = PostManager()) {
      IgnoreStatus(manager->ShowPostMessageBox(
          u"Unable to launch Settings Profile",
          u"Please ensure that USB flash drive with corresponding \nfiles is plugged in, and try again.", kBoxTypeOk,
          nullptr));
    }
    return EFI_LOAD_ERROR;
  }
  IgnoreStatus(RunOcProfilePage(callback));
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI LoadDefaultsService() { return LoadDefaultsAction(StandardDefaultsCache); }

constinit SETUP_SERVICES_PROTOCOL SetupServices = {
    .GetVariableTables = GetVariableTables,
    .WriteVariableToStore = WriteToStore,
    .ReadVariableFromStore = ReadFromStore,
    .DisplayMessageByStringIds = DisplayMessageByStringIds,
    .FindVariableCacheByName = FindCacheByName,
    .GetEditKeyFlags = EditKeyFlags,
    .Reserved6 = AnswerZero,
    .DisplayGraphicalDialog = DisplayGraphicalDialog,
    .LaunchOcProfilePage = LaunchOcProfilePage,
    .LoadDefaultsService = LoadDefaultsService,
};

}  // namespace

void InstallSetupServicesProtocol() {
  EFI_HANDLE handle = LibraryServices.ImageHandle;
  IgnoreStatus(BootServices().InstallProtocolInterface(&handle, &SETUP_SERVICES_PROTOCOL_GUID, EFI_NATIVE_INTERFACE,
                                                       &SetupServices));
  SignalProtocolEvent(kSetupServicesReadyEventGuid);
}
