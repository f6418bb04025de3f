// The favourites list: "MyFav" read once a boot, the built-in defaults, and
// entries added and removed by their control's keys.
#include <algorithm>
#include <cstring>

#include "boot/post_state.h"
#include "engine/forms_sources.h"
#include "engine/ifr_conditions.h"
#include "frontend/engine_items.h"
#include "frontend/favourites.h"
#include "platform/debug_port.h"
#include "platform/owned.h"
#include "platform/services.h"

constinit FavouritesState Favourites;

namespace {

constexpr EFI_GUID kFavouritesGuid = {0x4034591C, 0x48EA, 0x4CDC, {0x86, 0x4F, 0xE7, 0xCB, 0x61, 0xCF, 0xD0, 0xF2}};
constexpr UINT32 kListAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
constexpr UINT32 kFlagAttributes = EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS;

constexpr EFI_FORM_ID kTopForm = 10001, kHiddenForm = 10005;
constexpr EFI_GUID kBootFlowFormSet = {0x80E1202E, 0x2697, 0x4264, {0x9C, 0xC9, 0x80, 0x76, 0x2C, 0x3E, 0x58, 0x63}};
constexpr EFI_FORM_ID kBootFlowForm = 1;

// The defaults by the prompt of the question and its form.
struct DefaultFavourite {
  EFI_STRING_ID prompt;
  EFI_FORM_ID form;
};
constexpr DefaultFavourite kDefaults[] = {
    {1975, 10009}, {2021, 10009}, {1839, 10009}, {1843, 10009}, {1842, 10009}, {1846, 10009},
    {1849, 10009}, {1938, 10009}, {195, 10037},  {505, 10010},  {2886, 10010}, {38, 10015},
    {2338, 10015}, {36, 10089},   {1773, 10089}, {1218, 10015},
};

CHAR16* ListName() { return const_cast<CHAR16*>(u"MyFav"); }
EFI_GUID* Guid() { return const_cast<EFI_GUID*>(&kFavouritesGuid); }

bool NewList(int32_t capacity) {
  auto list = AllocateZeroed<MyFavEntry>(static_cast<UINTN>(capacity));
  if (!list) return false;
  FreePoolBlock(Favourites.list);
  Favourites.list = list.Release();
  Favourites.capacity = capacity;
  Favourites.count = 0;
  return true;
}

bool ListIsStored() {
  UINTN size = 0;
  return RuntimeServices().GetVariable(ListName(), Guid(), nullptr, &size, nullptr) == EFI_BUFFER_TOO_SMALL;
}

EFI_FORM_ID FormOf(const ControlRecord& control) {
  const PageRecord* page = EnginePageAt(control.PageIndex);
  return page != nullptr ? page->FormId : 0;
}

MyFavEntry EntryOf(const ControlRecord& control) {
  return {control.StatementOrdinal, control.ListKey, FormOf(control)};
}

bool SameEntry(const MyFavEntry& a, const MyFavEntry& b) {
  return a.statement == b.statement && a.list_key == b.list_key && a.form_id == b.form_id;
}

MyFavEntry* FindEntry(const MyFavEntry& wanted) {
  for (int32_t i = 0; i < Favourites.count; ++i) {
    if (SameEntry(Favourites.list[i], wanted)) return &Favourites.list[i];
  }
  return nullptr;
}

bool Append(const MyFavEntry& entry) {
  if (Favourites.list == nullptr || Favourites.count >= Favourites.capacity) return false;
  Favourites.list[Favourites.count++] = entry;
  return true;
}

bool IsBootFlowForm(const PageRecord& page) {
  if (PostFlow.BootFlowStartPage != 0 || page.FormId != kBootFlowForm) return false;
  EFI_GUID form_set{};
  return Forms.formSetGuid != nullptr && !EFI_ERROR(Forms.formSetGuid(page.FormSetRow, &form_set)) &&
         form_set == kBootFlowFormSet;
}

bool OffersDefaults(const PageRecord& page) {
  if (page.HiiHandle == 0 || page.HiiHandle == kRemovedPageHandle || page.ControlCount == 0) return false;
  return page.FormId != kTopForm && page.FormId != kHiddenForm && !IsBootFlowForm(page);
}

// Decides, once, whether defaults may be added: not over a stored list
// (except for a recovery), and the list is made when there is none.
bool DefaultsAllowed() {
  if (Favourites.load == FavouritesLoad::kStored) return Favourites.recover_running != 0;
  if (Favourites.load == FavouritesLoad::kDefaultsBuilt) return true;
  if (ListIsStored()) {
    Favourites.load = FavouritesLoad::kStored;
    return Favourites.recover_running != 0;
  }
  Favourites.load = FavouritesLoad::kDefaultsBuilt;
  return NewList(kFavouritesRoom);
}

void AddDefaultOf(const ControlRecord& control, EFI_FORM_ID form) {
  for (const DefaultFavourite& row : kDefaults) {
    if (row.form != form || row.prompt != control.PromptStringId) continue;
    if (FindEntry(EntryOf(control)) == nullptr) Append(EntryOf(control));
    return;
  }
}

}  // namespace

void BuildDefaultFavourites() {
  for (UINT32 p = 0; p < EnginePageCount(); ++p) {
    const PageRecord* page = EnginePageAt(p);
    if (page == nullptr || !OffersDefaults(*page)) continue;
    for (UINT32 i = 0; i < page->ControlCount; ++i) {
      const ControlRecord* control = EngineControlAt(page->PageIndex, i);
      if (control == nullptr || GetConditionCompareValue(*control, nullptr) == kListTemplateValue) continue;
      if (!DefaultsAllowed()) return;
      AddDefaultOf(*control, page->FormId);
    }
  }
}

void LoadFavouritesList() {
  if (Favourites.list != nullptr) return;
  UINTN size = 0;
  if (RuntimeServices().GetVariable(ListName(), Guid(), nullptr, &size, nullptr) == EFI_BUFFER_TOO_SMALL) {
    const auto stored = static_cast<int32_t>(size / sizeof(MyFavEntry));
    auto bytes = AllocateZeroed<uint8_t>(size);
    if (bytes && NewList(stored + kFavouritesRoom) &&
        !EFI_ERROR(RuntimeServices().GetVariable(ListName(), Guid(), nullptr, &size, bytes.Get()))) {
      Favourites.count = std::min(stored, static_cast<int32_t>(size / sizeof(MyFavEntry)));
      std::memcpy(Favourites.list, bytes.Get(), static_cast<UINTN>(Favourites.count) * sizeof(MyFavEntry));
      return;
    }
  }
  IgnoreStatus(NewList(kFavouritesRoom) ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES);
}

bool AddFavouriteEntry(const ControlRecord& control) {
  const MyFavEntry entry = EntryOf(control);
  if (FindEntry(entry) != nullptr || !Append(entry)) return false;
  Favourites.changed = 1;
  return true;
}

bool RemoveFavouriteEntry(const ControlRecord& control) {
  MyFavEntry* entry = FindEntry(EntryOf(control));
  if (entry == nullptr) return false;
  MyFavEntry* end = Favourites.list + Favourites.count;
  std::copy(entry + 1, end, entry);
  --Favourites.count;
  Favourites.changed = 1;
  return true;
}

const ControlRecord* FindFavouriteControl(const MyFavEntry& entry) {
  const PageRecord* page = FindPageByFormId(entry.form_id);
  if (page == nullptr) return nullptr;
  for (UINT32 i = 0; i < page->ControlCount; ++i) {
    const ControlRecord* control = EngineControlAt(page->PageIndex, i);
    if (control == nullptr || control->StatementOrdinal != entry.statement || control->ListKey != entry.list_key) {
      continue;
    }
    return GetConditionCompareValue(*control, nullptr) == kListTemplateValue ? nullptr : control;
  }
  return nullptr;
}

std::span<const MyFavEntry> FavouriteEntries() {
  if (Favourites.list == nullptr) return {};
  return {Favourites.list, static_cast<UINTN>(Favourites.count)};
}

void SaveFavourites() {
  if (Favourites.list == nullptr) return;
  DebugPortWrite("setup: favourites saved ");
  DebugPortHex(static_cast<UINT64>(Favourites.count));
  DebugPortLine("");
  IgnoreStatus(RuntimeServices().SetVariable(
      ListName(), Guid(), kListAttributes, static_cast<UINTN>(Favourites.count) * sizeof(MyFavEntry), Favourites.list));
}

void WriteFavouritesDeletedFlag(uint8_t deleted) {
  IgnoreStatus(RuntimeServices().SetVariable(const_cast<CHAR16*>(u"CheckFavDelAll"), Guid(), kFlagAttributes,
                                             sizeof(deleted), &deleted));
}

void ReleaseFavourites() {
  FreePoolBlock(Favourites.list);
  Favourites = {};
}
