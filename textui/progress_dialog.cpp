// The progress box: opened, updated with a percentage and a new text while
// the caller works, and closed. Its handle is the box itself.
#include "engine/engine.h"
#include "engine/memory.h"
#include "engine/strings.h"
#include "textui/built_opcodes.h"
#include "textui/modal_dialog.h"
#include "textui/post_dialogs.h"
#include "textui/screen.h"

namespace {

constinit MessageBoxPrompt ProgressTexts = {.Reserved0 = 0,
                                            .Title = kProgressTitleString,
                                            .Reserved4 = 0,
                                            .TextHandle = kEngineStringsHandle,
                                            .Text = kProgressTextString};
constexpr UINT8 kProgressBoxType = static_cast<UINT8>(MessageBoxButtons::Percentage);

EFI_STATUS OpenProgressBox(const CHAR16* title, const CHAR16* text, const CHAR16* legend, void** handle) {
  if (handle == nullptr) return EFI_INVALID_PARAMETER;
  OwnedBox box;
  if (EFI_ERROR(MessageBoxControlClass.Control.Object.Create(box.OutParam()))) return EFI_UNSUPPORTED;
  MessageBoxControl& message = *box.As<MessageBoxControl>();
  SetStringInEveryLanguage(EngineHiiHandle, kProgressTitleString, title != nullptr ? title : u"");
  SetStringInEveryLanguage(EngineHiiHandle, kProgressTextString, text != nullptr ? text : u"");
  const ControlRecord record = RecordForOpcode(&ProgressTexts, kEngineStringsHandle, ControlType::Locked);
  if (const EFI_STATUS status = message.Methods->Initialize(&message, &record); EFI_ERROR(status)) return status;
  // The box keeps its own copy: the caller's legend may be gone by the
  // next update.
  if (legend != nullptr && (message.BoxLegend = DuplicateString(legend)) == nullptr) return EFI_OUT_OF_RESOURCES;
  message.Percentage = 0;
  IgnoreStatus(MessageBoxControlClass.SetMessageBoxType(&message, kProgressBoxType));
  IgnoreStatus(message.Methods->Draw(&message));
  FlushScreenBuffer();
  *handle = box.Release();
  return EFI_SUCCESS;
}

// A key typed while the box shows is handed back; there is no waiting
// beyond one short key wait.
void ReadOneKey(MessageBoxHotkey* pressed) {
  ActionObject* actions = nullptr;
  if (EFI_ERROR(ActionObjectClass.Create(&actions))) return;
  if (!EFI_ERROR(actions->Methods->GetAction(actions)) && actions->Kind == ActionKind::Key && pressed != nullptr) {
    *pressed = KeyOf(*actions);
  }
  IgnoreStatus(ActionObjectClass.Destroy(actions, true));
}

// A new text goes into the box's own string: the package does not grow
// with every update.
EFI_STATUS UpdateProgressBox(void* handle, const CHAR16* text, UINT64 percent, MessageBoxHotkey* pressed) {
  if (handle == nullptr) return EFI_UNSUPPORTED;
  auto& box = *static_cast<MessageBoxControl*>(handle);
  box.Percentage = percent;
  if (text != nullptr) SetStringInEveryLanguage(EngineHiiHandle, kProgressTextString, text);
  IgnoreStatus(box.Methods->Draw(&box));
  FlushScreenBuffer();
  ReadOneKey(pressed);
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS ShowTextProgressMessageBox(UINT32 operation, const CHAR16* title, const CHAR16* text, const CHAR16* legend,
                                      UINT64 percent, void** handle, MessageBoxHotkey* pressed) {
  switch (static_cast<ProgressOperation>(operation)) {
    case ProgressOperation::Open:
      return OpenProgressBox(title, text, legend, handle);
    case ProgressOperation::Update:
      return UpdateProgressBox(handle == nullptr ? nullptr : *handle, text, percent, pressed);
    case ProgressOperation::Close:
      if (handle != nullptr && *handle != nullptr) {
        auto* box = static_cast<BaseObject*>(*handle);
        IgnoreStatus(box->Methods->Destroy(box, true));
        *handle = nullptr;
      }
      return EFI_SUCCESS;
    default:
      return EFI_SUCCESS;
  }
}
