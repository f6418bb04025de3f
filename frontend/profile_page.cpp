// The settings profile page: its rows, the drive and file lists, moving
// through the stick's folders, and the dialog that holds it on screen.
#include "frontend/profile_page.h"

#include <cstring>

#include "boot/frontend_upcalls.h"
#include "engine/engine.h"
#include "engine/format.h"
#include "engine/memory.h"
#include "engine/strings.h"
#include "frontend/dialogs/modal_dialog.h"
#include "frontend/front_page_style.h"
#include "frontend/item_events.h"
#include "frontend/list_answer.h"
#include "frontend/message_box.h"
#include "frontend/page_display.h"
#include "frontend/usb_files.h"
#include "gui/application.h"
#include "gui/containers/page_container.h"
#include "gui/layer.h"
#include "gui/widgets/widget_value.h"
#include "platform/owned.h"

constinit ProfilePageState ProfilePage;

namespace {

using Id = StylePropertyId;

constexpr uint32_t kTextValue = static_cast<uint32_t>(WidgetValueType::kString);
constexpr uint32_t kListValue = static_cast<uint32_t>(WidgetValueType::kOneOf);
constexpr uint32_t kRootRow = 0xAB000, kHelpRow = 0xAB011, kExitRow = 0xAB015, kDriveFrameRow = 0xAB00D,
                   kFileFrameRow = 0xAB00E, kLogoRow = 0xAB003;
constexpr uint32_t kRootItem = 0xAB800, kPathItem = 0xAB80A, kDriveListItem = 0xAB80F, kFileListItem = 0xAB810;
constexpr uint32_t kRootKind = 0x41007, kListKind = 0x10029, kButtonKind = 0x10015, kLabelKind = 0x10013;
constexpr EFI_STRING_ID kEmptyText = 642, kDescription = 643, kLeaveQuestion = 655, kHelpText = 657,
                        kDriveHeading = 658, kFolderHeading = 659, kHelpHeading = 660, kExitString = 661,
                        kPathLabel = 662, kPathLine = 663, kFlashHeading = 664, kModelLabel = 665, kModelLine = 666,
                        kVersionLabel = 667, kVersionLine = 668, kDateLabel = 669, kDateLine = 670;
constexpr int32_t kAskForLines = -1, kListLeft = -2;
constexpr UINTN kLineChars = 100;

void Exit(ItemDescriptor* descriptor) { OnOcProfileExit(descriptor); }

constexpr ItemTableRow kRows[] = {
    {nullptr, 0, 0, WidgetType::kPageContainer, 0, kRootRow, kRootItem},
    {nullptr, 0, 0, WidgetType::kImageButton, kRootRow, 0xAB001, 0xAB801},
    {nullptr, kDescription, kTextValue, WidgetType::kTextLabel, kRootRow, 0xAB002, 0xAB802},
    {nullptr, 0, 0, WidgetType::kImageButton, kRootRow, kLogoRow, 0xAB803},
    {nullptr, 0, 0, WidgetType::kImageButton, kRootRow, 0xAB004, 0xAB804},
    {nullptr, 0, 0, WidgetType::kImageButton, kRootRow, 0xAB005, 0xAB805},
    {nullptr, kFlashHeading, kTextValue, WidgetType::kTextLabel, kRootRow, 0xAB006, 0xAB806},
    {nullptr, kModelLine, kTextValue, WidgetType::kTextLabel, kRootRow, 0xAB007, 0xAB807},
    {nullptr, kVersionLine, kTextValue, WidgetType::kTextLabel, kRootRow, 0xAB008, 0xAB808},
    {nullptr, kDateLine, kTextValue, WidgetType::kTextLabel, kRootRow, 0xAB009, 0xAB809},
    {nullptr, kPathLine, kTextValue, WidgetType::kTextLabel, kRootRow, 0xAB00A, kPathItem},
    {nullptr, kDriveHeading, kTextValue, WidgetType::kTextLabel, kRootRow, 0xAB00B, 0xAB80B},
    {nullptr, kFolderHeading, kTextValue, WidgetType::kTextLabel, kRootRow, 0xAB00C, 0xAB80C},
    {nullptr, 0, 0, WidgetType::kPageContainer, kRootRow, kDriveFrameRow, 0xAB80D},
    {nullptr, 0, 0, WidgetType::kPageContainer, kRootRow, kFileFrameRow, 0xAB80E},
    {nullptr, 0, kListValue, WidgetType::kListBox, kDriveFrameRow, 0xAB00F, kDriveListItem},
    {nullptr, 0, kListValue, WidgetType::kListBox, kFileFrameRow, 0xAB010, kFileListItem},
    {nullptr, 0, 0, WidgetType::kPageContainer, kRootRow, kHelpRow, 0xAB811},
    {nullptr, 0, 0, WidgetType::kImageButton, kHelpRow, 0xAB012, 0xAB812},
    {nullptr, kHelpHeading, kTextValue, WidgetType::kTextLabel, kHelpRow, 0xAB013, 0xAB813},
    {nullptr, kHelpText, kTextValue, WidgetType::kTextLabel, kHelpRow, 0xAB014, 0xAB814},
    {nullptr, 0, 0, WidgetType::kPageContainer, kRootRow, kExitRow, 0xAB815},
    {Exit, kExitString, kTextValue, WidgetType::kItemButton, kExitRow, 0xAB016, 0xAB816},
};
static_assert(std::size(kRows) == 23);

constexpr RowKind kKinds[] = {
    {kRootRow, kRootKind}, {0xAB00F, kListKind},  {0xAB010, kListKind},  {0xAB016, kButtonKind}, {0xAB002, kLabelKind},
    {0xAB006, kLabelKind}, {0xAB007, kLabelKind}, {0xAB008, kLabelKind}, {0xAB009, kLabelKind},  {0xAB00A, kLabelKind},
    {0xAB00B, kLabelKind}, {0xAB00C, kLabelKind}, {0xAB013, kLabelKind}, {0xAB014, kLabelKind},
};

#define NORV_PANEL(item, x, y, w, h) \
  NORV_FRONT_BOX(item, x, y, w, h), StyleRow(item, Id::kBackgroundColor, FrontStyle::kPanel), EndOfRun(item)
#define NORV_LIST(item, w, h)                                                                                       \
  NORV_FRONT_BOX(item, 0, 0, w, h), StyleRow(item, Id::kFontSize, 14),                                              \
      StyleRow(item, Id::kBackgroundColor, FrontStyle::kGround), StyleRow(item, Id::kTextColor, FrontStyle::kText), \
      StyleRow(item, Id::kFocusedTextColor, FrontStyle::kOnAccent),                                                 \
      StyleRow(item, Id::kSelectedTextColor, FrontStyle::kOnAccent),                                                \
      StyleRow(item, Id::kFocusedBackgroundColor, FrontStyle::kAccent), EndOfRun(item)

constexpr StyleTableRow kStyles[] = {
    NORV_FRONT_BOX(kRootItem, 0, 0, 1024, 768),
    StyleRow(kRootItem, Id::kBackgroundColor, FrontStyle::kGround),
    EndOfRun(kRootItem),
    NORV_PANEL(0xAB801, 0, 0, 1024, 52),
    NORV_FRONT_LABEL(0xAB802, 24, 17, 976, 14, FrontStyle::kText),
    EndOfRun(0xAB802),
    NORV_FRONT_BOX(0xAB803, 0, 52, 1024, 2),
    StyleRow(0xAB803, Id::kBackgroundColor, FrontStyle::kAccent),
    EndOfRun(0xAB803),
    NORV_PANEL(0xAB804, 24, 72, 976, 88),
    NORV_PANEL(0xAB805, 24, 208, 976, 400),
    NORV_FRONT_LABEL(0xAB806, 40, 82, 300, 18, FrontStyle::kAccent),
    EndOfRun(0xAB806),
    NORV_FRONT_LABEL(0xAB807, 40, 120, 300, 14, FrontStyle::kText),
    EndOfRun(0xAB807),
    NORV_FRONT_LABEL(0xAB808, 360, 120, 300, 14, FrontStyle::kText),
    EndOfRun(0xAB808),
    NORV_FRONT_LABEL(0xAB809, 680, 120, 300, 14, FrontStyle::kText),
    EndOfRun(0xAB809),
    NORV_FRONT_LABEL(kPathItem, 24, 176, 976, 14, FrontStyle::kText),
    EndOfRun(kPathItem),
    NORV_FRONT_LABEL(0xAB80B, 40, 220, 224, 16, FrontStyle::kAccent),
    EndOfRun(0xAB80B),
    NORV_FRONT_LABEL(0xAB80C, 288, 220, 696, 16, FrontStyle::kAccent),
    EndOfRun(0xAB80C),
    NORV_FRONT_BOX(0xAB80D, 40, 252, 232, 340),
    EndOfRun(0xAB80D),
    NORV_FRONT_BOX(0xAB80E, 288, 252, 696, 340),
    EndOfRun(0xAB80E),
    NORV_LIST(kDriveListItem, 232, 340),
    NORV_LIST(kFileListItem, 696, 340),
    NORV_PANEL(0xAB811, 24, 624, 760, 128),
    NORV_FRONT_BOX(0xAB812, 0, 0, 0, 0),
    EndOfRun(0xAB812),
    NORV_FRONT_LABEL(0xAB813, 16, 10, 300, 16, FrontStyle::kAccent),
    EndOfRun(0xAB813),
    NORV_FRONT_LABEL(0xAB814, 16, 38, 728, 14, FrontStyle::kDimText),
    EndOfRun(0xAB814),
    NORV_FRONT_BOX(0xAB815, 800, 672, 200, 48),
    EndOfRun(0xAB815),
    NORV_FRONT_BOX(0xAB816, 0, 0, 200, 40),
    NORV_FRONT_BUTTON(0xAB816, 14),
    StyleRow(0xAB816, Id::kMarginY, 11),
    EndOfRun(0xAB816),
    kEndOfStyleTable,
};
#undef NORV_LIST
#undef NORV_PANEL

ItemNode* Find(uint32_t item) { return ProfilePage.root != nullptr ? FindItemById(ProfilePage.root, item) : nullptr; }

void FreeLines() {
  for (UINTN i = 0; ProfilePage.lines != nullptr && i < ProfilePage.line_count; ++i) {
    FreePoolBlock(ProfilePage.lines[i]);
  }
  FreePoolBlock(ProfilePage.lines);
  ProfilePage.lines = nullptr;
  ProfilePage.line_count = 0;
  FreeDirectoryListing(ProfilePage.listing);
  ProfilePage.listing = nullptr;
}

CHAR16* ListingLine(const DirectoryListing& listing, UINT64 i) {
  auto line = AllocateZeroed<CHAR16>(kLineChars);
  if (!line) return nullptr;
  const EFI_TIME& t = listing.ModificationTimes[i];
  CHAR16 date[24] = {};
  FormatString(date, std::size(date), u"%02d/%02d/%d %02d:%02d", t.Month, t.Day, t.Year, t.Hour, t.Minute);
  if (listing.DirectoryFlags[i] != 0) {
    FormatString(line.Get(), kLineChars, u"%s          %s        %s", date, u"<DIR>", listing.Names[i]);
  } else {
    FormatString(line.Get(), kLineChars, u"%s     %10d        %s", date, listing.FileSizes[i], listing.Names[i]);
  }
  return line.Release();
}

void MakeLines() {
  const DirectoryListing* listing = ProfilePage.listing;
  if (listing == nullptr || listing->EntryCount == 0) return;
  auto lines = AllocateZeroed<CHAR16*>(listing->EntryCount);
  if (!lines) return;
  ProfilePage.lines = lines.Release();
  for (UINT64 i = 0; i < listing->EntryCount; ++i) {
    ProfilePage.lines[i] = ListingLine(*listing, i);
    if (ProfilePage.lines[i] == nullptr) break;
    ProfilePage.line_count = i + 1;
  }
}

void SetPathLine() {
  PoolPtr<CHAR16> label(GetHiiString(EngineHiiHandle, kPathLabel, nullptr));
  SetHiiStringPrintf(EngineHiiHandle, kPathLine, u"%s%s", label ? label.Get() : u"", ProfilePage.directory);
}

void Refresh(ItemNode* node) {
  if (node == nullptr) return;
  RefreshItemTexts(node);
  RaiseRefresh(*node, RefreshLevel::kFullUpdate);
  RefreshItem(node);
}

void FocusFileList() {
  ItemNode* list = Find(kFileListItem);
  CLayer* layer = list != nullptr ? LayerOf(*list) : nullptr;
  if (layer != nullptr && layer->focusable) BroadcastSetFocus(GetApplication(), layer);
}

void ShowProfileDialog(const ModalDialog&) {
  ShowPage(ProfilePage.root, nullptr);
  // The page's lists choose a drive or a file through their callbacks: a
  // choice goes on inside the page, where a popup's list would end it.
  ModalPopup.active = 0;
  if (ProfilePage.root->widget != nullptr) {
    static_cast<CPageContainer*>(ProfilePage.root->widget)->key_handler = [](ItemDescriptor* context, uint32_t action) {
      if (OnOcProfilePageKey()) return true;
      OnItemWidgetEvent(context, static_cast<WidgetNotifyCode>(action), {});
      return true;
    };
  }
  FocusFileList();
}

void OnDriveListEvent(ItemDescriptor* descriptor, WidgetCallbackArgument argument, uint32_t, WidgetNotifyCode) {
  OnOcProfileDriveChoice(descriptor, argument.value_or(kAskForLines));
}
void OnFileListEvent(ItemDescriptor* descriptor, WidgetCallbackArgument argument, uint32_t, WidgetNotifyCode) {
  OnOcProfileFileChosen(descriptor, argument.value_or(kAskForLines));
}

void SetListCallback(uint32_t item, ItemEventCallback callback) {
  ItemNode* list = Find(item);
  if (list == nullptr || !HasDescriptor(*list)) return;
  list->interactive = 1;
  list->binding_kind = static_cast<uint32_t>(BindingKind::kOptionList);
  list->descriptor->Static()->on_event = callback;
}

bool LogoRowHidden() {
  constexpr EFI_GUID kBoardItemControlGuid = {
      0x0024FD50, 0x3BC1, 0x436C, {0xBD, 0xDD, 0x2C, 0x92, 0x51, 0x5C, 0x12, 0x85}};
  constexpr UINTN kLogoRowFlagByte = 9;
  UINT8 bytes[29] = {};
  UINTN size = sizeof(bytes);
  return !EFI_ERROR(RuntimeServices().GetVariable(const_cast<CHAR16*>(u"SIBoardItemControl"),
                                                  const_cast<EFI_GUID*>(&kBoardItemControlGuid), nullptr, &size,
                                                  bytes)) &&
         size > kLogoRowFlagByte && bytes[kLogoRowFlagByte] != 0;
}

void SetLabels() {
  PoolPtr<CHAR16> model(GetHiiString(EngineHiiHandle, kModelLabel, nullptr));
  PoolPtr<CHAR16> version(GetHiiString(EngineHiiHandle, kVersionLabel, nullptr));
  PoolPtr<CHAR16> date(GetHiiString(EngineHiiHandle, kDateLabel, nullptr));
  SetHiiStringPrintf(EngineHiiHandle, kModelLine, u"%s %a", model ? model.Get() : u"", "STELA K410M-R");
  SetHiiStringPrintf(EngineHiiHandle, kVersionLine, u"%s %a%a", version ? version.Get() : u"", "06", "02");
  SetHiiStringPrintf(EngineHiiHandle, kDateLine, u"%s%s", date ? date.Get() : u"", u"03/08/2019");
}

}  // namespace

bool EnterProfileDirectory(std::span<CHAR16> directory, const CHAR16* name) {
  const UINTN length = StringLength(directory.data());
  if (name[0] == u'.' && name[1] == u'.' && name[2] == 0) {
    // Back over the trailing '\' to the one before it; the volume's root
    // "fsN:\" stays.
    UINTN cut = length > 0 ? length - 1 : 0;
    while (cut > 0 && directory[cut - 1] != u'\\') --cut;
    if (cut == 0) return false;
    directory[cut] = 0;
    return true;
  }
  const UINTN added = StringLength(name);
  if (length + added + 2 > directory.size()) return false;
  std::memcpy(directory.data() + length, name, added * sizeof(CHAR16));
  directory[length + added] = u'\\';
  directory[length + added + 1] = 0;
  return true;
}

void BuildOcProfilePage() {
  ItemTableRow rows[std::size(kRows)];
  std::memcpy(rows, kRows, sizeof(kRows));
  UINTN count = std::size(kRows);
  if (LogoRowHidden()) {
    const uint32_t hidden[] = {kLogoRow};
    IgnoreStatus(RemoveItemRowsById(rows, &count, hidden));
  }
  const std::span<const ItemTableRow> kept(rows, count);
  ProfilePage.nodes = BuildTableTree(kept, kKinds, kStyles);
  ProfilePage.root = TableTreeRoot(ProfilePage.nodes, kept);
  if (ProfilePage.root == nullptr) return;
  ProfilePage.root->interactive = 1;
  SetListCallback(kDriveListItem, OnDriveListEvent);
  SetListCallback(kFileListItem, OnFileListEvent);
}

void InitOcProfilePage() {
  ProfilePage.directory[0] = 0;
  if (Volumes.UsbVolumeCount > 0) {
    FormatString(ProfilePage.directory, kProfilePathChars, u"%s", Volumes.UsbNames[0]);
  }
  SetPathLine();
  BuildOcProfilePage();
  SetLabels();
  ListOcProfileDirectory();
}

void ListOcProfileDirectory() {
  FreeLines();
  ProfilePage.listing = ListDirectory(Volumes, ProfilePage.directory, u".cmo", u".CMO", 2);
  MakeLines();
  ItemNode* list = Find(kFileListItem);
  if (list == nullptr || list->widget == nullptr) return;
  SetPathLine();
  Refresh(Find(kPathItem));
  Refresh(list);
  FocusFileList();
}

void OnOcProfileDriveChoice(ItemDescriptor*, int32_t choice) {
  if (choice == kAskForLines) {
    ListCallbackAnswer = {Volumes.UsbNames, Volumes.UsbVolumeCount};
    return;
  }
  if (choice == kListLeft) {
    LeaveOcProfilePage();
    return;
  }
  if (choice < 0 || static_cast<UINT64>(choice) >= Volumes.UsbVolumeCount) return;
  FormatString(ProfilePage.directory, kProfilePathChars, u"%s", Volumes.UsbNames[choice]);
  ListOcProfileDirectory();
}

void OnOcProfileFileChosen(ItemDescriptor*, int32_t choice) {
  if (choice == kAskForLines) {
    ListCallbackAnswer = {ProfilePage.lines, ProfilePage.line_count};
    return;
  }
  if (choice == kListLeft) {
    LeaveOcProfilePage();
    return;
  }
  // The whole index: a listing can hold more than 256 entries.
  const DirectoryListing* listing = ProfilePage.listing;
  if (choice < 0 || listing == nullptr || static_cast<UINT64>(choice) >= listing->EntryCount) return;
  const auto entry = static_cast<UINT64>(choice);
  if (listing->DirectoryFlags[entry] != 0) {
    if (EnterProfileDirectory(ProfilePage.directory, listing->Names[entry])) ListOcProfileDirectory();
    return;
  }
  // Copied: the listing is rebuilt while the file is loaded.
  CHAR16 name[kProfilePathChars] = {};
  FormatString(name, kProfilePathChars, u"%s", listing->Names[entry]);
  LoadProfileFile(name);
}

bool OnOcProfilePageKey() {
  constexpr UINT16 kEscape = 0x17, kF2 = 0x0C;
  constexpr UINT32 kShiftStateValid = 0x80000000, kControlPressed = 0x0C;
  constexpr UINTN kNameChars = 20;
  const KeyEventRecord key = GetApplication().last_key;
  const UINT16 scan = key.KeyData.Key.ScanCode;
  if (scan == kEscape) {
    LeaveOcProfilePage();
    return true;
  }
  if (scan != kF2) return false;
  const UINT32 shift = key.KeyData.KeyState.KeyShiftState;
  const bool control = (shift & kShiftStateValid) != 0 && (shift & kControlPressed) != 0;
  constexpr EFI_STRING_ID kTitle = 671, kSaveText = 673, kSaveProfile = 651;
  CHAR16 name[kNameChars + 1] = {};
  const EFI_STATUS asked = ShowEditBox(EngineHiiHandle, kTitle, control ? kSaveText : kSaveProfile, name, kNameChars);
  if (!EFI_ERROR(asked) && name[0] != 0) {
    if (control) {
      SaveSettingsText(name);
    } else {
      SaveProfileFile(name);
    }
  }
  ListOcProfileDirectory();
  return true;
}

void OnOcProfileExit(ItemDescriptor*) { LeaveOcProfilePage(); }

void LeaveOcProfilePage() {
  UINT8 answer = kMessageBoxRefused;
  IgnoreStatus(ShowMessageBoxIds(kLeaveQuestion, kEmptyText, kMessageBoxYesNo, &answer));
  if (answer == kMessageBoxConfirmed) EndModalDialog();
}

void ReleaseOcProfilePage() {
  FreeLines();
  if (ProfilePage.root != nullptr) {
    DetachItemWidgets(ProfilePage.root);
    ReleaseItemTree(ProfilePage.root);
  }
  FreePoolBlock(ProfilePage.nodes);
  ProfilePage.nodes = nullptr;
  ProfilePage.root = nullptr;
}

bool BuildUsbVolumeList() {
  if (EFI_ERROR(BuildVolumeList()) || Volumes.UsbVolumeCount == 0) {
    IgnoreStatus(FreeVolumeList());
    return false;
  }
  return true;
}

EFI_STATUS RunOcProfilePage(SetupPageCallback callback) {
  // One page at a time: the page's loop does not nest.
  if (ProfilePage.running != 0) return EFI_ALREADY_STARTED;
  ProfilePage.running = 1;
  ProfilePage.callback = reinterpret_cast<SettingsProfileCallback>(callback);
  ItemNode* const page = Pages.current;
  ItemDescriptor* const focus = Pages.return_focus;
  ItemNode* const return_page = Pages.return_page;
  InitOcProfilePage();
  EFI_STATUS status = EFI_OUT_OF_RESOURCES;
  if (ProfilePage.root != nullptr) {
    Pages.return_page = page;
    Pages.return_focus = focus;
    ModalDialog dialog{.show = ShowProfileDialog};
    RunModalDialog(dialog);
    status = EFI_SUCCESS;
  }
  ReleaseOcProfilePage();
  IgnoreStatus(FreeVolumeList());
  Pages.return_page = return_page;
  Pages.return_focus = focus;
  if (page != nullptr) ShowPage(page, focus);
  ProfilePage = {};
  return status;
}
