#include "textui/modal_dialog.h"

#include "textui/built_opcodes.h"
#include "textui/screen.h"

ModalActions::ModalActions() : previous_(ActiveActionObject) {
  if (EFI_ERROR(ActionObjectClass.Create(&own_))) {
    own_ = nullptr;
    return;
  }
  ActiveActionObject = own_;
}

ModalActions::~ModalActions() {
  IgnoreStatus(ActionObjectClass.Destroy(own_, true));
  ActiveActionObject = previous_;
}

void OwnedBox::Reset() {
  if (object_ != nullptr) IgnoreStatus(object_->Methods->Destroy(object_, true));
  object_ = nullptr;
}

namespace {

void StoreChoice(BaseObject*, BaseObject*, void* data) {
  auto* result = static_cast<MessageBoxResult*>(data);
  if (result != nullptr && result->Data.Kind == CallbackKind::MessageBoxChoice) {
    result->Choice = result->Data.Payload.Choice;
  }
}

}  // namespace

void ReportChoiceInto(MessageBoxControl& box, MessageBoxResult& result) {
  result.Data = {.Kind = CallbackKind::MessageBoxChoice, .Size = sizeof(ControlCallbackData), .Payload = {}};
  result.Choice = kNoChoice;
  IgnoreStatus(box.Methods->SetCallback(&box, nullptr, StoreChoice, &result.Data));
}

EFI_STATUS MakeMessageBox(const MessageBoxPrompt& prompt, UINT32 style, UINT8 type, OwnedBox& box) {
  if (const EFI_STATUS status = MessageBoxControlClass.Control.Object.Create(box.OutParam()); EFI_ERROR(status)) {
    return status;
  }
  MessageBoxControl& message = *box.As<MessageBoxControl>();
  message.Style = style;
  const ControlRecord record = RecordForOpcode(&prompt, kEngineStringsHandle, ControlType::Locked);
  if (const EFI_STATUS status = message.Methods->Initialize(&message, &record); EFI_ERROR(status)) {
    box.Reset();
    return status;
  }
  return MessageBoxControlClass.SetMessageBoxType(&message, type);
}

bool NextAction(BaseObject& box, ActionObject& actions) {
  IgnoreStatus(actions.Methods->ClearAction(&actions));
  IgnoreStatus(box.Methods->Draw(&box));
  return !EFI_ERROR(actions.Methods->GetAction(&actions));
}
