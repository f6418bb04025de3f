// The message boxes that the browser shows from the engine's own strings.
#include "textui/browser/browser_strings.h"
#include "textui/built_opcodes.h"
#include "textui/postmanager.h"

MessageBoxPrompt EnginePrompt(EFI_STRING_ID title, EFI_STRING_ID text) {
  MessageBoxPrompt prompt{};
  prompt.Title = title;
  prompt.TextHandle = kEngineStringsHandle;
  prompt.Text = text;
  return prompt;
}

UINT8 ShowEngineMessageBox(EFI_STRING_ID title, EFI_STRING_ID text, UINT8 boxType) {
  const MessageBoxPrompt prompt = EnginePrompt(title, text);
  return ShowModalMessageBox(prompt, boxType);
}
