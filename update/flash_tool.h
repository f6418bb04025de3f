// The firmware update tool: a page of the graphical setup from which the
// user picks a drive and a ".cap" file; the flash driver that the file
// carries checks it, the user confirms its model, version and date, and the
// driver writes the flash under a progress bar before the machine resets.
// In the flash-update boot mode it writes the capsule handed over by the
// earlier boot without asking. The tool's state is global and lives for
// one visit of its page; the page tree is built on every entry.
#pragma once

#include <span>
#include <string_view>

#include "frontend/item_tree.h"
#include "frontend/message_box.h"
#include "frontend/usb_files.h"
#include "platform/board/flash_driver.h"
#include "update/flash_path.h"
#include "update/network_update.h"

// One line of the drive or file list, and the list's rows on the page.
struct FlashListEntry {
  CHAR16* text;  // owned
  ItemNode* node;
};

struct FlashListRows {
  FlashListEntry* entries = nullptr;  // owned
  UINTN count = 0;
};

// The method chosen on the update-method page by a first press.
enum class FlashMethod : UINT8 { kNone = 0, kStorage = 1, kInternet = 2 };

struct FlashToolState {
  bool volumes = false;  // the volume list holds a volume
  FlashToolPath path;
  UINT8 logo_hidden = 0;      // byte 9 of "SIBoardItemControl"
  UINT8 internet_switch = 0;  // byte 24: the internet update is offered
  ItemNode* nodes = nullptr;  // the page's node array, owned
  ItemNode* root = nullptr;
  ItemNode* method_nodes = nullptr;  // the update-method page, owned
  ItemNode* method_root = nullptr;
  FlashMethod method = FlashMethod::kNone;
  FlashListRows drives;
  FlashListRows files;
  DirectoryListing* listing = nullptr;  // what the file list shows, owned
  ItemNode* kept_return_page = nullptr;
  ItemDescriptor* kept_return_focus = nullptr;
  const volatile UINT32* progress_counter = nullptr;
  UINT32 initial_count = 0;
  EFI_EVENT reset_timer = nullptr;
};
extern constinit FlashToolState FlashTool;

// The message boxes that the tool asks through; tests answer in their place.
struct FlashToolDialogs {
  decltype(&ShowMessageBoxIds) ids;
  decltype(&ShowMessageBoxTitleId) title_id;
  decltype(&ShowMessageBoxTexts) texts;
};
extern constinit FlashToolDialogs FlashToolAsk;
// The internet update's entries that the tool calls; tests play them.
struct FlashToolNetworkCalls {
  decltype(&CheckNetworkUpdateEnabled) enabled;
  decltype(&StartNetworkUpdate) start;
};
extern constinit FlashToolNetworkCalls FlashToolNetwork;

// A line of the debug log: the prefix and the text in ASCII, '?' for any
// other character, cut at 400 characters.
void LogFlashToolText(std::string_view prefix, const CHAR16* text);

// The error text that a failed flash leaves for the user: 256 characters.
inline constexpr UINTN kFlashMessageChars = 256;

// Page: building, freeing and the texts that the tool changes.
void BuildFlashToolPage();
void ReleaseFlashToolPage();
void ShowFlashToolPage(const ItemDescriptor* focus);
void SetFlashProgressVisible(UINT8 mode);  // 2 hides, other values show
void ShowFlashProgressPage();
void ShowRunningFirmwareInfo();
void ShowImageInfo(const FLASH_DRIVER_INFO& info);
void SetPathLine(const CHAR16* suffix);
ItemNode* FlashToolItem(uint32_t item_id);
// The page's style table, whose runs the list rows take too.
const StyleTableRow* FlashToolStyles();
// One paint of the screen, with no input read: while the flash is written
// no key or click may start anything.
void PaintFlashToolOnce();

// The update-method page, offered where the internet update is.
void BuildUpdateMethodPage();
void ShowUpdateMethodPage();
void ReleaseUpdateMethodPage();
void OnStorageMethodButton(ItemDescriptor* descriptor);
void OnInternetMethodButton(ItemDescriptor* descriptor);
void OnMethodNextButton(ItemDescriptor* descriptor);
// The tool page's internet button.
void OnFlashInternetButton(ItemDescriptor* descriptor);

// The drive and file lists: rows made from texts, one button each.
void FillFlashList(FlashListRows& rows, uint32_t list_item, std::span<CHAR16* const> texts, ItemHandler handler);
void ClearFlashList(FlashListRows& rows);
// The file list's line for an entry: its date, "<DIR>" or its size, its name.
CHAR16* FlashListingLine(const DirectoryListing& listing, UINTN index);
// Lists the current folder into the file list; false, with the list as it
// was, when the folder cannot be read.
bool ListFlashToolDirectory();

// The tool's entries and handlers.
void OnFlashDriveChoice(ItemDescriptor* descriptor);
void OnFlashFileChosen(ItemDescriptor* descriptor);
// The list protocol's answers by index: -2 the list was left, else the entry.
void ChooseFlashDrive(INT64 index);
EFI_STATUS ChooseFlashFile(INT64 index);
void OnFlashToolExit(ItemDescriptor* descriptor);
void OnFlashToolKey(ItemDescriptor* descriptor);
void LeaveFlashTool();

// Flashing.
// The flash driver that an image carries, started and agreeing to the
// image; else null, the user told why.
FLASH_DRIVER_PROTOCOL* StartImageDriver(const void* data, UINTN size);
[[nodiscard]] EFI_STATUS FlashFirmwareImage(const void* image, CHAR16* message);
void EFIAPI OnFlashProgress();
void RunResetSequence();
void RunUnattendedCapsuleUpdate();
FLASH_DRIVER_PROTOCOL* LocateFlashDriver();
