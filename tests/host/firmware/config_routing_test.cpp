// The fake's configuration router: parts go to the driver that owns their
// PATH, answers come back joined, and a part that nobody owns stops the
// walk with the progress on it.
#include <string>
#include <vector>

#include "tests/firmware/firmware_test.h"
#include "tests/firmware/hii_config_routing.h"

namespace {

struct VendorPath {
  EFI_DEVICE_PATH_PROTOCOL node{HARDWARE_DEVICE_PATH, 1, {6, 0}};
  UINT8 function = 0;
  UINT8 device = 0;
  EFI_DEVICE_PATH_PROTOCOL end{END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, {4, 0}};
};
// The PATH value of a VendorPath with this device number: its bytes in
// hex, node header, function, device, then the end node.
std::u16string PathText(UINT8 device) {
  constexpr char16_t kDigits[] = u"0123456789abcdef";
  return std::u16string(u"PATH=0101060000") + kDigits[device >> 4] + kDigits[device & 0xF] + u"7fff0400";
}

struct Driver {
  EFI_HII_CONFIG_ACCESS_PROTOCOL access;  // first, so that the callbacks find the driver
  std::u16string answer;
  std::vector<std::u16string> received;
  EFI_STATUS status = EFI_SUCCESS;
  VendorPath path;
};

FakePool* pool = nullptr;

EFI_STATUS EFIAPI Extract(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self, const CHAR16* request, CHAR16** progress,
                          CHAR16** results) {
  auto* driver = reinterpret_cast<Driver*>(const_cast<EFI_HII_CONFIG_ACCESS_PROTOCOL*>(self));
  driver->received.emplace_back(request);
  *progress = const_cast<CHAR16*>(request + 5);
  if (EFI_ERROR(driver->status)) return driver->status;
  *results =
      static_cast<CHAR16*>(pool->AllocateCopy(driver->answer.c_str(), (driver->answer.size() + 1) * sizeof(CHAR16)));
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI Route(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self, const CHAR16* configuration, CHAR16** progress) {
  auto* driver = reinterpret_cast<Driver*>(const_cast<EFI_HII_CONFIG_ACCESS_PROTOCOL*>(self));
  driver->received.emplace_back(configuration);
  *progress = const_cast<CHAR16*>(configuration + 5);
  return driver->status;
}

class ConfigRoutingTest : public FirmwareTest {
 protected:
  ConfigRoutingTest() {
    pool = &fake.Pool();
    for (UINT8 i = 0; i < 2; ++i) {
      Driver& driver = drivers_[i];
      driver.access = {Extract, Route, nullptr};
      driver.path.device = static_cast<UINT8>(0x10 + i);
      driver.answer = Part(i) + u"&OFFSET=0&WIDTH=1&VALUE=0" + static_cast<char16_t>(u'1' + i);
      EFI_HANDLE handle = nullptr;
      EXPECT_EQ(fake.Protocols().InstallProtocolInterface(&handle, &EFI_DEVICE_PATH_PROTOCOL_GUID, &driver.path),
                EFI_SUCCESS);
      EXPECT_EQ(
          fake.Protocols().InstallProtocolInterface(&handle, &EFI_HII_CONFIG_ACCESS_PROTOCOL_GUID, &driver.access),
          EFI_SUCCESS);
    }
  }
  static std::u16string Part(UINT8 driver) {
    return u"GUID=00112233445566778899aabbccddeeff&NAME=0041&" + PathText(static_cast<UINT8>(0x10 + driver));
  }

  FakeConfigRouting routing{fake.Protocols(), fake.Pool()};
  EFI_HII_CONFIG_ROUTING_PROTOCOL* router = routing.Protocol();
  Driver drivers_[2];
};

TEST_F(ConfigRoutingTest, EachPartGoesToItsDriverAndTheAnswersAreJoined) {
  const std::u16string request = Part(1) + u"&OFFSET=0&WIDTH=1&" + Part(0);
  CHAR16* progress = nullptr;
  CHAR16* results = nullptr;
  ASSERT_EQ(router->ExtractConfig(router, request.c_str(), &progress, &results), EFI_SUCCESS);
  EXPECT_EQ(drivers_[1].received, std::vector<std::u16string>{Part(1) + u"&OFFSET=0&WIDTH=1"});
  EXPECT_EQ(drivers_[0].received, std::vector<std::u16string>{Part(0)});
  EXPECT_EQ(std::u16string(results), drivers_[1].answer + u"&" + drivers_[0].answer);
  EXPECT_EQ(progress, request.c_str() + request.size());
  EXPECT_EQ(fake.Pool().FreePool(results), EFI_SUCCESS);

  ASSERT_EQ(router->RouteConfig(router, drivers_[0].answer.c_str(), &progress), EFI_SUCCESS);
  EXPECT_EQ(drivers_[0].received.back(), drivers_[0].answer);
}

TEST_F(ConfigRoutingTest, APartThatNobodyOwnsStopsWithTheProgressOnIt) {
  const std::u16string stray = u"GUID=00112233445566778899aabbccddeeff&NAME=0041&" + PathText(0x7E);
  const std::u16string request = Part(0) + u"&" + stray;
  CHAR16* progress = nullptr;
  CHAR16* results = nullptr;
  EXPECT_EQ(router->ExtractConfig(router, request.c_str(), &progress, &results), EFI_NOT_FOUND);
  EXPECT_EQ(progress, request.c_str() + Part(0).size() + 1);
  EXPECT_EQ(results, nullptr);
  EXPECT_EQ(router->RouteConfig(router, stray.c_str(), &progress), EFI_NOT_FOUND);
  EXPECT_EQ(progress, stray.c_str());
}

TEST_F(ConfigRoutingTest, ADriversFailureComesBackWithItsProgress) {
  drivers_[1].status = EFI_INVALID_PARAMETER;
  const std::u16string request = Part(0) + u"&" + Part(1);
  CHAR16* progress = nullptr;
  CHAR16* results = nullptr;
  EXPECT_EQ(router->ExtractConfig(router, request.c_str(), &progress, &results), EFI_INVALID_PARAMETER);
  EXPECT_EQ(progress, request.c_str() + Part(0).size() + 1 + 5);
  EXPECT_EQ(results, nullptr);
  EXPECT_EQ(router->ExtractConfig(router, nullptr, &progress, &results), EFI_UNSUPPORTED);
  EXPECT_EQ(router->RouteConfig(router, nullptr, &progress), EFI_INVALID_PARAMETER);
}

}  // namespace
