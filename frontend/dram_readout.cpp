// The current DRAM timings, terminations and voltages beside the tuning
// questions. Mode 1 reads the memory controller's registers in PCI express
// configuration space, selecting one of its two controllers (one per
// channel) first; modes 2-4 read them over the system-management network,
// whose two channel bases swap places in modes 3 and 4.
#include <optional>

#include "engine/format.h"
#include "frontend/dram_tables.h"
#include "frontend/system_info.h"
#include "platform/board/board_registers.h"
#include "platform/board/board_voltage.h"
#include "platform/hardware.h"
#include "platform/owned.h"

namespace {

constexpr UINT64 kPcieWindow = 0xF8000000;
// Bus 0, device 18h: function 1 selects the controller, function 2 holds it.
constexpr UINT32 kControllerSelect = 0xC110C;
constexpr UINT32 kSelectBits = 0x7;
constexpr UINT32 kChannelSizeRegisters[] = {0xC2040, 0xC2048};
constexpr UINT32 kTerminationIndex = 0xC2098;
constexpr UINT32 kTerminationData = 0xC209C;
constexpr UINT32 kTerminationDone = 0x80000000;
constexpr UINTN kTerminationPolls = 1000;  // about a millisecond
constexpr UINTN kPollMicroseconds = 1;
// Bus 0, device 0, function 0: the network's index and data registers.
constexpr UINT32 kNetworkIndex = 0xB8;
constexpr UINT32 kNetworkData = 0xBC;
constexpr UINT32 kChannelBases[] = {0x150000, 0x50000};  // mode 2: A, B
constexpr UINT32 kChannelPresence = 0x200;
constexpr UINT32 kRankBits = 0x7F;

constexpr UINT16 kTrfcQuestion = 2019;         // both channels in one register
constexpr UINT16 kRefreshQuestion = 2177;      // both channels in one register
constexpr UINT16 kCommandRateQuestion = 2053;  // stored one below its meaning
constexpr UINT32 kUpperHalf = 16;
constexpr UINT32 kSecondByte = 8;

constexpr UINT8 kRegisterCode = 1;
constexpr UINT8 kVoltageCode = 0xFF;
constexpr UINTN kReadoutChars = 16;

enum Kind : UINT8 { kChannelA = 0, kChannelB = 1, kZero = 4, kVoltage = 255 };

// Which channels have memory, as the last lookup found.
constinit bool ChannelHasMemory[2] = {};

UINT32 ConfigRead(UINT32 offset) { return PhysicalRead32(kPcieWindow + offset); }
void ConfigWrite(UINT32 offset, UINT32 value) { PhysicalWrite32(kPcieWindow + offset, value); }

UINT32 NetworkRead(UINT32 address) {
  ConfigWrite(kNetworkIndex, address);
  return ConfigRead(kNetworkData);
}

void SelectController(UINT32 channel) {
  ConfigWrite(kControllerSelect, (ConfigRead(kControllerSelect) & ~kSelectBits) | channel);
}

// Modes 3 and 4 find channel A where mode 2 finds B.
UINT32 ChannelBase(UINT8 mode, UINT32 channel) { return kChannelBases[mode == 2 ? channel : 1 - channel]; }

void ProbeChannels(UINT8 mode) {
  for (UINT32 channel = 0; channel < 2; ++channel) {
    if (mode == 1) {
      SelectController(channel);
      ChannelHasMemory[channel] =
          ConfigRead(kChannelSizeRegisters[0]) != 0 || ConfigRead(kChannelSizeRegisters[1]) != 0;
    } else {
      ChannelHasMemory[channel] = (NetworkRead(ChannelBase(mode, channel) + kChannelPresence) & kRankBits) != 0;
    }
  }
}

const DramRegisterRow* Find(std::span<const DramRegisterRow> rows, UINT16 question) {
  for (const DramRegisterRow& row : rows) {
    if (row.question == question) return &row;
  }
  return nullptr;
}

const VoltageRow* FindVoltage(UINT16 question) {
  for (const VoltageRow& row : VoltageRows()) {
    if (row.question == question) return &row;
  }
  return nullptr;
}

UINT32 Field(UINT32 reg, const DramRegisterRow& row) {
  return (row.shift == kNoShift ? reg : reg >> row.shift) & row.mask;
}

UINT32 Mode1Timing(const DramRegisterRow& row, UINT32 channel) {
  SelectController(channel);
  const UINT32 reg = ConfigRead(row.reg);
  if (row.question == kTrfcQuestion && channel == kChannelB) return (reg >> kUpperHalf) & row.mask;
  if (row.question == kRefreshQuestion && channel == kChannelB) return (reg >> kSecondByte) & row.mask;
  const UINT32 value = Field(reg, row);
  return row.question == kCommandRateQuestion ? value + 1 : value;
}

// The termination registers answer through an index; the done bit is
// waited for a bounded time, since a controller that never sets it would
// hang the page.
std::optional<UINT32> Mode1Termination(const DramRegisterRow& row, UINT32 channel) {
  SelectController(channel);
  ConfigWrite(kTerminationIndex, row.reg);
  for (UINTN poll = 0; poll < kTerminationPolls; ++poll) {
    if ((ConfigRead(kTerminationIndex) & kTerminationDone) != 0) return ConfigRead(kTerminationData) & row.mask;
    IgnoreStatus(BootServices().Stall(kPollMicroseconds));
  }
  return std::nullopt;
}

void ChannelText(CHAR16* text, UINT16 question, UINT32 channel) {
  UINT8 mode = 0, flag = 0;
  ReadBoardReadoutMode(&mode, &flag);
  if (mode < 1 || mode > 4 || !ChannelHasMemory[channel]) return;
  if (mode == 1) {
    if (const DramRegisterRow* row = Find(Mode1TimingRows(), question)) {
      FormatString(text, kReadoutChars, u"%5d", Mode1Timing(*row, channel));
    } else if (const DramRegisterRow* termination = Find(Mode1TerminationRows(), question)) {
      if (const std::optional<UINT32> value = Mode1Termination(*termination, channel)) {
        FormatString(text, kReadoutChars, u"%s", TerminationOhms(question, *value));
      }
    }
    return;
  }
  if (const DramRegisterRow* row = Find(NetworkTimingRows(), question)) {
    FormatString(text, kReadoutChars, u"%5d", Field(NetworkRead(ChannelBase(mode, channel) + row->reg), *row));
  }
}

void VoltageText(CHAR16* text, UINT16 question) {
  const VoltageRow* row = FindVoltage(question);
  if (row == nullptr) return;
  auto* voltage = LocateProtocolInterface<BOARD_VOLTAGE_PROTOCOL>(*row->protocol);
  UINT64 mv = 0;
  if (voltage == nullptr || EFI_ERROR(voltage->GetVoltage(&mv))) return;
  const UINT64 volts = mv / 1000, rest = mv % 1000;
  if (mv == 0) {
    FormatString(text, kReadoutChars, u"0.000V");
  } else if (rest < 10) {
    FormatString(text, kReadoutChars, u"%d.00%1dV", volts, rest);
  } else if (rest < 100) {
    FormatString(text, kReadoutChars, u"%d.0%2dV", volts, rest);
  } else {
    FormatString(text, kReadoutChars, u"%d.%3dV", volts, rest);
  }
}

}  // namespace

void ReadBoardReadoutMode(UINT8* mode, UINT8* flag) {
  constexpr UINT8 kModeBits = 0x0F;
  constexpr UINT8 kFlagShift = 7;
  UINT8 value = 0;
  auto* registers = LocateProtocolInterface<BOARD_REGISTERS_PROTOCOL>(BOARD_REGISTERS_PROTOCOL_GUID);
  if (registers == nullptr || EFI_ERROR(registers->ReadByte(registers, kBoardReadoutModeRegister, &value))) value = 0;
  if (mode != nullptr) *mode = value & kModeBits;
  if (flag != nullptr) *flag = value >> kFlagShift;
}

bool GetQuestionReadoutMode(UINT16 question, UINT8* code) {
  UINT8 mode = 0, flag = 0;
  ReadBoardReadoutMode(&mode, &flag);
  bool found = false;
  if (mode == 1) {
    ProbeChannels(mode);
    found = Find(Mode1TimingRows(), question) != nullptr || Find(Mode1TerminationRows(), question) != nullptr;
  } else if (mode >= 2 && mode <= 4) {
    ProbeChannels(mode);
    found = Find(NetworkTimingRows(), question) != nullptr;
  }
  UINT8 result = kRegisterCode;
  if (!found && FindVoltage(question) != nullptr) {
    found = true;
    result = kVoltageCode;
  }
  if (found && code != nullptr) *code = result;
  return found;
}

void FormatDramReadout(UINT16 question, UINT8 kind, CHAR16** text) {
  if (text == nullptr) return;
  PoolPtr<CHAR16> readout = AllocateZeroed<CHAR16>(kReadoutChars);
  if (!readout) return;
  if (kind == kChannelA || kind == kChannelB) {
    ChannelText(readout.Get(), question, kind);
  } else if (kind == kZero) {
    FormatString(readout.Get(), kReadoutChars, u"%3d", 0);
  } else if (kind == kVoltage) {
    VoltageText(readout.Get(), question);
  }
  FreePoolBlock(*text);
  *text = readout.Release();
}
