// Drawing the edit box: its frame, its field rows blanked, and the text
// wrapped to the field, or in one line when masked.
#include <algorithm>

#include "engine/memory.h"
#include "engine/text_work.h"
#include "platform/owned.h"
#include "textui/edit_box_parts.h"
#include "textui/screen.h"
#include "textui/text_draw.h"

namespace {

UINTN LengthOf(const CHAR16* text) { return text == nullptr ? 0 : TextLength(text); }

// Inside the frame, whose top border carries the title.
constexpr UINT32 kFieldTopOffset = 1;

}  // namespace

CHAR16* ShownEditText(const EditBoxControl& box) {
  CHAR16* shown = DuplicateString(box.Text == nullptr ? u"" : box.Text);
  if (shown != nullptr && box.MaskCharacter != u'\0') {
    for (CHAR16* at = shown; *at != u'\0'; ++at) *at = box.MaskCharacter;
  }
  return shown;
}

EFI_STATUS DrawEditBox(BaseObject* object) {
  auto& box = *static_cast<EditBoxControl*>(object);
  IgnoreStatus(PopupBoxControlDraw(object));
  if (box.Width <= 2 || box.Height <= kFieldTopOffset + 1) return EFI_SUCCESS;
  const UINT32 fieldRows = box.Height - kFieldTopOffset - 1u;
  const UINT32 top = box.Top + kFieldTopOffset;
  for (UINT32 row = top; row < top + fieldRows && box.BlankLine != nullptr; ++row) {
    DrawStringAt(box.Left + 1u, row, box.BlankLine, CellAttribute(box));
  }
  PoolPtr<CHAR16> shown(ShownEditText(box));
  if (!shown) return EFI_OUT_OF_RESOURCES;
  const UINTN lines = box.MaskCharacter != u'\0' ? 1 : fieldRows;
  DrawWrappedText(box.Left + 1u, top, box.Width - 2u, lines, shown.Get(), CellAttribute(box));
  const UINTN length = LengthOf(box.Text);
  const UINT32 width = box.Width - 2u;
  box.LinesDrawn = static_cast<UINT16>(box.MaskCharacter != u'\0' ? 1 : length / width + 1);
  box.CursorColumn = static_cast<UINT16>(box.Left + 1u + (box.MaskCharacter != u'\0' ? length : length % width));
  box.CursorRow = static_cast<UINT16>(top + (box.MaskCharacter != u'\0' ? 0 : length / width));
  MarkRowsDirty(box.Top, std::min<UINT32>(box.Top + box.Height, ScreenRows - 1));
  return EFI_SUCCESS;
}
