// The three fixed pages reached outside the setup pages: the front page,
// five large buttons whose order the user may change and keep; the boot
// list, the "BootOrder" entries to reorder; and the BBS menu, one button per
// boot-list entry that boots it at once. Built once a session, they live
// until its end; each page owns its node array, the boot list and the BBS
// menu also the nodes they add, and this module the layout order and the
// pending boot order.
#pragma once

#include <cstdint>
#include <span>

#include "frontend/engine_items.h"
#include "frontend/item_tree.h"
#include "gui/containers/reorderable_list.h"

// Descriptor kinds of the three pages.
namespace FrontPageKind {
inline constexpr uint32_t kButtons = 0x10031;
inline constexpr uint32_t kEnterSetup = 0x10032;
inline constexpr uint32_t kContinueBoot = 0x10033;
inline constexpr uint32_t kLaunchShell = 0x10034;
inline constexpr uint32_t kShowBootList = 0x10035;
inline constexpr uint32_t kShowBbsMenu = 0x10036;
inline constexpr uint32_t kRoot = 0x10037;
inline constexpr uint32_t kBootListRoot = 0x10050;
inline constexpr uint32_t kBootListBack = 0x10051;
inline constexpr uint32_t kBootListSide = 0x10052;
inline constexpr uint32_t kBootOrder = 0x10053;
inline constexpr uint32_t kBootOrderEntry = 0x10054;
inline constexpr uint32_t kBbsMenuBack = 0x10070;
inline constexpr uint32_t kBbsMenuRoot = 0x10071;
inline constexpr uint32_t kBbsMenuList = 0x10072;
inline constexpr uint32_t kBbsMenuEntry = 0x10073;
}  // namespace FrontPageKind

struct FixedPage {
  ItemNode* nodes = nullptr;  // the table's node array, owned
  ItemNode* root = nullptr;
};
extern constinit FixedPage FrontPage;
extern constinit FixedPage BootListPage;
extern constinit FixedPage BbsMenuPage;

// A u16 list of the front end's own: the front page's layout order, the
// boot order the boot list reported last.
struct OrderBuffer {
  uint16_t* entries = nullptr;  // owned pool block
  uint32_t count = 0;
  uint32_t bytes = 0;  // the buffer's size
};
extern constinit OrderBuffer FrontPageLayout;
extern constinit OrderBuffer PendingBootOrder;

void BuildFrontPage();
void BuildBootListPage();
void BuildBbsMenuPage();
// Frees the three pages and the two orders at the end of the session.
void ReleaseFrontPages();
void ReleaseBootListPage();
// Lays the two reorderable containers out again once their entries are styled.
void RelayoutFrontPageContainers();
void ReleaseBbsMenuPage();

// What the two reorderable containers show: the ids that their children
// carry and report back in the new order, the buttons' table positions and
// the entries' option numbers.
ItemIdList FrontPageLayoutValue();
ItemIdList BootListOrderValue();
// The static values of the three pages' own kinds; an empty value for others.
ItemValue FrontPageItemValue(const ItemDescriptor& descriptor);

// The order that "FPLayoutOrder" holds, when it is one: a permutation of
// the movable rows' positions. Otherwise the table's own order (pure).
void ChooseLayoutOrder(std::span<const uint8_t> stored, std::span<uint16_t> order);
// Writes "FPLayoutOrder" once and drops the array; nothing without one.
void SaveFrontPageLayout();
// The container's report of a new order; false when it does not fit.
bool StoreFrontPageOrder(std::span<const uint8_t> order);

// Refills the boot list's container from "BootOrder"; EFI_NOT_FOUND without
// one. The entries' nodes are freed by the next fill.
EFI_STATUS FillBootOrderItems();
// The boot list's report of a new order, kept until action 15 writes it.
bool StorePendingBootOrder(std::span<const uint8_t> order);
// Writes the pending order as "BootOrder" and drops it; nothing without one.
void WritePendingBootOrder();
void FreePendingBootOrder();

// 1 floppy, 2 hard disk, 3 CD/DVD, 5 USB, by the first node of the option's
// device path; an option that is not found counts as a hard disk.
enum class BootDeviceKind : uint8_t { kFloppy = 1, kHardDisk = 2, kCdDvd = 3, kUsb = 5 };
BootDeviceKind GetBootOptionDeviceKind(uint16_t option);
BootDeviceKind DeviceKindOfPath(std::span<const uint8_t> path);

// The front page's buttons.
void ExitToBootAction(ItemDescriptor* descriptor);
void LaunchShellAction(ItemDescriptor* descriptor);
void ShowBootListAction(ItemDescriptor* descriptor);
void ShowBbsMenuAction(ItemDescriptor* descriptor);
// Shows the front page, which becomes the page that dialogs return to;
// false when there is none.
bool ShowFrontPage();
// Activating a BBS menu entry boots it, unless setup may not boot.
void BootBbsMenuEntry(ItemDescriptor& descriptor);

// Whether setup may boot: not while the boot flow asks for setup only.
bool BootingFromSetupAllowed();
// Boots a boot-list entry from setup; when the boot comes back, the
// pointer, the graphics mode and the screen are as they were.
void BootFromSetup(uint16_t entry);

// The whole screen kept across a boot or a launch that may change the mode,
// and put back as it was.
class SavedScreen {
 public:
  SavedScreen();
  ~SavedScreen();
  SavedScreen(const SavedScreen&) = delete;
  SavedScreen& operator=(const SavedScreen&) = delete;
  // Sets the mode closest to the saved size and copies the pixels back.
  void Restore();

 private:
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  void* pixels_ = nullptr;
};
