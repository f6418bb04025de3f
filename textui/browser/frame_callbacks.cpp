// What the controls of a frame report: a link or a tab chosen, a value or a
// password to store.
#include "engine/control_callbacks.h"
#include "engine/control_values.h"
#include "engine/memory.h"
#include "engine/setup_data.h"
#include "engine/variables.h"
#include "textui/boot_upcalls.h"
#include "textui/browser/browser_controls.h"

namespace {

const ControlCallbackData* DataOf(void* data, CallbackKind kind) {
  const auto* record = static_cast<const ControlCallbackData*>(data);
  return record != nullptr && record->Kind == kind ? record : nullptr;
}

bool StoresInCache(const ControlCallbackData& data) { return data.Payload.Store.VariableIndex < VariableCount(); }

void NoteResetNeeded(const BaseObject* control) {
  if ((static_cast<const BaseControl*>(control)->Record.Flags & kControlResetRequired) != 0) {
    Changes.ResetNeededFlag = 1;
  }
}

}  // namespace

void SubmenuSelectedCallback(BaseObject*, BaseObject* control, void* data) {
  const ControlCallbackData* link = DataOf(data, CallbackKind::SelectPage);
  if (link == nullptr || ActiveApplication == nullptr) return;
  const UINT32 target = link->Payload.PageIndex;
  SwitchToPage(target, PageSwitch::Link);
  const ControlRecord& record = static_cast<const BaseControl*>(control)->Record;
  PageObject* page = PageObjectAt(target);
  FrameObject* main = page != nullptr ? FindFrame(*page, static_cast<UINT32>(FrameType::Main)) : nullptr;
  UINT32 index = 0;
  if (main != nullptr && record.TargetQuestionId != 0 &&
      !EFI_ERROR(FindControlIndexById(target, record.TargetQuestionId, &index))) {
    static_cast<void>(FocusControlAt(*main, index));
  }
}

void TabSelectedCallback(BaseObject*, BaseObject*, void* data) {
  const ControlCallbackData* tab = DataOf(data, CallbackKind::GoToTab);
  if (tab == nullptr || ActiveApplication == nullptr) return;
  SwitchToPage(tab->Payload.PageIndex, PageSwitch::Tab);
  ClearPageHistory();
}

void StoreValueCallback(BaseObject*, BaseObject* control, void* data) {
  const ControlCallbackData* store = DataOf(data, CallbackKind::StoreValue);
  if (store == nullptr || !StoresInCache(*store)) return;
  const auto& value = store->Payload.Store;
  IgnoreStatus(SetVariableBytes(value.VariableIndex, value.Offset, value.Width, value.Value));
  if (value.VariableIndex == IndexOf(VariableIndex::Language)) {
    IgnoreStatus(SetCachedBytesNoNotify(value.VariableIndex, value.Offset, value.Width, value.Value));
  }
  NoteResetNeeded(control);
}

void StorePasswordCallback(BaseObject*, BaseObject* control, void* data) {
  const ControlCallbackData* store = DataOf(data, CallbackKind::StorePassword);
  if (store == nullptr || !StoresInCache(*store)) return;
  const ControlRecord& record = static_cast<const BaseControl*>(control)->Record;
  const auto& value = store->Payload.Store;
  auto* text = static_cast<CHAR16*>(const_cast<void*>(value.Value));
  // A drive password goes to the drive; nothing of it stays in the cache.
  if (!EFI_ERROR(SetHddPasswordFromControl(record, text))) return;
  CHAR16* stored = text;
  if (IsEncodedPasswordControl(record) != 0) {
    stored = EncodePasswordCopy(text, value.Width);
    if (stored == nullptr) return;
  }
  IgnoreStatus(SetVariableBytes(value.VariableIndex, value.Offset, value.Width, stored));
  if (stored != text) {
    __builtin_memset(stored, 0, value.Width);
    IgnoreStatus(FreePoolAndClear(&stored));
  }
  NoteResetNeeded(control);
}
