// The list that a choice control opens over the screen, and the bracketed
// option texts that both choice controls draw.
#include <algorithm>

#include "engine/format.h"
#include "engine/memory.h"
#include "engine/strings.h"
#include "textui/browser/choice_controls.h"
#include "textui/screen.h"
#include "textui/text_draw.h"
#include "textui/text_measure.h"

namespace {

constexpr UINT32 kScreenMargin = 5;
constexpr CHAR16 kCutMarker[] = u"...";

bool SetUpPopup(PopupSelectControl& control, ListBoxControl& list, UINT32 minimumWidth) {
  BaseObject* object = &list;
  // The list reads its rows' strings where the options keep theirs: a
  // checkbox's are the engine's.
  ControlRecord record = control.Record;
  record.HiiHandle = reinterpret_cast<UINT64>(control.OptionsHandle);
  if (EFI_ERROR(object->Methods->Initialize(object, &record))) return false;
  auto* items = static_cast<PostMenuItem*>(EngineAllocateZeroPool(control.OptionCount * sizeof(PostMenuItem)));
  if (items == nullptr) return false;
  for (UINT16 i = 0; i < control.OptionCount; ++i) {
    items[i].StringId = control.Options[i].StringId;
    items[i].Kind = PostMenuItemKind::Normal;
  }
  const ListBoxSetup setup = {.TitleId = 0,
                              .ItemCount = control.OptionCount,
                              .Items = items,
                              .LegendId = 0,
                              .Record = &record,
                              .NeverSelectedCount = 0};
  const EFI_STATUS status = ListBoxControlClass.SetListItems(&list, &setup);
  IgnoreStatus(FreePoolAndClear(&items));
  if (EFI_ERROR(status)) return false;
  const UINT32 widest = ScreenColumns > kScreenMargin ? ScreenColumns - kScreenMargin : ScreenColumns;
  list.Width = static_cast<UINT16>(std::min<UINT32>(std::max<UINT32>(list.Width, minimumWidth), widest));
  list.Selected = control.Current < control.OptionCount ? control.Current : 0;
  return true;
}

}  // namespace

bool OpenChoicePopup(PopupSelectControl& control, ControlCallback callback, UINT32 minimumWidth) {
  if (control.OptionCount == 0) return false;
  BaseObject* object = nullptr;
  if (EFI_ERROR(ListBoxControlClass.Control.Object.Create(&object))) return false;
  auto* list = static_cast<ListBoxControl*>(object);
  if (!SetUpPopup(control, *list, minimumWidth)) {
    IgnoreStatus(object->Methods->Destroy(object, true));
    return false;
  }
  IgnoreStatus(object->Methods->SetCallback(object, &control, callback, nullptr));
  control.Popup = list;
  control.PopupDone = 0;
  control.EditActive = 1;
  IgnoreStatus(object->Methods->Draw(object));
  return true;
}

void CloseChoicePopup(PopupSelectControl& control) {
  if (control.Popup != nullptr) IgnoreStatus(control.Popup->Methods->Destroy(control.Popup, true));
  control.Popup = nullptr;
  control.PopupDone = 0;
  control.EditActive = 0;
  control.Dragging = 0;
}

void RefreshPopupRows(PopupSelectControl& control) {
  if (control.Popup == nullptr) return;
  const UINT16 rows = std::min(control.Popup->ItemCount, control.OptionCount);
  for (UINT16 i = 0; i < rows; ++i) control.Popup->Items[i].StringId = control.Options[i].StringId;
}

void DrawBracketedOption(const PopupSelectControl& control, UINT32 column, UINT32 row, EFI_STRING_ID id, UINTN cells,
                         UINTN cutAt, UINT8 attribute) {
  CHAR16* text = id == 0 ? nullptr : GetHiiString(control.OptionsHandle, id, nullptr);
  const CHAR16* shown = text != nullptr ? text : u"";
  const UINTN width = TextCellWidth(shown);
  DrawStringAt(column, row, u"[", attribute);
  UINT32 at = column + 1;
  if (width > cells) {
    const TextView kept = TextView(shown).substr(0, FittingChars(TextView(shown), cutAt));
    DrawTextAt(at, row, kept, attribute);
    at += static_cast<UINT32>(TextCellWidth(kept));
    DrawStringAt(at, row, kCutMarker, attribute);
    at += static_cast<UINT32>(std::size(kCutMarker) - 1);
  } else {
    DrawStringAt(at, row, shown, attribute);
    at += static_cast<UINT32>(width);
  }
  DrawStringAt(at, row, u"]", attribute);
  IgnoreStatus(FreePoolAndClear(&text));
}
