// CEditBox: a one-line text entry for numbers (8 to 64 bits, signed or
// unsigned, in signed or unsigned decimal or hexadecimal), strings and
// passwords. It keeps the committed text apart from the text being typed,
// filters keys by type, holds the length limits of its range record, steps
// numbers with plus and minus, checks a typed number against the range and
// the step on Enter, and reports commits to its owner. A click opens the
// board's input panel. The value changes only when the owner sets it.
#pragma once

#include <cstdint>

#include "gui/widgets/widget.h"

class CTextElement;

enum class EditBoxProperty : uint32_t { kTextX = 333, kAutoCommit = 355 };

// Notification 31: the edit text is about to change.
inline constexpr auto kEditTextChanging = static_cast<WidgetNotifyCode>(31);

// A password box offers each typed character to its owner before it takes
// it: the notification's code is the key's action and its argument the
// character, which the owner may replace here; 0 or 0x2000 drops the key.
extern constinit CHAR16 PasswordKeyChar;
inline constexpr CHAR16 kDroppedPasswordChar = 0x2000;

// What plus or minus asked of a string box while it commits; the setup
// services report it to drivers (GetEditKeyFlags).
enum EditKeyFlag : uint8_t { kEditKeyPlus = 1, kEditKeyMinus = 2 };
extern constinit uint8_t EditKeyFlags;

inline constexpr int32_t kEditFontSize = 20;
inline constexpr uint32_t kEditFill = 0x33FFFFFF;
inline constexpr CHAR16 kMaskChar = u'*';

class CEditBox final : public CWidget {
 public:
  explicit CEditBox(CLayer* parent);

  void OnClick(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  void OnPointerUpOutside(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  void OnPointerHover(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  void OnPointerLeave(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  bool OnKey(uint32_t action) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void ApplyProperties(const StylePropertyList* list) override;
  void SetValueType(WidgetValueType type) override;
  void SetValue(PoolPtr<uint8_t> value, UINTN size) override;
  void SetState(WidgetState state) override;
  CLayer* GetChildLayer() override;
  void UpdateStateColors() override;

  CTextElement* Text() const { return text_; }
  const CHAR16* DisplayText() const { return display_.Get(); }
  const CHAR16* EditText() const { return edit_.Get(); }
  const CHAR16* MaskText() const { return mask_.Get(); }
  uint16_t Length() const { return length_; }
  uint16_t MinimumLength() const { return minimum_length_; }
  uint16_t MaximumLength() const { return maximum_length_; }
  bool AutoCommit() const { return auto_commit_; }
  bool Edited() const { return edited_; }

 private:
  struct Range {
    int64_t minimum;
    int64_t maximum;
    uint64_t step;
    bool is_signed;
  };
  bool IsNumber() const;
  bool IsPassword() const { return ValueType() == WidgetValueType::kPassword; }
  bool IsString() const;
  bool Inert() { return GetState() != WidgetState::kNormal; }
  std::optional<Range> NumberRange() const;
  bool InRange(int64_t value, const Range& range) const;
  void Show();
  void TakeText(const CHAR16* text);
  void Restore();
  bool Enter();
  bool EnterPassword();
  void EnterString();
  void EnterNumber();
  void CommitNumber();
  void ShowRangeError();
  int64_t Stepped(int64_t value, bool up, const Range& range) const;
  void ShowNumber(int64_t value);
  void StepNumber(bool up);
  bool PlusMinus(uint32_t action);
  bool TypePassword(uint32_t action);
  bool Backspace();
  bool Space();
  bool Type(uint32_t action);
  bool Accepts(CHAR16 c) const;
  bool Append(CHAR16 c);
  void OpenInputPanel();
  void CommitOnLeave();

  PoolPtr<CHAR16> display_;
  CHAR16 mask_char_ = kMaskChar;
  PoolPtr<CHAR16> edit_;  // maximum length + 1 characters
  PoolPtr<CHAR16> mask_;  // the same, password boxes only
  uint16_t length_ = 0;
  uint16_t minimum_length_ = 0;
  uint16_t maximum_length_ = 0;
  DisplayFlag display_flag_ = DisplayFlag::kSignedDecimal;
  CTextElement* text_;
  bool auto_commit_ = false;
  bool edited_ = false;
};

CWidget* NewEditBox(CLayer* parent);
