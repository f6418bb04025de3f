// The TPM state that the board's measured-boot driver publishes, copied
// into "Setup" after defaults are loaded, so that the TPM pages show the
// machine as it is rather than the defaults.
#include "boot/board_hooks.h"
#include "boot/board_variables.h"
#include "engine/variables.h"
#include "platform/board/setup_services.h"
#include "platform/board/tcg_setup_data.h"
#include "platform/bytes.h"
#include "platform/hardware.h"
#include "platform/owned.h"

namespace {

constexpr EFI_GUID kPcrBitmapGuid = {0x70FFF0FF, 0xA543, 0x45B9, {0x8B, 0xE3, 0x1B, 0xDB, 0x90, 0x41, 0x20, 0x80}};
constexpr UINTN kTpmSwitchOffset = 40;
// The first register of the TPM interface floats to all ones without a TPM.
constexpr UINT64 kTpmRegisterWindow = 0xFED40000;
constexpr UINT8 kNoTpmAnswer = 0xFF;

// "Setup" byte := TCG record byte, in the order they are written.
struct ByteCopy {
  UINT8 setupOffset;
  UINT8 recordOffset;
};
constexpr ByteCopy kRecordBytes[] = {{20, 19}, {17, 3},  {9, 4},   {16, 8},  {10, 9},
                                     {11, 10}, {12, 11}, {14, 12}, {15, 13}, {19, 14}};
constexpr UINT8 kMissingTpmOffset = 18;
constexpr UINT8 kPcrBanksOffset = 28;  // five bytes, one a bank
constexpr UINTN kPcrBanks = 5;
constexpr UINT8 kRecordByte23Offset = 25;
constexpr UINTN kRecordByte23 = 23;
constexpr UINT8 kFeatureBitsOffset = 33;  // four masked bits, then bit 4 as 0 or 1
constexpr UINTN kMaskedFeatureBits = 4;
constexpr UINT8 kFeatureBit4Offset = 37;

void SetSetupByte(UINT8 offset, UINT32 value) {
  const UINT8 byte = static_cast<UINT8>(value);
  IgnoreStatus(SetVariableBytes(IndexOf(VariableIndex::Setup), offset, sizeof(byte), &byte));
}

// The TPM switch is on in setup while no TPM answers.
bool TpmMissing(SETUP_SERVICES_PROTOCOL& services) {
  UINT8* setup = nullptr;
  UINTN size = 0;
  if (EFI_ERROR(services.FindVariableCacheByName(u"Setup", &kBoardSetupGuid, &setup, &size)) || setup == nullptr) {
    return false;
  }
  if (ReadAt<UINT8>(ByteSpan(setup, size), kTpmSwitchOffset).value_or(0) == 0) return false;
  return PhysicalRead8(kTpmRegisterWindow) == kNoTpmAnswer;
}

UINT32 ReadPcrBitmap() {
  UINT32 bitmap = 0;
  UINTN size = sizeof(bitmap);
  if (EFI_ERROR(RuntimeServices().GetVariable(u"PCRBitmap", &kPcrBitmapGuid, nullptr, &size, &bitmap)) ||
      size != sizeof(bitmap)) {
    return 0;
  }
  return bitmap;
}

}  // namespace

void MirrorTpmStateIntoSetup() {
  auto* services = LocateProtocolInterface<SETUP_SERVICES_PROTOCOL>(SETUP_SERVICES_PROTOCOL_GUID);
  if (services == nullptr) return;
  const bool missing = TpmMissing(*services);
  const auto* record = LocateProtocolInterface<TCG_SETUP_DATA>(TCG_SETUP_DATA_PROTOCOL_GUID);
  if (record == nullptr) return;
  const UINT32 banks = ReadPcrBitmap();
  for (const ByteCopy& copy : kRecordBytes) SetSetupByte(copy.setupOffset, record->Bytes[copy.recordOffset]);
  SetSetupByte(kMissingTpmOffset, missing ? 1 : 0);
  for (UINTN bank = 0; bank < kPcrBanks; ++bank) {
    SetSetupByte(static_cast<UINT8>(kPcrBanksOffset + bank), banks & (1U << bank));
  }
  SetSetupByte(kRecordByte23Offset, record->Bytes[kRecordByte23]);
  for (UINTN bit = 0; bit < kMaskedFeatureBits; ++bit) {
    SetSetupByte(static_cast<UINT8>(kFeatureBitsOffset + bit), record->Features & (1U << bit));
  }
  SetSetupByte(kFeatureBit4Offset, (record->Features >> kMaskedFeatureBits) & 1);
}
