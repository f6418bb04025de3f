// Style tables: the look of every item as data. A page's table is runs of
// rows keyed by item id, each run ended by a row of property 0 and the table
// by a row of item 0. Styling a tree turns each item's run into the property
// list that its widget reads, with the geometry scaled from the 1024 x 768
// design to the screen. The tree's nodes own their lists.
#pragma once

#include <array>
#include <cstdint>

#include "gui/widgets/style_properties.h"
#include "platform/uefi/base.h"

struct ItemNode;

inline constexpr UINTN kStyleValueBytes = 16;

struct StyleTableRow {
  uint32_t item_id;
  uint32_t property;  // a StylePropertyId; 0 ends the item's run
  std::array<uint8_t, kStyleValueBytes> value;
};

// Rows for the tables: a little-endian number, or the bytes of a GUID.
constexpr StyleTableRow StyleRow(uint32_t item, StylePropertyId id, uint32_t number) {
  StyleTableRow row{item, static_cast<uint32_t>(id), {}};
  for (UINTN i = 0; i < sizeof(number); ++i) row.value[i] = static_cast<uint8_t>(number >> (8 * i));
  return row;
}
constexpr StyleTableRow StyleGuidRow(uint32_t item, StylePropertyId id, const EFI_GUID& guid) {
  StyleTableRow row{item, static_cast<uint32_t>(id), {}};
  for (UINTN i = 0; i < 4; ++i) row.value[i] = static_cast<uint8_t>(guid.Data1 >> (8 * i));
  for (UINTN i = 0; i < 2; ++i) row.value[4 + i] = static_cast<uint8_t>(guid.Data2 >> (8 * i));
  for (UINTN i = 0; i < 2; ++i) row.value[6 + i] = static_cast<uint8_t>(guid.Data3 >> (8 * i));
  for (UINTN i = 0; i < 8; ++i) row.value[8 + i] = guid.Data4[i];
  return row;
}
constexpr StyleTableRow EndOfRun(uint32_t item) { return {item, 0, {}}; }
inline constexpr StyleTableRow kEndOfStyleTable{0, 0, {}};

// The screen that the design is scaled to. The factors are kept as the exact
// ratio screen / design: a float product can land a hair below a whole
// number and truncate one pixel short.
struct ScreenScale {
  uint32_t width = kDesignWidth;
  uint32_t height = kDesignHeight;
  static constexpr uint32_t kDesignWidth = 1024;
  static constexpr uint32_t kDesignHeight = 768;
};
extern constinit ScreenScale SetupScreenScale;

int32_t ScaleHorizontal(int32_t value);
int32_t ScaleVertical(int32_t value);

// Gives every node of the subtree the list of its item's first run in the
// table (nodes without a run keep theirs) and raises each level to a full
// update.
void ApplyStyleRecursive(ItemNode* node, const StyleTableRow* table);
// Replaces `*list` with the converted properties of the run that starts at
// `first`; ids that have no value form are left out.
void BuildStylePropertyList(StylePropertyList** list, const StyleTableRow* first);
// Appends one node holding a copy of `size` bytes; false without memory.
bool AppendStyleProperty(StylePropertyList** list, uint32_t id, uint16_t size, const void* value);
// Frees every node; the caller clears its pointer.
void FreeStyleList(StylePropertyList* list);
