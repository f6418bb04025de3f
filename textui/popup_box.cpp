// The popup frame: where a box sits, its title and legend, and the screen
// it covers.
#include <algorithm>
#include <utility>

#include "engine/memory.h"
#include "textui/controls.h"
#include "textui/popup_lines.h"
#include "textui/screen.h"
#include "textui/text_draw.h"

namespace {

// Keeps a too wide box off the screen's edges.
inline constexpr UINT32 kWideBoxMargin = 10;

void CentreOnScreen(PopupBoxControl& box) {
  if (box.Width > ScreenColumns) box.Width = static_cast<UINT16>(ScreenColumns - kWideBoxMargin);
  box.Height = static_cast<UINT16>(std::min<UINT32>(box.Height, ScreenRows));
  box.Top = static_cast<UINT16>((ScreenRows - box.Height) / 2);
  box.Left = static_cast<UINT16>((ScreenColumns - box.Width) / 2);
}

void DrawPlainBox(const PopupBoxControl& box) {
  DrawWindow(box.Left, box.Top, box.Width, box.Height, CellAttribute(box), box.Framed != 0, true);
  DrawPopupTitleLine(box, box.Top, box.Title);
  MarkRowsDirty(box.Top, std::min<UINT32>(box.Top + box.Height, ScreenRows - 1));
}

// The title in a three-row frame above the box, the legend in a frame of
// its lines and two borders below it, and one frame around all of them.
void DrawLegendLayout(PopupBoxControl& box) {
  const bool titled = box.Title != nullptr;
  if (titled) box.Top = std::max<UINT16>(box.Top, kTitleFrameRows - 1);
  const UINT32 lines = CountLegendLines(box.Legend);
  const UINT32 first = titled ? box.Top - (kTitleFrameRows - 1) : box.Top;
  const UINT32 bottom = box.Top + box.Height + lines;
  FillRectangle(box.Left, first, box.Width, bottom - first + 1, CellAttribute(box));
  if (titled) DrawBoxFrame(box.Left, first, box.Width, kTitleFrameRows);
  DrawBoxFrame(box.Left, box.Top + box.Height - 1, box.Width, lines + 2);
  DrawBoxFrame(box.Left, first, box.Width, bottom - first + 1);
  if (titled) DrawPopupTitleLine(box, box.Top - 1, box.Title);
  DrawLegendLines(box, box.Top + box.Height);
  MarkRowsDirty(first, std::min(bottom, ScreenRows - 1));
}

}  // namespace

constinit ControlMethods PopupBoxControlClass = {
    .Object =
        {
            .Create = PopupBoxControlCreate,
            .Destroy = PopupBoxControlDestroy,
            .Initialize = PopupBoxControlInitialize,
            .Draw = PopupBoxControlDraw,
            .HandleAction = ReturnUnsupportedStub,
            .SetCallback = ForwardSetCallbackToControl,
        },
    .SetFocus = DoNothing,
    .SetPosition = ForwardSetPositionToControl,
    .SetDimensions = ForwardSetDimensionsToControl,
    .SetAttributes = ForwardSetAttributesToControl,
    .GetControlHeight = ReturnUnsupportedStub,
};

EFI_STATUS PopupBoxControlCreate(BaseObject** object) {
  return CreateDerivedObject(object, sizeof(PopupBoxControl), BaseControlClass.Object, &PopupBoxControlClass.Object);
}

EFI_STATUS PopupBoxControlDestroy(BaseObject* object, bool free) {
  if (object == nullptr) return EFI_SUCCESS;
  auto* box = static_cast<PopupBoxControl*>(object);
  IgnoreStatus(FreePoolAndClear(&box->Title));
  IgnoreStatus(FreePoolAndClear(&box->Legend));
  // The restore repaints the console too.
  if (box->SavedScreen != nullptr) RestoreScreenBuffer(std::exchange(box->SavedScreen, nullptr));
  return BaseControlClass.Object.Destroy(object, free);
}

EFI_STATUS PopupBoxControlInitialize(BaseObject* object, const ControlRecord* record) {
  if (const EFI_STATUS status = BaseControlInitialize(object, record); EFI_ERROR(status)) return status;
  auto* box = static_cast<PopupBoxControl*>(object);
  // A box initialised again still covers the screen it first saved.
  if (box->SavedScreen == nullptr) box->SavedScreen = SaveScreenBuffer();
  if (box->SavedScreen == nullptr) return EFI_OUT_OF_RESOURCES;
  box->Initialized = 1;
  return EFI_SUCCESS;
}

EFI_STATUS PopupBoxControlDraw(BaseObject* object) {
  auto* box = static_cast<PopupBoxControl*>(object);
  CentreOnScreen(*box);
  if (box->LegendLayout != 0) {
    DrawLegendLayout(*box);
  } else {
    DrawPlainBox(*box);
  }
  return EFI_SUCCESS;
}
