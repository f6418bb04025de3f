// The subtitle: a string wrapped to the control's width and aligned in it.
// In a scrollable text pane it scrolls by lines; the message boxes show
// their message through one.
#include <algorithm>
#include <utility>

#include "engine/control_conditions.h"
#include "engine/hooks.h"
#include "engine/memory.h"
#include "engine/strings.h"
#include "platform/owned.h"
#include "textui/action_object.h"
#include "textui/built_opcodes.h"
#include "textui/control_actions.h"
#include "textui/controls.h"
#include "textui/screen.h"
#include "textui/text_draw.h"

namespace {

constexpr UINT8 kGreyedForeground = 0x08;
// Places of the colour scheme that a subtitle reads.
constexpr UINTN kSubtitleBackgroundColor = 0;
constexpr UINTN kSubtitleForegroundColor = 1;

SubtitleControl& AsSubtitle(BaseObject* object) { return *static_cast<SubtitleControl*>(object); }

UINT8 RefreshInterval(const ControlRecord& record) {
  return static_cast<UINT8>((record.Flags & kControlRefreshPeriodMask) >> 8);
}

EFI_STATUS SubtitleCreate(BaseObject** object) {
  return CreateDerivedObject(object, sizeof(SubtitleControl), BaseControlClass.Object,
                             &SubtitleControlClass.Control.Object);
}

EFI_STATUS SubtitleDestroy(BaseObject* object, bool free) {
  if (object == nullptr) return EFI_SUCCESS;
  IgnoreStatus(FreePoolAndClear(&AsSubtitle(object).BlankLine));
  return BaseControlClass.Object.Destroy(object, free);
}

EFI_STATUS SubtitleInitialize(BaseObject* object, const ControlRecord* record) {
  if (const EFI_STATUS status = BaseControlInitialize(object, record); EFI_ERROR(status)) return status;
  SubtitleControl& control = AsSubtitle(object);
  ControlColorOutputs colors{};
  UINT8 background = 0;
  UINT8 foreground = 0;
  colors[kSubtitleBackgroundColor] = &background;
  colors[kSubtitleForegroundColor] = &foreground;
  GetControlColorsHook(colors);
  control.Foreground = foreground & 0x0F;
  control.Background = background & 0xF0;
  control.Alignment = TextAlignment::Left;
  control.ScrollOffset = 0;
  control.Countdown = RefreshInterval(control.Record);
  return EFI_SUCCESS;
}

// The text of the control wrapped to its width, lines ended by LF.
PoolPtr<CHAR16> WrappedText(const SubtitleControl& control, UINTN* lines) {
  *lines = 0;
  PoolPtr<CHAR16> text(GetHiiString(StringsHandleOf(control.Record), PromptOfOpcode(control.Record), nullptr));
  if (!text || text.Get()[0] == u'\0' || control.Width == 0) return {};
  return PoolPtr<CHAR16>(WrapTextToWidth(text.Get(), control.Width, lines));
}

void BlankRows(const SubtitleControl& control, UINT8 attribute) {
  if (control.BlankLine == nullptr) return;
  for (UINT32 row = control.Top; row < UINT32{control.Top} + control.Height; ++row) {
    DrawStringAt(control.Left, row, control.BlankLine, attribute);
  }
}

// Draws `rows` lines from line `first` on; the wrapped text is cut into
// lines in place.
void DrawLines(const SubtitleControl& control, CHAR16* wrapped, UINTN first, UINT8 attribute) {
  UINTN line = 0;
  for (CHAR16* start = wrapped; *start != u'\0' && line < first + control.Height; ++line) {
    CHAR16* end = start;
    while (*end != u'\0' && *end != u'\n') ++end;
    const bool last = *end == u'\0';
    *end = u'\0';
    if (line >= first) {
      const auto row = static_cast<UINT32>(control.Top + line - first);
      DrawStringAligned(control.Left, control.Left + control.Width, row, control.Alignment, start, attribute);
    }
    if (last) break;
    start = end + 1;
  }
}

EFI_STATUS SubtitleDraw(BaseObject* object) {
  SubtitleControl& control = AsSubtitle(object);
  const ConditionResult shown = EvaluateControlCondition(control.Record);
  if (shown == ConditionResult::Hidden) return EFI_UNSUPPORTED;
  const bool greyed = shown == ConditionResult::GrayedOut;
  const auto attribute = static_cast<UINT8>((greyed ? kGreyedForeground : control.Foreground) | control.Background);
  UINTN lines = 0;
  PoolPtr<CHAR16> wrapped = WrappedText(control, &lines);
  if (!wrapped) return EFI_OUT_OF_RESOURCES;
  BlankRows(control, attribute);
  const bool pane = control.DisplayMode == kScrollableTextPane;
  const bool scrolls = pane && lines > control.Height;
  if (scrolls)
    control.ScrollOffset = static_cast<UINT16>(std::min<UINTN>(control.ScrollOffset, lines - control.Height));
  DrawLines(control, wrapped.Get(), scrolls ? control.ScrollOffset : 0, attribute);
  if (pane && !scrolls) {
    for (UINT32 row = control.Top; row < UINT32{control.Top} + control.Height; ++row) {
      DrawStringAt(control.Left + control.Width, row, u" ", attribute);
    }
  }
  control.LinesDrawn = static_cast<UINT16>(lines);
  if (control.Height != 0) MarkRowsDirty(control.Top, control.Top + control.Height - 1);
  if (scrolls) FlushScreenBuffer();
  return greyed ? kDrawnGreyedOut : EFI_SUCCESS;
}

EFI_STATUS CountDown(SubtitleControl& control) {
  const UINT8 interval = RefreshInterval(control.Record);
  if (interval == 0) return EFI_UNSUPPORTED;
  if (control.Countdown > 1) {
    --control.Countdown;
    return EFI_UNSUPPORTED;
  }
  control.Countdown = interval;
  return EFI_SUCCESS;
}

EFI_STATUS Scroll(SubtitleControl& control, ControlActionCode code) {
  if (control.DisplayMode != kScrollableTextPane) return EFI_UNSUPPORTED;
  if (code == ControlActionCode::KeyK) {
    if (control.ScrollOffset != 0) --control.ScrollOffset;
  } else if (code == ControlActionCode::KeyM) {
    ++control.ScrollOffset;  // Draw limits it to the lines there are
  } else {
    return EFI_UNSUPPORTED;
  }
  IgnoreStatus(SubtitleDraw(&control));
  return EFI_SUCCESS;
}

EFI_STATUS SubtitleHandleAction(BaseObject* object, ActionObject* action) {
  SubtitleControl& control = AsSubtitle(object);
  if (action->Kind == ActionKind::Tick) return CountDown(control);
  if (action->Kind != ActionKind::Key) return EFI_UNSUPPORTED;
  return Scroll(control, static_cast<ControlActionCode>(MapKeyToActionHook(action->Data.Key)));
}

EFI_STATUS SubtitleSetDimensions(BaseControl* base, UINT16 width, UINT16 height) {
  IgnoreStatus(BaseControlSetDimensions(base, width, height));
  auto& control = static_cast<SubtitleControl&>(*base);
  IgnoreStatus(FreePoolAndClear(&control.BlankLine));
  control.BlankLine = static_cast<CHAR16*>(EngineAllocateZeroPool((control.Width + 1) * sizeof(CHAR16)));
  if (control.BlankLine == nullptr) return EFI_OUT_OF_RESOURCES;
  std::fill_n(control.BlankLine, control.Width, kBlank);
  return EFI_SUCCESS;
}

// Measures against the control's own width: the popups place their
// subtitles themselves.
EFI_STATUS SubtitleGetControlHeight(BaseControl* base, const void*, UINT16* height) {
  UINTN lines = 0;
  PoolPtr<CHAR16> wrapped = WrappedText(static_cast<SubtitleControl&>(*base), &lines);
  if (!wrapped) return EFI_OUT_OF_RESOURCES;
  *height = static_cast<UINT16>(lines);
  return EFI_SUCCESS;
}

EFI_STATUS SubtitleSetTextAlignment(SubtitleControl* control, UINT8 alignment) {
  if (alignment > static_cast<UINT8>(TextAlignment::Right)) return EFI_INVALID_PARAMETER;
  control->Alignment = static_cast<TextAlignment>(alignment);
  return EFI_SUCCESS;
}

}  // namespace

constinit SubtitleMethods SubtitleControlClass = {
    .Control =
        {
            .Object =
                {
                    .Create = SubtitleCreate,
                    .Destroy = SubtitleDestroy,
                    .Initialize = SubtitleInitialize,
                    .Draw = SubtitleDraw,
                    .HandleAction = SubtitleHandleAction,
                    .SetCallback = ReturnUnsupportedStub,
                },
            .SetFocus = ReturnUnsupportedStub,
            .SetPosition = ForwardSetPositionToControl,
            .SetDimensions = SubtitleSetDimensions,
            .SetAttributes = ForwardSetAttributesToControl,
            .GetControlHeight = SubtitleGetControlHeight,
        },
    .SetTextAlignment = SubtitleSetTextAlignment,
};
