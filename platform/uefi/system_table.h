// The system table with the boot and runtime services, in the layout that
// the firmware hands to every image.
#pragma once

#include "platform/uefi/base.h"

struct EFI_SIMPLE_TEXT_INPUT_PROTOCOL;
struct EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL;
struct EFI_DEVICE_PATH_PROTOCOL;

enum EFI_ALLOCATE_TYPE : UINT32 { AllocateAnyPages, AllocateMaxAddress, AllocateAddress, MaxAllocateType };

enum EFI_MEMORY_TYPE : UINT32 {
  EfiReservedMemoryType,
  EfiLoaderCode,
  EfiLoaderData,
  EfiBootServicesCode,
  EfiBootServicesData,
  EfiRuntimeServicesCode,
  EfiRuntimeServicesData,
  EfiConventionalMemory,
  EfiUnusableMemory,
  EfiACPIReclaimMemory,
  EfiACPIMemoryNVS,
  EfiMemoryMappedIO,
  EfiMemoryMappedIOPortSpace,
  EfiPalCode,
  EfiPersistentMemory,
  EfiMaxMemoryType
};

struct EFI_MEMORY_DESCRIPTOR {
  UINT32 Type;
  EFI_PHYSICAL_ADDRESS PhysicalStart;
  EFI_VIRTUAL_ADDRESS VirtualStart;
  UINT64 NumberOfPages;
  UINT64 Attribute;
};

enum EFI_TIMER_DELAY : UINT32 { TimerCancel, TimerPeriodic, TimerRelative };

enum EFI_INTERFACE_TYPE : UINT32 { EFI_NATIVE_INTERFACE };

enum EFI_LOCATE_SEARCH_TYPE : UINT32 { AllHandles, ByRegisterNotify, ByProtocol };

enum EFI_RESET_TYPE : UINT32 { EfiResetCold, EfiResetWarm, EfiResetShutdown, EfiResetPlatformSpecific };

struct EFI_OPEN_PROTOCOL_INFORMATION_ENTRY {
  EFI_HANDLE AgentHandle;
  EFI_HANDLE ControllerHandle;
  UINT32 Attributes;
  UINT32 OpenCount;
};

inline constexpr UINT32 EVT_TIMER = 0x80000000;
inline constexpr UINT32 EVT_RUNTIME = 0x40000000;
inline constexpr UINT32 EVT_NOTIFY_WAIT = 0x00000100;
inline constexpr UINT32 EVT_NOTIFY_SIGNAL = 0x00000200;
inline constexpr UINT32 EVT_SIGNAL_EXIT_BOOT_SERVICES = 0x00000201;

inline constexpr UINT32 EFI_OPEN_PROTOCOL_BY_HANDLE_PROTOCOL = 0x01;
inline constexpr UINT32 EFI_OPEN_PROTOCOL_GET_PROTOCOL = 0x02;
inline constexpr UINT32 EFI_OPEN_PROTOCOL_TEST_PROTOCOL = 0x04;
inline constexpr UINT32 EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER = 0x08;
inline constexpr UINT32 EFI_OPEN_PROTOCOL_BY_DRIVER = 0x10;
inline constexpr UINT32 EFI_OPEN_PROTOCOL_EXCLUSIVE = 0x20;

inline constexpr UINT32 EFI_VARIABLE_NON_VOLATILE = 0x01;
inline constexpr UINT32 EFI_VARIABLE_BOOTSERVICE_ACCESS = 0x02;
inline constexpr UINT32 EFI_VARIABLE_RUNTIME_ACCESS = 0x04;
inline constexpr UINT32 EFI_VARIABLE_TIME_BASED_AUTHENTICATED_WRITE_ACCESS = 0x20;

using EFI_EVENT_NOTIFY = void(EFIAPI*)(EFI_EVENT event, void* context);

struct EFI_BOOT_SERVICES {
  EFI_TABLE_HEADER Hdr;

  EFI_TPL(EFIAPI* RaiseTPL)(EFI_TPL newTpl);
  void(EFIAPI* RestoreTPL)(EFI_TPL oldTpl);

  EFI_STATUS(EFIAPI* AllocatePages)(EFI_ALLOCATE_TYPE type, EFI_MEMORY_TYPE memoryType, UINTN pages,
                                    EFI_PHYSICAL_ADDRESS* memory);
  EFI_STATUS(EFIAPI* FreePages)(EFI_PHYSICAL_ADDRESS memory, UINTN pages);
  EFI_STATUS(EFIAPI* GetMemoryMap)(UINTN* memoryMapSize, EFI_MEMORY_DESCRIPTOR* memoryMap, UINTN* mapKey,
                                   UINTN* descriptorSize, UINT32* descriptorVersion);
  EFI_STATUS(EFIAPI* AllocatePool)(EFI_MEMORY_TYPE poolType, UINTN size, void** buffer);
  EFI_STATUS(EFIAPI* FreePool)(void* buffer);

  EFI_STATUS(EFIAPI* CreateEvent)(UINT32 type, EFI_TPL notifyTpl, EFI_EVENT_NOTIFY notifyFunction, void* notifyContext,
                                  EFI_EVENT* event);
  EFI_STATUS(EFIAPI* SetTimer)(EFI_EVENT event, EFI_TIMER_DELAY type, UINT64 triggerTime);
  EFI_STATUS(EFIAPI* WaitForEvent)(UINTN numberOfEvents, EFI_EVENT* event, UINTN* index);
  EFI_STATUS(EFIAPI* SignalEvent)(EFI_EVENT event);
  EFI_STATUS(EFIAPI* CloseEvent)(EFI_EVENT event);
  EFI_STATUS(EFIAPI* CheckEvent)(EFI_EVENT event);

  EFI_STATUS(EFIAPI* InstallProtocolInterface)(EFI_HANDLE* handle, const EFI_GUID* protocol,
                                               EFI_INTERFACE_TYPE interfaceType, void* interface);
  EFI_STATUS(EFIAPI* ReinstallProtocolInterface)(EFI_HANDLE handle, const EFI_GUID* protocol, void* oldInterface,
                                                 void* newInterface);
  EFI_STATUS(EFIAPI* UninstallProtocolInterface)(EFI_HANDLE handle, const EFI_GUID* protocol, void* interface);
  EFI_STATUS(EFIAPI* HandleProtocol)(EFI_HANDLE handle, const EFI_GUID* protocol, void** interface);
  void* Reserved;
  EFI_STATUS(EFIAPI* RegisterProtocolNotify)(const EFI_GUID* protocol, EFI_EVENT event, void** registration);
  EFI_STATUS(EFIAPI* LocateHandle)(EFI_LOCATE_SEARCH_TYPE searchType, const EFI_GUID* protocol, void* searchKey,
                                   UINTN* bufferSize, EFI_HANDLE* buffer);
  EFI_STATUS(EFIAPI* LocateDevicePath)(const EFI_GUID* protocol, EFI_DEVICE_PATH_PROTOCOL** devicePath,
                                       EFI_HANDLE* device);
  EFI_STATUS(EFIAPI* InstallConfigurationTable)(const EFI_GUID* guid, void* table);

  EFI_STATUS(EFIAPI* LoadImage)(BOOLEAN bootPolicy, EFI_HANDLE parentImageHandle, EFI_DEVICE_PATH_PROTOCOL* devicePath,
                                void* sourceBuffer, UINTN sourceSize, EFI_HANDLE* imageHandle);
  EFI_STATUS(EFIAPI* StartImage)(EFI_HANDLE imageHandle, UINTN* exitDataSize, CHAR16** exitData);
  EFI_STATUS(EFIAPI* Exit)(EFI_HANDLE imageHandle, EFI_STATUS exitStatus, UINTN exitDataSize, CHAR16* exitData);
  EFI_STATUS(EFIAPI* UnloadImage)(EFI_HANDLE imageHandle);
  EFI_STATUS(EFIAPI* ExitBootServices)(EFI_HANDLE imageHandle, UINTN mapKey);

  EFI_STATUS(EFIAPI* GetNextMonotonicCount)(UINT64* count);
  EFI_STATUS(EFIAPI* Stall)(UINTN microseconds);
  EFI_STATUS(EFIAPI* SetWatchdogTimer)(UINTN timeout, UINT64 watchdogCode, UINTN dataSize, CHAR16* watchdogData);

  EFI_STATUS(EFIAPI* ConnectController)(EFI_HANDLE controllerHandle, EFI_HANDLE* driverImageHandle,
                                        EFI_DEVICE_PATH_PROTOCOL* remainingDevicePath, BOOLEAN recursive);
  EFI_STATUS(EFIAPI* DisconnectController)(EFI_HANDLE controllerHandle, EFI_HANDLE driverImageHandle,
                                           EFI_HANDLE childHandle);

  EFI_STATUS(EFIAPI* OpenProtocol)(EFI_HANDLE handle, const EFI_GUID* protocol, void** interface,
                                   EFI_HANDLE agentHandle, EFI_HANDLE controllerHandle, UINT32 attributes);
  EFI_STATUS(EFIAPI* CloseProtocol)(EFI_HANDLE handle, const EFI_GUID* protocol, EFI_HANDLE agentHandle,
                                    EFI_HANDLE controllerHandle);
  EFI_STATUS(EFIAPI* OpenProtocolInformation)(EFI_HANDLE handle, const EFI_GUID* protocol,
                                              EFI_OPEN_PROTOCOL_INFORMATION_ENTRY** entryBuffer, UINTN* entryCount);

  EFI_STATUS(EFIAPI* ProtocolsPerHandle)(EFI_HANDLE handle, EFI_GUID*** protocolBuffer, UINTN* protocolBufferCount);
  EFI_STATUS(EFIAPI* LocateHandleBuffer)(EFI_LOCATE_SEARCH_TYPE searchType, const EFI_GUID* protocol, void* searchKey,
                                         UINTN* noHandles, EFI_HANDLE** buffer);
  EFI_STATUS(EFIAPI* LocateProtocol)(const EFI_GUID* protocol, void* registration, void** interface);
  // Both take a NULL-terminated list of (GUID pointer, interface) pairs.
  EFI_STATUS(EFIAPI* InstallMultipleProtocolInterfaces)(EFI_HANDLE* handle, ...);
  EFI_STATUS(EFIAPI* UninstallMultipleProtocolInterfaces)(EFI_HANDLE handle, ...);

  EFI_STATUS(EFIAPI* CalculateCrc32)(const void* data, UINTN dataSize, UINT32* crc32);

  void(EFIAPI* CopyMem)(void* destination, const void* source, UINTN length);
  void(EFIAPI* SetMem)(void* buffer, UINTN size, UINT8 value);
  EFI_STATUS(EFIAPI* CreateEventEx)(UINT32 type, EFI_TPL notifyTpl, EFI_EVENT_NOTIFY notifyFunction,
                                    const void* notifyContext, const EFI_GUID* eventGroup, EFI_EVENT* event);
};
static_assert(offsetof(EFI_BOOT_SERVICES, AllocatePool) == 0x40);
static_assert(offsetof(EFI_BOOT_SERVICES, HandleProtocol) == 0x98);
static_assert(offsetof(EFI_BOOT_SERVICES, LoadImage) == 0xC8);
static_assert(offsetof(EFI_BOOT_SERVICES, OpenProtocol) == 0x118);
static_assert(offsetof(EFI_BOOT_SERVICES, LocateProtocol) == 0x140);
static_assert(offsetof(EFI_BOOT_SERVICES, CreateEventEx) == 0x170);

struct EFI_CAPSULE_HEADER {
  EFI_GUID CapsuleGuid;
  UINT32 HeaderSize;
  UINT32 Flags;
  UINT32 CapsuleImageSize;
};
static_assert(sizeof(EFI_CAPSULE_HEADER) == 28);

struct EFI_RUNTIME_SERVICES {
  EFI_TABLE_HEADER Hdr;

  EFI_STATUS(EFIAPI* GetTime)(EFI_TIME* time, EFI_TIME_CAPABILITIES* capabilities);
  EFI_STATUS(EFIAPI* SetTime)(EFI_TIME* time);
  EFI_STATUS(EFIAPI* GetWakeupTime)(BOOLEAN* enabled, BOOLEAN* pending, EFI_TIME* time);
  EFI_STATUS(EFIAPI* SetWakeupTime)(BOOLEAN enable, EFI_TIME* time);

  EFI_STATUS(EFIAPI* SetVirtualAddressMap)(UINTN memoryMapSize, UINTN descriptorSize, UINT32 descriptorVersion,
                                           EFI_MEMORY_DESCRIPTOR* virtualMap);
  EFI_STATUS(EFIAPI* ConvertPointer)(UINTN debugDisposition, void** address);

  EFI_STATUS(EFIAPI* GetVariable)(const CHAR16* variableName, const EFI_GUID* vendorGuid, UINT32* attributes,
                                  UINTN* dataSize, void* data);
  EFI_STATUS(EFIAPI* GetNextVariableName)(UINTN* variableNameSize, CHAR16* variableName, EFI_GUID* vendorGuid);
  EFI_STATUS(EFIAPI* SetVariable)(const CHAR16* variableName, const EFI_GUID* vendorGuid, UINT32 attributes,
                                  UINTN dataSize, const void* data);

  EFI_STATUS(EFIAPI* GetNextHighMonotonicCount)(UINT32* highCount);
  void(EFIAPI* ResetSystem)(EFI_RESET_TYPE resetType, EFI_STATUS resetStatus, UINTN dataSize, void* resetData);

  EFI_STATUS(EFIAPI* UpdateCapsule)(EFI_CAPSULE_HEADER** capsuleHeaderArray, UINTN capsuleCount,
                                    EFI_PHYSICAL_ADDRESS scatterGatherList);
  EFI_STATUS(EFIAPI* QueryCapsuleCapabilities)(EFI_CAPSULE_HEADER** capsuleHeaderArray, UINTN capsuleCount,
                                               UINT64* maximumCapsuleSize, EFI_RESET_TYPE* resetType);
  EFI_STATUS(EFIAPI* QueryVariableInfo)(UINT32 attributes, UINT64* maximumVariableStorageSize,
                                        UINT64* remainingVariableStorageSize, UINT64* maximumVariableSize);
};
static_assert(offsetof(EFI_RUNTIME_SERVICES, GetVariable) == 0x48);
static_assert(offsetof(EFI_RUNTIME_SERVICES, ResetSystem) == 0x68);

struct EFI_CONFIGURATION_TABLE {
  EFI_GUID VendorGuid;
  void* VendorTable;
};

struct EFI_SYSTEM_TABLE {
  EFI_TABLE_HEADER Hdr;
  CHAR16* FirmwareVendor;
  UINT32 FirmwareRevision;
  EFI_HANDLE ConsoleInHandle;
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL* ConIn;
  EFI_HANDLE ConsoleOutHandle;
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* ConOut;
  EFI_HANDLE StandardErrorHandle;
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* StdErr;
  EFI_RUNTIME_SERVICES* RuntimeServices;
  EFI_BOOT_SERVICES* BootServices;
  UINTN NumberOfTableEntries;
  EFI_CONFIGURATION_TABLE* ConfigurationTable;
};
static_assert(offsetof(EFI_SYSTEM_TABLE, ConsoleInHandle) == 0x28);
static_assert(offsetof(EFI_SYSTEM_TABLE, BootServices) == 0x60);

inline constexpr UINT64 EFI_SYSTEM_TABLE_SIGNATURE = 0x5453595320494249ULL;  // "IBI SYST"

inline constexpr EFI_GUID EFI_GLOBAL_VARIABLE = {
    0x8BE4DF61, 0x93CA, 0x11D2, {0xAA, 0x0D, 0x00, 0xE0, 0x98, 0x03, 0x2B, 0x8C}};
inline constexpr EFI_GUID EFI_HOB_LIST_GUID = {
    0x7739F24C, 0x93D7, 0x11D4, {0x9A, 0x3A, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};
inline constexpr EFI_GUID EFI_ACPI_20_TABLE_GUID = {
    0x8868E871, 0xE4F1, 0x11D3, {0xBC, 0x22, 0x00, 0x80, 0xC7, 0x3C, 0x88, 0x81}};
inline constexpr EFI_GUID EFI_EVENT_GROUP_READY_TO_BOOT = {
    0x7CE88FB3, 0x4BD7, 0x4679, {0x87, 0xA8, 0xA8, 0xD8, 0xDE, 0xE5, 0x0D, 0x2B}};
inline constexpr EFI_GUID EFI_END_OF_DXE_EVENT_GROUP_GUID = {
    0x02CE967A, 0xDD7E, 0x4FFC, {0x9E, 0xE7, 0x81, 0x0C, 0xF0, 0x47, 0x08, 0x80}};
