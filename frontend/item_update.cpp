// The update pass (binding, value, focusability and state of each widget)
// and RefreshItem, which carries out the levels that writers raised.
#include "engine/control_conditions.h"
#include "engine/ifr_records.h"
#include "frontend/engine_items.h"
#include "frontend/item_tree.h"
#include "frontend/page_display.h"
#include "frontend/readout_buttons.h"
#include "gui/application.h"

namespace {

bool IsOneOf(WidgetType type, std::initializer_list<WidgetType> types) {
  for (const WidgetType t : types) {
    if (t == type) return true;
  }
  return false;
}

bool IsOneOf(ControlType type, std::initializer_list<ControlType> types) {
  for (const ControlType t : types) {
    if (t == type) return true;
  }
  return false;
}

bool StaticFocusable(const ItemNode& node) {
  const uint32_t kind = node.descriptor->kind;
  if (kind == ItemKind::kNeverFocused || kind == ItemKind::kNeverFocusedButton) return false;
  using W = WidgetType;
  return IsOneOf(node.widget_type,
                 {W::kItemButton, W::kToggleSwitch, W::kListBox, W::kEditBox, W::kComboBox, W::kListItem,
                  W::kClockDisplay, W::kImageStateButton, W::kValueButton, W::kTreeNodeContainer});
}

bool EngineFocusable(const ItemDescriptor& descriptor) {
  // A readout button's data is its own record; it only shows a reading.
  if (descriptor.kind == ItemKind::kBoardReadout) return false;
  const ControlRecord* control = descriptor.Control();
  if (descriptor.kind == ItemKind::kEngineAlwaysFocused) return true;
  if (control == nullptr) return false;
  const bool read_only = (control->Flags & kControlReadOnly) != 0;
  const ControlType type = TypeOf(*control);
  using C = ControlType;
  switch (descriptor.kind) {
    case ItemKind::kRowPrompt:
      return !read_only && IsOneOf(type, {C::Link, C::Password, C::Action});
    case ItemKind::kRowValue:
      return !read_only && !IsOneOf(type, {C::Text, C::Date, C::Time, C::Subtitle, C::Action});
    default:
      return false;
  }
}

ItemState StateOfCondition(const ControlRecord& control, bool read_only_disables) {
  switch (EvaluateControlCondition(control)) {
    case ConditionResult::Shown:
      return read_only_disables && (control.Flags & kControlReadOnly) != 0 ? ItemState::kDisabled : ItemState::kNormal;
    case ConditionResult::Hidden:
      return ItemState::kHidden;
    case ConditionResult::GrayedOut:
      return ItemState::kDisabled;
    default:
      return ItemState::kNormal;
  }
}

}  // namespace

bool IsItemFocusable(const ItemNode& node) {
  if (!HasDescriptor(node)) return false;
  return node.descriptor->origin == ItemOrigin::kStatic ? StaticFocusable(node) : EngineFocusable(*node.descriptor);
}

ItemState ComputeItemState(const ItemDescriptor& descriptor) {
  const uint32_t kind = descriptor.kind;
  if (descriptor.origin == ItemOrigin::kEngine) {
    const bool own_control = kind == ItemKind::kRowPrompt || kind == ItemKind::kRowHelp ||
                             kind == ItemKind::kRowValue || kind == ItemKind::kQuestionRow ||
                             kind == ItemKind::kEngineAlwaysFocused;
    if (own_control && descriptor.Control() != nullptr) return StateOfCondition(*descriptor.Control(), true);
    if (const ReadoutButtonRecord* readout = ReadoutRecordOf(descriptor); readout != nullptr) {
      return readout->control != nullptr ? StateOfCondition(*readout->control, true) : ItemState::kNormal;
    }
    return ItemState::kNormal;
  }
  if (kind == ItemKind::kStaticCondition && descriptor.Static() != nullptr && descriptor.Static()->control != nullptr) {
    return StateOfCondition(*descriptor.Static()->control, false);
  }
  return ItemState::kNormal;
}

void ApplyItemValue(ItemNode* node) {
  if (node->widget == nullptr || node->value_type == 0 || !HasDescriptor(*node)) return;
  ItemValue value = GetItemValue(*node->descriptor);
  node->widget->SetValueType(static_cast<WidgetValueType>(node->value_type));
  node->widget->SetValue(std::move(value.bytes), value.size);
}

void ApplyItemFocusability(ItemNode* node) {
  if (node->widget == nullptr) return;
  node->widget->SetFocusable(IsItemFocusable(*node), HasDescriptor(*node) ? node->descriptor : NoDescriptor());
}

void ApplyItemState(ItemNode* node) {
  if (node->widget == nullptr) return;
  ItemState state = ItemState::kNormal;
  if (HasDescriptor(*node)) {
    state = ComputeItemState(*node->descriptor);
    node->descriptor->state = state;
  }
  node->widget->SetState(static_cast<WidgetState>(state));
  node->widget->UpdateFocusRegistration();
}

void UpdateItemWidget(ItemNode* node) {
  if (node->widget == nullptr) return;
  if (node->binding_kind != 0 && node->binding_kind != kBindingProgress) {
    if (QuestionBindingRecord* record = BuildQuestionBinding(*node)) {
      node->widget->SetBindingKind(record->kind);
      node->widget->SetBinding(record);
    }
  }
  ApplyItemValue(node);
  ApplyItemFocusability(node);
  ApplyItemState(node);
}

void RefreshItem(ItemNode* node) {
  const RefreshLevel level = node->refresh;
  switch (level) {
    case RefreshLevel::kState:
      ApplyItemState(node);
      break;
    case RefreshLevel::kValue:
      ApplyItemValue(node);
      ApplyItemState(node);
      break;
    case RefreshLevel::kFullUpdate:
      UpdateItemWidget(node);
      break;
    case RefreshLevel::kRebuild: {
      CApplication& app = GetApplication();
      if (PageFreshFlag == 0) BroadcastClearTargets(app);
      BroadcastCancelHover(app);
      DetachItemWidgets(node);
      AttachItemWidgets(node);
      ApplyItemPass(node, ItemPass::kBind);
      ApplyItemPass(node, ItemPass::kUpdate);
      break;
    }
    case RefreshLevel::kNone:
      if (PageFreshFlag != 0 && node->widget != nullptr) node->widget->UpdateFocusRegistration();
      break;
  }
  node->refresh = RefreshLevel::kNone;
  if (level == RefreshLevel::kRebuild) return;
  for (ItemNode* child = node->first_child; child != nullptr; child = child->next) RefreshItem(child);
}
