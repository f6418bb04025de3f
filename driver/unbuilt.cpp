// Placeholders for what later work builds. Each says what replaces it; on
// the start-up path a placeholder answers so that start-up goes on.
#include "boot/board_hooks.h"
#include "boot/bootflow.h"
#include "boot/bootoptions.h"
#include "boot/drive_security.h"
#include "boot/driver_health.h"
#include "boot/frontend_upcalls.h"
#include "boot/handshake.h"
#include "boot/legacy_order.h"
#include "boot/passwords.h"
#include "engine/control_callbacks.h"
#include "engine/control_conditions.h"
#include "engine/dynamic_pages.h"
#include "engine/form_browser.h"
#include "engine/forms_session.h"
#include "engine/frontend_upcalls.h"
#include "engine/post_status.h"
#include "engine/save_upcalls.h"
#include "engine/setup_actions.h"
#include "engine/setup_data.h"
#include "engine/upcalls.h"
#include "engine/variables.h"
#include "frontend/advanced_frame.h"
#include "frontend/boot_menu.h"
#include "frontend/change_review.h"
#include "frontend/fan_tuning.h"
#include "frontend/favourites.h"
#include "frontend/screen_capture.h"
#include "gui/upcalls.h"
#include "gui/widgets/animated_page_container.h"
#include "gui/widgets/combo_box.h"
#include "gui/widgets/date_picker.h"
#include "gui/widgets/dial_gauge.h"
#include "gui/widgets/edit_box.h"
#include "gui/widgets/flow_container.h"
#include "gui/widgets/horizontal_list_container.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/page_containers.h"
#include "gui/widgets/reorderable_list.h"
#include "gui/widgets/slide_container.h"
#include "gui/widgets/stack_container.h"
#include "gui/widgets/time_picker.h"
#include "gui/widgets/tree_node_container.h"
#include "textui/boot_upcalls.h"
#include "textui/browser/upcalls.h"
#include "textui/postmanager.h"
#include "textui/progress_bar.h"

// Text screens and post manager (textui/).
EFI_STATUS AdvanceProgressBar() { return EFI_UNSUPPORTED; }  // replaced by the progress bar
POST_MANAGER_PROTOCOL& PostManagerServices() {               // replaced by the post-manager services
  static constinit POST_MANAGER_PROTOCOL services = {
      .RunPostToBootFlow = PostManagerHandshake,
      .ShowPostMessage = [](const CHAR16*) { return EFI_UNSUPPORTED; },
      .ShowPostMessageEx = [](const CHAR16*, UINT64) { return EFI_UNSUPPORTED; },
      .ShowQuietBootMessage = [](const CHAR16*, UINT64, UINT64, UINT32, UINT32, UINT32) { return EFI_UNSUPPORTED; },
      .ShowPostMessageBox = [](const CHAR16*, const CHAR16*, UINT8, UINT8*) { return EFI_UNSUPPORTED; },
      .SwitchToTextPostScreen = [] { return EFI_UNSUPPORTED; },
      .SetPostCursor = [](UINT64, UINT64) { return EFI_UNSUPPORTED; },
      .GetPostCursor = [](UINT64*, UINT64*) { return EFI_UNSUPPORTED; },
      .InitProgressBar = [](UINT64, UINT64, UINT64, UINT64, UINT64) { return EFI_UNSUPPORTED; },
      .AdvanceProgressBar = [] { return EFI_UNSUPPORTED; },
      .GetPostStatus = [] { return static_cast<UINT64>(CurrentPostStatus); },
      .ShowInfoBox = [](const CHAR16*, const CHAR16*, UINT64, EFI_EVENT*) { return EFI_UNSUPPORTED; },
      .SetPostAttribute = [](UINT8) { return EFI_UNSUPPORTED; },
      .ShowPostMenu = [](EFI_HII_HANDLE, UINT16, UINT16, PostMenuItem*, UINT16, UINT16*) { return EFI_UNSUPPORTED; },
      .ShowMessageBoxWithKeys = [](const CHAR16*, const CHAR16*, const CHAR16*, UINT32, UINT8, const UINT16*, UINT32,
                                   const MessageBoxHotkey*, UINT32, UINT8*,
                                   MessageBoxHotkey*) { return EFI_UNSUPPORTED; },
      .ShowProgressMessageBox = [](UINT32, const CHAR16*, const CHAR16*, const CHAR16*, UINT64, void**,
                                   MessageBoxHotkey*) { return EFI_UNSUPPORTED; },
      .GetPostAttribute = [](UINT8*) { return EFI_UNSUPPORTED; },
      .ShowTextEntryBox = [](EFI_HII_HANDLE, UINT16, TextEntryItem*, UINT16,
                             TextEntryValidator) { return EFI_UNSUPPORTED; },
  };
  return services;
}
void InstallDateTimeActionHandlers() {}  // replaced by the post-manager dialogs
UINT8 ShowModalMessageBox(const MessageBoxPrompt&, UINT8) { return kMessageBoxFailed; }  // post-manager dialogs

// Forms engine (engine/).
bool ReuseRemovedPage(const PageRecord&, UINTN) { return false; }  // replaced by the run-time package changes
bool HiiChangePending() { return false; }                          // nothing queued: run-time package changes
EFI_STATUS FindControlIndexById(UINT32, EFI_QUESTION_ID, UINT32*) { return EFI_UNSUPPORTED; }  // the special controls
bool HandleSpecialControl(const ControlRecord&) { return false; }  // replaced by the special controls
bool SaveChangesAction(const void*) { return false; }              // replaced by the setup actions
EFI_STATUS DiscardAndExitAction() { return EFI_UNSUPPORTED; }      // replaced by the setup actions
EFI_STATUS LoadPageDefaults(const ControlRecord&, UINT16) { return EFI_UNSUPPORTED; }  // the page-level defaults

// POST flow (boot/).
void PollHddSecurityProtocols() {}                              // replaced by the drive security
void LoadDefaultsForward(void*, void*) {}                       // replaced by the hot keys
UINT32 MapClickToAction(const ClickRecord*) { return 0; }       // replaced by the hot keys
UINT8 RegisterHddSecurityNotify() { return 0; }                 // replaced by the drive security
UINT8 IsPasswordControlSet(const ControlRecord&) { return 0; }  // replaced by the setup passwords
EFI_STATUS SetHddPasswordFromControl(const ControlRecord&, const CHAR16*) {
  return EFI_UNSUPPORTED;  // replaced by the drive security
}
EFI_STATUS CheckHddPasswordWithoutText(const ControlRecord&) { return EFI_UNSUPPORTED; }  // drive security
void RefreshHddSecurityPage() {}  // replaced by the drive security
EFI_STATUS GetLegacyOrderNeighbour(const ControlRecord&, bool, UINT16*) { return EFI_UNSUPPORTED; }  // legacy order
std::span<const StartPageRow> StartPageList() { return {}; }  // replaced by the post-state services

// Graphical front end (frontend/).
void ShowRequestedPage() {}                                        // replaced by the front end's page requests
void RefreshOverlayPanelItem() {}                                  // replaced by the front end's item refresh
std::span<const FunctionKeyRow> FunctionKeyTable() { return {}; }  // replaced by the front end's function keys
EFI_STATUS ShowEditBox(EFI_HII_HANDLE, EFI_STRING_ID, EFI_STRING_ID, CHAR16*, UINTN) {
  return EFI_UNSUPPORTED;  // replaced by the front end's dialogs
}
UINT8 GetEditKeyFlags() { return 0; }                                       // replaced by the text-entry widget
bool BuildUsbVolumeList() { return false; }                                 // replaced by the front end's USB files
EFI_STATUS RunOcProfilePage(SetupPageCallback) { return EFI_UNSUPPORTED; }  // replaced by the profile page
constinit UINT32 CurrentPageIndex = 0;                                      // replaced by the front end's form pages
EFI_STATUS LeaveCurrentFormPage() { return EFI_UNSUPPORTED; }               // replaced by the front end's form pages
void BuildFormPageItems(UINT32, UINT32) {}                                  // replaced by the front end's form pages
void OpenFormPage(UINT32) {}                                                // replaced by the front end's form pages
constinit RemovedPageMark RemovedCurrentPage = {};                          // replaced by the front end's form pages

// Widget classes (gui/widgets/): until a class lands the factory gets null,
// and its item is shown without a widget.
CWidget* NewListBox(CLayer*) { return nullptr; }                  // replaced by the list box
CWidget* NewEditBox(CLayer*) { return nullptr; }                  // replaced by the edit box
CWidget* NewComboBox(CLayer*) { return nullptr; }                 // replaced by the combo box
CWidget* NewDialGauge(CLayer*) { return nullptr; }                // replaced by the dial gauge
CWidget* NewDatePicker(CLayer*) { return nullptr; }               // replaced by the date picker
CWidget* NewTimePicker(CLayer*) { return nullptr; }               // replaced by the time picker
CWidget* NewPageContainer(CLayer*) { return nullptr; }            // replaced by the page container
CWidget* NewSetupPageContainer(CLayer*) { return nullptr; }       // replaced by the setup page container
CWidget* NewHorizontalListContainer(CLayer*) { return nullptr; }  // replaced by the horizontal list container
CWidget* NewStackContainer(CLayer*) { return nullptr; }           // replaced by the stack container
CWidget* NewSlideContainer(CLayer*) { return nullptr; }           // replaced by the slide container
CWidget* NewFlowContainer(CLayer*) { return nullptr; }            // replaced by the flow container
CWidget* NewScrollFlowContainer(CLayer*) { return nullptr; }      // replaced by the scrolling flow container
CWidget* NewTreeNodeContainer(CLayer*) { return nullptr; }        // replaced by the tree-node container
CWidget* NewAnimatedPageContainer(CLayer*) { return nullptr; }    // replaced by the animated page container

// Graphical front end (frontend/), beyond the page requests.

ItemNode* BuildAdvancedFrame() { return nullptr; }  // replaced by the advanced mode frame
bool ShowFrameFormPage(UINT16) { return false; }
constinit ItemNode* AdvancedFrameRoot = nullptr;  // replaced by the advanced mode frame
void ToggleDashboardMode() {}                     // replaced by the advanced mode frame
void OpenFavouritesKey() {}                       // replaced by the favourites page
void OpenBootMenuKey() {}                         // replaced by the graphical boot menu
void CaptureScreenToUsb() {}                      // replaced by the screen capture
void OpenFanTuningKey() {}                        // replaced by the fan tuning page
void ShowChangeReviewPage() {}  // replaced by the change review    // replaced by the advanced mode frame
