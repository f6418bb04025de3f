#include "frontend/style_table.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "frontend/item_tree.h"
#include "platform/owned.h"

constinit ScreenScale SetupScreenScale;

namespace {

// How a property's 16 stored bytes become its value.
enum class ValueForm : uint8_t {
  kNone,
  kSignedX,    // i32 scaled by the horizontal factor
  kSignedY,    // i32 scaled by the vertical factor
  kUnsignedX,  // u32 scaled by the horizontal factor
  kUnsignedY,  // u32 scaled by the vertical factor
  kBytes4,
  kBytes16,
  kBytes1,
  kBytes8,
  kBytes2,
};

struct FormRange {
  uint16_t first;
  uint16_t last;
  ValueForm form;
};

constexpr FormRange kForms[] = {
    {301, 301, ValueForm::kSignedX},   {322, 322, ValueForm::kSignedX},   {333, 334, ValueForm::kSignedX},
    {302, 302, ValueForm::kSignedY},   {323, 323, ValueForm::kSignedY},   {303, 303, ValueForm::kUnsignedX},
    {350, 351, ValueForm::kUnsignedX}, {362, 365, ValueForm::kUnsignedX}, {402, 404, ValueForm::kUnsignedX},
    {513, 513, ValueForm::kUnsignedX}, {527, 527, ValueForm::kUnsignedX}, {537, 537, ValueForm::kUnsignedX},
    {304, 304, ValueForm::kUnsignedY}, {310, 310, ValueForm::kUnsignedY}, {512, 512, ValueForm::kUnsignedY},
    {528, 528, ValueForm::kUnsignedY}, {538, 538, ValueForm::kUnsignedY}, {305, 306, ValueForm::kBytes4},
    {314, 317, ValueForm::kBytes4},    {336, 347, ValueForm::kBytes4},    {389, 389, ValueForm::kBytes4},
    {397, 397, ValueForm::kBytes4},    {407, 407, ValueForm::kBytes4},    {517, 518, ValueForm::kBytes4},
    {1000, 1024, ValueForm::kBytes4},  {309, 309, ValueForm::kBytes16},   {313, 313, ValueForm::kBytes16},
    {324, 324, ValueForm::kBytes16},   {326, 327, ValueForm::kBytes16},   {367, 368, ValueForm::kBytes16},
    {370, 371, ValueForm::kBytes16},   {377, 379, ValueForm::kBytes16},   {381, 381, ValueForm::kBytes16},
    {501, 510, ValueForm::kBytes16},   {514, 516, ValueForm::kBytes16},   {519, 526, ValueForm::kBytes16},
    {529, 536, ValueForm::kBytes16},   {539, 548, ValueForm::kBytes16},   {559, 561, ValueForm::kBytes16},
    {565, 571, ValueForm::kBytes16},   {573, 581, ValueForm::kBytes16},   {312, 312, ValueForm::kBytes1},
    {328, 332, ValueForm::kBytes1},    {335, 335, ValueForm::kBytes1},    {348, 349, ValueForm::kBytes1},
    {352, 355, ValueForm::kBytes1},    {366, 366, ValueForm::kBytes1},    {388, 388, ValueForm::kBytes1},
    {390, 395, ValueForm::kBytes1},    {398, 401, ValueForm::kBytes1},    {405, 406, ValueForm::kBytes1},
    {408, 409, ValueForm::kBytes1},    {356, 361, ValueForm::kBytes8},    {387, 387, ValueForm::kBytes8},
    {372, 373, ValueForm::kBytes2},    {375, 376, ValueForm::kBytes2},    {382, 386, ValueForm::kBytes2},
    {549, 558, ValueForm::kBytes2},    {562, 564, ValueForm::kBytes2},    {582, 597, ValueForm::kBytes2},
    {599, 605, ValueForm::kBytes2},
};

ValueForm FormOf(uint32_t id) {
  for (const FormRange& range : kForms) {
    if (id >= range.first && id <= range.last) return range.form;
  }
  return ValueForm::kNone;
}

uint16_t SizeOf(ValueForm form) {
  switch (form) {
    case ValueForm::kBytes16:
      return 16;
    case ValueForm::kBytes8:
      return 8;
    case ValueForm::kBytes2:
      return 2;
    case ValueForm::kBytes1:
      return 1;
    default:
      return 4;
  }
}

uint32_t StoredNumber(const StyleTableRow& row) {
  uint32_t number = 0;
  std::memcpy(&number, row.value.data(), sizeof(number));
  return number;
}

// Truncates toward zero, as the design's figures are meant to.
int64_t Scale(int64_t value, uint32_t screen, uint32_t design) {
  return value * static_cast<int64_t>(screen) / static_cast<int64_t>(design);
}

uint32_t ScaledNumber(ValueForm form, uint32_t stored) {
  const ScreenScale& s = SetupScreenScale;
  switch (form) {
    case ValueForm::kSignedX:
      return static_cast<uint32_t>(ScaleHorizontal(static_cast<int32_t>(stored)));
    case ValueForm::kSignedY:
      return static_cast<uint32_t>(ScaleVertical(static_cast<int32_t>(stored)));
    case ValueForm::kUnsignedX:
      return static_cast<uint32_t>(Scale(stored, s.width, ScreenScale::kDesignWidth));
    case ValueForm::kUnsignedY:
      return static_cast<uint32_t>(Scale(stored, s.height, ScreenScale::kDesignHeight));
    default:
      return stored;
  }
}

bool IsScaled(ValueForm form) {
  return form == ValueForm::kSignedX || form == ValueForm::kSignedY || form == ValueForm::kUnsignedX ||
         form == ValueForm::kUnsignedY;
}

}  // namespace

int32_t ScaleHorizontal(int32_t value) {
  return static_cast<int32_t>(Scale(value, SetupScreenScale.width, ScreenScale::kDesignWidth));
}

int32_t ScaleVertical(int32_t value) {
  return static_cast<int32_t>(Scale(value, SetupScreenScale.height, ScreenScale::kDesignHeight));
}

bool AppendStyleProperty(StylePropertyList** list, uint32_t id, uint16_t size, const void* value) {
  auto* block = static_cast<uint8_t*>(AllocatePoolBlock(sizeof(StylePropertyList) + size));
  if (block == nullptr) return false;
  uint8_t* bytes = block + sizeof(StylePropertyList);
  std::memcpy(bytes, value, size);
  auto* node = new (block) StylePropertyList{id, size, nullptr, bytes};
  StylePropertyList** link = list;
  while (*link != nullptr) link = const_cast<StylePropertyList**>(&(*link)->next);
  *link = node;
  return true;
}

void FreeStyleList(StylePropertyList* list) {
  while (list != nullptr) {
    auto* next = const_cast<StylePropertyList*>(list->next);
    FreePoolBlock(list);
    list = next;
  }
}

void BuildStylePropertyList(StylePropertyList** list, const StyleTableRow* first) {
  FreeStyleList(*list);
  *list = nullptr;
  StylePropertyList* built = nullptr;
  for (const StyleTableRow* row = first; row->property != 0; ++row) {
    const ValueForm form = FormOf(row->property);
    if (form == ValueForm::kNone) continue;
    const uint16_t size = SizeOf(form);
    // A property that finds no memory is left out; the widget keeps its
    // default for it.
    if (IsScaled(form)) {
      const uint32_t number = ScaledNumber(form, StoredNumber(*row));
      AppendStyleProperty(&built, row->property, size, &number);
    } else {
      AppendStyleProperty(&built, row->property, size, row->value.data());
    }
  }
  *list = built;
}

void ApplyStyleRecursive(ItemNode* node, const StyleTableRow* table) {
  node->refresh = std::max(node->refresh, RefreshLevel::kFullUpdate);
  for (const StyleTableRow* row = table; row->item_id != 0; ++row) {
    if (row->item_id != node->item_id) continue;
    BuildStylePropertyList(&node->style, row);
    break;
  }
  for (ItemNode* child = node->first_child; child != nullptr; child = child->next) ApplyStyleRecursive(child, table);
}
