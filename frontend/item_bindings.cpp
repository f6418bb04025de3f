// The binding record of an item: the limits of what its widget edits.
#include <algorithm>
#include <cstring>
#include <new>

#include "engine/engine.h"
#include "engine/ifr_access.h"
#include "engine/strings.h"
#include "frontend/dialogs/date_time_dialog.h"
#include "frontend/dialogs/edit_box_dialog.h"
#include "frontend/dialogs/option_popup.h"
#include "frontend/engine_items.h"
#include "frontend/language_popup.h"

namespace {

constexpr UINTN kMaximumListOptions = 0xFF;  // an option list counts in a byte

QuestionBindingRecord* OptionBindingOf(ItemDescriptor& descriptor) {
  if (EFI_ERROR(BuildOptionValueList(descriptor)) || descriptor.options == nullptr) return nullptr;
  const auto entries =
      descriptor.options->Entries().first(std::min<UINTN>(descriptor.options->count, kMaximumListOptions));
  EFI_STRING_ID ids[kMaximumListOptions];
  for (UINTN i = 0; i < entries.size(); ++i) ids[i] = entries[i].string_id;
  return BuildOptionTextBinding(descriptor.options->handle, {ids, entries.size()});
}

QuestionBindingRecord* RangeBindingOf(const ControlRecord& control, uint32_t kind) {
  auto record = AllocateZeroed<RangeBinding>();
  if (!record) return nullptr;
  const UINT8* opcode = OpcodeOf(control);
  record->kind = static_cast<BindingKind>(kind);
  record->minimum = GetQuestionMinimum(opcode);
  record->maximum = GetQuestionMaximum(opcode);
  record->step = GetQuestionStep(opcode);
  record->display = NumericDisplayOf(control);
  return record.Release();
}

QuestionBindingRecord* TextBindingOf(const ControlRecord& control) {
  auto record = AllocateZeroed<TextLengthBinding>();
  if (!record) return nullptr;
  const UINT8* opcode = OpcodeOf(control);
  record->kind = BindingKind::kTextLength;
  record->minimum_length = static_cast<uint16_t>(GetQuestionMinimum(opcode));
  record->maximum_length = static_cast<uint16_t>(GetQuestionMaximum(opcode));
  return record.Release();
}

QuestionBindingRecord* EngineBindingOf(ItemNode& node) {
  ItemDescriptor& descriptor = *node.descriptor;
  const ControlRecord* control = descriptor.Control();
  if (control == nullptr) return nullptr;
  const ControlType type = TypeOf(*control);
  if (descriptor.kind == ItemKind::kRowPrompt) {
    return type == ControlType::Password ? TextBindingOf(*control) : nullptr;
  }
  if (descriptor.kind != ItemKind::kRowValue) return nullptr;
  switch (type) {
    case ControlType::OneOf:
      return OptionBindingOf(descriptor);
    case ControlType::Numeric:
      return RangeBindingOf(*control, node.binding_kind);
    case ControlType::Password:
    case ControlType::String:
      return TextBindingOf(*control);
    default:
      return nullptr;
  }
}

}  // namespace

// One block: the entries, then a copy of each option's text, so that the
// texts live exactly as long as the record that the widget owns.
QuestionBindingRecord* BuildOptionTextBinding(EFI_HII_HANDLE handle, std::span<const EFI_STRING_ID> all_ids) {
  const auto ids = all_ids.first(std::min<UINTN>(all_ids.size(), kMaximumListOptions));
  PoolPtr<CHAR16> texts[kMaximumListOptions];
  UINTN text_bytes = 0;
  for (UINTN i = 0; i < ids.size(); ++i) {
    if (ids[i] == kNoStringId) continue;
    texts[i] = PoolPtr<CHAR16>(GetHiiString(handle, ids[i], nullptr));
    if (texts[i]) text_bytes += (StringLength(texts[i].Get()) + 1) * sizeof(CHAR16);
  }
  auto record = AllocateZeroed<OptionListBinding>();
  const UINTN array_bytes = ids.size() * sizeof(OptionEntryRecord);
  auto* block = static_cast<uint8_t*>(AllocatePoolBlock(array_bytes + text_bytes + 1));
  if (!record || block == nullptr) {
    FreePoolBlock(block);
    return nullptr;
  }
  auto* options = reinterpret_cast<OptionEntryRecord*>(block);
  auto* text_area = reinterpret_cast<CHAR16*>(block + array_bytes);
  for (UINTN i = 0; i < ids.size(); ++i) {
    new (&options[i]) OptionEntryRecord{};
    if (!texts[i]) continue;
    const UINTN chars = StringLength(texts[i].Get()) + 1;
    std::memcpy(text_area, texts[i].Get(), chars * sizeof(CHAR16));
    options[i].text = text_area;
    text_area += chars;
  }
  record->kind = BindingKind::kOptionList;
  record->count = static_cast<uint8_t>(ids.size());
  record->options = options;
  return record.Release();
}

QuestionBindingRecord* BuildQuestionBinding(ItemNode& node) {
  if (!HasDescriptor(node)) return nullptr;
  // The option popup's list shows the popup's choices, whatever control its
  // descriptor stands for.
  if (node.row_id == kPopupListRow) return BuildPopupListBinding();
  if (node.descriptor->origin == ItemOrigin::kEngine) return EngineBindingOf(node);
  if (IsEditBoxText(*node.descriptor)) return BuildEditBoxBinding();
  if (IsLanguageList(*node.descriptor)) return BuildLanguageListBinding();
  if (IsDateTimeField(*node.descriptor)) return BuildDateTimeFieldBinding(*node.descriptor);
  return nullptr;
}
