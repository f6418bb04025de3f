// Question rows: the container, prompt and value items of one control.
#include "engine/ifr_access.h"
#include "engine/ifr_opcodes.h"
#include "frontend/engine_items.h"
#include "platform/bytes.h"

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

constexpr UINT8 kNumericDisplayMask = 0x30;
constexpr UINT8 kNumericHexadecimal = 0x20;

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

uint32_t PromptItemId(const ControlRecord& control) {
  switch (TypeOf(control)) {
    case C::Subtitle:
      return EngineItemId::kSubtitlePrompt;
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

}  // namespace

DisplayFlag NumericDisplayOf(const ControlRecord& control) {
  const auto flags = NumericFlags(control);
  if (!flags) return DisplayFlag::kHexadecimal;
  switch (*flags & kNumericDisplayMask) {
    case 0:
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

ItemNode* BuildQuestionRow(ItemNode* parent, const ControlRecord& control, QuestionRowCallback callback) {
  ItemNode* row = NewEngineNode(ItemKind::kQuestionRow, control);
  if (row == nullptr) return nullptr;
  row->descriptor->question_callback = callback;
  row->widget_type = WidgetType::kStackContainer;
  row->item_id = EngineItemId::kQuestionRow;
  row->interactive = 1;
  if (parent != nullptr) AppendChildItem(parent, row);

  const bool link = TypeOf(control) == C::Link;
  if (ItemNode* prompt = NewEngineNode(ItemKind::kRowPrompt, control)) {
    prompt->value_type = static_cast<uint32_t>(V::kString);
    prompt->binding_kind = Binding(BindingKind::kTextLength);
    prompt->widget_type = link ? WidgetType::kItemButton : WidgetType::kTextLabel;
    prompt->item_id = link ? EngineItemId::kLinkPrompt : PromptItemId(control);
    prompt->interactive = link ? 1 : 0;
    AppendChildItem(row, prompt);
  }
  if (link || TypeOf(control) == C::Subtitle) return row;
  if (ItemNode* value = NewEngineNode(ItemKind::kRowValue, control)) {
    MapControlToItem(*value, control);
    AppendChildItem(row, value);
  }
  return row;
}
