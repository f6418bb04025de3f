// Item trees: every screen of the graphical setup is a tree of ItemNodes,
// one per widget, each pointing to the ItemDescriptor that says what the
// item stands for: a forms-engine page or control, or a static action of the
// front end. Fixed screens are built from ItemTableRow tables; engine pages
// from the engine's records. This is the machinery all pages share: the
// widget factory, the bind and update passes, refresh by levels, detaching,
// searching and freeing. A node owns its style list; a descriptor owns its
// option list and cached value; widgets belong to their parent layers.
#pragma once

#include <cstdint>
#include <span>

#include "gui/widgets/widget.h"
#include "platform/uefi/base.h"

class CLayer;
struct ControlRecord;
struct PageRecord;
struct OptionValueList;
struct StyleTableRow;

enum class ItemOrigin : uint32_t { kEngine = 0x1000, kStatic = 0x1001 };

enum class WidgetType : uint32_t {
  kNone = 0,
  kTextLabel = 1001,
  kItemButton = 1002,
  kToggleSwitch = 1003,
  kListBox = 1004,
  kImageButton = 1005,
  kEditBox = 1006,
  kScreenLayer = 1007,  // a bare layer of the screen's size, with no parent
  kComboBox = 1008,
  kDialGauge = 1009,
  kDatePicker = 1010,
  kTimePicker = 1011,
  kProgressBar = 1012,
  kListItem = 1013,
  kNoWidget = 1014,
  kClockDisplay = 1015,
  kCurvePreview = 1016,
  kLabeledImageButton = 1017,
  kLineShape = 1018,
  kBusySpinner = 1019,
  kImageSwitch = 1020,
  kImageStateButton = 1021,
  kValueButton = 1022,
  kPageContainer = 2001,
  kVerticalList = 2002,
  kHorizontalList = 2003,
  kStackContainer = 2004,
  kSlideContainer = 2005,
  kFlowContainer = 2006,
  kScrollFlowContainer = 2007,
  kTreeNodeContainer = 2008,
  kFanCurveChart = 2009,
  kAnimatedPageContainer = 2010,
  kSetupPageContainer = 2011,
};

// Pending work on a node, raised by writers and carried out by RefreshItem.
enum class RefreshLevel : uint8_t { kNone = 0, kState = 1, kValue = 2, kFullUpdate = 4, kRebuild = 8 };

enum class ItemState : uint8_t { kNormal = 0, kDisabled = 1, kHidden = 2 };

// The binding kinds that the builders set beyond the widget library's own.
inline constexpr uint32_t kBindingDateTimeField = 111;
inline constexpr uint32_t kBindingProgress = 212;  // no record is built

// Descriptor kinds that the shared machinery tells apart. Each screen's own
// kinds are named with its builder.
namespace ItemKind {
inline constexpr uint32_t kPlain = 0;
inline constexpr uint32_t kRowPrompt = 0x10000;
inline constexpr uint32_t kRowHelp = 0x10001;
inline constexpr uint32_t kRowValue = 0x10002;
inline constexpr uint32_t kBoardReadout = 0x10005;
inline constexpr uint32_t kFormPage = 0x10010;
inline constexpr uint32_t kQuestionRow = 0x10012;
inline constexpr uint32_t kFormPageContainer = 0x10014;
inline constexpr uint32_t kNeverFocused = 0x10017;
inline constexpr uint32_t kNeverFocusedButton = 0x10026;
inline constexpr uint32_t kTextLabel = 0x10030;
inline constexpr uint32_t kKeptDescriptor = 0x10141;
inline constexpr uint32_t kEngineAlwaysFocused = 0x40001;
inline constexpr uint32_t kStaticCondition = 0x41001;
// A page root whose handler takes the page's Esc, wherever the focus is.
inline constexpr uint32_t kPageKeyHandler = 0x41006;
}  // namespace ItemKind

struct ItemDescriptor;
using ItemHandler = void (*)(ItemDescriptor* descriptor);
// The extra callbacks of particular kinds: one told the event's argument,
// kind and code, one told only the argument.
using ItemEventCallback = void (*)(ItemDescriptor* descriptor, WidgetCallbackArgument argument, uint32_t kind,
                                   WidgetNotifyCode code);
using ItemValueCallback = void (*)(ItemDescriptor* descriptor, WidgetCallbackArgument argument);
// A question-row group's callback, called as focus enters or leaves it.
using QuestionRowCallback = void (*)(ItemDescriptor* descriptor, WidgetCallbackArgument argument, uint32_t flags,
                                     WidgetNotifyCode code);

// What a fixed page's builder hangs on a static descriptor.
struct StaticItemData {
  uint16_t string_id;  // the HII string a label shows, or a choice's value
  uint32_t action;     // the confirmation box's action code
  ItemHandler handler;
  ItemEventCallback on_event;
  ItemValueCallback on_value;
  const ControlRecord* control;  // the control whose condition the item follows
  const CHAR16* text;            // the text of a StaticKind::kRecordText item, borrowed
  uint32_t shown_page_index;     // a menu tab: the page it shows now
};

struct ItemDescriptor {
  ItemOrigin origin;
  uint32_t kind;
  OptionValueList* options;  // engine one-ofs: owned
  void* data;                // ControlRecord, PageRecord or StaticItemData
  ItemState state;
  uint8_t* cached_value;  // owned: the value last shown
  uint32_t cached_length;
  uint8_t refresh_countdown;
  uint8_t refresh_interval;
  QuestionRowCallback question_callback;
  uint16_t page_index;
  uint16_t form_id;
  // A form page: the row that last had the focus, by the statement and list
  // keys of its control; 0 until a row had it.
  uint16_t remembered_statement;
  uint16_t remembered_list;

  const ControlRecord* Control() const { return static_cast<const ControlRecord*>(data); }
  StaticItemData* Static() const { return static_cast<StaticItemData*>(data); }
};

struct ItemNode {
  ItemDescriptor* descriptor;  // null or NoDescriptor(): none
  uint32_t value_type;         // a WidgetValueType; 0 shows no value
  uint32_t binding_kind;       // a BindingKind, kBindingDateTimeField, kBindingProgress; 0 none
  WidgetType widget_type;
  CWidget* widget;       // null while detached
  CLayer* screen_layer;  // the bare layer of WidgetType::kScreenLayer
  StylePropertyList* style;
  RefreshLevel refresh;
  uint8_t interactive;  // 1: the widget reports events
  uint32_t item_id;
  uint32_t row_id;  // 0 for nodes not made from a table
  ItemNode* parent;
  ItemNode* first_child;
  ItemNode* next;
  ItemNode* previous;
};

inline bool HasDescriptor(const ItemNode& node) {
  return node.descriptor != nullptr && node.descriptor != NoDescriptor();
}
// The layer a node's widget lives in, or null.
CLayer* LayerOf(const ItemNode& node);
// Raises, never lowers, a pending level.
inline void RaiseRefresh(ItemNode& node, RefreshLevel level) {
  if (level > node.refresh) node.refresh = level;
}

// A static table row. Row ids are unique within a table; a row of row id 0
// ends a table where tables are scanned.
struct ItemTableRow {
  ItemHandler handler;
  uint32_t string_id;
  uint32_t value_type;
  WidgetType widget_type;
  uint32_t parent_row;  // 0: the root
  uint32_t row;
  uint32_t item_id;
};

// A builder's descriptor kind for a row id; rows it does not name get
// ItemKind::kPlain, text labels ItemKind::kTextLabel.
struct RowKind {
  uint32_t row;
  uint32_t kind;
};

// Builds one node array (one node per row) with a static descriptor and
// data record for each, links the tree by parent row id and styles it. The
// caller owns the array (ReleaseItemTree, then FreePoolBlock); null without
// memory. The root is the first row whose parent row id is 0.
ItemNode* BuildTableTree(std::span<const ItemTableRow> rows, std::span<const RowKind> kinds,
                         const StyleTableRow* styles);
ItemNode* TableTreeRoot(ItemNode* nodes, std::span<const ItemTableRow> rows);

// The widget factory; null for WidgetType::kNoWidget and unknown codes.
CWidget* CreateItemWidget(const ItemNode& node, CLayer* parent);
// A stand-in constructor for every class, set only by tests of the front end
// that run without the widget library's classes.
using WidgetConstructor = CWidget* (*)(CLayer* parent, WidgetType type);
extern constinit WidgetConstructor WidgetConstructorOverride;

// The desktop layer under which page roots hang (set by the session).
extern constinit CLayer* DesktopLayer;

void AttachItemWidgets(ItemNode* node);
void DetachItemWidgets(ItemNode* node);
enum class ItemPass : uint8_t { kBind = 1, kUpdate = 2 };
void ApplyItemPass(ItemNode* node, ItemPass pass);
void BindItemWidget(ItemNode* node);
void UpdateItemWidget(ItemNode* node);
void ApplyItemValue(ItemNode* node);
void ApplyItemFocusability(ItemNode* node);
void ApplyItemState(ItemNode* node);
ItemState ComputeItemState(const ItemDescriptor& descriptor);
bool IsItemFocusable(const ItemNode& node);
void RefreshItem(ItemNode* node);

ItemNode* FindItemById(ItemNode* root, uint32_t item_id);
ItemNode* FindItemByDescriptor(const ItemDescriptor* descriptor, ItemNode* root);
void AppendChildItem(ItemNode* parent, ItemNode* node);
void RemoveChildItem(ItemNode* parent, ItemNode* node);
// Drops every row whose row id is listed, moving later rows up, and sets
// `*count` to the rows before the terminating row plus the terminator.
EFI_STATUS RemoveItemRowsById(ItemTableRow* rows, UINTN* count, std::span<const uint32_t> ids);

// Individually allocated trees (engine pages) free their nodes; array-built
// trees free what hangs on them and leave the array to its owner.
void FreeItemTree(ItemNode* node);
void ReleaseItemTree(ItemNode* node);
// Frees a descriptor and what it owns (not its data).
void FreeItemDescriptor(ItemDescriptor* descriptor);

// The page a fixed page's container stands for is keyed by the low 32 bits of
// its descriptor's address, kept as the container layer's id.
int32_t PageKeyOf(const ItemNode& node);
