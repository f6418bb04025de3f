// The values of static items: label strings of the driver's own package,
// fixed texts, and the small records of choices.
#include "frontend/static_values.h"

#include <cstring>

#include "engine/engine.h"
#include "engine/strings.h"
#include "frontend/dialogs/date_time_dialog.h"
#include "frontend/dialogs/edit_box_dialog.h"
#include "frontend/front_page.h"
#include "frontend/language_popup.h"
#include "frontend/owned_fields.h"
#include "textui/text_draw.h"

constinit OwnedFieldCalls OwnedFields{};

namespace {

// Kinds that show the driver's string named by the record's first field.
constexpr uint32_t kOwnStringKinds[] = {0x10013, 0x10015, 0x10027, 0x10028, ItemKind::kTextLabel, 0x10073};

struct FixedText {
  uint32_t kind;
  const CHAR16* text;
};
constexpr FixedText kFixedTexts[] = {
    {StaticKind::kSetupText, u"Setup"},
    {StaticKind::kBootText, u"Boot "},
    {StaticKind::kBootOrderText, u"Boot Order"},
    {StaticKind::kBbsPrioritiesText, u"BBS Priorities"},
    {StaticKind::kEmptyList, u""},
    {StaticKind::kListCallback, u""},
};

ItemValue TextCopy(const CHAR16* text) {
  const UINTN size = (StringLength(text) + 1) * sizeof(CHAR16);
  ItemValue value{AllocateZeroed<uint8_t>(size), size};
  if (!value.bytes) return {};
  std::memcpy(value.bytes.Get(), text, size);
  return value;
}

// A label that follows a control shows that control's string without the
// colour sequences that the text screens use.
ItemValue ConditionLabel(const StaticItemData& data) {
  if (data.control == nullptr) return {};
  const auto handle = reinterpret_cast<EFI_HII_HANDLE>(data.control->HiiHandle);
  ItemValue text = HiiText(handle, data.string_id);
  if (!text.bytes) return {};
  PoolPtr<CHAR16> plain(StripColorEscapes(reinterpret_cast<const CHAR16*>(text.bytes.Get())));
  if (!plain) return {};
  return TextCopy(plain.Get());
}

}  // namespace

ItemValue StaticItemValue(ItemDescriptor& descriptor) {
  const uint32_t kind = descriptor.kind;
  if (kind == StaticKind::kShownText) {
    ItemValue value{AllocateZeroed<uint8_t>(descriptor.cached_length), descriptor.cached_length};
    if (!value.bytes || descriptor.cached_value == nullptr) return {};
    std::memcpy(value.bytes.Get(), descriptor.cached_value, descriptor.cached_length);
    return value;
  }
  const StaticItemData* data = descriptor.Static();
  if (data == nullptr) return {};
  for (const uint32_t own : kOwnStringKinds) {
    if (own == kind) return HiiText(EngineHiiHandle, data->string_id);
  }
  for (const FixedText& fixed : kFixedTexts) {
    if (fixed.kind == kind) return TextCopy(fixed.text);
  }
  if (kind == ItemKind::kStaticCondition) return ConditionLabel(*data);
  if (IsEditBoxText(descriptor)) return EditBoxTextValue();
  if (IsOwnedField(descriptor)) return OwnedFields.value(descriptor);
  if (IsLanguageList(descriptor)) return LanguageListValue(descriptor);
  if (IsDateTimeField(descriptor)) return DateTimeFieldValue(descriptor);
  if (kind == StaticKind::kRecordText) return data->text != nullptr ? TextCopy(data->text) : ItemValue{};
  if (kind == StaticKind::kChoiceValue || kind == StaticKind::kChoiceHover) {
    const auto byte = static_cast<uint8_t>(data->string_id);
    ItemValue value{AllocateZeroed<uint8_t>(1), 1};
    if (value.bytes) *value.bytes = byte;
    return value;
  }
  if (kind == StaticKind::kMenuTab) {
    const PageRecord* page = EnginePageAt(descriptor.page_index);
    if (page == nullptr) return {};
    return HiiText(reinterpret_cast<EFI_HII_HANDLE>(page->HiiHandle), page->TitleStringId);
  }
  if (kind == 0x10018) {
    PoolPtr<CHAR16> path = GetPageTitlePath(descriptor.page_index);
    return path ? TextCopy(path.Get()) : ItemValue{};
  }
  return FrontPageItemValue(descriptor);
}
