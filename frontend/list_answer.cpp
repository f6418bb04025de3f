// Binding records made from the lines that a list callback answered.
#include "frontend/list_answer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/memory.h"
#include "gui/widgets/widget_value.h"
#include "platform/owned.h"

constinit ListAnswer ListCallbackAnswer;

namespace {

constexpr uint32_t kListKinds[] = {0x1001E, 0x10029};
constexpr int32_t kAskForLines = -1;
constexpr UINTN kMaximumLines = 0xFF;  // a binding counts its options in a byte

}  // namespace

bool IsCallbackFilledList(const ItemDescriptor& descriptor) {
  if (descriptor.origin != ItemOrigin::kStatic || descriptor.Static() == nullptr) return false;
  if (descriptor.Static()->on_event == nullptr) return false;
  return std::ranges::find(kListKinds, descriptor.kind) != std::end(kListKinds);
}

QuestionBindingRecord* BuildListAnswerBinding(ItemDescriptor& descriptor) {
  ListCallbackAnswer = {};
  descriptor.Static()->on_event(&descriptor, kAskForLines, descriptor.kind, WidgetNotifyCode::kActivated);
  const ListAnswer answer = ListCallbackAnswer;
  ListCallbackAnswer = {};
  const UINTN count = std::min(answer.count, kMaximumLines);
  if (answer.texts == nullptr || count == 0) return nullptr;
  UINTN text_bytes = 0;
  for (UINTN i = 0; i < count; ++i) {
    if (answer.texts[i] != nullptr) text_bytes += (StringLength(answer.texts[i]) + 1) * sizeof(CHAR16);
  }
  auto record = AllocateZeroed<OptionListBinding>();
  const UINTN array_bytes = count * sizeof(OptionEntryRecord);
  auto* block = static_cast<uint8_t*>(AllocatePoolBlock(array_bytes + text_bytes + 1));
  if (!record || block == nullptr) {
    FreePoolBlock(block);
    return nullptr;
  }
  auto* options = reinterpret_cast<OptionEntryRecord*>(block);
  auto* text_area = reinterpret_cast<CHAR16*>(block + array_bytes);
  for (UINTN i = 0; i < count; ++i) {
    new (&options[i]) OptionEntryRecord{};
    if (answer.texts[i] == nullptr) continue;
    const UINTN chars = StringLength(answer.texts[i]) + 1;
    std::memcpy(text_area, answer.texts[i], chars * sizeof(CHAR16));
    options[i].text = text_area;
    text_area += chars;
  }
  record->kind = BindingKind::kOptionList;
  record->count = static_cast<uint8_t>(count);
  record->options = options;
  return record.Release();
}
