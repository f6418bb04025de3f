// The style property ids that the controls read beyond the base ones.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>

#include "gui/widgets/style_properties.h"

enum class ControlProperty : uint32_t {
  kFanCurveRecord = 361,  // pointer to a fan-curve record, copied
  kChartSpareA = 362,
  kChartSpareB = 363,
  kCurveOriginX = 364,
  kCurveOriginY = 365,
  kCurveDisplay = 387,  // pointer to a curve preview's display record, copied
  kCurveColor = 389,
};

inline bool Is(const StylePropertyList& node, ControlProperty id) { return node.id == static_cast<uint32_t>(id); }

// A pointer carried by a node of a pointer's size, or null.
inline const void* ReadPropertyPointer(const StylePropertyList& node) {
  const void* pointer = nullptr;
  if (node.value == nullptr || node.size != sizeof(pointer)) return nullptr;
  std::memcpy(&pointer, node.value, sizeof(pointer));
  return pointer;
}

// Copies the record that the node points at; false for no pointer.
template <typename Record>
bool CopyPointedRecord(const StylePropertyList& node, Record* out) {
  const void* source = ReadPropertyPointer(node);
  if (source == nullptr) return false;
  std::memcpy(out, source, sizeof(Record));
  return true;
}
