#include "boot/driver_health.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/uefi/component_name.h"
#include "platform/uefi/form_browser2.h"
#include "tests/host/boot/boot_fixture.h"

namespace {

// A driver that reports on its controllers: a status per (controller,
// child), the overall status under (NULL, NULL); a repair makes the pair
// healthy.
struct FakeHealthDriver {
  EFI_DRIVER_HEALTH_PROTOCOL protocol{};
  std::map<std::pair<EFI_HANDLE, EFI_HANDLE>, DriverHealthStatus> statuses;
  std::vector<std::pair<EFI_HANDLE, EFI_HANDLE>> repairs;
};
FakeHealthDriver* driver = nullptr;

EFI_STATUS EFIAPI GetHealthStatus(EFI_DRIVER_HEALTH_PROTOCOL*, EFI_HANDLE controller, EFI_HANDLE child,
                                  DriverHealthStatus* status, EFI_DRIVER_HEALTH_HII_MESSAGE** messages,
                                  EFI_HII_HANDLE* form) {
  const auto found = driver->statuses.find({controller, child});
  if (found == driver->statuses.end()) return EFI_UNSUPPORTED;
  *status = found->second;
  if (messages != nullptr) *messages = nullptr;
  if (form != nullptr) *form = nullptr;
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI Repair(EFI_DRIVER_HEALTH_PROTOCOL*, EFI_HANDLE controller, EFI_HANDLE child,
                         EFI_DRIVER_HEALTH_REPAIR_NOTIFY) {
  driver->repairs.emplace_back(controller, child);
  driver->statuses[{controller, child}] = DriverHealthStatus::Healthy;
  return EFI_SUCCESS;
}

std::string askedLanguage;
EFI_STATUS EFIAPI GetDriverName(EFI_COMPONENT_NAME_PROTOCOL*, const CHAR8* language, CHAR16** name) {
  askedLanguage = reinterpret_cast<const char*>(language);
  static CHAR16 text[] = u"Storage Driver";
  *name = text;
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI NoControllerName(EFI_COMPONENT_NAME_PROTOCOL*, EFI_HANDLE, EFI_HANDLE, const CHAR8*, CHAR16**) {
  return EFI_UNSUPPORTED;
}
CHAR8 kLanguages[] = "en-US;fr-FR";

std::u16string Take(CHAR16* text) {
  if (text == nullptr) return u"(null)";
  std::u16string copy(text);
  FreePoolBlock(text);
  return copy;
}

std::u16string Hex(const void* handle) {
  char digits[32];
  std::snprintf(digits, sizeof(digits), "%llx", static_cast<unsigned long long>(reinterpret_cast<UINTN>(handle)));
  return std::u16string(digits, digits + std::char_traits<char>::length(digits));
}

class DriverHealthTest : public BootTest {
 protected:
  DriverHealthTest() {
    health_.protocol = {GetHealthStatus, Repair};
    driver = &health_;
    askedLanguage.clear();
    DriverHealth = {};
    names_ = {GetDriverName, NoControllerName, kLanguages};
    IgnoreStatus(
        fake.Protocols().InstallProtocolInterface(&driverHandle_, &EFI_DRIVER_HEALTH_PROTOCOL_GUID, &health_.protocol));
    IgnoreStatus(fake.Protocols().InstallProtocolInterface(&controller_, &EFI_DEVICE_PATH_PROTOCOL_GUID,
                                                           controllerPath_.data()));
    void* interface = nullptr;
    IgnoreStatus(fake.Protocols().OpenProtocol(controller_, &EFI_DEVICE_PATH_PROTOCOL_GUID, &interface, driverHandle_,
                                               controller_, EFI_OPEN_PROTOCOL_BY_DRIVER));
  }
  ~DriverHealthTest() override { driver = nullptr; }
  void TearDown() override {
    IgnoreStatus(
        fake.Protocols().CloseProtocol(controller_, &EFI_DEVICE_PATH_PROTOCOL_GUID, driverHandle_, controller_));
    BootTest::TearDown();
  }
  void NameTheDriver() {
    IgnoreStatus(
        fake.Protocols().InstallProtocolInterface(&driverHandle_, &EFI_COMPONENT_NAME2_PROTOCOL_GUID, &names_));
  }
  void InstallBrowser() {
    EFI_HANDLE handle = nullptr;
    IgnoreStatus(fake.Protocols().InstallProtocolInterface(&handle, &EFI_FORM_BROWSER2_PROTOCOL_GUID, &browser_));
  }

  FakeHealthDriver health_;
  EFI_COMPONENT_NAME_PROTOCOL names_{};
  EFI_HANDLE driverHandle_ = nullptr;
  EFI_HANDLE controller_ = nullptr;
  std::vector<UINT8> controllerPath_ = PathOf({Node(HARDWARE_DEVICE_PATH, HW_PCI_DP, {0, 0x11})});
  UINT64 browser_ = 0;
};

TEST_F(DriverHealthTest, DriverLineNamesTheDriverInItsFirstLanguage) {
  NameTheDriver();
  health_.statuses[{nullptr, nullptr}] = DriverHealthStatus::RepairRequired;
  EXPECT_EQ(Take(GetDriverHealthText(0)), u"Storage Driver     Repair Required");
  EXPECT_EQ(askedLanguage, "en-US");
  // A status that is none of the six has no text.
  health_.statuses[{nullptr, nullptr}] = static_cast<DriverHealthStatus>(7);
  EXPECT_EQ(Take(GetDriverHealthText(0)), u"Storage Driver");
  EXPECT_EQ(Take(GetDriverHealthText(1)), u"(null)");
}

TEST_F(DriverHealthTest, UnnamedDriverWithoutPathIsShownByItsHandle) {
  EXPECT_EQ(Take(GetDriverHealthText(0)), u"Driver At Handle " + Hex(driverHandle_));
}

TEST_F(DriverHealthTest, ControllerListCountsItemsAndNamesThemByHandle) {
  health_.statuses[{controller_, nullptr}] = DriverHealthStatus::Healthy;
  health_.statuses[{controller_, driverHandle_}] = static_cast<DriverHealthStatus>(9);
  ASSERT_EQ(RefreshDriverHealthList(0), EFI_SUCCESS);
  const auto* count = fake.Variables().Find(u"DrvHealthCtrlCnt", kDriverHealthCountGuid);
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->data, (std::vector<UINT8>{2, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(count->attributes, EFI_VARIABLE_BOOTSERVICE_ACCESS);
  ASSERT_EQ(DriverHealth.Count, 2u);
  EXPECT_EQ(Take(GetControllerHealthText(DriverHealth.Items[0])),
            u"Controller " + Hex(controller_) + u" Child 0     Healthy");
  EXPECT_EQ(Take(GetControllerHealthText(DriverHealth.Items[1])),
            u"Controller " + Hex(controller_) + u" Child " + Hex(driverHandle_));
  health_.statuses.clear();
  EXPECT_EQ(Take(GetControllerHealthText(DriverHealth.Items[0])), u"(null)");
}

TEST_F(DriverHealthTest, ChosenRepairMakesTheControllerHealthyAndTheRebootAsksFirst) {
  health_.statuses[{controller_, nullptr}] = DriverHealthStatus::RepairRequired;
  health_.statuses[{controller_, driverHandle_}] = DriverHealthStatus::RebootRequired;
  ASSERT_EQ(RefreshDriverHealthList(0), EFI_SUCCESS);
  ProcessDriverHealthItem(nullptr, 0);
  EXPECT_EQ(health_.repairs.size(), 1u);
  EXPECT_EQ(Take(GetControllerHealthText(DriverHealth.Items[0])),
            u"Controller " + Hex(controller_) + u" Child 0     Healthy");
  // No box could ask: nothing is repaired and nothing resets.
  ProcessDriverHealthItem(nullptr, 1);
  EXPECT_EQ(health_.repairs.size(), 1u);
  EXPECT_TRUE(fake.Runtime().Resets().empty());
  ProcessDriverHealthItem(nullptr, 2);  // past the list
}

TEST_F(DriverHealthTest, BootDeviceIsRepairedByItsControllersHealthDriver) {
  const std::vector<UINT8> bootPath = PathOf({Node(HARDWARE_DEVICE_PATH, HW_PCI_DP, {0, 0x11}), FileNode(u"\\a.efi")});
  const auto* path = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(bootPath.data());
  health_.statuses[{controller_, nullptr}] = DriverHealthStatus::RepairRequired;
  EXPECT_EQ(IsControllerHealthManaged(path), EFI_NOT_FOUND);  // no form browser
  EXPECT_TRUE(health_.repairs.empty());
  InstallBrowser();
  EXPECT_EQ(IsControllerHealthManaged(path), EFI_SUCCESS);
  EXPECT_EQ(health_.repairs.size(), 1u);
  health_.statuses[{controller_, nullptr}] = DriverHealthStatus::Failed;
  EXPECT_EQ(IsControllerHealthManaged(path), EFI_UNSUPPORTED);
  const std::vector<UINT8> elsewhere = PathOf({Node(HARDWARE_DEVICE_PATH, HW_PCI_DP, {0, 0x12})});
  EXPECT_TRUE(
      EFI_ERROR(IsControllerHealthManaged(reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(elsewhere.data()))));
}

}  // namespace
