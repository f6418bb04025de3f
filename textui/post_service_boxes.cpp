// The boxes, the menu and the text entry of the post manager's table:
// there must be a console, and the graphical POST takes the call when it
// can.
#include "engine/post_status.h"
#include "engine/upcalls.h"
#include "platform/owned.h"
#include "platform/services.h"
#include "platform/uefi/graphics_output.h"
#include "textui/graphical_post.h"
#include "textui/post_dialogs.h"
#include "textui/post_services.h"

namespace {

bool NoConsole() { return SystemTable().ConOut == nullptr; }

// The graphics screen as it was before a box on the text POST screen, put
// back when the box is gone.
struct GraphicsCopy {
  PoolPtr<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> Pixels;
  UINTN Width = 0;
  UINTN Height = 0;
};

// A copy that cannot be had only leaves the screen as the box leaves it.
GraphicsCopy CopyGraphicsScreen() {
  GraphicsCopy copy;
  if (CurrentPostStatus != PostStatus::PostScreen || GraphicsOutput == nullptr || GraphicsOutput->Mode == nullptr ||
      GraphicsOutput->Mode->Info == nullptr) {
    return copy;
  }
  copy.Width = GraphicsOutput->Mode->Info->HorizontalResolution;
  copy.Height = GraphicsOutput->Mode->Info->VerticalResolution;
  copy.Pixels = AllocateZeroed<EFI_GRAPHICS_OUTPUT_BLT_PIXEL>(copy.Width * copy.Height);
  if (copy.Pixels && EFI_ERROR(GraphicsOutput->Blt(GraphicsOutput, copy.Pixels.Get(), EfiBltVideoToBltBuffer, 0, 0, 0,
                                                   0, copy.Width, copy.Height, 0))) {
    copy.Pixels.Reset();
  }
  return copy;
}

void PutGraphicsScreenBack(const GraphicsCopy& copy) {
  if (!copy.Pixels || CurrentPostStatus != PostStatus::PostScreen || GraphicsOutput == nullptr) return;
  IgnoreStatus(GraphicsOutput->Blt(GraphicsOutput, copy.Pixels.Get(), EfiBltBufferToVideo, 0, 0, 0, 0, copy.Width,
                                   copy.Height, 0));
}

}  // namespace

EFI_STATUS EFIAPI ServeMessageBox(const CHAR16* title, const CHAR16* text, UINT8 type, UINT8* choice) {
  if (NoConsole()) return EFI_NOT_READY;
  if (GRAPHICAL_POST_PROTOCOL* post = GraphicalPostToForwardTo(); post != nullptr) {
    return post->ShowMessageBox(title, text, type, choice);
  }
  const GraphicsCopy copy = CopyGraphicsScreen();
  const EFI_STATUS status = ShowTextMessageBox(title, text, type, choice);
  PutGraphicsScreenBack(copy);
  return status;
}

EFI_STATUS EFIAPI ServeInfoBox(const CHAR16* title, const CHAR16* text, UINT64 timeoutSeconds, EFI_EVENT* timer) {
  if (NoConsole()) return EFI_NOT_READY;
  if (GRAPHICAL_POST_PROTOCOL* post = GraphicalPostToForwardTo(); post != nullptr) {
    return post->ShowInfoBox(title, text, timeoutSeconds, timer);
  }
  return ShowTextInfoBox(title, text, timeoutSeconds, timer);
}

EFI_STATUS EFIAPI ServePostMenu(EFI_HII_HANDLE handle, UINT16 titleId, UINT16 legendId, PostMenuItem* items,
                                UINT16 count, UINT16* selection) {
  if (NoConsole() || CurrentPostStatus < PostStatus::BootWait) return EFI_NOT_READY;
  if (GRAPHICAL_POST_PROTOCOL* post = GraphicalPostToForwardTo(); post != nullptr) {
    return post->ShowMenu(handle, titleId, legendId, items, count, selection);
  }
  return ShowTextPostMenu(handle, titleId, legendId, items, count, selection);
}

EFI_STATUS EFIAPI ServeMessageBoxWithKeys(const CHAR16* title, const CHAR16* text, const CHAR16* legend, UINT32 style,
                                          UINT8 type, const UINT16* optionIds, UINT32 optionCount,
                                          const MessageBoxHotkey* keys, UINT32 keyCount, UINT8* choice,
                                          MessageBoxHotkey* pressed) {
  if (NoConsole()) return EFI_NOT_READY;
  if (GRAPHICAL_POST_PROTOCOL* post = GraphicalPostToForwardTo(); post != nullptr) {
    return post->ShowMessageBoxWithKeys(title, text, legend, style, type, optionIds, optionCount, keys, keyCount,
                                        choice, pressed);
  }
  return ShowTextMessageBoxWithKeys(title, text, legend, style, type, optionIds, optionCount, keys, keyCount, choice,
                                    pressed);
}

EFI_STATUS EFIAPI ServeProgressMessageBox(UINT32 operation, const CHAR16* title, const CHAR16* text,
                                          const CHAR16* legend, UINT64 percent, void** handle,
                                          MessageBoxHotkey* pressed) {
  if (NoConsole()) return EFI_NOT_READY;
  if (GRAPHICAL_POST_PROTOCOL* post = GraphicalPostToForwardTo(); post != nullptr) {
    return post->ShowProgressMessageBox(operation, title, text, legend, percent, handle, pressed);
  }
  return ShowTextProgressMessageBox(operation, title, text, legend, percent, handle, pressed);
}

EFI_STATUS EFIAPI ServeTextEntryBox(EFI_HII_HANDLE handle, UINT16 titleId, TextEntryItem* items, UINT16 count,
                                    TextEntryValidator validate) {
  if (NoConsole()) return EFI_NOT_READY;
  if (GRAPHICAL_POST_PROTOCOL* post = GraphicalPostToForwardTo(); post != nullptr) {
    return post->ShowTextEntryBox(handle, titleId, items, count, validate);
  }
  return ShowTextEntryBoxText(handle, titleId, items, count, validate);
}
