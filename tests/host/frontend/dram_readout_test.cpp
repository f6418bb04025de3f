// The DRAM and voltage readouts of the tuning pages, read through the
// hardware seam from a memory controller modelled in PCI express
// configuration space: controller selection, the indirect termination
// registers with their done bit, and the system-management network.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "frontend/system_info.h"
#include "platform/board/board_registers.h"
#include "platform/board/board_voltage.h"
#include "platform/owned.h"
#include "tests/firmware/hardware_model.h"
#include "tests/host/frontend/board_fixture.h"

namespace {

// Offsets in this window follow the PCI Express configuration layout, with the device number from
// bit 15 and the function from bit 12. So 0xC2098 is device 24, function 2, register 0x98, and
// 0xB8 is register 0xB8 of device 0, function 0.
constexpr UINT64 kWindow = 0xF8000000;
constexpr UINT64 kWindowSize = 0x1000000;
constexpr UINT32 kSelect = 0xC110C;
constexpr UINT32 kIndex = 0xC2098;
constexpr UINT32 kData = 0xC209C;
constexpr UINT32 kNetworkIndex = 0xB8;
constexpr UINT32 kNetworkData = 0xBC;

// The controller's 32-bit registers, assembled from the byte accesses of
// the seam. Function 2 has one register set per selected controller.
class MemoryController : public MemoryDevice {
 public:
  // Keyed by the full window offset. A register that a test has not set reads as 0, since the map
  // creates it on first access.
  std::map<UINT32, UINT32> function2[2];
  // Keyed by the number written to the index register, one map per controller.
  std::map<UINT32, UINT32> termination[2];
  std::map<UINT32, UINT32> network;
  // When false, the done bit stays clear, as if the controller never finished a request.
  bool termination_answers = true;
  UINT32 selects = 0;

  // Picks one byte out of the 32-bit register: with 0x12345616 stored at 0xC2200, a read at
  // 0xC2201 gives 0x56.
  UINT8 Read(UINT64 offset) override {
    const UINT32 reg = static_cast<UINT32>(offset & ~UINT64{3});
    return static_cast<UINT8>(Register(reg) >> (8 * (offset & 3)));
  }
  // Bytes collect in pending_, and the register changes only when its top byte arrives, so a write
  // has to send all four in ascending order. For 0x3041 they are 0x41, 0x30, 0 and 0, and the last
  // one commits the value.
  void Write(UINT64 offset, UINT8 value) override {
    const UINT32 reg = static_cast<UINT32>(offset & ~UINT64{3});
    const UINT32 shift = 8 * (offset & 3);
    pending_ = (pending_ & ~(0xFFu << shift)) | UINT32{value} << shift;
    if ((offset & 3) == 3) Commit(reg, pending_);
  }

 private:
  // The low three bits choose the controller. The register arrays have two entries, so only 0 and
  // 1 may be selected.
  UINT32 Controller() const { return select_ & 7; }
  UINT32 Register(UINT32 reg) {
    if (reg == kSelect) return select_;
    // Bit 31 is the done bit: after 0x3041 is written, the register reads back as 0x80003041.
    if (reg == kIndex) return index_ | (termination_answers ? 0x80000000 : 0);
    if (reg == kData) return termination[Controller()][index_];
    if (reg == kNetworkData) return network[network_index_];
    return function2[Controller()][reg];
  }
  // Only the two index registers and the selector take writes; a value written elsewhere is
  // dropped. Tests fill the maps directly.
  void Commit(UINT32 reg, UINT32 value) {
    if (reg == kSelect) {
      select_ = value;
      ++selects;
    } else if (reg == kIndex) {
      index_ = value;
    } else if (reg == kNetworkIndex) {
      network_index_ = value;
    }
  }
  // The starting value has a bit set above the selector field, yet it still selects controller 0.
  UINT32 select_ = 0x10;
  UINT32 index_ = 0;
  UINT32 network_index_ = 0;
  UINT32 pending_ = 0;
};

// Global because the protocol function receives no fixture. The value carries over from one test
// to the next, so a test that depends on a mode sets it first.
UINT8 ModeByte = 0;
EFI_STATUS EFIAPI ReadBoardByte(BOARD_REGISTERS_PROTOCOL*, UINT32 reg, UINT8* value) {
  if (reg != kBoardReadoutModeRegister) return EFI_NOT_FOUND;
  *value = ModeByte;
  return EFI_SUCCESS;
}

UINT64 DramMillivolts = 0;
EFI_STATUS EFIAPI DramVoltage(UINT64* mv) {
  *mv = DramMillivolts;
  return EFI_SUCCESS;
}

class DramReadoutTest : public BoardFixture {
 protected:
  void SetUp() override {
    fake.Hardware().MapDevice(kWindow, kWindowSize, &controller);
    Install(BOARD_REGISTERS_PROTOCOL_GUID, &registers_);
    Install(BOARD_DRAM_VOLTAGE_PROTOCOL_GUID, &dram_);
    // Both channels have memory.
    controller.function2[0][0xC2040] = 1;
    controller.function2[1][0xC2048] = 1;
    // Low bits set here mark memory as present on each channel for the modes that read through the
    // network.
    controller.network[0x150200] = 0x3;
    controller.network[0x50200] = 0x1;
  }
  void TearDown() override {
    // The mapped device is a member of this fixture, so the mapping is removed before the base is
    // taken down.
    fake.Hardware().MapDevice(0, 0, nullptr);
    BoardFixture::TearDown();
  }
  // "(none)" stands for a null result, so an expected empty string means that a text was returned
  // and was empty. The returned pool block is freed on leaving.
  std::u16string Readout(UINT16 question, UINT8 kind) {
    UINT8 code = 0;
    GetQuestionReadoutMode(question, &code);
    CHAR16* text = nullptr;
    FormatDramReadout(question, kind, &text);
    PoolPtr<CHAR16> owned(text);
    return text == nullptr ? u"(none)" : std::u16string(text);
  }

  MemoryController controller;

 private:
  BOARD_REGISTERS_PROTOCOL registers_{nullptr, ReadBoardByte};
  BOARD_VOLTAGE_PROTOCOL dram_{DramVoltage};
};

TEST_F(DramReadoutTest, TheLookupAnswersByModeAndQuestion) {
  struct Case {
    UINT8 mode;
    UINT16 question;
    bool found;
    UINT8 code;
  };
  const Case cases[] = {
      {0x00, 2007, false, 0}, {0x00, 1938, true, 0xFF}, {0x01, 2007, true, 1},  {0x01, 2061, true, 1},
      {0x01, 2130, false, 0}, {0x82, 2130, true, 1},    {0x03, 2055, false, 0}, {0x04, 1839, true, 0xFF},
  };
  for (const Case& c : cases) {
    ModeByte = c.mode;
    UINT8 code = 0;
    EXPECT_EQ(GetQuestionReadoutMode(c.question, &code), c.found) << c.question << " in mode " << int{c.mode};
    // The code is compared only for a question that was found.
    if (c.found) EXPECT_EQ(code, c.code) << c.question;
  }
  UINT8 mode = 0, flag = 0;
  ModeByte = 0x82;
  // 0x82 splits into mode 2 from the low bits and flag 1 from bit 7.
  ReadBoardReadoutMode(&mode, &flag);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(flag, 1);
}

TEST_F(DramReadoutTest, ModeOneReadsTheSelectedControllersRegisters) {
  ModeByte = 1;
  // The low byte 0x16 is shown as 22, and the digits above it must be masked off. Question 2009
  // reads the next byte, 0x56, whose low five bits are also 0x16.
  controller.function2[0][0xC2200] = 0x12345616;  // tCL 0x16 on channel A
  controller.function2[1][0xC2200] = 0x00000011;
  controller.function2[0][0xC22A0] = 0x01230456;
  controller.function2[1][0xC22A0] = 0x02340567;
  // The set bit shows as 2. Channel B's register is never written, reads 0 and shows 1.
  controller.function2[0][0xC2094] = 0x00100000;  // command rate bit 20 set
  EXPECT_EQ(Readout(2007, 0), u"   22");
  EXPECT_EQ(Readout(2007, 1), u"   17");
  EXPECT_EQ(Readout(2009, 0), u"   22");  // bits 12..8 of 0x56
  EXPECT_EQ(Readout(2019, 0), u" 1110");  // channel A unshifted: 0x456
  EXPECT_EQ(Readout(2019, 1), u"  564");  // channel B from the upper half: 0x234
  EXPECT_EQ(Readout(2053, 0), u"    2");
  EXPECT_EQ(Readout(2053, 1), u"    1");
}

TEST_F(DramReadoutTest, TerminationsShowOhmsAndGiveUpOnADeadController) {
  ModeByte = 1;
  // The stored values are codes and not ohms: 3 shows as 60 and 49 as 53.3, while 2 has no entry
  // and shows as 0.
  controller.termination[0][0x3041] = 3;
  controller.termination[0][0x10041] = 49;
  controller.termination[1][0x3041] = 2;
  EXPECT_EQ(Readout(2055, 0), u"   60");
  EXPECT_EQ(Readout(2059, 0), u" 53.3");
  EXPECT_EQ(Readout(2055, 1), u"    0");  // a value outside the table
  // The wait for the done bit has to end by itself. The result is an empty text, distinct from the
  // 0 of an unknown code.
  controller.termination_answers = false;
  EXPECT_EQ(Readout(2055, 0), u"");
}

TEST_F(DramReadoutTest, AChannelWithoutMemoryShowsNothing) {
  ModeByte = 1;
  // Without this entry the register reads 0, so the channel counts as empty and the valid timing
  // set below must not appear.
  controller.function2[1].erase(0xC2048);
  controller.function2[1][0xC2200] = 0x11;
  EXPECT_EQ(Readout(2007, 1), u"");
  ModeByte = 2;
  controller.network[0x50200] = 0x80;  // no rank bits: channel B is empty
  EXPECT_EQ(Readout(2007, 1), u"");
}

TEST_F(DramReadoutTest, TheNetworkModesSwapTheChannelBases) {
  // The same register, 0x208, lies behind two bases. Mode 2 takes channel A from 0x150000 and
  // channel B from 0x50000; mode 3 takes them the other way round.
  controller.network[0x150208] = 0x002A0000;  // 42 in bits 21..16
  controller.network[0x50208] = 0x00150000;   // 21
  ModeByte = 2;
  EXPECT_EQ(Readout(2011, 0), u"   42");
  EXPECT_EQ(Readout(2011, 1), u"   21");
  ModeByte = 3;
  EXPECT_EQ(Readout(2011, 0), u"   21");
  EXPECT_EQ(Readout(2011, 1), u"   42");
}

TEST_F(DramReadoutTest, VoltagesAndTheFixedKinds) {
  // The millivolts after the point need leading zeros: 1005 is 1 volt and 5 millivolts and must
  // read 1.005, not 1.5.
  const std::pair<UINT64, std::u16string> cases[] = {
      {0, u"0.000V"}, {1200, u"1.200V"}, {1350, u"1.350V"}, {1050, u"1.050V"}, {1005, u"1.005V"},
  };
  for (const auto& [mv, text] : cases) {
    DramMillivolts = mv;
    EXPECT_EQ(Readout(1938, 255), text) << mv;
  }
  EXPECT_EQ(Readout(1865, 255), u"");  // that rail's protocol is absent
  EXPECT_EQ(Readout(2007, 2), u"");
  // This kind gives a fixed zero three characters wide, unlike the five-character timings.
  EXPECT_EQ(Readout(2007, 4), u"  0");
}

}  // namespace
