// The two screen layouts of the text-mode browser and the choice between
// them by screen size.
#include "textui/browser/frames.h"
#include "textui/screen.h"

namespace {

constexpr UINT8 kBlueOnGrey = 0x01;
constexpr UINT8 kGrey = 0x70;
constexpr UINT8 kWhite = 0x0F;
constexpr UINT8 kLightGrey = 0x07;
constexpr UINT8 kBlue = 0x10;

constexpr UINT8 kIndent = 2;
constexpr UINT8 kNarrowValueColumn = 24;
constexpr UINT8 kWideValueColumn = 37;

constexpr FrameLayout Row(FrameType type, UINT8 width, UINT8 height, UINT8 top, UINT8 left, UINT8 foreground,
                          UINT8 background) {
  return {.Type = type,
          .Enabled = 1,
          .Border = 0,
          .Width = width,
          .Height = height,
          .Top = top,
          .Left = left,
          .Foreground = foreground,
          .Background = background};
}

}  // namespace

const FrameLayout kWideFrameLayout[kFramesPerPage] = {
    Row(FrameType::Title, 100, 1, 0, 0, kWhite, kBlue),
    Row(FrameType::TabRow, 100, 1, 1, 0, kLightGrey, kBlue),
    Row(FrameType::Main, 64, 26, 3, 1, kBlueOnGrey, kGrey),
    Row(FrameType::Help, 32, 11, 3, 67, kBlueOnGrey, kGrey),
    Row(FrameType::Navigation, 32, 13, 16, 67, kBlueOnGrey, kGrey),
    Row(FrameType::Footer, 100, 1, 30, 0, kLightGrey, kBlue),
};

const FrameLayout kNarrowFrameLayout[kFramesPerPage] = {
    Row(FrameType::Title, 80, 1, 0, 0, kWhite, kBlue),
    Row(FrameType::TabRow, 80, 1, 1, 0, kLightGrey, kBlue),
    Row(FrameType::Main, 51, 20, 3, 1, kBlueOnGrey, kGrey),
    Row(FrameType::Help, 25, 9, 3, 54, kBlueOnGrey, kGrey),
    Row(FrameType::Navigation, 25, 9, 13, 54, kBlueOnGrey, kGrey),
    Row(FrameType::Footer, 80, 1, 23, 0, kLightGrey, kBlue),
};

constinit TextLayoutState TextLayout = {
    .Frames = kNarrowFrameLayout, .Indent = kIndent, .ValueColumn = kNarrowValueColumn, .ControlIndent = kIndent};

void SetTextLayoutForScreen() {
  IgnoreStatus(SetPreferredTextMode());
  TextLayout.Indent = kIndent;
  TextLayout.ValueColumn = kNarrowValueColumn;
  TextLayout.ControlIndent = kIndent;
  if (ScreenColumns == kWideScreenColumns) {
    TextLayout.ValueColumn = kWideValueColumn;
    TextLayout.Frames = kWideFrameLayout;
  }
}

void PutBrightCharAtCell(CHAR16 character, UINT32 cellIndex) {
  constexpr UINT8 kBrightWhite = 0x0F;
  if (Screen.Current == nullptr || cellIndex >= kScreenCells) return;
  Screen.Current->Attributes[cellIndex] = kBrightWhite;
  Screen.Current->Characters[cellIndex] = character;
}
