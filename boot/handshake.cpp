// The POST-to-boot handshake, as named steps of one pass over POST.
#include "boot/handshake.h"

#include "boot/boot_flow_table.h"
#include "boot/bootflow.h"
#include "boot/legacy_order.h"
#include "boot/passwords.h"
#include "boot/post_state.h"
#include "boot/protocol_event.h"
#include "engine/engine.h"
#include "engine/forms_session.h"
#include "engine/post_status.h"
#include "engine/setup_data.h"
#include "engine/strings.h"
#include "engine/upcalls.h"
#include "engine/variables.h"
#include "engine/version_strings.h"
#include "platform/board/setup_request.h"
#include "platform/hardware.h"
#include "platform/uefi/simple_text_out.h"
#include "textui/screen.h"

namespace {

// Moments told to listeners (protocol notifications).
constexpr EFI_GUID kBeforeSetupRequestEventGuid = {
    0xFEF8E123, 0x4A35, 0x404C, {0x94, 0x95, 0xDC, 0xCE, 0x76, 0x37, 0x11, 0xEF}};
constexpr EFI_GUID kBootWaitStartEventGuid = {
    0x1CBFC9B6, 0x7F1E, 0x4E9E, {0x80, 0x1F, 0xFB, 0xCE, 0x4D, 0x92, 0xA7, 0x6D}};
constexpr EFI_GUID kBootWaitEndEventGuid = {
    0xCAD40D6E, 0xC871, 0x4398, {0x91, 0x0D, 0x2D, 0x74, 0xEE, 0x94, 0x71, 0x1A}};
constexpr EFI_GUID kAfterSetupEventGuid = {
    0x03CCB061, 0xCDA8, 0x4C45, {0x96, 0x09, 0xEC, 0xDB, 0xCF, 0xD9, 0xE2, 0x39}};
constexpr EFI_GUID kFirstLaunchReturnedEventGuid = {
    0xC48D651C, 0x9D0E, 0x4CE7, {0xAD, 0x39, 0xED, 0xD1, 0xAB, 0x83, 0x6B, 0x30}};
constexpr EFI_GUID kUpdateRequestVariableGuid = {
    0x96569704, 0xFCF8, 0x4D11, {0x99, 0x72, 0x95, 0xC0, 0xE1, 0xFF, 0x65, 0xB7}};
constexpr EFI_GUID kCmosFailVariableGuid = {
    0xC89DC9C7, 0x5105, 0x472C, {0xA7, 0x43, 0xB1, 0x62, 0x1E, 0x14, 0x2B, 0x41}};
constexpr EFI_GUID kSetupVariableGuid = {0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};

constexpr UINT32 kTimeoutVariableIndex = 2;
constexpr UINT16 kDefaultTimeoutSeconds = 10;
constexpr UINT16 kLargestFiniteTimeout = 0xFFFE;
constexpr UINT64 kUnitsPerTenth = 1'000'000;  // 100 ns units
constexpr UINT64 kKeyboardPollPeriod = 1'000'000;
constexpr UINTN kKeyboardSettleMicroseconds = 1'000'000;
constexpr UINT16 kKeyboardStatusPort = 0x64;
constexpr UINT16 kPostCodePort = 0x80;
constexpr UINT8 kKeyboardOutputFull = 0x01;
constexpr UINTN kPasswordRecordSize = 81;
constexpr EFI_STRING_ID kNoBootOptionStringId = 0x12;
constexpr UINT32 kAllAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
// Bytes of "Setup" that decide the board's setup request.
constexpr UINTN kSetupVariableSize = 449;
constexpr UINTN kSetupPromptEnabled = 4;
constexpr UINTN kSetupPromptMode = 5;
constexpr UINT8 kSetupPromptModeQuiet = 2;
constexpr UINTN kSetupRecoveryKind = 362;
constexpr UINTN kSetupRecoveryArmed = 363;
constexpr UINT8 kSetupRecoveryKindSetup = 11;
constexpr UINTN kCmosFailFlagByte = 1;
constexpr UINTN kLegacyDisabledHighByte = 0xFF00;

UINT8 ReadByteVariable(const CHAR16* name, const EFI_GUID& guid) {
  UINT8 value = 0;
  UINTN size = sizeof(value);
  if (EFI_ERROR(RuntimeServices().GetVariable(name, &guid, nullptr, &size, &value))) return 0;
  return value;
}

void EFIAPI OnBootWaitTimeout(EFI_EVENT, void* context) {
  if (context != nullptr) *static_cast<volatile UINT8*>(context) = 1;
}
void EFIAPI PollKeysOnTimer(EFI_EVENT, void*) { PollPostKeysHook(0, 0); }

bool KeysOrFlowPending() { return PostFlow.EnterSetup != 0 || PostBootFlowCode != 0; }

class Handshake {
 public:
  EFI_STATUS Run();
  EFI_STATUS Nested();

 private:
  void Prepare();
  void DrainKeyboardController();
  void ReadTimeout();
  bool TakeEarlyFlowCode();
  void AskBoardAboutSetup();
  bool RunBootFlow();
  void WaitForBoot();
  bool RunSetupLoop(bool forced);
  void WaitForKeyForever();
  void PrepareToBoot();
  std::optional<UINT16> TakeBootNext();
  enum class WalkEnd { Exhausted, EnterSetup, Leave };
  WalkEnd WalkBootOrder();
  WalkEnd RetryWithoutOptions();
  EFI_STATUS Leave(EFI_STATUS status);

  EFI_STATUS result_ = EFI_UNSUPPORTED;
  UINT16 timeout_ = 0;
  volatile UINT8 waitDone_ = 0;
};

EFI_STATUS Handshake::Leave(EFI_STATUS status) {
  PostBootFlowCode = kBootFlowNormal;
  --PostFlow.HandshakeNesting;
  WriteBootFlowVariable(kBootFlowNormal);
  return status;
}

void Handshake::DrainKeyboardController() {
  // A key pressed before USB came up sits in the controller: give the poll
  // a second to take it before the flow decides anything.
  if (PostFlow.EnterSetup != 0 || ReadBootFlowVariable() != kBootFlowHandoff) return;
  const UINT8 status = IoRead8(kKeyboardStatusPort);
  if ((status & kKeyboardOutputFull) == 0) return;
  EFI_EVENT timer = nullptr;
  IgnoreStatus(CreateTimerEvent(&timer, PollKeysOnTimer, nullptr, TimerPeriodic, kKeyboardPollPeriod, TPL_CALLBACK));
  IoWrite8(kPostCodePort, status);
  IgnoreStatus(BootServices().Stall(kKeyboardSettleMicroseconds));
  PollPostKeysHook(0, 0);
  CloseEventAndClear(&timer);
}

void Handshake::Prepare() {
  if (ReadByteVariable(u"EnterVimoUpdate", kUpdateRequestVariableGuid) == 1) PostBootFlowCode = kBootFlowFirmwareUpdate;
  PostHandshakeStartHook();
  if (ConsoleControl == nullptr) InitConsoleAndSignOn();
  if (VariableCache == nullptr) IgnoreStatus(ReloadVariableCache(&VariableCache, nullptr));
  // From here on the handshake polls the keys itself.
  CloseEventAndClear(&PostFlow.PostKeyPollTimer);
  DrainKeyboardController();
  // Whatever priority POST left behind, the flow runs at application level.
  static_cast<void>(BootServices().RaiseTPL(TPL_HIGH_LEVEL));
  BootServices().RestoreTPL(TPL_APPLICATION);
  RunDeferredPostChecks();
  IgnoreStatus(InitBootOptions());
  InitLanguageList();
  UpdateTitleAndVersionStrings();
  CurrentPostStatus = PostStatus::BootWait;
}

void Handshake::ReadTimeout() {
  UINTN size = 0;
  PoolPtr<UINT8> stored(ReadVariableFromStore(kTimeoutVariableIndex, &size));
  std::optional<UINT16> seconds = ReadAt<UINT16>(ByteSpan(stored.Get(), stored ? size : 0), 0);
  if (!seconds) {
    const UINT16 fallback = kDefaultTimeoutSeconds;
    IgnoreStatus(
        WriteVariableToStore(kTimeoutVariableIndex, reinterpret_cast<const UINT8*>(&fallback), sizeof(fallback)));
    seconds = fallback;
  }
  timeout_ = BootTimeoutTenths(*seconds);
  if (timeout_ == 0) waitDone_ = 1;
  PollPostKeysHook(0, 0);
}

// False when the flow must leave at once.
bool Handshake::TakeEarlyFlowCode() {
  if (!KeysOrFlowPending()) return true;
  const UINT32 stored = ReadBootFlowVariable();
  if (stored == kBootFlowHandoff) {
    if (PostBootFlowCode != kBootFlowHandoff || PostFlow.EnterSetup != 0) return false;
    PostBootFlowCode = kBootFlowNormal;
  } else if (stored == kBootFlowNormal) {
    WriteBootFlowVariable(PostBootFlowCode);
  } else {
    PostBootFlowCode = kBootFlowNormal;
  }
  return true;
}

void Handshake::AskBoardAboutSetup() {
  SignalProtocolEvent(kBeforeSetupRequestEventGuid);
  auto* request = LocateProtocolInterface<BOARD_SETUP_REQUEST_PROTOCOL>(BOARD_SETUP_REQUEST_PROTOCOL_GUID);
  if (request == nullptr) return;
  UINT8 setup[kSetupVariableSize] = {};
  if (ReadBootFlowVariable() == kBootFlowHandoff) {
    UINTN size = sizeof(setup);
    const bool haveSetup =
        !EFI_ERROR(RuntimeServices().GetVariable(u"Setup", &kSetupVariableGuid, nullptr, &size, setup));
    if (!haveSetup) __builtin_memset(setup, 0, sizeof(setup));
    if (haveSetup && setup[kSetupPromptEnabled] != 0 && setup[kSetupPromptMode] != kSetupPromptModeQuiet) {
      request->Prepare();
    }
    request->RequestFlag = 0;
  } else {
    request->Prepare();
  }
  auto* check = LocateProtocolInterface<BOARD_SETUP_REQUEST_CHECK_PROTOCOL>(BOARD_SETUP_REQUEST_CHECK_PROTOCOL_GUID);
  if (check == nullptr || EFI_ERROR(check->Check(request))) return;
  const bool recovery = setup[kSetupRecoveryArmed] == 1 && setup[kSetupRecoveryKind] == kSetupRecoveryKindSetup;
  if (request->RequestFlag != 1 && request->SecondRequestFlag != 1 && !recovery) return;
  ClearGraphicsScreen();
  InvalidateBgrt();
  UINT8 enter = 0;
  const EFI_STATUS answer = request->AskUser(&enter);
  if (StatusValue(answer) == kBoardSetupRequestEnter || enter == 1) {
    PostFlow.EnterSetup = 1;
    PostBootFlowCode = kBootFlowNormal;
    WriteBootFlowVariable(kBootFlowNormal);
  }
  UINT8 cmos[2] = {};
  UINTN size = sizeof(cmos);
  if (EFI_ERROR(RuntimeServices().GetVariable(u"CMOSfailflag", &kCmosFailVariableGuid, nullptr, &size, cmos)) ||
      size <= kCmosFailFlagByte || cmos[kCmosFailFlagByte] != 1) {
    return;
  }
  cmos[kCmosFailFlagByte] = 0;
  IgnoreStatus(
      RuntimeServices().SetVariable(u"CMOSfailflag", &kCmosFailVariableGuid, kAllAttributes, sizeof(cmos), cmos));
}

// False when the flow must leave at once.
bool Handshake::RunBootFlow() {
  result_ = ProcessBootFlow();
  if (result_ == EFI_UNSUPPORTED) {
    timeout_ = kWaitForever;
    PostFlow.SetupOnly = 1;
  } else if (result_ == EFI_NOT_STARTED) {
    waitDone_ = 1;
  }
  if (PostBootFlowCode != kBootFlowHandoff) {
    PostBootFlowCode = kBootFlowNormal;
    return true;
  }
  // A single launch may not pass a first password that nobody gave.
  return !(PostFlow.SystemAccess == AccessLevel::None && (GetInstalledPasswords() & kFirstPasswordInstalled) != 0);
}

void Handshake::WaitForBoot() {
  EFI_EVENT timer = nullptr;
  if (timeout_ != kWaitForever) {
    IgnoreStatus(CreateTimerEvent(&timer, OnBootWaitTimeout, const_cast<UINT8*>(&waitDone_), TimerRelative,
                                  timeout_ * kUnitsPerTenth, TPL_CALLBACK));
  }
  SignalProtocolEvent(kBootWaitStartEventGuid);
  while (waitDone_ == 0) {
    if (KeysOrFlowPending()) {
      waitDone_ = 1;
    } else {
      PollPostKeysHook(0, 0);
      PostWaitLoopHook();
    }
  }
  SignalProtocolEvent(kBootWaitEndEventGuid);
  CloseEventAndClear(&timer);
  if (PostFlow.SetupOnly == 0 && PostBootFlowCode != kBootFlowNormal) {
    WriteBootFlowVariable(PostBootFlowCode);
    result_ = ProcessBootFlow();
  }
}

// With only the first password, setup never opens: rather than spin, the
// machine waits on the keyboard until it is reset.
void Handshake::WaitForKeyForever() {
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL* input = SystemTable().ConIn;
  for (;;) {
    UINTN index = 0;
    if (input == nullptr || EFI_ERROR(BootServices().WaitForEvent(1, &input->WaitForKey, &index))) {
      IgnoreStatus(BootServices().Stall(kKeyboardSettleMicroseconds));
      continue;
    }
    EFI_INPUT_KEY key{};
    IgnoreStatus(input->ReadKeyStroke(input, &key));
  }
}

// False when a nested call must return after its session.
bool Handshake::RunSetupLoop(bool forced) {
  for (;;) {
    PostFlow.EnterSetup = (forced || PostFlow.EnterSetup != 0) && PostFlow.SystemAccess != AccessLevel::User ? 1 : 0;
    if (PostFlow.EnterSetup != 0) {
      // A model loaded for the single-option flow holds one option: a save
      // from it would cut "BootOrder" down to that option.
      if (BootOptions.SingleOptionOnly) IgnoreStatus(InitAllBootOptions());
      PostFlow.PostManagerReady = 0;
      PostFlow.SetupSessionActive = 1;
      if (CurrentPostStatus != PostStatus::BootMenu) CurrentPostStatus = PostStatus::SetupEntry;
      if (SystemTable().ConIn != nullptr) IgnoreStatus(SystemTable().ConIn->Reset(SystemTable().ConIn, FALSE));
      result_ = RunSetupSession();
      SignalProtocolEvent(kAfterSetupEventGuid);
      PostFlow.SetupSessionActive = 0;
      PostFlow.PostManagerReady = 1;
    }
    if (PostFlow.HandshakeNesting != 1) return false;
    if (PostFlow.SetupOnly == 0) return true;
    if (PostFlow.SystemAccess == AccessLevel::User) WaitForKeyForever();
    forced = true;
  }
}

void Handshake::PrepareToBoot() {
  UINTN size = 0;
  PoolPtr<UINT8> password(GetVariableCopy(IndexOf(VariableIndex::Password), nullptr, nullptr, nullptr, &size));
  if (!password || size < kPasswordRecordSize) IgnoreStatus(CleanupEngineResources(ReloadSetupData()));
  CurrentPostStatus = PostStatus::Booting;
  BeforeBootHook();
}

// "BootNext" is deleted before its option runs, so that it is used once
// even when the launch fails. A value of another size stays untouched.
std::optional<UINT16> Handshake::TakeBootNext() {
  UINT16 number = 0;
  UINTN size = sizeof(number);
  if (EFI_ERROR(RuntimeServices().GetVariable(u"BootNext", &EFI_GLOBAL_VARIABLE, nullptr, &size, &number)) ||
      size != sizeof(number)) {
    return std::nullopt;
  }
  IgnoreStatus(RuntimeServices().SetVariable(u"BootNext", &EFI_GLOBAL_VARIABLE, kAllAttributes, 0, nullptr));
  return number;
}

Handshake::WalkEnd Handshake::RetryWithoutOptions() {
  EFI_STATUS failure = ProcessBootFlowFailure();
  while (failure == EFI_NOT_STARTED) {
    PoolPtr<CHAR16> text(GetHiiString(kEngineHiiHandleAlias, kNoBootOptionStringId, nullptr));
    EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = SystemTable().ConOut;
    if (text && out != nullptr) IgnoreStatus(out->OutputString(out, text.Get()));
    EFI_SIMPLE_TEXT_INPUT_PROTOCOL* input = SystemTable().ConIn;
    UINTN index = 0;
    if (input != nullptr) IgnoreStatus(BootServices().WaitForEvent(1, &input->WaitForKey, &index));
    PollPostKeysHook(0, 0);
    if (PostFlow.EnterSetup != 0) return WalkEnd::EnterSetup;
    failure = ProcessBootFlowFailure();
    PostBootFlowCode = kBootFlowNormal;
  }
  return WalkEnd::Exhausted;
}

Handshake::WalkEnd Handshake::WalkBootOrder() {
  UINTN size = 0;
  PoolPtr<UINT8> stored(static_cast<UINT8*>(GetVariableAlloc(u"BootOrder", EFI_GLOBAL_VARIABLE, nullptr, &size)));
  const std::span<const UINT16> order(reinterpret_cast<const UINT16*>(stored.Get()),
                                      stored ? size / sizeof(UINT16) : 0);
  const UINTN count = CountLeadingActiveEntries(order);
  if (count == 0) return RetryWithoutOptions();
  UINTN legacySize = 0;
  PoolPtr<UINT8> legacy;
  for (bool firstReturned = false;;) {
    for (UINTN j = 0; j < count; ++j) {
      const BootOptionRecord* option = FindBootOption(order[j]);
      if (option == nullptr || !option->IsActive()) continue;
      if (option->IsLegacy()) {
        legacySize = 0;
        legacy.Reset(GetVariableCopy(IndexOf(VariableIndex::LegacyDevOrder), u"LegacyDevOrder",
                                     &kLegacyDevOrderVariableGuid, nullptr, &legacySize));
        if (LegacyGroupDisabled(ByteSpan(legacy.Get(), legacy ? legacySize : 0), option->LegacyGroupOffset)) continue;
      }
      result_ = BootOptionByNumber(order[j], order.data() + j, count - j);
      if (!firstReturned) {
        firstReturned = true;
        SignalProtocolEvent(kFirstLaunchReturnedEventGuid);
        if (PostBootFlowCode == kBootFlowHandoff) return WalkEnd::Leave;
      }
    }
    if (ProcessBootFlowFailure() != EFI_NOT_STARTED) return WalkEnd::Exhausted;
    PollPostKeysHook(0, 0);
    if (PostFlow.EnterSetup != 0) return WalkEnd::EnterSetup;
  }
}

EFI_STATUS Handshake::Nested() {
  if (!RunSetupLoop(true)) --PostFlow.HandshakeNesting;
  return result_;
}

EFI_STATUS Handshake::Run() {
  Prepare();
  ReadTimeout();
  if (!TakeEarlyFlowCode()) return Leave(EFI_UNSUPPORTED);
  AskBoardAboutSetup();
  if (!RunBootFlow()) return Leave(EFI_UNSUPPORTED);
  WaitForBoot();
  bool forced = false;
  for (;;) {
    if (!RunSetupLoop(forced)) {
      --PostFlow.HandshakeNesting;
      return result_;
    }
    forced = false;
    PrepareToBoot();
    if (const std::optional<UINT16> next = TakeBootNext()) {
      if (PostBootFlowCode == kBootFlowHandoff) return Leave(result_);
      result_ = BootOptionByNumber(*next, nullptr, 0);
    }
    const WalkEnd end = WalkBootOrder();
    if (end == WalkEnd::Leave) return Leave(result_);
    if (end == WalkEnd::EnterSetup) continue;
    // Every option failed: setup opens, unless only the first password was
    // given; then the legacy boot is tried and the boot starts over.
    forced = PostFlow.SystemAccess != AccessLevel::User;
    if (!forced && !EFI_ERROR(LocateLegacyBios())) IgnoreStatus(LegacyBootDevicePath({}));
  }
}

}  // namespace

UINT16 BootTimeoutTenths(UINT16 seconds) {
  if (seconds == kWaitForever) return kWaitForever;
  if (seconds >= kLargestFiniteTimeout / 10) return kLargestFiniteTimeout;
  return static_cast<UINT16>(seconds * 10);
}

UINTN CountLeadingActiveEntries(std::span<const UINT16> order) {
  UINTN count = 0;
  while (count < order.size()) {
    const BootOptionRecord* option = FindBootOption(order[count]);
    if (option == nullptr || !option->IsActive()) break;
    ++count;
  }
  return count;
}

bool LegacyGroupDisabled(ByteSpan devOrder, UINT64 offset) {
  if (offset > devOrder.size()) return true;
  const std::optional<UINT16> length = ReadAt<UINT16>(devOrder, offset + kLegacyGroupLengthOffset);
  const std::optional<UINT16> first = ReadAt<UINT16>(devOrder, offset + kLegacyGroupEntriesOffset);
  if (!length || *length == 0 || *length >= devOrder.size() || !first) return true;
  return (*first & kLegacyDisabledHighByte) != 0;
}

EFI_STATUS EFIAPI PostManagerHandshake() {
  Handshake handshake;
  if (++PostFlow.HandshakeNesting > 1) return handshake.Nested();
  return handshake.Run();
}
