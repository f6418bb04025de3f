// What every modal dialog of the post manager holds while it runs: an
// action object of its own and the box it shows, both released on every
// way out. A dialog may be opened from the callback of another one (a box
// from a menu item); the inner dialog puts the outer one's action object
// back when it ends, so the outer loop reads on from a live object.
#pragma once

#include "platform/board/post_manager.h"
#include "textui/action_object.h"
#include "textui/box_controls.h"

class ModalActions {
 public:
  ModalActions();
  ModalActions(const ModalActions&) = delete;
  ModalActions& operator=(const ModalActions&) = delete;
  ~ModalActions();

  // NULL when the object could not be made; the dialog cannot run then.
  ActionObject* Get() const { return own_; }
  // The key of the action read last, in the form a caller is handed.
  MessageBoxHotkey Pressed() const;

 private:
  ActionObject* previous_;
  ActionObject* own_ = nullptr;
};

MessageBoxHotkey KeyOf(const ActionObject& action);

// A box of one of the popup classes; destroyed with the owner.
class OwnedBox {
 public:
  OwnedBox() = default;
  OwnedBox(const OwnedBox&) = delete;
  OwnedBox& operator=(const OwnedBox&) = delete;
  ~OwnedBox() { Reset(); }

  BaseObject** OutParam() {
    Reset();
    return &object_;
  }
  template <typename Box>
  Box* As() const {
    return static_cast<Box*>(object_);
  }
  BaseObject* Release() {
    BaseObject* object = object_;
    object_ = nullptr;
    return object;
  }
  void Reset();

 private:
  BaseObject* object_ = nullptr;
};

// What a message box reports its button through, and where the loop finds
// it: no result yet is kNoChoice.
inline constexpr UINT8 kNoChoice = 255;
struct MessageBoxResult {
  ControlCallbackData Data;
  UINT8 Choice;
};
// Installs the callback that stores the box's choice in `result`.
void ReportChoiceInto(MessageBoxControl& box, MessageBoxResult& result);

// The title and text of a dialog into the engine's strings, under the ids
// the prompt already has (the first call adds them). NULL shows nothing.
void PutPromptTexts(MessageBoxPrompt& prompt, const CHAR16* title, const CHAR16* text);
// A message box of the style for the prompt, its type set: the caller
// owns it in `box`. The class's error when it cannot be made.
EFI_STATUS MakeMessageBox(const MessageBoxPrompt& prompt, UINT32 style, UINT8 type, OwnedBox& box);
// One pass of a modal loop: the pending action dropped, the box drawn and
// shown, the next action read. False when none came.
bool NextAction(BaseObject& box, ActionObject& actions);
