// The password prompt of locked drives at POST: the user password (three
// tries, Escape goes on to the master password), then the master password
// when the drive takes it, five attempts in all. The typed text is wiped
// whatever way the prompt ends.
#include <algorithm>

#include "boot/drive_security.h"
#include "boot/launch.h"
#include "boot/passwords.h"
#include "boot/protocol_event.h"
#include "engine/engine.h"
#include "engine/firmware_services.h"
#include "engine/hooks.h"
#include "engine/strings.h"
#include "platform/owned.h"
#include "platform/uefi/simple_text_out.h"
#include "textui/graphics.h"
#include "textui/screen.h"
#include "textui/text_draw.h"

namespace {

constexpr EFI_GUID kPromptStartGuid = {0x8E8D584A, 0x6E32, 0x44BF, {0xB9, 0x6E, 0x1D, 0x27, 0x07, 0xC4, 0xEB, 0x5C}};
constexpr EFI_GUID kPromptEndGuid = {0xE22AF903, 0xFD6F, 0x4D22, {0x94, 0xCE, 0xF8, 0x49, 0xC6, 0x14, 0xC3, 0x45}};

constexpr EFI_STRING_ID kInvalidPasswordId = 20;
constexpr EFI_STRING_ID kLockedId = 157;
constexpr EFI_STRING_ID kUserPromptId = 159;
constexpr EFI_STRING_ID kMasterPromptId = 160;
constexpr EFI_STRING_ID kPowerCycleId = 161;
constexpr EFI_STRING_ID kEscapeHintId = 162;
constexpr UINT32 kMinFieldColumns = 32;
constexpr UINTN kUserTries = 3;
constexpr UINTN kAllAttempts = 5;
constexpr UINT32 kInvalidDrivePasswordCode = 0x03051004;
constexpr UINTN kPlainAttribute = 0x0F;

UINT32 StringColumns(EFI_STRING_ID id) {
  PoolPtr<CHAR16> text(GetHiiString(kEngineHiiHandleAlias, id, nullptr));
  return text ? static_cast<UINT32>(TextCellWidth(text.Get())) : 0;
}

// The typed text; wiped and freed on every way out of the prompt.
class TypedPassword {
 public:
  TypedPassword() : text_(AllocateZeroed<CHAR16>(kHddPasswordBytes)) {}
  ~TypedPassword() { Wipe(); }
  TypedPassword(const TypedPassword&) = delete;
  TypedPassword& operator=(const TypedPassword&) = delete;
  explicit operator bool() const { return static_cast<bool>(text_); }
  std::span<CHAR16> Buffer() { return {text_.Get(), kHddPasswordBytes}; }
  const CHAR16* Text() const { return text_.Get(); }
  void Wipe() {
    if (text_) __builtin_memset(static_cast<void*>(text_.Get()), 0, kHddPasswordBytes * sizeof(CHAR16));
  }

 private:
  PoolPtr<CHAR16> text_;
};

bool CountExpired(const HddSecurityDeviceRecord& drive) {
  auto* security = reinterpret_cast<HDD_SECURITY_PROTOCOL*>(drive.Protocol);
  UINT16 status = 0;
  return !EFI_ERROR(security->GetSecurityStatus(security, &status)) && (status & kHddSecurityCountExpired) != 0;
}

void ShowExpired(EFI_STRING_ID nameId) {
  const UINT32 width = StringColumns(kPowerCycleId);
  const PasswordField field = DrawPasswordBox(nameId, width);
  ShowPasswordMessage(width, kPowerCycleId, field, true);
}

enum class Stage { Unlocked, Failed, Escaped, Expired };

struct Attempts {
  UINTN used = 0;
};

Stage AskUser(EFI_STRING_ID nameId, HddSecurityDeviceRecord& drive, TypedPassword& typed, Attempts& attempts,
              PasswordField field, UINT32 width) {
  for (UINTN tries = 0; tries < kUserTries; ++tries) {
    if (CountExpired(drive)) {
      ShowExpired(nameId);
      return Stage::Expired;
    }
    ShowPasswordMessage(width, kUserPromptId, {field.Column, field.Row - 1}, false);
    ShowPasswordMessage(width, kEscapeHintId, {field.Column, field.Row + 1}, false);
    const EFI_STATUS read = ReadMaskedString(typed.Buffer(), kHddPasswordChars, field);
    if (read == EFI_ABORTED) return Stage::Escaped;
    if (EFI_ERROR(read)) return Stage::Failed;
    const EFI_STATUS unlocked = UnlockHddPassword(typed.Text(), drive, true);
    typed.Wipe();
    if (!EFI_ERROR(unlocked)) return Stage::Unlocked;
    ++attempts.used;
    if (tries + 1 < kUserTries) ShowPasswordMessage(width, kInvalidPasswordId, field, true);
  }
  return Stage::Failed;
}

Stage AskMaster(EFI_STRING_ID nameId, HddSecurityDeviceRecord& drive, TypedPassword& typed, Attempts& attempts) {
  ClearScreen();
  const UINT32 width = std::max(StringColumns(kMasterPromptId), kMinFieldColumns);
  const PasswordField field = DrawPasswordBox(nameId, width);
  while (attempts.used < kAllAttempts) {
    if (CountExpired(drive)) {
      ShowExpired(nameId);
      return Stage::Expired;
    }
    ShowPasswordMessage(width, kMasterPromptId, {field.Column, field.Row - 1}, false);
    const EFI_STATUS read = ReadMaskedString(typed.Buffer(), kHddPasswordChars, field);
    if (EFI_ERROR(read)) return Stage::Escaped;
    const EFI_STATUS unlocked = UnlockHddPassword(typed.Text(), drive, false);
    typed.Wipe();
    if (!EFI_ERROR(unlocked)) return Stage::Unlocked;
    if (++attempts.used < kAllAttempts) ShowPasswordMessage(width, kInvalidPasswordId, field, true);
  }
  return Stage::Failed;
}

bool MasterOffered(HddSecurityDeviceRecord& drive, bool* flagsRead) {
  auto* security = reinterpret_cast<HDD_SECURITY_PROTOCOL*>(drive.Protocol);
  UINT32 flags = 0;
  *flagsRead = !EFI_ERROR(security->GetPasswordFlags(security, &flags));
  return *flagsRead && (flags & kHddMasterPasswordUsable) != 0;
}

// The drive stays locked: said on the screen and in the status codes.
void ReportLocked(UINT32 width, PasswordField field) {
  ShowPasswordMessage(width, kLockedId, field, true);
  IgnoreStatus(ReportStatusCode(kStatusCodeError | kStatusCodeErrorMajor, kInvalidDrivePasswordCode));
}

void EndPrompt() {
  SignalProtocolEvent(kPromptEndGuid);
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = SystemTable().ConOut;
  if (out != nullptr) {
    IgnoreStatus(out->EnableCursor(out, FALSE));
    IgnoreStatus(out->SetAttribute(out, kPlainAttribute));
  }
  ClearScreen();
}

// The prompt of one drive up to its end screen.
void PromptDrive(EFI_STRING_ID nameId, HddSecurityDeviceRecord& drive) {
  const UINT32 width = std::max(StringColumns(kUserPromptId), kMinFieldColumns);
  const PasswordField field = DrawPasswordBox(nameId, StringColumns(kEscapeHintId));
  TypedPassword typed;
  if (!typed) return;
  Attempts attempts;
  const Stage user = AskUser(nameId, drive, typed, attempts, field, width);
  if (user == Stage::Unlocked || user == Stage::Expired) return;
  if (user == Stage::Failed) ShowPasswordMessage(width, kInvalidPasswordId, field, true);
  bool flagsRead = false;
  const bool master = MasterOffered(drive, &flagsRead);
  Stage stage = Stage::Failed;
  if (master && attempts.used < kAllAttempts) stage = AskMaster(nameId, drive, typed, attempts);
  if (stage == Stage::Unlocked || stage == Stage::Expired) return;
  if (!flagsRead || master || attempts.used >= kAllAttempts) ReportLocked(width, field);
}

}  // namespace

void HddPasswordBytes(const CHAR16* text, UINT8 (&bytes)[kHddPasswordBytes]) {
  __builtin_memset(bytes, 0, sizeof(bytes));
  for (UINTN i = 0; text != nullptr && i < kHddPasswordChars && text[i] != 0; ++i) {
    CHAR16 c = text[i];
    if (c >= u'a' && c <= u'z') c = static_cast<CHAR16>(c - u'a' + u'A');
    bytes[i] = static_cast<UINT8>(c);
  }
}

EFI_STATUS UnlockHddPassword(const CHAR16* text, HddSecurityDeviceRecord& drive, bool user) {
  auto* security = reinterpret_cast<HDD_SECURITY_PROTOCOL*>(drive.Protocol);
  UINT8 password[kHddPasswordBytes];
  HddPasswordBytes(text, password);
  const HddPasswordType type = user ? HddPasswordType::User : HddPasswordType::Master;
  if (security == nullptr || EFI_ERROR(security->Unlock(security, type, password))) {
    __builtin_memset(password, 0, sizeof(password));
    return EFI_ACCESS_DENIED;
  }
  // Kept for clearing the password from setup without asking for it again.
  __builtin_memcpy(drive.Password, password, sizeof(password));
  __builtin_memset(password, 0, sizeof(password));
  drive.Locked = 0;
  if (!user) drive.UnlockedWithMaster = 1;
  return EFI_SUCCESS;
}

void UnlockDriveAtPost(EFI_STRING_ID nameId, HddSecurityDeviceRecord& drive) {
  PollPostKeysHook(0, 0);
  if (EFI_SIMPLE_TEXT_INPUT_PROTOCOL* input = SystemTable().ConIn) IgnoreStatus(input->Reset(input, FALSE));
  SignalProtocolEvent(kPromptStartGuid);
  PromptDrive(nameId, drive);
  EndPrompt();
}

void UnlockHddsAtPost() {
  UINT32 width = 0;
  UINT32 height = 0;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL* screen = CaptureScreenToBlt(&width, &height);
  EnumerateHddSecurityDevices();
  for (UINT16 i = 0; DriveSecurity.Frozen == 0 && i < DriveSecurity.Count; ++i) {
    HddSecurityDeviceRecord& drive = DriveSecurity.Devices[i];
    if (drive.Locked == 0 || drive.Prompted != 0) continue;
    drive.Prompted = 1;
    UnlockDriveAtPost(drive.DisplayNameId, drive);
  }
  IdeSecDevRecord record{};
  record.Count = DriveSecurity.Count;
  IgnoreStatus(RuntimeServices().SetVariable(u"IDESecDev", &kIdeSecDevGuid, EFI_VARIABLE_BOOTSERVICE_ACCESS,
                                             sizeof(record), &record));
  if (screen != nullptr) RestoreScreenFromBlt(screen, width, height);
}

void PollHddSecurityProtocols() {
  if (DriveSecurity.Frozen != 0) return;
  HandleBuffer drives = HandleBuffer::Locate(HDD_SECURITY_PROTOCOL_GUID);
  for (EFI_HANDLE handle : drives.Handles()) {
    auto* security = HandleProtocolOn<HDD_SECURITY_PROTOCOL>(handle, HDD_SECURITY_PROTOCOL_GUID);
    if (security != nullptr && !EFI_ERROR(security->FreezeLock(security))) DriveSecurity.Frozen = 1;
  }
  if (DriveSecurity.Frozen != 0) CloseHddSecurityNotify();
}
