// Readout buttons: which rows get them, how many, and what they show.
#include "frontend/readout_buttons.h"

#include "engine/ifr_access.h"
#include "engine/memory.h"
#include "frontend/form_pages.h"
#include "frontend/system_info.h"

namespace {

constexpr EFI_FORM_ID kReadoutForms[] = {10009, 10400};
constexpr uint32_t kReadoutValue = 117;  // a button's label text
constexpr uint8_t kReadoutRefresh = 3;
constexpr UINT8 kLastCountedMode = 3;
constexpr UINT8 kVoltageMode = 255;
constexpr uint32_t kFirstChannelButton = 0x783F, kSingleButton = 0x7843, kVoltageButton = 0x7844;
// The prompt ids by mode 0-3 and beyond, for one-of and plain prompts.
constexpr uint32_t kOneOfPrompts[] = {0x10018, 0x10019, 0x1001A, 0x1001B, 0x1001C};
constexpr uint32_t kPlainPrompts[] = {0x10013, 0x10014, 0x10015, 0x10016, 0x10017};

bool HasReadouts(const ControlRecord& control) {
  const ControlType type = TypeOf(control);
  if (type != ControlType::OneOf && type != ControlType::String) return false;
  const PageRecord* page = EnginePageAt(control.PageIndex);
  if (page == nullptr) return false;
  for (const EFI_FORM_ID form : kReadoutForms) {
    if (page->FormId == form) return true;
  }
  return false;
}

ItemNode* NewButton(const ControlRecord& control, UINT8 index, uint32_t item_id) {
  auto record = AllocateZeroed<ReadoutButtonRecord>();
  ItemNode* button = NewEngineNode(ItemKind::kBoardReadout, control);
  if (!record || button == nullptr) {
    FreeItemTree(button);
    return nullptr;
  }
  const PageRecord* page = EnginePageAt(control.PageIndex);
  *record = {control.PromptStringId, static_cast<UINT16>(page != nullptr ? page->FormId : 0), index, &control};
  button->descriptor->data = record.Release();
  button->descriptor->refresh_countdown = kReadoutRefresh;
  button->descriptor->refresh_interval = kReadoutRefresh;
  button->widget_type = WidgetType::kLabeledImageButton;
  button->value_type = kReadoutValue;
  button->item_id = item_id;
  return button;
}

}  // namespace

uint32_t AdjustReadoutRowItemId(uint32_t item_id, UINT8 mode) {
  const UINTN slot = mode <= kLastCountedMode ? mode : kLastCountedMode + 1U;
  if (item_id == EngineItemId::kOneOfPrompt) return kOneOfPrompts[slot];
  if (item_id == EngineItemId::kPlainPrompt) return kPlainPrompts[slot];
  return item_id;
}

bool AddReadoutButtons(ItemNode* row, ItemNode* prompt, const ControlRecord& control) {
  UINT8 mode = 0;
  const auto lookup = BoardCallbacks.Readout.GetQuestionReadoutMode;
  if (!HasReadouts(control) || lookup == nullptr || !lookup(control.PromptStringId, &mode)) return true;
  prompt->item_id = AdjustReadoutRowItemId(prompt->item_id, mode);
  if (mode > kLastCountedMode) {
    ItemNode* button = NewButton(control, mode, mode == kVoltageMode ? kVoltageButton : kSingleButton);
    if (button == nullptr) return false;
    AppendChildItem(row, button);
    return true;
  }
  for (UINT8 k = 0; k <= mode; ++k) {
    ItemNode* button = NewButton(control, k, kFirstChannelButton + k);
    if (button == nullptr) return false;
    AppendChildItem(row, button);
  }
  return true;
}

bool IsReadoutButton(const ItemDescriptor& descriptor) {
  return descriptor.origin == ItemOrigin::kEngine && descriptor.kind == ItemKind::kBoardReadout &&
         descriptor.data != nullptr;
}

const ReadoutButtonRecord* ReadoutRecordOf(const ItemDescriptor& descriptor) {
  return IsReadoutButton(descriptor) ? static_cast<const ReadoutButtonRecord*>(descriptor.data) : nullptr;
}

ItemValue ReadoutButtonValue(const ItemDescriptor& descriptor) {
  const ReadoutButtonRecord* record = ReadoutRecordOf(descriptor);
  const auto format = BoardCallbacks.Readout.FormatDramReadout;
  if (record == nullptr || format == nullptr || record->form_id != FormPages.form_id) return {};
  CHAR16* text = nullptr;
  format(record->prompt, record->index, &text);
  if (text == nullptr) return {};
  const UINTN size = (StringLength(text) + 1) * sizeof(CHAR16);
  return ItemValue{PoolPtr<uint8_t>(reinterpret_cast<uint8_t*>(text)), size};
}
