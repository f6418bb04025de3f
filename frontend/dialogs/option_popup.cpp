// ShowOptionPopup and RunOptionPopup: ordering the caller's items, the
// popup's texts, and the modal run.
#include "frontend/dialogs/option_popup.h"

#include <cstring>

#include "engine/engine.h"
#include "engine/strings.h"
#include "frontend/confirm_box.h"
#include "frontend/dialogs/dialog_strings.h"
#include "frontend/dialogs/modal_dialog.h"
#include "frontend/page_display.h"
#include "platform/owned.h"

namespace {

constexpr uint32_t kTitleRow = 0x14, kLegendRow = 0x1B;
constexpr ConfirmBoxText kNothingToChoose{0x47, 0xB0};  // "ERROR", "No Valid File Available ..."
// Shown where the caller gives no legend: every screen names its keys.
constexpr EFI_STRING_ID kPopupKeys = 0x300;

bool IsSelectable(const PostMenuItem& item) {
  return item.Kind != PostMenuItemKind::NeverSelected && item.Kind != PostMenuItemKind::HotKeyOnly &&
         item.StringId != kHiddenMenuItemId;
}

// The selectable items first, in order, then the others; a hidden item
// becomes never selected in the caller's array too.
UINT16 OrderItems(PostMenuItem* items, UINT16 count, PostMenuItem* ordered) {
  UINT16 next = 0;
  for (UINT16 i = 0; i < count; ++i) {
    if (items[i].StringId == kHiddenMenuItemId) items[i].Kind = PostMenuItemKind::NeverSelected;
    if (IsSelectable(items[i])) ordered[next++] = items[i];
  }
  const UINT16 selectable = next;
  for (UINT16 i = 0; i < count; ++i) {
    if (!IsSelectable(items[i])) ordered[next++] = items[i];
  }
  return selectable;
}

// The title and legend are the caller's strings, copied into the driver's
// own package, where the labels read their texts.
EFI_STRING_ID CopyString(EFI_HII_HANDLE handle, EFI_STRING_ID id, EFI_STRING_ID& own, EFI_STRING_ID absent) {
  if (id == kNoStringId) return absent;
  PoolPtr<CHAR16> text(GetHiiString(handle, id, nullptr));
  KeepDialogString(own, text.Get());
  return own;
}

void SetLabel(ItemNode* root, uint32_t row, EFI_STRING_ID id) {
  for (ItemNode* node = root; node != nullptr;) {
    if (node->row_id == row && HasDescriptor(*node) && node->descriptor->Static() != nullptr) {
      node->descriptor->Static()->string_id = id;
      RaiseRefresh(*node, RefreshLevel::kValue);
      return;
    }
    // Depth first, in tree order.
    if (node->first_child != nullptr) {
      node = node->first_child;
      continue;
    }
    while (node != nullptr && node->next == nullptr) node = node->parent;
    if (node != nullptr) node = node->next;
  }
}

bool TakeChoices(const OptionPopupRequest& request) {
  const UINT16 selectable = static_cast<UINT16>(request.count - request.unselectable);
  auto strings = AllocateZeroed<EFI_STRING_ID>(selectable);
  if (!strings) return false;
  for (UINT16 i = 0; i < selectable; ++i) strings.Get()[i] = request.items[i].StringId;
  PopupList = {selectable, strings.Release(), request.handle};
  return true;
}

void PreparePage(const OptionPopupRequest& request) {
  BuildOptionPopup();
  if (OptionPopup.root == nullptr) return;
  AttachItemWidgets(OptionPopup.root);
  ApplyItemPass(OptionPopup.root, ItemPass::kBind);
  if (OptionPopup.bound != nullptr) BindPopupListToControl(OptionPopup.root, OptionPopup.bound);
  SetLabel(OptionPopup.root, kTitleRow, CopyString(request.handle, request.title, DialogStrings.popup_title, 0));
  SetLabel(OptionPopup.root, kLegendRow,
           CopyString(request.handle, request.legend, DialogStrings.popup_legend, kPopupKeys));
}

void ShowPopup(const ModalDialog&) { ShowDialogPage(OptionPopup.root, nullptr); }

}  // namespace

PopupChoice RunOptionPopup(const OptionPopupRequest& request) {
  ClearPopupList();
  if (request.count == 0 || request.count == request.unselectable) {
    // Nothing to choose: the user is told, and the caller gets no choice.
    ShowConfirmBox(kNothingToChoose, ConfirmAction::kNoValidFile);
    return {false, 0};
  }
  if (!TakeChoices(request)) return {false, 0};
  PreparePage(request);
  if (OptionPopup.root == nullptr) {
    ClearPopupList();
    return {false, 0};
  }
  ModalDialog dialog{.show = ShowPopup};
  RunModalDialog(dialog);
  const bool chosen = dialog.outcome.popup_done == 1 && dialog.outcome.popup_result < PopupList.count;
  const UINT16 index = dialog.outcome.popup_result;
  ClearPopupList();
  return {chosen, chosen ? index : UINT16{0}};
}

EFI_STATUS ShowOptionPopup(EFI_HII_HANDLE handle, EFI_STRING_ID title, EFI_STRING_ID legend, PostMenuItem* items,
                           UINT16 count, UINT16* selection) {
  if (items == nullptr || selection == nullptr) return EFI_INVALID_PARAMETER;
  PoolPtr<PostMenuItem> ordered;
  if (count != 0) {
    ordered = AllocateZeroed<PostMenuItem>(count);
    if (!ordered) return EFI_OUT_OF_RESOURCES;
  }
  const UINT16 selectable = count != 0 ? OrderItems(items, count, ordered.Get()) : UINT16{0};
  const OptionPopupRequest request{title,
                                   count,
                                   ordered.Get(),
                                   legend,
                                   handle != nullptr ? handle : EngineHiiHandle,
                                   static_cast<UINT16>(count - selectable)};
  const PopupChoice choice = RunOptionPopup(request);
  *selection = choice.index;
  if (!choice.chosen) return EFI_UNSUPPORTED;
  const EFI_STRING_ID chosen = ordered.Get()[choice.index].StringId;
  for (UINT16 i = 0; i < count; ++i) {
    if (items[i].StringId == chosen) {
      *selection = i;
      break;
    }
  }
  return EFI_SUCCESS;
}
