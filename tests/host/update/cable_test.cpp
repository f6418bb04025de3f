#include "update/net/cable.h"

#include <gtest/gtest.h>

#include "platform/owned.h"
#include "tests/firmware/dhcp4.h"
#include "tests/firmware/firmware_test.h"
#include "update/net/client_protocols.h"

namespace {

class CableTest : public FirmwareTest {
 protected:
  FakeDhcp4 dhcp;
  EFI_IP4_IPCONFIG_DATA result{};

  EFI_STATUS Start() { return Cable_Init(fake.ImageHandle(), dhcp.Card(), &result); }
  void TearDown() override {
    if (result.RouteTable != nullptr) FreePoolBlock(result.RouteTable);
    EXPECT_EQ(dhcp.LiveChildren(), 0u);  // the DHCP child never outlives Start
    FirmwareTest::TearDown();
  }
};

TEST_F(CableTest, LeaseGivesAddressMaskAndDefaultRoute) {
  ASSERT_EQ(Start(), EFI_SUCCESS);
  EXPECT_EQ(dhcp.RequestedOption(), (std::vector<UINT8>{55, 3, 1, 3, 6}));
  EXPECT_EQ(std::vector<UINT8>(result.StationAddress.Addr, result.StationAddress.Addr + 4),
            (std::vector<UINT8>{192, 0, 2, 10}));
  EXPECT_EQ(result.SubnetMask.Addr[0], 255);
  ASSERT_EQ(result.RouteTableSize, 1u);
  EXPECT_EQ(result.RouteTable->SubnetAddress.Addr[0], 0);
  EXPECT_EQ(result.RouteTable->GatewayAddress.Addr[3], 1);
}

TEST_F(CableTest, BoundChildIsReadWithoutStartingIt) {
  dhcp.Script = FakeDhcp4::Outcome::AlreadyBound;
  ASSERT_EQ(Start(), EFI_SUCCESS);
  EXPECT_EQ(dhcp.Configures(), 0u);
  EXPECT_EQ(dhcp.Starts(), 0u);
  EXPECT_EQ(result.RouteTableSize, 1u);
}

TEST_F(CableTest, SilentServerTimesOutWithinItsBound) {
  dhcp.Script = FakeDhcp4::Outcome::Silent;
  EXPECT_EQ(Start(), EFI_TIMEOUT);
  EXPECT_EQ(result.RouteTable, nullptr);
  // The fake's clock stands still, so only the stall bound ends the wait.
  EXPECT_GE(fake.Events().Now(), 10'000ull * 10'000);
  EXPECT_LE(fake.Events().Now(), 12'000ull * 10'000);
}

TEST_F(CableTest, CompletionWithoutLeaseIsAnError) {
  dhcp.Script = FakeDhcp4::Outcome::CompletesUnbound;
  EXPECT_TRUE(EFI_ERROR(Start()));
  EXPECT_EQ(result.RouteTableSize, 0u);
}

TEST_F(CableTest, MissingArgumentsAndServices) {
  EXPECT_EQ(Cable_Init(fake.ImageHandle(), nullptr, &result), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Cable_Init(fake.ImageHandle(), dhcp.Card(), nullptr), EFI_INVALID_PARAMETER);
  EXPECT_TRUE(EFI_ERROR(Cable_Init(fake.ImageHandle(), fake.ImageHandle(), &result)));
}

TEST_F(CableTest, InterfaceListsCardsAndStartsOnOne) {
  CableProtocol cable = CableInterface();
  cable.ImageHandle = fake.ImageHandle();
  UINTN count = 0;
  EFI_HANDLE* handles = nullptr;
  ASSERT_EQ(cable.DeviceHandle(&cable, &count, &handles), EFI_SUCCESS);
  PoolPtr<EFI_HANDLE> owned(handles);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(handles[0], dhcp.Card());
  EXPECT_EQ(cable.Start(&cable, handles[0], &result), EFI_SUCCESS);
  EXPECT_EQ(cable.Stop(&cable), EFI_SUCCESS);
  EXPECT_EQ(LocateServiceHandles(EFI_MANAGED_NETWORK_SERVICE_BINDING_GUID, &count, &handles), EFI_NOT_FOUND);
  EXPECT_EQ(count, 0u);
}

}  // namespace
