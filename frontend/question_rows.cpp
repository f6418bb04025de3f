// Question rows: the container, prompt and value items of one control,
// each with the item id that keys its look on the form pages.
#include <string_view>

#include "engine/ifr_access.h"
#include "engine/ifr_conditions.h"
#include "engine/strings.h"
#include "frontend/engine_items.h"
#include "frontend/readout_buttons.h"
#include "platform/bytes.h"
#include "platform/uefi/ifr_opcodes.h"

namespace {

using C = ControlType;
using V = WidgetValueType;

struct ItemMapping {
  V value_type;
  uint32_t binding;  // 0: none
  WidgetType widget;
  uint32_t item_id;
  bool interactive;
};

constexpr uint32_t Binding(BindingKind kind) { return static_cast<uint32_t>(kind); }

std::optional<UINT8> NumericFlags(const ControlRecord& control) {
  const auto bytes = OpcodeAt(OpcodeOf(control));
  if (!bytes) return std::nullopt;
  ByteReader reader(*bytes);
  const auto opcode = reader.Peek<UINT8>();
  if (!opcode || *opcode != static_cast<UINT8>(IfrOpcode::Numeric)) return std::nullopt;
  return ReadAt<UINT8>(*bytes, kIfrQuestionEnd);
}

// The value and binding of a numeric: its width from the size bits, its
// signedness from the display bits.
ItemMapping NumericMapping(const ControlRecord& control) {
  const UINT8 flags = NumericFlags(control).value_or(0);
  const UINT8 size = flags & kNumericSizeMask;
  const bool is_signed = NumericDisplayOf(control) == DisplayFlag::kSignedDecimal;
  const auto value =
      static_cast<V>((is_signed ? static_cast<int32_t>(V::kSigned8) : static_cast<int32_t>(V::kUnsigned8)) + size);
  const uint32_t binding =
      (is_signed ? Binding(BindingKind::kSigned8Range) : Binding(BindingKind::kUnsigned8Range)) + size;
  return {value, binding, WidgetType::kEditBox, EngineItemId::kEditValue, true};
}

std::optional<ItemMapping> MappingOf(const ControlRecord& control) {
  const uint32_t text = Binding(BindingKind::kTextLength);
  // Type 2 is a plain prompt that the setup data may carry.
  constexpr UINT16 kPlainPromptType = 2;
  if ((control.Type & kControlTypeMask) == kPlainPromptType) {
    return ItemMapping{V::kString, text, WidgetType::kTextLabel, EngineItemId::kPlainPrompt, false};
  }
  switch (TypeOf(control)) {
    case C::Link:
    case C::Action:
      return ItemMapping{V::kString, text, WidgetType::kTextLabel, EngineItemId::kLinkPrompt, true};
    case C::Text:
      return ItemMapping{V::kString, 0, WidgetType::kTextLabel, EngineItemId::kTextValue, false};
    case C::Date:
      return ItemMapping{V::kDate, text, WidgetType::kDatePicker, EngineItemId::kDateValue, false};
    case C::Time:
      return ItemMapping{V::kTime, text, WidgetType::kTimePicker, EngineItemId::kTimeValue, false};
    case C::OneOf:
      return ItemMapping{V::kOneOf, Binding(BindingKind::kOptionList), WidgetType::kComboBox, EngineItemId::kOneOfValue,
                         true};
    case C::CheckBox:
      return ItemMapping{V::kBoolean, 0, WidgetType::kToggleSwitch, EngineItemId::kCheckBoxValue, true};
    case C::Numeric:
      return NumericMapping(control);
    case C::Password:
      return ItemMapping{V::kPassword, text, WidgetType::kEditBox, EngineItemId::kPasswordValue, true};
    case C::String:
      return ItemMapping{V::kString, text, WidgetType::kEditBox, EngineItemId::kEditValue, true};
    default:
      return std::nullopt;
  }
}

// Style keys of the rows and their prompts.
constexpr uint32_t kTitleRowItem = 0x10020;
constexpr uint32_t kDateTimeRowItem = 0x10021;
constexpr uint32_t kLinkRowItem = 0x10022;
constexpr uint32_t kLinkArrowItem = 0x7846;
constexpr uint32_t kSeparatorItem = 0x7845;
constexpr uint32_t kSubtitleTypePrompt = 0x1000D;
// The form whose subtitles and texts have looks of their own.
constexpr EFI_FORM_ID kOwnLookForm = 10082;
constexpr uint32_t kOwnLookSubtitle = 0x1001D, kOwnLookText = 0x1001E, kOwnLookTextValue = 0x1001F;
// A text whose prompt is exactly this is drawn as a line.
constexpr std::u16string_view kSeparatorText = u":--:";
// Check records and rules have no opcode of their own to show.
constexpr C kRowlessTypes[] = {C::Locked, C::InconsistentCheck, C::NoSubmitCheck, C::Rule};
// The refresh byte counts in steps that the page tick divides by.
constexpr UINT8 kDateTimeRefreshDivisor = 5, kRefreshDivisor = 10;
constexpr uint8_t kInteractiveReadoutRefresh = 3;
constexpr EFI_FORM_ID kReadoutForm = 10013;

bool IsSubtitleOpcode(const ControlRecord& control) {
  const auto bytes = OpcodeAt(OpcodeOf(control));
  return bytes && ReadAt<UINT8>(*bytes, 0).value_or(0) == static_cast<UINT8>(IfrOpcode::Subtitle);
}

EFI_FORM_ID FormOf(const ControlRecord& control) {
  const PageRecord* page = EnginePageAt(control.PageIndex);
  return page != nullptr ? page->FormId : 0;
}

bool IsSeparator(const ControlRecord& control) {
  if (TypeOf(control) != C::Text) return false;
  PoolPtr<CHAR16> prompt(
      GetHiiString(reinterpret_cast<EFI_HII_HANDLE>(control.HiiHandle), control.PromptStringId, nullptr));
  return prompt && std::u16string_view(reinterpret_cast<const char16_t*>(prompt.Get())) == kSeparatorText;
}

uint32_t RowItemId(const ControlRecord& control) {
  const C type = TypeOf(control);
  if (IsSubtitleOpcode(control) || type == C::Subtitle || type == C::Text) return kTitleRowItem;
  if (type == C::Date || type == C::Time) return kDateTimeRowItem;
  return EngineItemId::kQuestionRow;
}

uint32_t PromptItemId(const ControlRecord& control, bool own_look) {
  const C type = TypeOf(control);
  if (own_look && IsSubtitleOpcode(control)) return kOwnLookSubtitle;
  if (own_look && type == C::Text) return kOwnLookText;
  if (type == C::Subtitle) return kSubtitleTypePrompt;
  if (IsSubtitleOpcode(control)) return EngineItemId::kSubtitlePrompt;
  switch (type) {
    case C::Text:
      return EngineItemId::kTextPrompt;
    case C::CheckBox:
      return EngineItemId::kCheckBoxPrompt;
    case C::OneOf:
      return EngineItemId::kOneOfPrompt;
    default:
      return EngineItemId::kPlainPrompt;
  }
}

bool HasButtonPrompt(C type) { return type == C::Link || type == C::Password || type == C::Action; }

ItemNode* BuildPrompt(ItemNode* row, const ControlRecord& control, bool separator) {
  ItemNode* prompt = NewEngineNode(ItemKind::kRowPrompt, control);
  if (prompt == nullptr) return nullptr;
  const C type = TypeOf(control);
  const bool own_look = FormOf(control) == kOwnLookForm;
  prompt->value_type = static_cast<uint32_t>(V::kString);
  prompt->binding_kind = Binding(BindingKind::kTextLength);
  prompt->widget_type = WidgetType::kTextLabel;
  prompt->item_id = PromptItemId(control, own_look);
  if (HasButtonPrompt(type)) {
    prompt->widget_type = WidgetType::kItemButton;
    prompt->item_id = EngineItemId::kLinkPrompt;
    prompt->interactive = 1;
  }
  if (separator) {
    prompt->widget_type = WidgetType::kLineShape;
    prompt->item_id = kSeparatorItem;
  }
  AppendChildItem(row, prompt);
  return prompt;
}

void SetRefreshCountdown(ItemDescriptor& descriptor, const ControlRecord& control) {
  const auto period = static_cast<UINT8>((control.Flags & kControlRefreshPeriodMask) >> 8);
  const C type = TypeOf(control);
  if (type == C::Date || type == C::Time) {
    descriptor.refresh_countdown = period / kDateTimeRefreshDivisor;
  } else if (type == C::Action) {
    descriptor.refresh_countdown = period;
  } else {
    descriptor.refresh_countdown = period / kRefreshDivisor;
  }
  if (period == 0 && (control.Flags & kControlInteractive) != 0 && type == C::OneOf &&
      FormOf(control) == kReadoutForm) {
    descriptor.refresh_countdown = kInteractiveReadoutRefresh;
    descriptor.refresh_interval = kInteractiveReadoutRefresh;
  }
}

ItemNode* BuildValueCell(ItemNode* row, const ControlRecord& control) {
  ItemNode* value = NewEngineNode(ItemKind::kRowValue, control);
  if (value == nullptr) return nullptr;
  MapControlToItem(*value, control);
  if (FormOf(control) == kOwnLookForm && TypeOf(control) == C::Text) value->item_id = kOwnLookTextValue;
  SetRefreshCountdown(*value->descriptor, control);
  AppendChildItem(row, value);
  return value;
}

}  // namespace

DisplayFlag NumericDisplayOf(const ControlRecord& control) {
  const auto flags = NumericFlags(control);
  if (!flags) return DisplayFlag::kHexadecimal;
  switch (*flags & kNumericDisplayMask) {
    case kNumericSignedDecimal:
      return DisplayFlag::kSignedDecimal;
    case kNumericHexadecimal:
      return DisplayFlag::kHexadecimal;
    default:
      return DisplayFlag::kUnsignedDecimal;
  }
}

void MapControlToItem(ItemNode& node, const ControlRecord& control) {
  const auto mapping = MappingOf(control);
  if (!mapping) return;
  node.value_type = static_cast<uint32_t>(mapping->value_type);
  node.binding_kind = mapping->binding;
  node.widget_type = mapping->widget;
  node.item_id = mapping->item_id;
  node.interactive = mapping->interactive ? 1 : 0;
  node.refresh = RefreshLevel::kFullUpdate;
}

ItemNode* NewEngineNode(uint32_t kind, const ControlRecord& control) {
  auto node = AllocateZeroed<ItemNode>();
  auto descriptor = AllocateZeroed<ItemDescriptor>();
  if (!node || !descriptor) return nullptr;
  descriptor->origin = ItemOrigin::kEngine;
  descriptor->kind = kind;
  descriptor->data = const_cast<ControlRecord*>(&control);
  descriptor->page_index = control.PageIndex;
  node->descriptor = descriptor.Release();
  node->refresh = RefreshLevel::kFullUpdate;
  return node.Release();
}

bool IsRowlessControl(const ControlRecord& control) {
  if (control.Opcode == 0) return true;
  for (const C type : kRowlessTypes) {
    if (TypeOf(control) == type) return true;
  }
  return false;
}

bool HasQuestionRow(const ControlRecord& control) { return !IsRowlessControl(control) && !IsListTemplate(control); }

bool IsListTemplate(const ControlRecord& control, const UINT8** special_row) {
  // The lookup stores the special row it found: it needs somewhere to.
  const UINT8* row = nullptr;
  const bool is_template = GetConditionCompareValue(control, &row) == kListTemplateValue;
  if (special_row != nullptr) *special_row = row;
  return is_template;
}

ItemNode* BuildQuestionRow(ItemNode* parent, const ControlRecord& control, QuestionRowCallback callback) {
  ItemNode* row = NewEngineNode(ItemKind::kQuestionRow, control);
  if (row == nullptr) return nullptr;
  row->descriptor->question_callback = callback;
  row->widget_type = WidgetType::kStackContainer;
  row->item_id = RowItemId(control);
  row->interactive = 1;
  if (parent != nullptr) AppendChildItem(parent, row);

  const C type = TypeOf(control);
  if (type == C::Link) {
    ItemNode* arrow = NewEngineNode(ItemKind::kPlain, control);
    if (arrow == nullptr) return nullptr;
    arrow->widget_type = WidgetType::kImageButton;
    arrow->item_id = kLinkArrowItem;
    AppendChildItem(row, arrow);
    row->item_id = kLinkRowItem;
  }
  const bool separator = IsSeparator(control);
  ItemNode* prompt = BuildPrompt(row, control, separator);
  if (prompt == nullptr || !AddReadoutButtons(row, prompt, control)) return nullptr;
  if (IsSubtitleOpcode(control) || separator || type == C::Link || type == C::Password) return row;
  if (BuildValueCell(row, control) == nullptr) return nullptr;
  return row;
}
