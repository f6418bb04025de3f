// The frame class: its controls, how it draws them and which actions it
// takes.
#include "engine/control_conditions.h"
#include "engine/hooks.h"
#include "engine/ifr.h"
#include "engine/memory.h"
#include "textui/browser/browser_controls.h"
#include "textui/screen.h"
#include "textui/text_draw.h"

namespace {

EFI_STATUS FrameObjectCreate(BaseObject** object) {
  auto* methods = &FrameObjectClass.Object;
  const EFI_STATUS status = CreateDerivedObject(object, sizeof(FrameObject), BaseObjectClass, methods);
  if (!EFI_ERROR(status)) static_cast<FrameObject*>(*object)->Focused = kNoFocus;
  return status;
}

EFI_STATUS FrameObjectDestroy(BaseObject* object, bool free) {
  if (object == nullptr) return EFI_SUCCESS;
  auto* frame = static_cast<FrameObject*>(object);
  for (UINT32 i = 0; frame->Controls != nullptr && i < frame->ControlCount; ++i) {
    if (frame->Controls[i] != nullptr) IgnoreStatus(frame->Controls[i]->Methods->Destroy(frame->Controls[i], true));
  }
  IgnoreStatus(FreePoolAndClear(&frame->Controls));
  IgnoreStatus(FreePoolAndClear(&frame->BlankLine));
  frame->ControlCount = 0;
  return BaseObjectDestroy(object, free);
}

EFI_STATUS FrameObjectInitialize(FrameObject* frame, const FrameLayout* layout) {
  frame->Layout = *layout;
  frame->FirstVisible = 0;
  if (frame->PageIndex == 0) return EFI_SUCCESS;
  frame->BlankLine = static_cast<CHAR16*>(EngineAllocateZeroPool((layout->Width + 1U) * sizeof(CHAR16)));
  if (frame->BlankLine == nullptr) return EFI_OUT_OF_RESOURCES;
  for (UINT32 i = 0; i < layout->Width; ++i) frame->BlankLine[i] = kBlank;
  return EFI_SUCCESS;
}

UINT8 FrameAttribute(const FrameObject& frame) {
  return static_cast<UINT8>(frame.Layout.Foreground | frame.Layout.Background);
}

// The last index whose heights, conditions not considered, still fit.
UINT32 LastFittingIndex(const FrameObject& frame) {
  UINT32 rows = 0;
  for (UINT32 i = 0; i < frame.ControlCount; ++i) {
    rows += frame.Controls[i]->Height;
    if (rows > FrameInnerHeight(frame)) return i == 0 ? 0 : i - 1;
  }
  return frame.ControlCount == 0 ? 0 : frame.ControlCount - 1;
}

EFI_STATUS FrameObjectAddControl(FrameObject* frame, const ControlRecord* record) {
  const UINTN size = frame->ControlCount * sizeof(BaseControl*);
  auto* controls = static_cast<BaseControl**>(ReallocateBuffer(frame->Controls, size, size + sizeof(BaseControl*)));
  if (controls == nullptr) return EFI_OUT_OF_RESOURCES;
  frame->Controls = controls;
  const ControlMapEntry* entry = FindControlMapEntry(TypeOf(*record));
  if (entry == nullptr) return EFI_UNSUPPORTED;
  BaseObject* object = nullptr;
  EFI_STATUS status = entry->Class->Object.Create(&object);
  if (EFI_ERROR(status)) return status;
  auto* control = static_cast<BaseControl*>(object);
  if (entry->Callback != nullptr) {
    IgnoreStatus(object->Methods->SetCallback(object, frame, entry->Callback, entry->Template));
  }
  status = object->Methods->Initialize(object, record);
  if (EFI_ERROR(status)) {
    IgnoreStatus(object->Methods->Destroy(object, true));
    return status;
  }
  const bool tabRow = frame->Layout.Type == FrameType::TabRow;
  const UINT32 indent = tabRow ? 0 : TextLayout.Indent;
  const UINT32 width = tabRow ? frame->Layout.Width : frame->Layout.Width - indent - 2;
  IgnoreStatus(MethodsOf(*control).SetDimensions(control, static_cast<UINT16>(width), 1));
  // The subtitles of the text frames are popup classes, not of the family.
  if (entry->Class != &SubtitleControlClass.Control) static_cast<BrowserControl*>(control)->Frame = frame->Layout.Type;
  const UINT32 index = frame->ControlCount++;
  controls[index] = control;
  IgnoreStatus(MethodsOf(*control).SetPosition(control, static_cast<UINT16>(frame->Layout.Left + indent),
                                               static_cast<UINT16>(frame->Layout.Top + index)));
  frame->ScrollBarShown = 0;
  frame->LastVisible = LastFittingIndex(*frame);
  return EFI_SUCCESS;
}

BaseControl* Focused(const FrameObject& frame) {
  if (frame.Focused < 0 || static_cast<UINT32>(frame.Focused) >= frame.ControlCount) return nullptr;
  return frame.Controls[frame.Focused];
}

void BlankFrame(const FrameObject& frame) {
  if (frame.BlankLine == nullptr) return;
  for (UINT32 row = frame.Layout.Top; row + 1 < static_cast<UINT32>(frame.Layout.Top + frame.Layout.Height); ++row) {
    DrawStringAt(frame.Layout.Left, row, frame.BlankLine, FrameAttribute(frame));
  }
  // A frame one row high has no row before its last: its single row.
  if (frame.Layout.Height == 1)
    DrawStringAt(frame.Layout.Left, frame.Layout.Top, frame.BlankLine, FrameAttribute(frame));
}

// Places the controls of the window from the first visible one down and
// finds the last that fits; true when the focused control lost the focus.
bool LayOutWindow(FrameObject& frame) {
  const bool main = frame.Layout.Type == FrameType::Main;
  bool lostFocus = false;
  UINT32 row = frame.Layout.Top + frame.Layout.Border;
  const UINT32 bottom = frame.Layout.Top + frame.Layout.Height;
  for (UINT32 i = frame.FirstVisible; i < frame.ControlCount; ++i) {
    BaseControl& control = *frame.Controls[i];
    const ConditionResult condition = ConditionOf(control);
    const bool shown = condition == ConditionResult::Shown || condition == ConditionResult::GrayedOut;
    UINT16 height = 0;
    if (shown) {
      height = control.Height;
      if (main) {
        UINT16 lines = 0;
        IgnoreStatus(MethodsOf(control).GetControlHeight(&control, &frame.Layout, &lines));
        height = lines == 0 ? 1 : lines;
        IgnoreStatus(MethodsOf(control).SetDimensions(
            &control, static_cast<UINT16>(frame.Layout.Width - TextLayout.Indent - 2), height));
      }
      if (frame.ControlCount > 1 && row + height >= bottom) break;
    }
    IgnoreStatus(MethodsOf(control).SetPosition(&control, control.Left, static_cast<UINT16>(row)));
    control.Top = static_cast<UINT16>(row);
    row += height;
    frame.LastVisible = i;
    if (frame.Focused == static_cast<INT32>(i) && condition != ConditionResult::Shown) {
      IgnoreStatus(MethodsOf(control).SetFocus(&control, false));
      lostFocus = true;
    }
  }
  return lostFocus;
}

void FocusFirstInWindow(FrameObject& frame) {
  for (UINT32 i = frame.FirstVisible; i <= frame.LastVisible && i < frame.ControlCount; ++i) {
    if (FocusControlAt(frame, i)) return;
  }
  frame.Focused = kNoFocus;
}

EFI_STATUS FrameObjectDraw(BaseObject* object) {
  auto* frame = static_cast<FrameObject*>(object);
  if (frame->Layout.Enabled == 0 || frame->ControlCount == 0) return EFI_UNSUPPORTED;
  BaseControl* focused = Focused(*frame);
  if (IsEditActive(focused)) {
    IgnoreStatus(focused->Methods->Draw(focused));
    return EFI_SUCCESS;
  }
  bool needFocus = focused == nullptr;
  if (focused != nullptr && ConditionOf(*focused) == ConditionResult::Shown &&
      EFI_ERROR(MethodsOf(*focused).SetFocus(focused, true)) && frame->Layout.Type != FrameType::Help) {
    frame->Focused = kNoFocus;
    needFocus = true;
  }
  BlankFrame(*frame);
  if (!MeasureFrameControls(*frame)) frame->FirstVisible = 0;
  if (LayOutWindow(*frame)) needFocus = true;
  if (needFocus) FocusFirstInWindow(*frame);
  for (UINT32 i = frame->FirstVisible; i <= frame->LastVisible && i < frame->ControlCount; ++i) {
    IgnoreStatus(frame->Controls[i]->Methods->Draw(frame->Controls[i]));
  }
  if (frame->Layout.Type == FrameType::Main) DrawFrameScrollBar(*frame);
  MarkRowsDirty(frame->Layout.Top, frame->Layout.Top + frame->Layout.Height);
  return EFI_SUCCESS;
}

EFI_STATUS HandleFrameKey(FrameObject& frame, ActionObject* action) {
  if (BaseControl* focused = Focused(frame); focused != nullptr) {
    const EFI_STATUS status = focused->Methods->HandleAction(focused, action);
    if (!EFI_ERROR(status)) return status;
  }
  const ControlActionCode code = ActionCodeOf(*action);
  if (code != ControlActionCode::None || IsFunctionKey(action->Data.Key)) {
    if (CheckInconsistentIf(frame.PageIndex)) {
      IgnoreStatus(action->Methods->ClearAction(action));
    }
  }
  switch (code) {
    case ControlActionCode::Up:
      return MoveFocus(frame, true);
    case ControlActionCode::Down:
      return MoveFocus(frame, false);
    case ControlActionCode::PageUp:
      ScrollFrameUp(frame);
      return EFI_SUCCESS;
    case ControlActionCode::PageDown:
      ScrollFrameDown(frame);
      return EFI_SUCCESS;
    case ControlActionCode::Home:
      // Each step moves the window by at least one control, so the walk ends.
      while (frame.FirstVisible > 0) ScrollFrameUp(frame);
      ScrollFrameUp(frame);
      return EFI_SUCCESS;
    case ControlActionCode::End:
      while (frame.LastVisible + 1 < frame.ControlCount) ScrollFrameDown(frame);
      ScrollFrameDown(frame);
      return EFI_SUCCESS;
    default:
      return EFI_UNSUPPORTED;
  }
}

EFI_STATUS FrameObjectHandleAction(BaseObject* object, ActionObject* action) {
  auto* frame = static_cast<FrameObject*>(object);
  if (frame->ControlCount == 0) return EFI_UNSUPPORTED;
  if (action->Kind == ActionKind::Key) return HandleFrameKey(*frame, action);
  if (action->Kind != ActionKind::Tick) return EFI_UNSUPPORTED;
  bool taken = false;
  for (UINT32 i = 0; i < frame->ControlCount; ++i) {
    if (frame->Controls[i]->Methods->HandleAction(frame->Controls[i], action) == EFI_SUCCESS) taken = true;
  }
  return taken ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

}  // namespace

constinit FrameMethods FrameObjectClass = {
    .Object =
        {
            .Create = FrameObjectCreate,
            .Destroy = FrameObjectDestroy,
            .Initialize = ReturnUnsupportedStub,
            .Draw = FrameObjectDraw,
            .HandleAction = FrameObjectHandleAction,
            .SetCallback = ForwardSetCallbackToObject,
        },
    .Initialize = FrameObjectInitialize,
    .AddControl = FrameObjectAddControl,
};

UINT32 FrameInnerHeight(const FrameObject& frame) {
  const UINT32 border = 2U * frame.Layout.Border;
  return frame.Layout.Height > border ? frame.Layout.Height - border : 0;
}
