// Engine-bound items: how the forms engine's pages and controls become
// items. A control is a question row of up to three widgets (a container, a
// prompt and a value) whose value is read from and written to the engine's
// variable cache. Here: mapping a control to its widget, building rows,
// expanding the special controls that the engine repeats per list element,
// the binding record of an item and the value that an item shows, for
// engine and static items alike.
#pragma once

#include <span>

#include "engine/ifr_records.h"
#include "frontend/item_tree.h"
#include "platform/owned.h"

struct OptionValueEntry {
  EFI_STRING_ID string_id;
  UINT64 value;
};

// The options of an engine one-of, built with its descriptor; one pool
// block, the entries following the head.
struct OptionValueList {
  UINT16 count;
  EFI_HII_HANDLE handle;

  std::span<OptionValueEntry> Entries() { return {reinterpret_cast<OptionValueEntry*>(this + 1), count}; }
};

void FreeOptionValueList(OptionValueList* list);
// (Re)builds the descriptor's list from the control's options; the old list
// stays when the options cannot be read.
EFI_STATUS BuildOptionValueList(ItemDescriptor& descriptor);

// Item ids of engine items; they key the form pages' style rows.
namespace EngineItemId {
inline constexpr uint32_t kQuestionRow = 0x10000;
inline constexpr uint32_t kPlainPrompt = 0x10001;
inline constexpr uint32_t kLinkPrompt = 0x10002;
inline constexpr uint32_t kCheckBoxValue = 0x10004;
inline constexpr uint32_t kSubtitlePrompt = 0x10005;
inline constexpr uint32_t kTextPrompt = 0x10006;
inline constexpr uint32_t kTextValue = 0x10007;
inline constexpr uint32_t kCheckBoxPrompt = 0x10009;
inline constexpr uint32_t kOneOfValue = 0x1000A;
inline constexpr uint32_t kOneOfPrompt = 0x1000B;
inline constexpr uint32_t kPasswordValue = 0x1000C;
inline constexpr uint32_t kDateValue = 0x1000F;
inline constexpr uint32_t kTimeValue = 0x10010;
inline constexpr uint32_t kEditValue = 0x10012;
}  // namespace EngineItemId

// Sets the node's value type, binding kind, widget type and item id for the
// control's type; types without a widget leave the node as it is.
void MapControlToItem(ItemNode& node, const ControlRecord& control);
// Whether the control gets a question row: check records and rules have
// nothing to show, and a list template is expanded per element instead.
bool HasQuestionRow(const ControlRecord& control);
// Check records, rules and controls without an opcode: never a row; a list
// template is expanded per element instead of getting one.
bool IsRowlessControl(const ControlRecord& control);
// Whether the control is a list template, whose condition compares a
// special variable with the template mark; `special_row` gets that
// variable's special row when asked for.
bool IsListTemplate(const ControlRecord& control, const UINT8** special_row = nullptr);
// The kinds of list that a special variable's row names.
enum class SpecialKind : UINT32 {
  None = 0,
  BootList = 1,
  FormRows = 3,  // rows that a driver lists in variable 4
  Languages = 5,
  LegacyGroups = 7,
  Drives = 8,
  FormSets = 14,  // other drivers' form sets
  HealthDrivers = 16,
  HealthControllers = 17,
  DriverOptions = 18,
};
SpecialKind SpecialKindOf(const UINT8* special_row);
// Makes a copy of the template for each element of its list (at most as
// many as the list variable, and the variable that the copies store in,
// can hold), and either appends a question row for each to `node` (build)
// or re-points the rows from `node` on to the new copies, one row each,
// until the rows run out. Returns the row after the last one re-pointed
// (`node` itself when building).
ItemNode* ExpandSpecialControl(ItemNode* node, const ControlRecord& control, const UINT8* special_row, bool build);
// Gives the copy of list element `element` its prompt (and for the form
// sets' list its destination page) by the list's kind.
void SetSpecialControlText(SpecialKind kind, ControlRecord& copy, UINT16 element);
// The n-th top-level page of a form set that the setup data does not know.
PageRecord* NthDynamicPage(UINT16 n);
// Appends one question row for the control; null without memory (what was
// appended stays).
ItemNode* BuildQuestionRow(ItemNode* parent, const ControlRecord& control, QuestionRowCallback callback);
// A new engine node (descriptor included) of the kind, for the control.
ItemNode* NewEngineNode(uint32_t kind, const ControlRecord& control);

// The binding record of the node, or null when its kind gets none.
QuestionBindingRecord* BuildQuestionBinding(ItemNode& node);
// An option list with one option for each string (at most 255); the texts
// are copied into the record's block. Null without memory.
QuestionBindingRecord* BuildOptionTextBinding(EFI_HII_HANDLE handle, std::span<const EFI_STRING_ID> ids);

// A value for a widget: `size` bytes, a text counting its end mark. Empty
// bytes: nothing to show.
struct ItemValue {
  PoolPtr<uint8_t> bytes;
  UINTN size = 0;
};
ItemValue GetItemValue(ItemDescriptor& descriptor);

// The numeric display of an opcode: signed decimal, unsigned decimal or
// hexadecimal; anything but a numeric counts as hexadecimal.
DisplayFlag NumericDisplayOf(const ControlRecord& control);

// The page records of the engine's live table.
PageRecord* EnginePageAt(UINT32 index);
UINT32 EnginePageCount();
// The control at a position of a page: the page's offsets count in the
// setup data's controls until package lists merged at run time rebuilt the
// tables, and in the rebuilt control area afterwards.
ControlRecord* EngineControlAt(UINT32 page_index, UINT32 position);
PageRecord* FindPageByFormId(EFI_FORM_ID form_id);
PageRecord* FindPageByKey(EFI_FORM_ID form_id, const EFI_GUID& form_set);
// "Parent\Child" down to the page, from the page titles; null for page 0.
// The walk up stops after as many steps as there are pages, so a cyclic
// parent link cannot hold it.
PoolPtr<CHAR16> GetPageTitlePath(UINT32 page_index);

// A new copy of the string as an item value, or nothing.
ItemValue HiiText(EFI_HII_HANDLE handle, EFI_STRING_ID id);
// The index of the one-of's current option, after rebuilding its option
// list. A stored value that no option has is repaired: the boot and driver
// orders show their first option; otherwise the standard default is stored
// when an option has it, else the smallest option value. Nothing while the
// control is hidden or the options cannot be read.
std::optional<UINT64> CurrentOptionIndex(ItemDescriptor& descriptor);
