/*
 * Both functions fetch the console from the system table on each call, do nothing when it is null
 * and drop the status of every firmware call, so a caller never learns that a step failed.
 */
#include "platform/console.h"

#include "platform/services.h"
#include "platform/uefi/simple_text_in.h"
#include "platform/uefi/simple_text_out.h"

void ClearConsoleOutput(ConsoleReset reset) {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = SystemTable().ConOut;
  if (out == nullptr) return;
  if (reset == ConsoleReset::First) IgnoreStatus(out->Reset(out, FALSE));
  IgnoreStatus(out->EnableCursor(out, FALSE));
  IgnoreStatus(out->SetAttribute(out, kPlainConsoleAttribute));
  IgnoreStatus(out->ClearScreen(out));
}

void ResetConsoleInput(bool extended) {
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL* in = SystemTable().ConIn;
  if (in != nullptr) IgnoreStatus(in->Reset(in, extended ? TRUE : FALSE));
}
