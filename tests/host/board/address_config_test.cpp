// The board's address set-up against recording IP4 Config2 stacks: the
// chosen cards get the static policy first, then the address, gateway and
// DNS server; malformed texts and other modes change nothing.
#include "board/net/address_config.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/board/address_config.h"
#include "platform/owned.h"
#include "platform/uefi/ip4_config2.h"
#include "tests/firmware/firmware_test.h"

namespace {

// Records what the board's address set-up sends to each card, in the order sent, by standing in
// for the IP4 Config2 protocol. The fixture installs two recorders before InstallAddressConfig,
// then locates the setter that the tests drive through Set. Calls accumulate for a whole test,
// since nothing clears them.
struct RecordingConfig {
  // Must stay the first member: SetData casts the protocol pointer it receives straight back to
  // the enclosing RecordingConfig.
  EFI_IP4_CONFIG2_PROTOCOL protocol = {
      .SetData = SetData, .GetData = nullptr, .RegisterDataNotify = nullptr, .UnregisterDataNotify = nullptr};
  std::vector<std::pair<EFI_IP4_CONFIG2_DATA_TYPE, std::vector<UINT8>>> calls;
  // Answers ManualAddress calls only; every other data type succeeds.
  EFI_STATUS addressAnswer = EFI_SUCCESS;

  static EFI_STATUS EFIAPI SetData(EFI_IP4_CONFIG2_PROTOCOL* self, EFI_IP4_CONFIG2_DATA_TYPE type, UINTN size,
                                   void* data) {
    auto* config = reinterpret_cast<RecordingConfig*>(self);
    const auto* bytes = static_cast<const UINT8*>(data);
    // Copies the bytes, because the caller's buffer need not outlive the call.
    config->calls.emplace_back(type, std::vector<UINT8>(bytes, bytes + size));
    return type == EFI_IP4_CONFIG2_DATA_TYPE::ManualAddress ? config->addressAnswer : EFI_SUCCESS;
  }
};

class AddressConfigTest : public FirmwareTest {
 protected:
  void SetUp() override {
    for (auto& card : cards) {
      // A null handle makes the firmware create a new one, so each card gets its own.
      EFI_HANDLE handle = nullptr;
      ASSERT_EQ(BootServices().InstallProtocolInterface(&handle, &EFI_IP4_CONFIG2_PROTOCOL_GUID, EFI_NATIVE_INTERFACE,
                                                        &card.protocol),
                EFI_SUCCESS);
    }
    ASSERT_EQ(InstallAddressConfig(), EFI_SUCCESS);
    setter = LocateProtocolInterface<ADDRESS_CONFIG_PROTOCOL>(ADDRESS_CONFIG_PROTOCOL_GUID);
    ASSERT_NE(setter, nullptr);
  }

  EFI_STATUS Set(UINTN mode, UINTN cardMask, const char16_t* station, const char16_t* dns = u"") {
    // Local copies give the setter writable text. Subnet mask and gateway are fixed, and an empty
    // dns means no server.
    std::u16string texts[] = {station, u"255.255.255.0", u"10.0.0.1", dns};
    return setter->SetAddress(mode, &cardMask, texts[0].data(), texts[1].data(), texts[2].data(), FALSE,
                              texts[3].data());
  }

  RecordingConfig cards[2];
  ADDRESS_CONFIG_PROTOCOL* setter = nullptr;
};

TEST_F(AddressConfigTest, GivesTheChosenCardsTheAddressAfterTheStaticPolicy) {
  // Bit n of the mask picks card n, so 0b10 reaches cards[1] alone.
  ASSERT_EQ(Set(1, 0b10, u"10.0.0.5", u"10.0.0.53"), EFI_SUCCESS);
  EXPECT_TRUE(cards[0].calls.empty());
  const auto& calls = cards[1].calls;
  ASSERT_EQ(calls.size(), 4U);
  EXPECT_EQ(calls[0].first, EFI_IP4_CONFIG2_DATA_TYPE::Policy);
  // The policy is a four-byte enum whose zero value is static.
  EXPECT_EQ(calls[0].second, (std::vector<UINT8>{0, 0, 0, 0}));
  EXPECT_EQ(calls[1].first, EFI_IP4_CONFIG2_DATA_TYPE::ManualAddress);
  // Four address bytes, then the four of the subnet mask.
  EXPECT_EQ(calls[1].second, (std::vector<UINT8>{10, 0, 0, 5, 255, 255, 255, 0}));
  EXPECT_EQ(calls[2].second, (std::vector<UINT8>{10, 0, 0, 1}));
  EXPECT_EQ(calls[3].first, EFI_IP4_CONFIG2_DATA_TYPE::DnsServer);
  EXPECT_EQ(calls[3].second, (std::vector<UINT8>{10, 0, 0, 53}));
}

TEST_F(AddressConfigTest, AllOnesSetsEveryCardAndAnAddressStillBeingCheckedIsNoFailure) {
  cards[0].addressAnswer = EFI_NOT_READY;
  // The spaces around the address are accepted.
  ASSERT_EQ(Set(1, ~UINTN{0}, u" 192.168.1.20 "), EFI_SUCCESS);
  // No DNS server given: policy, address and gateway only.
  EXPECT_EQ(cards[0].calls.size(), 3U);
  EXPECT_EQ(cards[1].calls.size(), 3U);
  cards[1].addressAnswer = EFI_DEVICE_ERROR;
  EXPECT_EQ(Set(1, ~UINTN{0}, u"192.168.1.20"), EFI_DEVICE_ERROR);
}

TEST_F(AddressConfigTest, RefusesMalformedTextsAndOtherModesWithoutTouchingACard) {
  // Among these, 256 exceeds a byte, and 10..0.1 has an empty part.
  for (const char16_t* text : {u"", u"10.0.0", u"10.0.0.256", u"10..0.1", u"10.0.0.1x", u"1000.0.0.1", u"10.0.0.1."}) {
    EXPECT_EQ(Set(1, ~UINTN{0}, text), EFI_INVALID_PARAMETER)
        << std::string(text, text + std::char_traits<char16_t>::length(text));
  }
  // The DNS text is refused before any card is written, although its server would be sent last.
  EXPECT_EQ(Set(1, ~UINTN{0}, u"10.0.0.5", u"not an address"), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Set(0, ~UINTN{0}, u"10.0.0.5"), EFI_UNSUPPORTED);
  // Only bits 0 and 1 have a card, so 0b100 matches none.
  EXPECT_EQ(Set(1, 0b100, u"10.0.0.5"), EFI_NOT_FOUND);
  EXPECT_TRUE(cards[0].calls.empty());
  EXPECT_TRUE(cards[1].calls.empty());
}

}  // namespace
