// One field of the text-entry box: the prompt two columns before it, the
// text between brackets, the selected field in bright white.
#include <algorithm>

#include "engine/memory.h"
#include "engine/strings.h"
#include "engine/text_work.h"
#include "platform/owned.h"
#include "textui/built_opcodes.h"
#include "textui/edit_box_parts.h"
#include "textui/screen.h"
#include "textui/text_draw.h"
#include "textui/text_entry.h"
#include "textui/text_measure.h"

namespace {

constexpr UINT8 kSelectedAttribute = 0x0F;
constexpr UINT32 kPromptGap = 2;

}  // namespace

EFI_STATUS DrawEntryField(BaseObject* object) {
  auto& field = *static_cast<EditBoxControl*>(object);
  const bool selected = field.State != 0;
  const UINT8 attribute = selected ? kSelectedAttribute : CellAttribute(field);
  PoolPtr<CHAR16> prompt(GetHiiString(StringsHandleOf(field.Record), PromptOfOpcode(field.Record), nullptr));
  if (prompt) {
    const auto cells = static_cast<UINT32>(TextCellWidth(TextView(prompt.Get())));
    if (field.Left >= cells + kPromptGap)
      DrawStringAt(field.Left - cells - kPromptGap, field.Top, prompt.Get(), attribute);
  }
  DrawStringAt(field.Left, field.Top, u"[", attribute);
  DrawStringAt(field.Left + field.MaximumLength + 1u, field.Top, u"]", attribute);
  if (selected) FillRectangle(field.Left + 1u, field.Top, field.MaximumLength, 1, field.Foreground);
  PoolPtr<CHAR16> shown(ShownEditText(field));
  if (shown) {
    const UINTN keep = std::min<UINTN>(TextLength(shown.Get()), field.MaximumLength);
    shown.Get()[keep] = u'\0';
    DrawStringAt(field.Left + 1u, field.Top, shown.Get(), attribute);
  }
  MarkRowsDirty(field.Top, field.Top);
  return EFI_SUCCESS;
}
