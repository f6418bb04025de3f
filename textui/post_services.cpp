// The post manager's table, and its members for the POST screen's
// messages, cursor, attribute and status.
#include "textui/post_services.h"

#include "engine/engine.h"
#include "engine/memory.h"
#include "engine/post_status.h"
#include "engine/strings.h"
#include "engine/upcalls.h"
#include "platform/services.h"
#include "textui/boot_upcalls.h"
#include "textui/graphics.h"
#include "textui/post_messages.h"
#include "textui/progress_bar.h"
#include "textui/screen.h"

namespace {

constexpr UINT64 kKeepCursorBehindText = 1;
constexpr UINT32 kQuietMessageHeight = 19;  // pixels of a rendered line

bool NoConsole() { return SystemTable().ConOut == nullptr; }

EFI_STATUS EFIAPI ShowPostMessage(const CHAR16* text) {
  if (!PostManagerIsReady()) return EFI_UNSUPPORTED;
  if (NoConsole()) return EFI_NOT_READY;
  return WritePostMessage(text, true);
}

EFI_STATUS EFIAPI ShowPostMessageEx(const CHAR16* text, UINT64 flags) {
  if (!PostManagerIsReady()) return EFI_UNSUPPORTED;
  if (NoConsole()) return EFI_NOT_READY;
  if (flags != kKeepCursorBehindText) return EFI_UNSUPPORTED;
  return WritePostMessage(text, false);
}

EFI_STATUS EFIAPI ShowQuietBootMessage(const CHAR16* text, UINT64 x, UINT64 y, UINT32 position, UINT32 foreground,
                                       UINT32 background) {
  if (NoConsole()) return EFI_NOT_READY;
  LocateGraphicsOutput();
  if (EFI_ERROR(LocateHiiProtocols()) || GraphicsOutput == nullptr || GraphicsOutput->Mode == nullptr ||
      GraphicsOutput->Mode->Info == nullptr || !QuietBootActive()) {
    return EFI_UNSUPPORTED;
  }
  if (text == nullptr || text[0] == u'\0') return EFI_SUCCESS;
  if (position > static_cast<UINT32>(ImagePosition::Centre)) return EFI_INVALID_PARAMETER;
  RenderedText rendered{};
  if (const EFI_STATUS status = RenderStringToImage(text, foreground, background, rendered); EFI_ERROR(status)) {
    return status;
  }
  const BltImage image = {.Pixels = rendered.Pixels,
                          .Width = static_cast<UINT32>(rendered.Width),
                          .Height = kQuietMessageHeight,
                          .RowLength = static_cast<UINT32>(rendered.RowLength)};
  BltImageAtPosition(image, static_cast<ImagePosition>(position), static_cast<INT64>(x), static_cast<INT64>(y));
  return FreePoolAndClear(&rendered.Pixels);
}

// What was written while the logo stood is shown at once: the console was
// cleared behind the flush, so every row goes out again.
EFI_STATUS EFIAPI SwitchToTextPostScreen() {
  if (!PostManagerIsReady() || !QuietBootActive()) return EFI_UNSUPPORTED;
  LocateGraphicsOutput();
  if (GraphicsOutput == nullptr) return EFI_UNSUPPORTED;
  SetQuietBoot(false);
  ClearGraphicsScreen();
  InvalidateBgrt();
  InvalidateTextScreen();
  FlushScreenBuffer();
  ShowPostTextScreen();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetPostCursor(UINT64 column, UINT64 row) {
  if (column >= ScreenColumns || row >= ScreenRows) return EFI_UNSUPPORTED;
  PostMessageArea.CursorColumn = static_cast<UINT32>(column);
  PostMessageArea.CursorRow = static_cast<UINT32>(row);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetPostCursor(UINT64* column, UINT64* row) {
  if (column == nullptr || row == nullptr) return EFI_INVALID_PARAMETER;
  *column = std::min<UINT64>(PostMessageArea.CursorColumn, ScreenColumns - 1);
  *row = std::min<UINT64>(PostMessageArea.CursorRow, ScreenRows - 1);
  return EFI_SUCCESS;
}

UINT64 EFIAPI GetPostStatus() { return static_cast<UINT64>(CurrentPostStatus); }

EFI_STATUS EFIAPI SetPostAttribute(UINT8 attribute) {
  PostAttribute = attribute;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetPostAttribute(UINT8* attribute) {
  if (attribute == nullptr) return EFI_INVALID_PARAMETER;
  *attribute = PostAttribute;
  return EFI_SUCCESS;
}

constinit POST_MANAGER_PROTOCOL Services = {
    .RunPostToBootFlow = PostManagerHandshake,
    .ShowPostMessage = ShowPostMessage,
    .ShowPostMessageEx = ShowPostMessageEx,
    .ShowQuietBootMessage = ShowQuietBootMessage,
    .ShowPostMessageBox = ServeMessageBox,
    .SwitchToTextPostScreen = SwitchToTextPostScreen,
    .SetPostCursor = SetPostCursor,
    .GetPostCursor = GetPostCursor,
    .InitProgressBar = InitProgressBar,
    .AdvanceProgressBar = AdvanceProgressBar,
    .GetPostStatus = GetPostStatus,
    .ShowInfoBox = ServeInfoBox,
    .SetPostAttribute = SetPostAttribute,
    .ShowPostMenu = ServePostMenu,
    .ShowMessageBoxWithKeys = ServeMessageBoxWithKeys,
    .ShowProgressMessageBox = ServeProgressMessageBox,
    .GetPostAttribute = GetPostAttribute,
    .ShowTextEntryBox = ServeTextEntryBox,
};

}  // namespace

POST_MANAGER_PROTOCOL& PostManagerServices() { return Services; }
