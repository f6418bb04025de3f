// The list box of the POST menu: its items, its size from the widest item,
// title and legend, and the keys that move and choose.
#include <algorithm>

#include "engine/hooks.h"
#include "engine/ifr_options.h"
#include "engine/memory.h"
#include "engine/strings.h"
#include "textui/action_object.h"
#include "textui/boot_upcalls.h"
#include "textui/box_controls.h"
#include "textui/built_opcodes.h"
#include "textui/control_actions.h"
#include "textui/list_box_parts.h"
#include "textui/screen.h"
#include "textui/text_measure.h"

namespace {

constexpr UINT32 kItemMargin = 6;
constexpr UINT32 kTitleMargin = 9;
constexpr UINT32 kTitlePadding = 3 + 4;
constexpr UINT32 kLegendPadding = 4;
constexpr UINT32 kItemPadding = 4;
constexpr UINT32 kFrameRows = 2;
// Rows kept free above and below the list for the title and legend frames.
constexpr UINT32 kRowsAroundList = 10;
// Page Up and Page Down keep one row of the old window in view.
constexpr UINT32 kPageOverlap = 3;
constexpr UINTN kMaximumListItems = 0xFFFF;
constexpr UINTN kListForegroundColor = 13;
constexpr UINTN kListBackgroundColor = 14;

ListBoxControl& AsList(BaseObject* object) { return *static_cast<ListBoxControl*>(object); }

EFI_STATUS ListBoxCreate(BaseObject** object) {
  return CreateDerivedObject(object, sizeof(ListBoxControl), PopupBoxControlClass.Object,
                             &ListBoxControlClass.Control.Object);
}

EFI_STATUS ListBoxDestroy(BaseObject* object, bool free) {
  if (object == nullptr) return EFI_SUCCESS;
  IgnoreStatus(FreePoolAndClear(&AsList(object).Items));
  return PopupBoxControlClass.Object.Destroy(object, free);
}

bool Measured(const PostMenuItem& item) {
  return item.Kind != PostMenuItemKind::NeverSelected && item.Kind != PostMenuItemKind::HotKeyOnly;
}

UINT32 WidestItem(const ListBoxControl& list) {
  UINTN widest = 0;
  const EFI_HII_HANDLE handle = StringsHandleOf(list.Record);
  for (UINT16 i = 0; i < list.ItemCount; ++i) {
    if (Measured(list.Items[i]) && list.Items[i].StringId != kMenuSeparatorId) {
      widest = std::max(widest, GetStringWidthColumns(handle, list.Items[i].StringId));
    }
  }
  return static_cast<UINT32>(std::min<UINTN>(widest, ScreenColumns - kItemMargin));
}

// The title is cut to what the screen can frame; the box is at least as
// wide as it with room for its frame.
void TakeTitle(ListBoxControl& list, EFI_STRING_ID id, UINT32& width) {
  IgnoreStatus(FreePoolAndClear(&list.Title));
  if (id == 0) return;
  list.Title = GetHiiString(StringsHandleOf(list.Record), id, nullptr);
  if (list.Title == nullptr) return;
  const UINTN keep = FittingChars(TextView(list.Title), ScreenColumns - kTitleMargin);
  list.Title[keep] = u'\0';
  width = std::max<UINT32>(width, static_cast<UINT32>(TextCellWidth(TextView(list.Title))) + kTitlePadding);
}

void TakeLegend(ListBoxControl& list, EFI_STRING_ID id, UINT32& width) {
  IgnoreStatus(FreePoolAndClear(&list.Legend));
  if (id == 0) return;
  list.Legend = GetHiiString(StringsHandleOf(list.Record), id, nullptr);
  if (list.Legend == nullptr) return;
  width = std::max<UINT32>(width, static_cast<UINT32>(WidestLegendLine(list.Legend)) + kLegendPadding);
}

EFI_STATUS FinishLayout(ListBoxControl& list, UINT32 width, UINT32 height) {
  width += kItemPadding;
  list.Selected = 0;
  list.FirstVisible = 0;
  const UINT32 tallest = ScreenRows > kRowsAroundList + kFrameRows ? ScreenRows - kRowsAroundList : kFrameRows + 1;
  if (height > tallest) {
    height = tallest;
    width += 1;  // the scroll bar
  }
  list.LastVisible = static_cast<UINT16>(height - kFrameRows - 1);
  list.Width = static_cast<UINT16>(width);
  list.Height = static_cast<UINT16>(height);
  ControlColorOutputs colors{};
  colors[kListForegroundColor] = &list.Foreground;
  colors[kListBackgroundColor] = &list.Background;
  GetControlColorsHook(colors);
  list.Foreground &= 0x0F;
  list.Background &= 0xF0;
  list.Framed = 1;
  list.LegendLayout = list.Title != nullptr || list.Legend != nullptr ? 1 : 0;
  if (list.SavedScreen == nullptr) list.SavedScreen = SaveScreenBuffer();
  return list.SavedScreen == nullptr ? EFI_OUT_OF_RESOURCES : EFI_SUCCESS;
}

EFI_STATUS ListBoxSetListItems(ListBoxControl* list, const ListBoxSetup* setup) {
  if (setup == nullptr || setup->Record == nullptr || setup->Items == nullptr || setup->ItemCount == 0 ||
      setup->NeverSelectedCount > setup->ItemCount) {
    return EFI_INVALID_PARAMETER;
  }
  list->MenuMode = 1;
  list->Record = *setup->Record;
  list->ItemCount = setup->ItemCount;
  list->NeverSelectedCount = setup->NeverSelectedCount;
  IgnoreStatus(FreePoolAndClear(&list->Items));
  list->Items = static_cast<PostMenuItem*>(EngineAllocatePool(setup->ItemCount * sizeof(PostMenuItem)));
  if (list->Items == nullptr) return EFI_OUT_OF_RESOURCES;
  std::copy_n(setup->Items, setup->ItemCount, list->Items);
  UINT32 width = WidestItem(*list);
  TakeTitle(*list, setup->TitleId, width);
  TakeLegend(*list, setup->LegendId, width);
  return FinishLayout(*list, width, ListedItemCount(*list) + kFrameRows);
}

// The strings of a question's options become the items; they are all
// chosen as they stand.
EFI_STATUS TakeOptions(ListBoxControl& list, const OptionList& options) {
  if (options.count == 0 || options.count > kMaximumListItems) return EFI_NOT_FOUND;
  IgnoreStatus(FreePoolAndClear(&list.Items));
  list.Items = static_cast<PostMenuItem*>(EngineAllocateZeroPool(options.count * sizeof(PostMenuItem)));
  if (list.Items == nullptr) return EFI_OUT_OF_RESOURCES;
  for (UINTN i = 0; i < options.count; ++i) list.Items[i].StringId = options.strings[i];
  list.ItemCount = static_cast<UINT16>(options.count);
  list.NeverSelectedCount = 0;
  return EFI_SUCCESS;
}

// The option list of the question that the record shows, titled with its
// prompt: the choices of a question in the text-mode browser.
EFI_STATUS ListBoxInitialize(BaseObject* object, const ControlRecord* record) {
  if (const EFI_STATUS status = PopupBoxControlInitialize(object, record); EFI_ERROR(status)) return status;
  ListBoxControl& list = AsList(object);
  list.MenuMode = 0;
  OptionList options;
  EFI_STATUS status = GetOptionList(list.Record, options);
  if (!EFI_ERROR(status)) status = TakeOptions(list, options);
  FreeOptionList(options);
  if (EFI_ERROR(status)) return status;
  IgnoreStatus(FreePoolAndClear(&list.Title));
  list.Title = GetHiiString(StringsHandleOf(list.Record), PromptOfOpcode(list.Record), nullptr);
  return FinishLayout(list, WidestItem(list), list.ItemCount + kFrameRows);
}

// Page Up and Page Down move by a window less one row, within the list.
void PageSelection(ListBoxControl& list, bool down) {
  const UINT16 listed = ListedItemCount(list);
  if (listed == 0 || list.Height <= kPageOverlap) return;
  const UINT32 step = list.Height - kPageOverlap;
  list.Selected = down ? static_cast<UINT16>(std::min<UINT32>(list.Selected + step, listed - 1u))
                       : static_cast<UINT16>(list.Selected > step ? list.Selected - step : 0);
}

bool HotKeyMatches(const PostMenuItem& item, const KeyEventRecord& key) {
  const EFI_KEY_DATA& data = key.KeyData;
  if (item.HotKeyScanCode == SCAN_NULL && item.HotKeyCharacter == CHAR_NULL) return false;
  return item.HotKeyScanCode == data.Key.ScanCode && item.HotKeyCharacter == data.Key.UnicodeChar &&
         KeyDataMatches(data.KeyState.KeyShiftState, item.HotKeyShiftState);
}

void Report(ListBoxControl& list, UINT16* index) {
  if (list.Callback != nullptr) list.Callback(list.CallbackContext, &list, index);
}

// From the selection on, then from the top: a normal item is selected and
// chosen, a never-selected one is chosen where it stands.
void ChooseByHotKey(ListBoxControl& list, const KeyEventRecord& key) {
  for (UINT16 step = 0; step < list.ItemCount; ++step) {
    auto index = static_cast<UINT16>((list.Selected + step) % list.ItemCount);
    const PostMenuItem& item = list.Items[index];
    if (!HotKeyMatches(item, key)) continue;
    if (item.Kind == PostMenuItemKind::Normal) {
      list.Selected = index;
      Report(list, &list.Selected);
      return;
    }
    if (item.Kind == PostMenuItemKind::NeverSelected) {
      Report(list, &index);
      return;
    }
  }
}

EFI_STATUS ListBoxHandleAction(BaseObject* object, ActionObject* action) {
  if (action->Kind != ActionKind::Key) return EFI_UNSUPPORTED;
  ListBoxControl& list = AsList(object);
  const auto code = static_cast<ControlActionCode>(MapKeyToActionHook(action->Data.Key));
  switch (code) {
    case ControlActionCode::Up:
      StepSelection(list, false);
      break;
    case ControlActionCode::Down:
      StepSelection(list, true);
      break;
    case ControlActionCode::PageUp:
    case ControlActionCode::PageDown:
      if (list.MenuMode == 0) PageSelection(list, code == ControlActionCode::PageDown);
      break;
    case ControlActionCode::Select:
      Report(list, &list.Selected);
      break;
    case ControlActionCode::Abort:
      Report(list, nullptr);
      break;
    default:
      if (list.MenuMode != 0) ChooseByHotKey(list, action->Data.Key);
      break;
  }
  return EFI_SUCCESS;
}

}  // namespace

UINT16 ListedItemCount(const ListBoxControl& list) {
  return static_cast<UINT16>(list.ItemCount - list.NeverSelectedCount);
}

bool CursorCanStandOn(const PostMenuItem& item) {
  return item.StringId != kMenuSeparatorId && item.Kind == PostMenuItemKind::Normal;
}

void StepSelection(ListBoxControl& list, bool down) {
  const UINT16 listed = ListedItemCount(list);
  if (listed == 0) return;
  UINT16 at = list.Selected;
  for (UINT16 step = 0; step < listed; ++step) {
    at = down ? static_cast<UINT16>((at + 1) % listed) : static_cast<UINT16>((at + listed - 1) % listed);
    if (list.MenuMode == 0 || CursorCanStandOn(list.Items[at])) {
      list.Selected = at;
      return;
    }
  }
}

constinit ListBoxMethods ListBoxControlClass = {
    .Control =
        {
            .Object =
                {
                    .Create = ListBoxCreate,
                    .Destroy = ListBoxDestroy,
                    .Initialize = ListBoxInitialize,
                    .Draw = DrawListBox,
                    .HandleAction = ListBoxHandleAction,
                    .SetCallback = ForwardSetCallbackToControl,
                },
            .SetFocus = SetFocusUnconditional,
            .SetPosition = ForwardSetPositionToControl,
            .SetDimensions = ForwardSetDimensionsToControl,
            .SetAttributes = ForwardSetAttributesToControl,
            .GetControlHeight = ReturnUnsupportedStub,
        },
    .SetListItems = ListBoxSetListItems,
};
