// Filling the frames of a page: the page's controls in the main frame, the
// exit items on the root page, one subtitle in each text frame and the tab
// row.
#include <cstring>

#include "engine/engine.h"
#include "engine/forms_sources.h"
#include "engine/ifr.h"
#include "engine/setup_data.h"
#include "textui/browser/browser_controls.h"
#include "textui/browser/browser_strings.h"

namespace {

// A statement of the browser's own: opcode, length, prompt, help, and a
// flags byte for a SUBTITLE.
struct BuiltInStatement {
  UINT8 Opcode;
  UINT8 Length;
  UINT16 Prompt;
  UINT16 Help;
  UINT16 Flags;
};
static_assert(sizeof(BuiltInStatement) == 8);

constexpr UINT8 kSubtitleOpcode = 0x02;
constexpr UINT8 kSubtitleLength = 7;
constexpr UINT8 kTabDummyOpcode = 0x0E;

constexpr BuiltInStatement Subtitle(UINT16 prompt) { return {kSubtitleOpcode, kSubtitleLength, prompt, 0, 0}; }

// One subtitle per text frame type (title, help, navigation, tab row,
// footer); the page sets their prompts before it draws.
constinit BuiltInStatement TextFrameSubtitles[] = {Subtitle(0), Subtitle(0), Subtitle(0), Subtitle(0),
                                                   Subtitle(kVersionLineStringId)};

constinit BuiltInStatement ExitPageItems[] = {
    {0, 0, kLoadFailSafeDefaultsString, kLoadFailSafeDefaultsString, 0},
    {0, 0, kLoadOptimizedDefaultsString, kLoadOptimizedDefaultsString, 0},
    {0, 0, kSaveAndExitString, kSaveToNvramString, 0},
    {0, 0, kExitWithoutSavingString, kAbandonAllDataString, 0},
    {0, 0, kSaveAndResetString, kSaveToNvramString, 0},
    {0, 0, kResetWithoutSavingString, kAbandonAllDataString, 0},
};

constexpr UINT8 kTabDummy[] = {kTabDummyOpcode, 2};

// Outputs of the scheme that carry a background.
constexpr UINT8 kBackgroundOutputs[] = {1, 3, 5, 7, 9, 15};

BuiltInStatement* SubtitleOfType(FrameType type) {
  const auto index = static_cast<UINT32>(type);
  if (index < 1 || index > 5) return nullptr;
  return &TextFrameSubtitles[index - 1];
}

bool IsWithin(const UINT8* opcode, const void* first, UINTN bytes) {
  const auto* start = static_cast<const UINT8*>(first);
  return opcode >= start && opcode < start + bytes;
}

ControlRecord OwnRecord(UINT64 handle, ControlType type, const void* opcode, UINT16 page) {
  ControlRecord record{};
  record.HiiHandle = handle;
  record.Flags = kControlRecordInUse;
  record.Type = static_cast<UINT16>(type);
  record.Opcode = reinterpret_cast<UINT64>(opcode);
  record.PageIndex = page;
  record.VariableIndex = kNoStorageVariable;
  return record;
}

const UINT64 kEngineStrings = ~UINT64{0};

EFI_STATUS AddExitItem(FrameObject& frame, const BuiltInStatement& item, UINT32& index, bool& focusGiven) {
  ControlRecord label = OwnRecord(kEngineStrings, kLabelControlType, &item, 0);
  if (const EFI_STATUS status = MethodsOf(frame).AddControl(&frame, &label); EFI_ERROR(status)) return status;
  if (!focusGiven && FocusControlAt(frame, index)) focusGiven = true;
  ++index;
  return EFI_SUCCESS;
}

void DestroyControls(FrameObject& frame) {
  for (UINT32 i = 0; i < frame.ControlCount; ++i) {
    IgnoreStatus(frame.Controls[i]->Methods->Destroy(frame.Controls[i], true));
  }
  frame.ControlCount = 0;
  frame.Focused = kNoFocus;
}

EFI_STATUS FillTabRow(FrameObject& frame, const PageRecord& page) {
  ControlColorScheme[2] = 0x70;
  ControlColorScheme[3] = 0x01;
  ControlColorScheme[13] = 0x07;
  ControlColorScheme[14] = 0x10;
  ControlRecord record =
      OwnRecord(reinterpret_cast<UINT64>(EngineHiiHandle), kTabRowControlType, kTabDummy, page.PageIndex);
  return MethodsOf(frame).AddControl(&frame, &record);
}

}  // namespace

EFI_STATUS FillFrame(FrameObject& frame, FrameType type, const PageRecord& page) {
  UINT8 saved[kColorSchemeSize];
  std::memcpy(saved, ControlColorScheme, sizeof(saved));
  for (const UINT8 output : kBackgroundOutputs) ControlColorScheme[output - 1] = frame.Layout.Background;
  EFI_STATUS status = EFI_SUCCESS;
  switch (type) {
    case FrameType::Main:
      status = FillMainFrame(frame, page);
      break;
    case FrameType::Title:
    case FrameType::Footer:
    case FrameType::Help:
    case FrameType::Navigation:
      status = FillTextFrame(frame, type);
      break;
    case FrameType::TabRow:
      status = FillTabRow(frame, page);
      break;
    case FrameType::Empty:
      break;
    default:
      status = EFI_INVALID_PARAMETER;
  }
  std::memcpy(ControlColorScheme, saved, sizeof(saved));
  return status;
}

EFI_STATUS FillMainFrame(FrameObject& frame, const PageRecord& page) {
  bool focusGiven = false;
  EFI_STATUS status = EFI_SUCCESS;
  for (UINT32 i = 0; i < page.ControlCount; ++i) {
    ControlRecord* record = nullptr;
    if (EFI_ERROR(FindPageControl(page.PageIndex, i, &record))) continue;
    const UINT32 before = frame.ControlCount;
    status = MethodsOf(frame).AddControl(&frame, record);
    if (frame.ControlCount > before && !focusGiven) focusGiven = FocusControlAt(frame, frame.ControlCount - 1);
  }
  if (frame.PageIndex != 0) return status;
  DestroyControls(frame);
  UINT32 index = 0;
  focusGiven = false;
  for (const BuiltInStatement& item : ExitPageItems) status = AddExitItem(frame, item, index, focusGiven);
  return status;
}

EFI_STATUS FillTextFrame(FrameObject& frame, FrameType type) {
  BuiltInStatement* subtitle = SubtitleOfType(type);
  if (subtitle == nullptr) return EFI_UNSUPPORTED;
  ControlRecord record =
      OwnRecord(kEngineStrings, ControlType::Subtitle, subtitle, static_cast<UINT16>(frame.PageIndex));
  const EFI_STATUS status = MethodsOf(frame).AddControl(&frame, &record);
  if (EFI_ERROR(status) || frame.ControlCount == 0) return status;
  BaseControl& control = *frame.Controls[0];
  const UINT32 border = frame.Layout.Border;
  const UINT32 helpMargin = type == FrameType::Help ? 1 : 0;
  IgnoreStatus(MethodsOf(control).SetPosition(&control, static_cast<UINT16>(frame.Layout.Left + border),
                                              static_cast<UINT16>(frame.Layout.Top + border)));
  control.Left = static_cast<UINT16>(frame.Layout.Left + border);
  control.Top = static_cast<UINT16>(frame.Layout.Top + border);
  IgnoreStatus(MethodsOf(control).SetDimensions(&control,
                                                static_cast<UINT16>(frame.Layout.Width - 2 * border - helpMargin),
                                                static_cast<UINT16>(frame.Layout.Height - 2 * border)));
  IgnoreStatus(MethodsOf(control).SetAttributes(&control, frame.Layout.Foreground, frame.Layout.Background));
  const bool centred = type == FrameType::Title || type == FrameType::Footer;
  const TextAlignment alignment = centred ? TextAlignment::Centre : TextAlignment::Left;
  return SubtitleControlClass.SetTextAlignment(static_cast<SubtitleControl*>(&control), static_cast<UINT8>(alignment));
}

void SetBuiltInSubtitlePrompt(BaseControl& control, EFI_STRING_ID id) {
  const UINT8* opcode = OpcodeOf(control.Record);
  for (BuiltInStatement& subtitle : TextFrameSubtitles) {
    if (opcode == reinterpret_cast<const UINT8*>(&subtitle)) subtitle.Prompt = id;
  }
}

std::optional<StatementStrings> BuiltInStatementStrings(const UINT8* opcode) {
  const BuiltInStatement* found = nullptr;
  for (const BuiltInStatement& s : TextFrameSubtitles) {
    if (IsWithin(opcode, &s, sizeof(s))) found = &s;
  }
  for (const BuiltInStatement& s : ExitPageItems) {
    if (IsWithin(opcode, &s, sizeof(s))) found = &s;
  }
  if (found == nullptr) return std::nullopt;
  return StatementStrings{found->Prompt, found->Help};
}
