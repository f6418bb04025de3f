// The network stack switch of the board: off disconnects what runs above
// every card's network interface; on, absent or unreadable leaves it.
#include <gtest/gtest.h>

#include "board/bds/steps.h"
#include "platform/uefi/simple_network.h"
#include "tests/firmware/firmware_test.h"

namespace {

constexpr EFI_GUID kNetworkStackGuid = {0xD1405D16, 0x7AFC, 0x4695, {0xBB, 0x12, 0x41, 0x45, 0x9D, 0x36, 0x95, 0xA2}};

class NetworkStackSwitch : public FirmwareTest {
 protected:
  void SetUp() override {
    // By reference, since installing on a null handle creates a handle and writes it back. Each
    // card gets its own.
    for (EFI_HANDLE& card : cards) {
      ASSERT_EQ(BootServices().InstallProtocolInterface(&card, &EFI_SIMPLE_NETWORK_PROTOCOL_GUID, EFI_NATIVE_INTERFACE,
                                                        &interface),
                EFI_SUCCESS);
    }
  }
  int interface = 0;
  EFI_HANDLE cards[2] = {};
};

TEST_F(NetworkStackSwitch, OffDisconnectsTheStackFromEveryCard) {
  // The first byte is the switch: 0 is off, 1 is on.
  fake.Variables().Put(u"NetworkStackVar", kNetworkStackGuid, std::vector<UINT8>{0, 0, 0, 0, 0, 0, 0, 0});
  ApplyNetworkStackSwitch();
  // Each card must be disconnected exactly once, in the order of installation.
  EXPECT_EQ(fake.Protocols().DisconnectCalls(), (std::vector<EFI_HANDLE>{cards[0], cards[1]}));
}

TEST_F(NetworkStackSwitch, OnOrAbsentLeavesTheCardsAlone) {
  // The variable doesn't exist yet, so this first call covers the absent case.
  ApplyNetworkStackSwitch();
  fake.Variables().Put(u"NetworkStackVar", kNetworkStackGuid, std::vector<UINT8>{1, 0, 0, 0, 0, 0, 0, 0});
  ApplyNetworkStackSwitch();
  EXPECT_TRUE(fake.Protocols().DisconnectCalls().empty());
}

}  // namespace
