// The edit box's keys: typing filtered by type, Backspace, plus and minus
// steps, and Enter, which checks and commits. Every path that ends in the
// owner's callback, the error box or a focus move first clears `edited`, so
// that the focus-out that follows cannot commit a second time.
#include <cstring>

#include "boot/post_keys.h"
#include "gui/layer.h"
#include "gui/text/text_element.h"
#include "gui/widgets/controls/pointer_overlay.h"
#include "gui/widgets/edit_box.h"
#include "gui/widgets/edit_box_upcalls.h"

namespace {

using A = ControlActionCode;

size_t WidthOf(WidgetValueType type) {
  switch (type) {
    case WidgetValueType::kUnsigned8:
    case WidgetValueType::kSigned8:
      return 1;
    case WidgetValueType::kUnsigned16:
    case WidgetValueType::kSigned16:
      return 2;
    case WidgetValueType::kUnsigned32:
    case WidgetValueType::kSigned32:
      return 4;
    default:
      return 8;
  }
}

int64_t Read64(const ParsedValue& parsed) {
  int64_t value = 0;
  std::memcpy(&value, parsed.value.Get(), sizeof(value));
  return value;
}

size_t TextLength(const CHAR16* text) {
  size_t length = 0;
  while (text != nullptr && text[length] != u'\0') ++length;
  return length;
}

PoolPtr<CHAR16> CopyText(const CHAR16* text) {
  const size_t length = TextLength(text);
  auto copy = AllocateZeroed<CHAR16>(length + 1);
  if (copy && length != 0) std::memcpy(copy.Get(), text, length * sizeof(CHAR16));
  return copy;
}

bool IsHexLetter(CHAR16 c) { return (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'); }

}  // namespace

bool CEditBox::Accepts(CHAR16 c) const {
  if (!IsNumber()) return true;
  if (c >= u'0' && c <= u'9') return display_flag_ <= DisplayFlag::kHexadecimal;
  return display_flag_ == DisplayFlag::kHexadecimal && IsHexLetter(c);
}

bool CEditBox::Append(CHAR16 c) {
  if (edit_.Get() == nullptr || length_ >= maximum_length_) return false;
  if (IsNumber() && c >= u'a' && c <= u'f') c = static_cast<CHAR16>(c - u'a' + u'A');
  edit_.Get()[length_++] = c;
  return true;
}

// A key that carries a character: with auto-commit the first one replaces
// the committed text. No key is taken without room for it.
bool CEditBox::Type(uint32_t action) {
  const bool replaces = auto_commit_ && !edited_;
  if (edit_.Get() == nullptr || maximum_length_ == 0 || GetKeyScanCode() != 0 ||
      (!replaces && length_ >= maximum_length_)) {
    return CWidget::OnKey(action);
  }
  CHAR16 c = GetKeyChar();
  if (c == u'\0') return false;
  if (!Accepts(c)) return CWidget::OnKey(action);
  const LayerRef hold(GetLayer());
  Notify(kEditTextChanging, std::nullopt);
  if (replaces) length_ = 0;
  edited_ = true;
  if (IsPassword()) {
    PasswordKeyChar = c;
    Notify(static_cast<WidgetNotifyCode>(action), static_cast<int32_t>(c));
    c = PasswordKeyChar;
    if (c == u'\0' || c == kDroppedPasswordChar) return true;
    if (mask_.Get() != nullptr && length_ < maximum_length_) mask_.Get()[length_] = mask_char_;
  }
  static_cast<void>(Append(c));
  return true;
}

bool CEditBox::Backspace() {
  if (length_ == 0) return false;
  const LayerRef hold(GetLayer());
  if (!edited_) Notify(kEditTextChanging, std::nullopt);
  --length_;
  edited_ = true;
  if (IsPassword()) {
    PasswordKeyChar = GetKeyChar();
    Notify(static_cast<WidgetNotifyCode>(A::Backspace), static_cast<int32_t>(PasswordKeyChar));
  }
  return true;
}

bool CEditBox::Space() {
  if (!IsString() || edit_.Get() == nullptr || length_ >= maximum_length_) return false;
  edited_ = true;
  return Append(u' ');
}

// The stepped value, or the value itself when the step would pass a bound
// (nothing wraps). The sum is formed wide enough for every 64-bit value.
int64_t CEditBox::Stepped(int64_t value, bool up, const Range& range) const {
  using Wide = __int128;
  const Wide base = range.is_signed ? Wide{value} : Wide{static_cast<uint64_t>(value)};
  const Wide next = up ? base + Wide{range.step} : base - Wide{range.step};
  const Wide low = range.is_signed ? Wide{range.minimum} : Wide{static_cast<uint64_t>(range.minimum)};
  const Wide high = range.is_signed ? Wide{range.maximum} : Wide{static_cast<uint64_t>(range.maximum)};
  return next >= low && next <= high ? static_cast<int64_t>(next) : value;
}

// Shows `value` as both the committed and the edit text, when it fits.
void CEditBox::ShowNumber(int64_t value) {
  PoolPtr<CHAR16> text =
      FormatValueText({reinterpret_cast<const uint8_t*>(&value), WidthOf(ValueType())}, ValueType(), display_flag_);
  if (!text || TextLength(text.Get()) > maximum_length_) return;
  text_->SetText(nullptr);  // the element lets go before the old text does
  display_ = std::move(text);
  TakeText(display_.Get());
}

void CEditBox::StepNumber(bool up) {
  const std::optional<Range> range = NumberRange();
  const ParsedValue parsed = ParseValueText(display_.Get(), ValueType(), display_flag_);
  if (!range || !parsed.value) return;
  ShowNumber(Stepped(Read64(parsed), up, *range));
  if (auto_commit_) static_cast<void>(Enter());
}

bool CEditBox::PlusMinus(uint32_t action) {
  const LayerRef hold(GetLayer());
  const bool plus = action == static_cast<uint32_t>(A::Plus);
  if (IsPassword()) return TypePassword(action);
  if (IsNumber()) {
    if (display_.Get() == nullptr) return false;
    Notify(kEditTextChanging, std::nullopt);
    StepNumber(plus);
    return false;
  }
  if (!IsString()) return false;
  if (!auto_commit_) return Type(static_cast<uint32_t>(A::Letter));
  EditKeyFlags = plus ? kEditKeyPlus : kEditKeyMinus;
  static_cast<void>(Enter());
  EditKeyFlags = 0;
  return false;
}

// Plus and minus in a password box are characters, typed without the
// first-key and change rules.
bool CEditBox::TypePassword(uint32_t action) {
  const CHAR16 c = GetKeyChar();
  if (c == u'\0' || edit_.Get() == nullptr || length_ >= maximum_length_) return false;
  PasswordKeyChar = c;
  Notify(static_cast<WidgetNotifyCode>(action), static_cast<int32_t>(c));
  if (PasswordKeyChar == u'\0' || PasswordKeyChar == kDroppedPasswordChar) return true;
  if (mask_.Get() != nullptr) mask_.Get()[length_] = mask_char_;
  return Append(PasswordKeyChar);
}

// The error box moves the focus and shows the page again: the text is
// restored and `edited` cleared before, so nothing commits meanwhile.
void CEditBox::ShowRangeError() {
  Restore();
  StopPointerOverlay();
  ShowEditBoxErrorBox(GetCallbackContext());
}

// The committed text becomes the shown one before the owner hears of it;
// the owner then sets the value it accepted.
void CEditBox::CommitNumber() {
  const ParsedValue parsed = ParseValueText(edit_.Get(), ValueType(), display_flag_);
  if (GetCallback() == nullptr || !GetLayer()->focusable || !parsed.value) return;
  edit_.Get()[length_] = u'\0';
  PoolPtr<CHAR16> committed = CopyText(edit_.Get());
  if (committed) {
    text_->SetText(nullptr);
    display_ = std::move(committed);
    Show();
  }
  LentCommitValue = {parsed.value.Get(), WidthOf(ValueType())};
  GetCallback()(GetCallbackContext(), WidgetNotifyCode::kActivated, std::nullopt);
  LentCommitValue = {};
}

void CEditBox::EnterNumber() {
  const std::optional<Range> range = NumberRange();
  const ParsedValue parsed = ParseValueText(edit_.Get(), ValueType(), display_flag_);
  if (!range || !parsed.value || length_ < minimum_length_ || !InRange(Read64(parsed), *range)) {
    ShowRangeError();
    return;
  }
  const int64_t value = Read64(parsed);
  const uint64_t offset = static_cast<uint64_t>(value) - static_cast<uint64_t>(range->minimum);
  const uint64_t remainder = range->step != 0 ? offset % range->step : 0;
  if (remainder != 0) ShowNumber(static_cast<int64_t>(static_cast<uint64_t>(value) - remainder));
  edited_ = false;
  CommitNumber();
}

void CEditBox::EnterString() {
  if (length_ < minimum_length_ || length_ > maximum_length_) {
    Restore();
    return;
  }
  edited_ = false;
  edit_.Get()[length_] = u'\0';
  LentCommitValue = {reinterpret_cast<const uint8_t*>(edit_.Get()), (length_ + 1U) * sizeof(CHAR16)};
  Notify(WidgetNotifyCode::kActivated, std::nullopt);
  LentCommitValue = {};
}

// Enter in a password box moves on; only the connection page's password
// commits its text.
bool CEditBox::EnterPassword() {
  edited_ = false;
  edit_.Get()[length_] = u'\0';
  bool moved = false;
  for (CLayer* up = GetLayer()->GetParent(); up != nullptr && !moved; up = up->GetParent()) {
    moved = up->OnKey(static_cast<uint32_t>(A::Down));
  }
  if (CommitsPasswordOnEnter(GetCallbackContext()) && edit_.Get() != nullptr) {
    LentCommitValue = {reinterpret_cast<const uint8_t*>(edit_.Get()), (length_ + 1U) * sizeof(CHAR16)};
    Notify(WidgetNotifyCode::kActivated, std::nullopt);
    LentCommitValue = {};
  }
  return moved;
}

bool CEditBox::Enter() {
  if (edit_.Get() == nullptr) return false;
  const LayerRef hold(GetLayer());
  bool handled = true;
  if (IsPassword()) {
    handled = EnterPassword();
  } else if (IsString()) {
    EnterString();
  } else if (IsNumber()) {
    EnterNumber();
  }
  StopPointerOverlay();
  edited_ = false;
  return handled;
}

bool CEditBox::OnKey(uint32_t action) {
  const LayerRef hold(GetLayer());
  bool handled = false;
  switch (static_cast<A>(action)) {
    case A::Left:
    case A::Right:
    case A::Up:
    case A::Down:
    case A::NextField:
      return CWidget::OnKey(action);
    case A::Select:
      return Enter();
    case A::Plus:
    case A::Minus:
      handled = PlusMinus(action);
      break;
    case A::Backspace:
      handled = Backspace();
      break;
    case A::Space:
      handled = Space();
      break;
    default:
      handled = Type(action);
      break;
  }
  if (handled) Show();
  return handled;
}
