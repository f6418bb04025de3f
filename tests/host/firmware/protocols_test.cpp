#include <gmock/gmock.h>

#include "platform/owned.h"
#include "platform/uefi/device_path.h"
#include "tests/firmware/firmware_test.h"

namespace {

constexpr EFI_GUID kAlpha = {0xA1, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
constexpr EFI_GUID kBeta = {0xB2, 0, 0, {0, 0, 0, 0, 0, 0, 0, 2}};

class ProtocolsTest : public FirmwareTest {
 protected:
  EFI_HANDLE InstallNew(const EFI_GUID& guid, void* interface) {
    EFI_HANDLE handle = nullptr;
    EXPECT_EQ(fake.BootServices()->InstallProtocolInterface(&handle, &guid, EFI_NATIVE_INTERFACE, interface),
              EFI_SUCCESS);
    return handle;
  }

  int one = 1;
  int two = 2;
};

TEST_F(ProtocolsTest, InstallLookupAndUninstall) {
  EFI_HANDLE handle = InstallNew(kAlpha, &one);
  EXPECT_EQ(fake.BootServices()->InstallProtocolInterface(&handle, &kAlpha, EFI_NATIVE_INTERFACE, &two),
            EFI_INVALID_PARAMETER);
  void* found = nullptr;
  EXPECT_EQ(fake.BootServices()->HandleProtocol(handle, &kBeta, &found), EFI_UNSUPPORTED);
  ASSERT_EQ(fake.BootServices()->HandleProtocol(handle, &kAlpha, &found), EFI_SUCCESS);
  EXPECT_EQ(found, &one);
  EXPECT_EQ(fake.BootServices()->UninstallProtocolInterface(handle, &kAlpha, &two), EFI_NOT_FOUND);
  ASSERT_EQ(fake.BootServices()->UninstallProtocolInterface(handle, &kAlpha, &one), EFI_SUCCESS);
  // The last protocol gone, the handle is gone.
  EXPECT_FALSE(fake.Protocols().IsHandle(handle));
  EXPECT_EQ(fake.BootServices()->LocateProtocol(&kAlpha, nullptr, &found), EFI_NOT_FOUND);
}

TEST_F(ProtocolsTest, InstallMultipleIsAllOrNothing) {
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(fake.BootServices()->InstallMultipleProtocolInterfaces(&handle, &kAlpha, &one, &kBeta, &two, nullptr),
            EFI_SUCCESS);
  // kAlpha again fails after kBeta... nothing of the second call stays.
  static constexpr EFI_GUID kGamma = {0xC3, 0, 0, {}};
  EXPECT_EQ(fake.BootServices()->InstallMultipleProtocolInterfaces(&handle, &kGamma, &one, &kAlpha, &two, nullptr),
            EFI_INVALID_PARAMETER);
  EXPECT_EQ(fake.Protocols().Interface(handle, kGamma), nullptr);
  EXPECT_EQ(fake.BootServices()->UninstallMultipleProtocolInterfaces(handle, &kAlpha, &one, &kGamma, &two, nullptr),
            EFI_INVALID_PARAMETER);
  EXPECT_EQ(fake.Protocols().Interface(handle, kAlpha), &one);
  ASSERT_EQ(fake.BootServices()->UninstallMultipleProtocolInterfaces(handle, &kAlpha, &one, &kBeta, &two, nullptr),
            EFI_SUCCESS);
  EXPECT_FALSE(fake.Protocols().IsHandle(handle));
}

TEST_F(ProtocolsTest, NotifyRegistrationReturnsEachNewHandleOnce) {
  struct Seen {
    int signals = 0;
  } seen;
  ScopedEvent event;
  ASSERT_EQ(fake.BootServices()->CreateEvent(
                EVT_NOTIFY_SIGNAL, TPL_CALLBACK, [](EFI_EVENT, void* c) { ++static_cast<Seen*>(c)->signals; }, &seen,
                event.OutParam()),
            EFI_SUCCESS);
  EFI_HANDLE before = InstallNew(kAlpha, &one);
  void* registration = nullptr;
  ASSERT_EQ(fake.BootServices()->RegisterProtocolNotify(&kAlpha, event.Get(), &registration), EFI_SUCCESS);
  EFI_HANDLE first = InstallNew(kAlpha, &one);
  EFI_HANDLE second = InstallNew(kAlpha, &two);
  InstallNew(kBeta, &two);
  EXPECT_EQ(seen.signals, 2);

  EFI_HANDLE found = nullptr;
  UINTN size = 0;
  EXPECT_EQ(fake.BootServices()->LocateHandle(ByRegisterNotify, nullptr, registration, &size, nullptr),
            EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, sizeof(EFI_HANDLE));
  ASSERT_EQ(fake.BootServices()->LocateHandle(ByRegisterNotify, nullptr, registration, &size, &found), EFI_SUCCESS);
  EXPECT_EQ(found, first);
  void* interface = nullptr;
  ASSERT_EQ(fake.BootServices()->LocateProtocol(&kAlpha, registration, &interface), EFI_SUCCESS);
  EXPECT_EQ(interface, &two);
  EXPECT_EQ(fake.BootServices()->LocateProtocol(&kAlpha, registration, &interface), EFI_NOT_FOUND);
  EXPECT_NE(before, second);

  // A reinstall is news to the registration too; closing the event ends it.
  ASSERT_EQ(fake.BootServices()->ReinstallProtocolInterface(before, &kAlpha, &one, &two), EFI_SUCCESS);
  EXPECT_EQ(HandleBuffer::LocateNotified(registration).Handles().size(), 1u);
  event.Reset();
  EXPECT_EQ(fake.BootServices()->LocateHandle(ByRegisterNotify, nullptr, registration, &size, &found),
            EFI_INVALID_PARAMETER);
}

TEST_F(ProtocolsTest, LocateHandleSizeRules) {
  EFI_HANDLE a = InstallNew(kAlpha, &one);
  EFI_HANDLE b = InstallNew(kAlpha, &two);
  EFI_HANDLE buffer[2] = {};
  UINTN size = sizeof(EFI_HANDLE);
  EXPECT_EQ(fake.BootServices()->LocateHandle(ByProtocol, &kAlpha, nullptr, &size, buffer), EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, 2 * sizeof(EFI_HANDLE));
  ASSERT_EQ(fake.BootServices()->LocateHandle(ByProtocol, &kAlpha, nullptr, &size, buffer), EFI_SUCCESS);
  EXPECT_EQ(buffer[0], a);
  EXPECT_EQ(buffer[1], b);
  EXPECT_EQ(fake.BootServices()->LocateHandle(ByProtocol, &kBeta, nullptr, &size, buffer), EFI_NOT_FOUND);
  EXPECT_EQ(fake.BootServices()->LocateHandle(ByProtocol, nullptr, nullptr, &size, buffer), EFI_INVALID_PARAMETER);
  size = 0;
  EXPECT_EQ(fake.BootServices()->LocateHandle(AllHandles, nullptr, nullptr, &size, nullptr), EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, fake.Protocols().HandleCount() * sizeof(EFI_HANDLE));
}

TEST_F(ProtocolsTest, OpenByDriverGuardsTheProtocol) {
  EFI_HANDLE controller = InstallNew(kAlpha, &one);
  EFI_HANDLE driver = InstallNew(kBeta, &two);
  EFI_HANDLE other = InstallNew(kBeta, &one);
  void* interface = nullptr;
  ASSERT_EQ(fake.BootServices()->OpenProtocol(controller, &kAlpha, &interface, driver, controller,
                                              EFI_OPEN_PROTOCOL_BY_DRIVER),
            EFI_SUCCESS);
  EXPECT_EQ(fake.BootServices()->OpenProtocol(controller, &kAlpha, &interface, driver, controller,
                                              EFI_OPEN_PROTOCOL_BY_DRIVER),
            EFI_ALREADY_STARTED);
  EXPECT_EQ(fake.BootServices()->OpenProtocol(controller, &kAlpha, &interface, other, controller,
                                              EFI_OPEN_PROTOCOL_BY_DRIVER),
            EFI_ACCESS_DENIED);
  ASSERT_EQ(fake.BootServices()->OpenProtocol(controller, &kAlpha, &interface, other, nullptr,
                                              EFI_OPEN_PROTOCOL_GET_PROTOCOL),
            EFI_SUCCESS);
  EXPECT_EQ(fake.BootServices()->OpenProtocol(controller, &kAlpha, nullptr, other, nullptr, 0x3),
            EFI_INVALID_PARAMETER);
  EXPECT_EQ(fake.BootServices()->UninstallProtocolInterface(controller, &kAlpha, &one), EFI_ACCESS_DENIED);

  PoolPtr<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> entries;
  UINTN count = 0;
  ASSERT_EQ(fake.BootServices()->OpenProtocolInformation(controller, &kAlpha, entries.OutParam(), &count), EFI_SUCCESS);
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(entries.Get()[0].AgentHandle, driver);
  EXPECT_EQ(entries.Get()[0].Attributes, EFI_OPEN_PROTOCOL_BY_DRIVER);
  EXPECT_EQ(entries.Get()[1].AgentHandle, other);

  ASSERT_EQ(fake.BootServices()->CloseProtocol(controller, &kAlpha, driver, controller), EFI_SUCCESS);
  EXPECT_EQ(fake.BootServices()->CloseProtocol(controller, &kAlpha, driver, controller), EFI_NOT_FOUND);
  EXPECT_EQ(fake.BootServices()->UninstallProtocolInterface(controller, &kAlpha, &one), EFI_SUCCESS);
}

struct PathNode {
  UINT8 type;
  UINT8 subType;
  UINT8 length[2];
  UINT32 value;
};
struct TwoNodePath {
  PathNode first;
  PathNode second;
  EFI_DEVICE_PATH_PROTOCOL end;
};
constexpr EFI_DEVICE_PATH_PROTOCOL kEnd = {END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, {4, 0}};

TEST_F(ProtocolsTest, LocateDevicePathTakesTheLongestWholeNodePrefix) {
  struct OneNodePath {
    PathNode node;
    EFI_DEVICE_PATH_PROTOCOL end;
  };
  OneNodePath rootPath{{ACPI_DEVICE_PATH, ACPI_DP, {8, 0}, 0x0A03}, kEnd};
  TwoNodePath devicePath{
      {ACPI_DEVICE_PATH, ACPI_DP, {8, 0}, 0x0A03}, {HARDWARE_DEVICE_PATH, HW_PCI_DP, {8, 0}, 0x1F}, kEnd};
  TwoNodePath target{
      {ACPI_DEVICE_PATH, ACPI_DP, {8, 0}, 0x0A03}, {HARDWARE_DEVICE_PATH, HW_PCI_DP, {8, 0}, 0x1F}, kEnd};
  EFI_HANDLE root = nullptr;
  EFI_HANDLE device = nullptr;
  ASSERT_EQ(fake.BootServices()->InstallMultipleProtocolInterfaces(&root, &EFI_DEVICE_PATH_PROTOCOL_GUID, &rootPath,
                                                                   &kAlpha, &one, nullptr),
            EFI_SUCCESS);
  ASSERT_EQ(fake.BootServices()->InstallMultipleProtocolInterfaces(&device, &EFI_DEVICE_PATH_PROTOCOL_GUID, &devicePath,
                                                                   &kAlpha, &two, nullptr),
            EFI_SUCCESS);
  // The same path on a new handle is refused.
  EFI_HANDLE duplicate = nullptr;
  EXPECT_EQ(fake.BootServices()->InstallMultipleProtocolInterfaces(&duplicate, &EFI_DEVICE_PATH_PROTOCOL_GUID, &target,
                                                                   nullptr),
            EFI_ALREADY_STARTED);
  auto* remaining = reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(&target);
  EFI_HANDLE found = nullptr;
  ASSERT_EQ(fake.BootServices()->LocateDevicePath(&kAlpha, &remaining, &found), EFI_SUCCESS);
  EXPECT_EQ(found, device);
  EXPECT_EQ(static_cast<void*>(remaining), static_cast<void*>(&target.end));
  target.second.value = 0x1E;  // only the root matches now
  remaining = reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(&target);
  ASSERT_EQ(fake.BootServices()->LocateDevicePath(&kAlpha, &remaining, &found), EFI_SUCCESS);
  EXPECT_EQ(found, root);
  EXPECT_EQ(static_cast<void*>(remaining), static_cast<void*>(&target.second));
  remaining = reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(&target);
  EXPECT_EQ(fake.BootServices()->LocateDevicePath(&kBeta, &remaining, &found), EFI_NOT_FOUND);
}

TEST_F(ProtocolsTest, ConfigurationTableGrowsShrinksAndSignalsItsGroup) {
  static constexpr EFI_GUID kTable = {0x7AB1E, 0, 0, {}};
  struct Count {
    int signals = 0;
  } count;
  ScopedEvent event;
  ASSERT_EQ(fake.BootServices()->CreateEventEx(
                EVT_NOTIFY_SIGNAL, TPL_CALLBACK, [](EFI_EVENT, void* c) { ++static_cast<Count*>(c)->signals; }, &count,
                &kTable, event.OutParam()),
            EFI_SUCCESS);
  const UINTN start = fake.SystemTable()->NumberOfTableEntries;
  ASSERT_EQ(fake.BootServices()->InstallConfigurationTable(&kTable, &one), EFI_SUCCESS);
  ASSERT_EQ(fake.SystemTable()->NumberOfTableEntries, start + 1);
  EXPECT_EQ(fake.SystemTable()->ConfigurationTable[start].VendorTable, &one);
  ASSERT_EQ(fake.BootServices()->InstallConfigurationTable(&kTable, nullptr), EFI_SUCCESS);
  EXPECT_EQ(fake.SystemTable()->NumberOfTableEntries, start);
  EXPECT_EQ(fake.BootServices()->InstallConfigurationTable(&kTable, nullptr), EFI_NOT_FOUND);
  EXPECT_EQ(count.signals, 2);
}

}  // namespace
