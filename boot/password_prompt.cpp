// The password prompt at POST and at setup entry. The typed text lives only
// in this file's stack buffers and is wiped before they go; nothing of it is
// reported or logged.
#include <algorithm>
#include <array>

#include "boot/bootflow.h"
#include "boot/launch.h"
#include "boot/passwords.h"
#include "boot/protocol_event.h"
#include "engine/engine.h"
#include "engine/firmware_services.h"
#include "engine/hooks.h"
#include "engine/strings.h"
#include "platform/board/password_policy.h"
#include "platform/owned.h"
#include "textui/screen.h"
#include "textui/text_draw.h"

namespace {

constexpr EFI_GUID kPromptStartEventGuid = {
    0x073E7E01, 0x2611, 0x4E85, {0xB8, 0x96, 0xA3, 0xB6, 0x76, 0x7C, 0xBA, 0x00}};
constexpr EFI_GUID kUserLevelEventGuid = {0xAB1404CA, 0x4801, 0x4208, {0x98, 0xBF, 0x30, 0xD5, 0x21, 0xDA, 0xD4, 0xD3}};
constexpr EFI_GUID kSupervisorLevelEventGuid = {
    0x541D5A75, 0x95EE, 0x43C7, {0x9E, 0x5D, 0x23, 0x94, 0xDC, 0x48, 0x62, 0x49}};
constexpr EFI_GUID kPromptFailedEventGuid = {
    0xD69240C0, 0xDD40, 0x4F2D, {0x98, 0x63, 0x48, 0x48, 0xDA, 0x6E, 0x61, 0x5F}};
constexpr EFI_GUID kPromptEndEventGuid = {0xB9B038B0, 0xE2B6, 0x4AAB, {0x94, 0x35, 0x41, 0x65, 0xEC, 0xFE, 0xD0, 0x32}};
constexpr EFI_GUID kSystemAccessVariableGuid = {
    0xE770BB69, 0xBCB4, 0x4D04, {0x9E, 0x97, 0x23, 0xFF, 0x94, 0x56, 0xFE, 0xAC}};
constexpr EFI_GUID kCheckUserPasswordVariableGuid = {
    0xEF08280A, 0xBC68, 0x491B, {0xAB, 0x3B, 0x59, 0x25, 0x62, 0xDA, 0xE5, 0x83}};

constexpr EFI_STRING_ID kEnterPasswordStringId = 0x13;
constexpr EFI_STRING_ID kInvalidPasswordStringId = 0x14;
constexpr UINT32 kPasswordVerificationCode = 0x03051006;
constexpr UINT32 kInvalidPasswordCode = 0x03051001;
constexpr UINT32 kMessageWidth = 20;
constexpr UINTN kAttemptsPerCheck = 3;
constexpr UINT32 kBootServiceVolatile = EFI_VARIABLE_BOOTSERVICE_ACCESS;

using TypedText = std::array<CHAR16, kPasswordChars + 1>;

// The typed text must not outlive the comparison.
void Wipe(TypedText& text) {
  volatile CHAR16* cells = text.data();
  for (UINTN i = 0; i < text.size(); ++i) cells[i] = 0;
}

UINT32 BoxWidth() {
  PoolPtr<CHAR16> message(GetHiiString(kEngineHiiHandleAlias, kInvalidPasswordStringId, nullptr));
  const UINTN columns = message ? TextCellWidth(message.Get()) : 0;
  return std::max<UINT32>(kMessageWidth, static_cast<UINT32>(columns));
}

AccessLevel MatchAgainstStoredRecord(const TypedText& typed) {
  UINTN size = 0;
  PoolPtr<UINT8> record(GetPasswordVariable(&size));
  if (!record) return AccessLevel::None;
  return MatchPassword(ByteSpan(record.Get(), size), std::u16string_view(typed.data()));
}

// A failed check never returns to the boot: the machine waits on the
// keyboard until it is reset. Without a keyboard to wait on, it resets.
void HaltUntilReset() {
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL* input = SystemTable().ConIn;
  for (;;) {
    if (input == nullptr || EFI_ERROR(WaitForKeyEvent(input->WaitForKey))) break;
    EFI_INPUT_KEY key{};
    IgnoreStatus(input->ReadKeyStroke(input, &key));
  }
  RuntimeServices().ResetSystem(EfiResetCold, EFI_SECURITY_VIOLATION, 0, nullptr);
}

// Three attempts; a check that nobody passes halts.
AccessLevel RunThreeAttempts() {
  UINTN attempts = kAttemptsPerCheck;
  const AccessLevel level = PromptForPassword(&attempts);
  if (level == AccessLevel::None) HaltUntilReset();
  return level;
}

UINT8 ReadByteVariable(const CHAR16* name, const EFI_GUID& guid) {
  UINT8 value = 0;
  UINTN size = sizeof(value);
  if (EFI_ERROR(RuntimeServices().GetVariable(name, &guid, nullptr, &size, &value))) return 0;
  return value;
}

}  // namespace

constinit const BOARD_PASSWORD_POLICY* BoardPasswordPolicy = nullptr;

void SetSystemAccessLevel(AccessLevel level) {
  PostFlow.SystemAccess = level;
  if (level == AccessLevel::None) return;
  const UINT8 restricted = level == AccessLevel::User ? 1 : 0;
  IgnoreStatus(RuntimeServices().SetVariable(u"SystemAccess", &kSystemAccessVariableGuid, kBootServiceVolatile,
                                             sizeof(restricted), const_cast<UINT8*>(&restricted)));
}

AccessLevel PromptForPassword(UINTN* attempts) {
  SignalProtocolEvent(kPromptStartEventGuid);
  IgnoreStatus(ReportStatusCode(kStatusCodeProgress, kPasswordVerificationCode));
  PollPostKeysHook(0, 0);
  if (SystemTable().ConIn != nullptr) IgnoreStatus(SystemTable().ConIn->Reset(SystemTable().ConIn, FALSE));
  TextScreenBuffer* saved = SaveScreenBuffer();
  const PasswordField field = DrawPasswordBox(kEnterPasswordStringId, BoxWidth());
  const UINT8 installed = GetInstalledPasswords();
  AccessLevel level = AccessLevel::None;
  TypedText typed{};
  while (*attempts != 0) {
    const EFI_STATUS read = ReadMaskedString(typed, kPasswordChars, field);
    if (read == EFI_ABORTED) continue;
    if (read == EFI_TIMEOUT) break;
    level = MatchAgainstStoredRecord(typed);
    Wipe(typed);
    if (level != AccessLevel::None) break;
    --*attempts;
    ShowPasswordMessage(kMessageWidth, kInvalidPasswordStringId, field, *attempts != 0);
  }
  Wipe(typed);
  if (level != AccessLevel::None) {
    ClearScreen();
    FlushScreenBuffer();
    if ((installed & kSecondPasswordInstalled) == 0) level = AccessLevel::Supervisor;
    SetSystemAccessLevel(level);
    SignalProtocolEvent(level == AccessLevel::Supervisor ? kSupervisorLevelEventGuid : kUserLevelEventGuid);
  } else {
    SignalProtocolEvent(kPromptFailedEventGuid);
    IgnoreStatus(ReportStatusCode(kStatusCodeError | kStatusCodeErrorMajor, kInvalidPasswordCode));
    ShowPasswordMessage(kMessageWidth, kInvalidPasswordStringId, field, false);
  }
  SignalProtocolEvent(kPromptEndEventGuid);
  RestoreScreenBuffer(saved);
  return level;
}

UINT8 PasswordCheckAtPost() {
  if (DeferUntilConsolesConnected()) return 0;
  if (PostFlow.SystemAccess != AccessLevel::None) return 0;
  if ((GetInstalledPasswords() & kFirstPasswordInstalled) == 0) return 0;
  return RunThreeAttempts() != AccessLevel::None ? 1 : 0;
}

void PasswordCheckAtSetupEntry() {
  if (PostFlow.SystemAccess != AccessLevel::None) return;
  if ((GetInstalledPasswords() & kSecondPasswordInstalled) == 0) {
    SetSystemAccessLevel(AccessLevel::Supervisor);
    return;
  }
  static_cast<void>(RunThreeAttempts());
}

// Without the board's policy the first password is always asked for: a
// password that someone installed is never skipped.
UINT8 CheckUserPasswordAtPost() {
  const BOARD_PASSWORD_POLICY* policy = BoardPasswordPolicy;
  const bool asked = policy == nullptr || policy->SkipAtPost == 0 || policy->AlwaysAsk == 1 ||
                     ReadByteVariable(u"CheckUserPSW", kCheckUserPasswordVariableGuid) != 0;
  return asked ? PasswordCheckAtPost() : 0;
}
