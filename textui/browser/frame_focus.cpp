// The main frame's window onto its controls: which controls are visible,
// where the focus is, and how Up, Down and the page keys move both.
#include <algorithm>

#include "textui/browser/browser_controls.h"

namespace {

UINT32 HeightOf(const BaseControl& control) { return control.Height == 0 ? 1 : control.Height; }

bool Accepts(FrameObject& frame, UINT32 index) { return FocusControlAt(frame, index); }

// The nearest shown control beyond `from` in a direction, or nothing.
std::optional<UINT32> NearestShown(const FrameObject& frame, UINT32 from, bool up) {
  if (up) {
    for (UINT32 i = from; i-- > 0;) {
      if (IsControlShown(*frame.Controls[i])) return i;
    }
    return std::nullopt;
  }
  for (UINT32 i = from + 1; i < frame.ControlCount; ++i) {
    if (IsControlShown(*frame.Controls[i])) return i;
  }
  return std::nullopt;
}

std::optional<UINT32> FirstShown(const FrameObject& frame, bool fromEnd) {
  if (fromEnd) return NearestShown(frame, frame.ControlCount, true);
  for (UINT32 i = 0; i < frame.ControlCount; ++i) {
    if (IsControlShown(*frame.Controls[i])) return i;
  }
  return std::nullopt;
}

bool FocusDownwardIn(FrameObject& frame, UINT32 from, UINT32 to) {
  for (UINT32 i = from; i <= to && i < frame.ControlCount; ++i) {
    if (Accepts(frame, i)) return true;
  }
  return false;
}

bool FocusUpwardIn(FrameObject& frame, UINT32 from, UINT32 to) {
  for (UINT32 i = from + 1; i-- > to;) {
    if (i < frame.ControlCount && Accepts(frame, i)) return true;
  }
  return false;
}

void DropFocusOutsideWindow(FrameObject& frame) {
  if (frame.Focused < 0) return;
  const auto focused = static_cast<UINT32>(frame.Focused);
  if (focused >= frame.FirstVisible && focused <= frame.LastVisible) return;
  IgnoreStatus(MethodsOf(*frame.Controls[focused]).SetFocus(frame.Controls[focused], false));
  frame.Focused = kNoFocus;
}

EFI_STATUS MoveUp(FrameObject& frame) {
  const UINT32 start =
      frame.Focused < 0 ? frame.FirstVisible : std::max(static_cast<UINT32>(frame.Focused), frame.FirstVisible);
  if (start > frame.FirstVisible && FocusUpwardIn(frame, start - 1, frame.FirstVisible)) return EFI_SUCCESS;
  if (auto above = NearestShown(frame, frame.FirstVisible, true)) {
    frame.FirstVisible = *above;
    static_cast<void>(Accepts(frame, *above));
    ComputeVisibleRange(frame, WindowEnd::Last);
    return EFI_SUCCESS;
  }
  auto last = FirstShown(frame, true);
  if (!last) {
    frame.FirstVisible = frame.LastVisible = 0;
    return EFI_UNSUPPORTED;
  }
  frame.LastVisible = *last;
  ComputeVisibleRange(frame, WindowEnd::First);
  static_cast<void>(FocusUpwardIn(frame, frame.LastVisible, frame.FirstVisible));
  return EFI_SUCCESS;
}

EFI_STATUS MoveDown(FrameObject& frame) {
  const UINT32 start =
      frame.Focused < 0 ? frame.LastVisible : std::min(static_cast<UINT32>(frame.Focused), frame.LastVisible);
  if (frame.Focused < 0 && FocusDownwardIn(frame, frame.FirstVisible, frame.LastVisible)) return EFI_SUCCESS;
  if (frame.Focused >= 0 && FocusDownwardIn(frame, start + 1, frame.LastVisible)) return EFI_SUCCESS;
  if (auto below = NearestShown(frame, frame.LastVisible, false)) {
    frame.LastVisible = *below;
    static_cast<void>(Accepts(frame, *below));
    ComputeVisibleRange(frame, WindowEnd::First);
    return EFI_SUCCESS;
  }
  auto first = FirstShown(frame, false);
  if (!first) {
    frame.FirstVisible = frame.LastVisible = 0;
    return EFI_UNSUPPORTED;
  }
  frame.FirstVisible = 0;
  ComputeVisibleRange(frame, WindowEnd::Last);
  static_cast<void>(FocusDownwardIn(frame, *first, frame.LastVisible));
  return EFI_SUCCESS;
}

}  // namespace

bool IsControlShown(const BaseControl& control) {
  const ConditionResult condition = ConditionOf(control);
  return condition == ConditionResult::Shown || condition == ConditionResult::GrayedOut;
}

bool FocusControlAt(FrameObject& frame, UINT32 index) {
  if (index >= frame.ControlCount) return false;
  BaseControl* control = frame.Controls[index];
  if (EFI_ERROR(MethodsOf(*control).SetFocus(control, true))) return false;
  for (UINT32 i = 0; i < frame.ControlCount; ++i) {
    if (i != index) IgnoreStatus(MethodsOf(*frame.Controls[i]).SetFocus(frame.Controls[i], false));
  }
  frame.Focused = static_cast<INT32>(index);
  return true;
}

void ComputeVisibleRange(FrameObject& frame, WindowEnd end) {
  if (frame.ControlCount == 0) return;
  const UINT32 height = frame.Layout.Height;
  UINT32 taken = 0;
  // The window always holds the control it starts from, however tall, so
  // that every scroll step moves it.
  if (end == WindowEnd::Last) {
    UINT32 last = frame.FirstVisible;
    for (UINT32 i = frame.FirstVisible; i < frame.ControlCount; ++i) {
      const BaseControl& control = *frame.Controls[i];
      if (IsControlShown(control)) {
        if (i != frame.FirstVisible && taken + HeightOf(control) >= height) break;
        taken += HeightOf(control);
      }
      last = i;
    }
    frame.LastVisible = last;
    return;
  }
  UINT32 first = frame.LastVisible;
  for (UINT32 i = frame.LastVisible + 1; i-- > 0;) {
    const BaseControl& control = *frame.Controls[i];
    if (IsControlShown(control)) {
      if (i != frame.LastVisible && taken + HeightOf(control) >= height) break;
      taken += HeightOf(control);
    }
    first = i;
  }
  frame.FirstVisible = first;
}

bool MeasureFrameControls(FrameObject& frame) {
  UINT32 sum = 0;
  for (UINT32 i = 0; i < frame.ControlCount; ++i) {
    BaseControl& control = *frame.Controls[i];
    if (!IsControlShown(control)) continue;
    if (frame.Layout.Type == FrameType::Main) {
      UINT16 lines = 0;
      IgnoreStatus(MethodsOf(control).GetControlHeight(&control, &frame.Layout, &lines));
      IgnoreStatus(MethodsOf(control).SetDimensions(
          &control, static_cast<UINT16>(frame.Layout.Width - TextLayout.Indent - 2), lines == 0 ? 1 : lines));
    }
    sum += HeightOf(control);
  }
  return frame.ScrollBarShown == 0 || sum >= frame.Layout.Height;
}

EFI_STATUS MoveFocus(FrameObject& frame, bool up) {
  const EFI_STATUS status = up ? MoveUp(frame) : MoveDown(frame);
  DropFocusOutsideWindow(frame);
  return status;
}

void ScrollFrameUp(FrameObject& frame) {
  if (frame.FirstVisible > 0) {
    frame.LastVisible = frame.FirstVisible - 1;
    ComputeVisibleRange(frame, WindowEnd::First);
    if (frame.FirstVisible == 0) ComputeVisibleRange(frame, WindowEnd::Last);
  }
  if (!FocusDownwardIn(frame, frame.FirstVisible, frame.LastVisible)) frame.Focused = kNoFocus;
}

void ScrollFrameDown(FrameObject& frame) {
  if (frame.LastVisible + 1 < frame.ControlCount) {
    frame.FirstVisible = frame.LastVisible + 1;
    ComputeVisibleRange(frame, WindowEnd::Last);
    if (frame.LastVisible + 1 == frame.ControlCount) ComputeVisibleRange(frame, WindowEnd::First);
  }
  if (!FocusUpwardIn(frame, frame.LastVisible, frame.FirstVisible)) frame.Focused = kNoFocus;
}
