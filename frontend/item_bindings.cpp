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
#include "frontend/list_answer.h"
#include "frontend/owned_fields.h"

namespace {

// An option list counts in 16 bits, and the widgets index it with signed
// 16-bit values.
constexpr UINTN kMaximumListOptions = 0x7FFF;

QuestionBindingRecord* OptionBindingOf(ItemDescriptor& descriptor) {
  if (EFI_ERROR(BuildOptionValueList(descriptor)) || descriptor.options == nullptr) return nullptr;
  const auto entries =
      descriptor.options->Entries().first(std::min<UINTN>(descriptor.options->count, kMaximumListOptions));
  PoolPtr<EFI_STRING_ID> ids = AllocateZeroed<EFI_STRING_ID>(std::max<UINTN>(entries.size(), 1));
  if (!ids) return nullptr;
  for (UINTN i = 0; i < entries.size(); ++i) ids.Get()[i] = entries[i].string_id;
  return BuildOptionTextBinding(descriptor.options->handle, {ids.Get(), entries.size()});
}

// The option texts fetched for one record, freed once it is built.
class FetchedTexts {
 public:
  explicit FetchedTexts(UINTN count) : texts_(AllocateZeroed<CHAR16*>(std::max<UINTN>(count, 1))) {}
  FetchedTexts(const FetchedTexts&) = delete;
  FetchedTexts& operator=(const FetchedTexts&) = delete;
  ~FetchedTexts() {
    for (UINTN i = 0; texts_ && i < count_; ++i) FreePoolBlock(texts_.Get()[i]);
  }
  bool Allocated() const { return static_cast<bool>(texts_); }
  // Fetches text `i`, in order; the bytes it needs with its end mark.
  UINTN Fetch(EFI_HII_HANDLE handle, UINTN i, EFI_STRING_ID id) {
    count_ = i + 1;
    if (id == kNoStringId) return 0;
    texts_.Get()[i] = GetHiiString(handle, id, nullptr);
    return texts_.Get()[i] != nullptr ? (StringLength(texts_.Get()[i]) + 1) * sizeof(CHAR16) : 0;
  }
  const CHAR16* At(UINTN i) const { return texts_.Get()[i]; }

 private:
  PoolPtr<CHAR16*> texts_;
  UINTN count_ = 0;
};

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
  FetchedTexts texts(ids.size());
  if (!texts.Allocated()) return nullptr;
  UINTN text_bytes = 0;
  for (UINTN i = 0; i < ids.size(); ++i) text_bytes += texts.Fetch(handle, i, ids[i]);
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
    if (texts.At(i) == nullptr) continue;
    const UINTN chars = StringLength(texts.At(i)) + 1;
    std::memcpy(text_area, texts.At(i), chars * sizeof(CHAR16));
    options[i].text = text_area;
    text_area += chars;
  }
  record->kind = BindingKind::kOptionList;
  record->count = static_cast<uint16_t>(ids.size());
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
  if (IsOwnedField(*node.descriptor)) return OwnedFields.binding(*node.descriptor);
  if (IsLanguageList(*node.descriptor)) return BuildLanguageListBinding();
  if (IsDateTimeField(*node.descriptor)) return BuildDateTimeFieldBinding(*node.descriptor);
  if (IsCallbackFilledList(*node.descriptor)) return BuildListAnswerBinding(*node.descriptor);
  return nullptr;
}
