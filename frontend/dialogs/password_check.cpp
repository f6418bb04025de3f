// Checking what was typed into the password dialog against the question's
// rules and its stored value, and storing or clearing the password.
#include <algorithm>
#include <cstring>
#include <optional>

#include "boot/drive_security.h"
#include "boot/passwords.h"
#include "engine/control_callbacks.h"
#include "engine/control_values.h"
#include "engine/ifr_access.h"
#include "engine/ifr_records.h"
#include "engine/memory.h"
#include "engine/variables.h"
#include "frontend/dialogs/password_dialog.h"
#include "frontend/page_display.h"
#include "frontend/row_refresh.h"
#include "platform/owned.h"
#include "textui/postmanager.h"

namespace {

// The setup password variable and the drive passwords compare upper-cased.
constexpr UINT32 kSetupPasswordVariable = 5;

struct Question {
  const ControlRecord* control;
  UINT32 variable;
  UINT16 offset;
  UINT16 width;  // bytes of the stored value
  UINTN minimum;
  UINTN maximum;
};

std::optional<Question> QuestionOf(const ItemDescriptor* descriptor) {
  const ControlRecord* control = descriptor != nullptr ? descriptor->Control() : nullptr;
  if (control == nullptr) return std::nullopt;
  const UINT8* opcode = OpcodeOf(*control);
  return Question{control,
                  control->VariableIndex,
                  GetQuestionVarOffset(opcode),
                  GetQuestionWidth(opcode),
                  static_cast<UINTN>(GetQuestionMinimum(opcode)),
                  static_cast<UINTN>(GetQuestionMaximum(opcode))};
}

void Wipe(CHAR16*& text) {
  if (text == nullptr) return;
  volatile CHAR16* p = text;
  while (*p != 0) *p++ = 0;
  FreePoolBlock(text);
  text = nullptr;
}

// A copy of one box's text in a zeroed block of the question's width, so
// that it compares and stores over exactly that many bytes.
class Entry {
 public:
  Entry(const CHAR16* typed, const Question& question) : bytes_(question.width) {
    text_ = AllocateZeroed<CHAR16>(question.width / sizeof(CHAR16) + 1);
    if (!text_ || typed == nullptr) return;
    length_ = std::min<UINTN>(StringLength(typed), question.width / sizeof(CHAR16));
    std::memcpy(text_.Get(), typed, length_ * sizeof(CHAR16));
    const bool upper = question.variable == kSetupPasswordVariable || question.variable == kDriveSecurityVariableIndex;
    if (upper && length_ != 0) UpperCaseString(text_.Get(), length_);
  }
  ~Entry() {
    if (text_) std::memset(text_.Get(), 0, bytes_);
  }
  Entry(const Entry&) = delete;
  Entry& operator=(const Entry&) = delete;

  bool Valid() const { return static_cast<bool>(text_); }
  CHAR16* Text() const { return text_.Get(); }
  UINTN Length() const { return length_; }
  bool Within(const Question& question) const { return length_ >= question.minimum && length_ <= question.maximum; }
  bool SameAs(const Entry& other) const {
    return length_ == other.length_ && std::memcmp(text_.Get(), other.text_.Get(), length_ * sizeof(CHAR16)) == 0;
  }

 private:
  PoolPtr<CHAR16> text_;
  UINTN length_ = 0;
  UINTN bytes_;
};

bool IsDrive(const Question& question) { return question.variable == kDriveSecurityVariableIndex; }

// The stored form of a text: encoded when the question keeps its value so;
// an empty text is stored as it is, which clears the password.
bool StoredFormMatches(const Question& question, const Entry& typed) {
  auto stored = AllocateZeroed<uint8_t>(question.width);
  if (!stored || EFI_ERROR(GetVariableBytes(question.variable, question.offset, question.width, stored.Get(), false))) {
    return false;
  }
  const bool encoded = IsEncodedPasswordControl(*question.control) != 0;
  PoolPtr<CHAR16> copy(encoded ? EncodePasswordCopy(typed.Text(), question.width) : nullptr);
  const CHAR16* form = encoded && copy ? copy.Get() : typed.Text();
  const bool same = std::memcmp(stored.Get(), form, question.width) == 0;
  if (copy && copy.Get() != typed.Text()) std::memset(copy.Get(), 0, question.width);
  if (copy.Get() == typed.Text()) static_cast<void>(copy.Release());
  std::memset(stored.Get(), 0, question.width);
  return same;
}

bool CurrentMatches(const Question& question, const Entry& current) {
  if (IsDrive(question)) return !EFI_ERROR(CheckHddPasswordControl(question.offset, current.Text(), true));
  return StoredFormMatches(question, current);
}

// Drive passwords go to the drive; any other question's value goes to the
// variable cache, encoded when the question keeps it so.
bool Store(const Question& question, CHAR16* text) {
  SaveControlOldString(question.control, text);
  SaveControlOldValue(question.control);
  const EFI_STATUS drive = SetHddPasswordFromControl(*question.control, text);
  if (drive != EFI_UNSUPPORTED) {
    if (EFI_ERROR(drive)) return false;
  } else {
    const bool encoded = IsEncodedPasswordControl(*question.control) != 0 && text[0] != 0;
    CHAR16* form = encoded ? EncodePasswordCopy(text, question.width) : text;
    if (form == nullptr) return false;
    const EFI_STATUS status = SetVariableBytes(question.variable, question.offset, question.width, form);
    if (form != text) {
      std::memset(form, 0, question.width);
      FreePoolBlock(form);
    }
    if (EFI_ERROR(status)) return false;
  }
  RefreshHddSecurityPage();
  if ((question.control->Flags & kControlInteractive) != 0) {
    IgnoreStatus(
        InvokeControlCallback(*question.control, question.control->QuestionId, nullptr, kBrowserActionChanged));
  }
  return true;
}

PasswordCheck WithCurrent(const Question& question, const Entry& current, const Entry& next, const Entry& confirm) {
  if (!CurrentMatches(question, current)) return PasswordCheck::kWrongCurrent;
  if (next.Length() == 0 && confirm.Length() == 0 && !IsDrive(question)) return PasswordCheck::kClearRequested;
  if (!next.Within(question) || !confirm.Within(question) || !next.SameAs(confirm)) return PasswordCheck::kInvalid;
  return Store(question, confirm.Text()) ? PasswordCheck::kStored : PasswordCheck::kNone;
}

PasswordCheck WithoutCurrent(const Question& question, const Entry& next, const Entry& confirm) {
  if (PasswordDialog.current_required != 0) return PasswordCheck::kInvalid;
  if (!next.Within(question) || !confirm.Within(question) || !next.SameAs(confirm)) return PasswordCheck::kInvalid;
  return Store(question, confirm.Text()) ? PasswordCheck::kStored : PasswordCheck::kNone;
}

}  // namespace

PasswordCheck CheckPasswordEntries() {
  const std::optional<Question> question = QuestionOf(PasswordDialog.question);
  if (!question || question->width == 0) return PasswordCheck::kNone;
  const Entry current(PasswordDialog.typed[0], *question);
  const Entry next(PasswordDialog.typed[1], *question);
  const Entry confirm(PasswordDialog.typed[2], *question);
  if (!current.Valid() || !next.Valid() || !confirm.Valid()) return PasswordCheck::kNone;
  const PasswordCheck result =
      current.Length() != 0 ? WithCurrent(*question, current, next, confirm) : WithoutCurrent(*question, next, confirm);
  PasswordDialog.current_required = 0;
  return result;
}

bool IsPasswordSet(const ItemDescriptor& question) {
  const std::optional<Question> q = QuestionOf(&question);
  if (!q) return false;
  // The question's maximum size in characters, but never past its value.
  const UINTN bytes = std::min<UINTN>(q->maximum * sizeof(CHAR16), q->width);
  auto stored = AllocateZeroed<uint8_t>(bytes + sizeof(CHAR16));
  if (!stored || EFI_ERROR(GetVariableBytes(q->variable, q->offset, bytes, stored.Get(), false))) return false;
  const bool set = stored.Get()[0] != 0 || stored.Get()[1] != 0;
  std::memset(stored.Get(), 0, bytes);
  return set;
}

void ClearPasswordEntries() {
  for (CHAR16*& typed : PasswordDialog.typed) Wipe(typed);
}

// The empty password is written to the cache whenever the question is not
// a drive's: a drive clears its own.
void ClearConfirmedPassword() {
  ClearPasswordEntries();
  const std::optional<Question> question = QuestionOf(PasswordDialog.question);
  if (question && question->width != 0) {
    auto empty = AllocateZeroed<CHAR16>(question->width / sizeof(CHAR16) + 1);
    if (empty) static_cast<void>(Store(*question, empty.Get()));
  }
  if (Pages.return_page != nullptr) RefreshQuestionRows(Pages.return_page, false);
  ShowPage(Pages.return_page, Pages.return_focus);
}
