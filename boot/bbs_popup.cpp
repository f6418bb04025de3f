// The "BBS MENU" popup: the boot-now list in a framed window of at most
// eight rows on the text screen, chosen with the arrows and Enter.
#include <algorithm>

#include "boot/boot_now.h"
#include "engine/hooks.h"
#include "platform/uefi/simple_text_in.h"
#include "platform/uefi/simple_text_out.h"
#include "textui/postmanager.h"
#include "textui/screen.h"
#include "textui/text_draw.h"

namespace {

constexpr UINT32 kTitleColumn = 30;
constexpr UINT32 kTitleRow = 8;
constexpr UINT32 kFrameColumn = 17;
constexpr UINT32 kFrameWidth = 35;
constexpr UINT32 kTitleFrameRow = 7;
constexpr UINT32 kTitleFrameHeight = 3;
constexpr UINT32 kListFrameRow = 9;
constexpr UINT32 kFirstRow = 10;
constexpr UINT32 kNameColumn = 20;
constexpr UINT32 kMarkColumn = 50;
constexpr UINT32 kRightJunctionColumn = kFrameColumn + kFrameWidth - 1;
constexpr UINTN kVisibleRows = 8;
constexpr UINT8 kNormal = 0x07;
constexpr UINT8 kHighlight = 0x0F;
constexpr CHAR16 kLeftJunction[] = u"\u251C";
constexpr CHAR16 kRightJunction[] = u"\u2524";
constexpr CHAR16 kMoreAbove[] = u"\u25B2";
constexpr CHAR16 kMoreBelow[] = u"\u25BC";
using ShortName = CHAR16[kBootNowNameChars + 1];

class BbsMenu {
 public:
  BbsMenu(const ShortName* names, UINTN count)
      : names_(names), count_(count), visible_(std::min(count, kVisibleRows)) {}

  void DrawAll() {
    DrawStringAt(kTitleColumn, kTitleRow, u"BBS MENU", kHighlight);
    DrawBoxFrame(kFrameColumn, kTitleFrameRow, kFrameWidth, kTitleFrameHeight);
    DrawRows();
  }
  // Up and down move the highlight inside the window, and the window at its
  // edges; false once a key decided.
  bool Handle(const EFI_INPUT_KEY& key) {
    if (key.ScanCode == SCAN_ESC) {
      BootNowSelection = 0;
      BeforeBootHook();
      return false;
    }
    if (key.UnicodeChar == CHAR_CARRIAGE_RETURN) {
      BootNowSelection = static_cast<UINT16>(selected_);
      return false;
    }
    if (key.ScanCode == SCAN_UP && selected_ > 0) {
      if (selected_ == top_) --top_;
      --selected_;
      DrawRows();
    } else if (key.ScanCode == SCAN_DOWN && selected_ + 1 < count_) {
      if (selected_ == top_ + visible_ - 1) ++top_;
      ++selected_;
      DrawRows();
    }
    return true;
  }

 private:
  void DrawRows() {
    for (UINTN k = 0; k < visible_; ++k) {
      const UINT32 row = kFirstRow + static_cast<UINT32>(k);
      FillRectangle(kNameColumn, row, kBootNowNameChars, 1, kNormal);
      DrawStringAt(kNameColumn, row, names_[top_ + k], top_ + k == selected_ ? kHighlight : kNormal);
    }
    DrawBoxFrame(kFrameColumn, kListFrameRow, kFrameWidth, static_cast<UINT32>(visible_ + 2));
    if (ScreenRows > kListFrameRow) {
      DrawStringAt(kFrameColumn, kListFrameRow, kLeftJunction, 0);
      DrawStringAt(kRightJunctionColumn, kListFrameRow, kRightJunction, 0);
    }
    DrawScrollMarks();
    // The drawing primitives leave the dirty rows to their callers.
    MarkRowsDirty(kTitleFrameRow, std::min(kListFrameRow + static_cast<UINT32>(visible_) + 1, ScreenRows - 1));
    FlushScreenBuffer();
  }
  void DrawScrollMarks() {
    if (count_ <= kVisibleRows) return;
    const UINT32 lastRow = kFirstRow + static_cast<UINT32>(visible_) - 1;
    if (kFirstRow < ScreenRows) DrawStringAt(kMarkColumn, kFirstRow, top_ > 0 ? kMoreAbove : u" ", 0);
    if (lastRow < ScreenRows) DrawStringAt(kMarkColumn, lastRow, top_ + visible_ < count_ ? kMoreBelow : u" ", 0);
  }

  const ShortName* names_;
  UINTN count_;
  UINTN visible_;
  UINTN top_ = 0;
  UINTN selected_ = 0;
};

EFI_INPUT_KEY WaitForKeyStroke(EFI_SIMPLE_TEXT_INPUT_PROTOCOL& input) {
  for (;;) {
    EFI_INPUT_KEY key{};
    if (!EFI_ERROR(input.ReadKeyStroke(&input, &key))) return key;
    UINTN index = 0;
    IgnoreStatus(BootServices().WaitForEvent(1, &input.WaitForKey, &index));
  }
}

}  // namespace

void ShowBbsPopupMenu() {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = SystemTable().ConOut;
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL* input = SystemTable().ConIn;
  if (out == nullptr || input == nullptr || BootNow.Count == 0) return;
  IgnoreStatus(SetPreferredTextMode());
  ClearGraphicsScreen();
  ClearScreen();
  ResetScreenBuffer();
  PoolPtr<ShortName> names = AllocateZeroed<ShortName>(BootNow.Count);
  if (!names) return;
  for (UINTN i = 0; i < BootNow.Count; ++i) ShortenBootNowName(BootNow.Rows.Get()[i].Name, names.Get()[i]);
  BbsMenu menu(names.Get(), BootNow.Count);
  menu.DrawAll();
  while (menu.Handle(WaitForKeyStroke(*input))) {
  }
}
