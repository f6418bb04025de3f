#include "tests/host/board/board_firmware.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/hardware.h"
#include "platform/services.h"

namespace {

BoardFirmware *current = nullptr;

struct Event {
  EFI_EVENT_NOTIFY notify;
  void *context;
  const EFI_GUID *watched = nullptr;
};
std::vector<std::unique_ptr<Event>> events;

EFI_STATUS EFIAPI CreateEvent(UINT32 type, EFI_TPL, EFI_EVENT_NOTIFY notify, void *context, EFI_EVENT *event) {
  if (type != EVT_NOTIFY_SIGNAL || notify == nullptr || event == nullptr) return EFI_INVALID_PARAMETER;
  events.push_back(std::make_unique<Event>(Event{notify, context}));
  *event = events.back().get();
  ++current->openEvents;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI CloseEvent(EFI_EVENT event) {
  std::erase_if(events, [event](const auto &e) { return e.get() == event; });
  --current->openEvents;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI RegisterProtocolNotify(const EFI_GUID *protocol, EFI_EVENT event, void **registration) {
  static_cast<Event *>(event)->watched = protocol;
  *registration = event;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI InstallProtocolInterface(EFI_HANDLE *handle, const EFI_GUID *protocol, EFI_INTERFACE_TYPE,
                                           void *interface) {
  *handle = current->Install(*protocol, interface, *handle);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI HandleProtocol(EFI_HANDLE handle, const EFI_GUID *protocol, void **interface) {
  *interface = current->Find(handle, *protocol);
  return *interface != nullptr ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_STATUS EFIAPI LocateProtocol(const EFI_GUID *protocol, void *, void **interface) {
  *interface = current->FindAny(*protocol);
  return *interface != nullptr ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI AllocatePool(EFI_MEMORY_TYPE, UINTN size, void **buffer) {
  *buffer = std::malloc(size == 0 ? 1 : size);
  return *buffer != nullptr ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS EFIAPI FreePool(void *buffer) {
  std::free(buffer);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI LocateHandleBuffer(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID *protocol, void *, UINTN *count,
                                     EFI_HANDLE **buffer) {
  if (type != ByProtocol) return EFI_UNSUPPORTED;
  std::vector<EFI_HANDLE> found;
  for (const auto &installed : current->protocols) {
    if (installed.protocol == *protocol && std::ranges::find(found, installed.handle) == found.end()) {
      found.push_back(installed.handle);
    }
  }
  if (found.empty()) return EFI_NOT_FOUND;
  void *block = nullptr;
  if (EFI_ERROR(AllocatePool(EfiBootServicesData, found.size() * sizeof(EFI_HANDLE), &block))) {
    return EFI_OUT_OF_RESOURCES;
  }
  std::ranges::copy(found, static_cast<EFI_HANDLE *>(block));
  *count = found.size();
  *buffer = static_cast<EFI_HANDLE *>(block);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ClearScreen(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *) {
  ++current->clearScreens;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetVariable(const CHAR16 *name, const EFI_GUID *, UINT32, UINTN, const void *) {
  current->variablesSet.emplace_back(name);
  return EFI_SUCCESS;
}

}  // namespace

BoardFirmware::BoardFirmware() {
  current = this;
  boot.CreateEvent = CreateEvent;
  boot.CloseEvent = CloseEvent;
  boot.RegisterProtocolNotify = RegisterProtocolNotify;
  boot.InstallProtocolInterface = InstallProtocolInterface;
  boot.HandleProtocol = HandleProtocol;
  boot.LocateProtocol = LocateProtocol;
  boot.LocateHandleBuffer = LocateHandleBuffer;
  boot.AllocatePool = AllocatePool;
  boot.FreePool = FreePool;
  conOut.ClearScreen = ClearScreen;
  runtime.SetVariable = SetVariable;
  system.BootServices = &boot;
  system.RuntimeServices = &runtime;
  system.ConOut = &conOut;
  LibraryServices = {nullptr, &system, &boot, &runtime};
}

BoardFirmware::~BoardFirmware() {
  events.clear();
  LibraryServices = {};
  current = nullptr;
}

EFI_HANDLE BoardFirmware::Install(const EFI_GUID &protocol, void *interface, EFI_HANDLE handle) {
  static UINTN nextHandle = 0x1000;
  if (handle == nullptr) handle = reinterpret_cast<EFI_HANDLE>(nextHandle++);
  protocols.push_back({handle, protocol, interface});
  std::vector<Event *> watching;
  for (const auto &event : events) {
    if (event->watched != nullptr && *event->watched == protocol) watching.push_back(event.get());
  }
  for (Event *event : watching) {
    const bool open = std::ranges::any_of(events, [event](const auto &e) { return e.get() == event; });
    if (open) event->notify(event, event->context);
  }
  return handle;
}

void *BoardFirmware::Find(EFI_HANDLE handle, const EFI_GUID &protocol) const {
  for (const auto &installed : protocols) {
    if (installed.handle == handle && installed.protocol == protocol) return installed.interface;
  }
  return nullptr;
}

void *BoardFirmware::FindAny(const EFI_GUID &protocol) const {
  for (const auto &installed : protocols) {
    if (installed.protocol == protocol) return installed.interface;
  }
  return nullptr;
}

// The hardware seam of the test binary: only the debug port is expected.
void IoWrite8(UINT16 port, UINT8 value) {
  if (port == 0xE9) {
    current->debugPort.push_back(static_cast<char>(value));
  } else {
    ++current->otherPortWrites;
  }
}

// The settings profile names the processor family; these tests never ask.
CpuidResult ReadCpuid(UINT32, UINT32) { return {}; }
