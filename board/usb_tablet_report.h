// What a USB tablet's reports hold, learnt from its HID report descriptor:
// where the left and right buttons, the absolute X and Y and the relative
// wheel lie in an input report. Parsing and decoding are pure functions of
// the device's bytes, so that any descriptor and any report are safe.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace tablet {

// One value of an input report.
struct ReportField {
  bool present = false;
  uint32_t bit_offset = 0;  // from the start of the report's data, after its id
  uint32_t bit_size = 0;
  int32_t logical_min = 0;
  int32_t logical_max = 0;
};

struct TabletLayout {
  // 0 when the device's reports carry no id byte.
  uint8_t report_id = 0;
  ReportField x;
  ReportField y;
  ReportField left;
  ReportField right;
  ReportField wheel;
};

// The newest state of the tablet, its position in the logical ranges.
struct TabletSample {
  int32_t x = 0;
  int32_t y = 0;
  bool left = false;
  bool right = false;
  int32_t wheel = 0;  // steps away from the user are positive
};

// The class descriptor type of a report descriptor.
inline constexpr uint8_t kReportDescriptorType = 0x22;
// Descriptors longer than this belong to no pointing device.
inline constexpr size_t kLargestReportDescriptor = 1024;
// The largest input report read, a full-speed interrupt packet.
inline constexpr uint32_t kLargestReport = 64;

// The length of the report descriptor that the HID descriptor of interface
// `number` announces, in a whole configuration descriptor; nothing when that
// interface has none or the descriptors are malformed.
std::optional<uint16_t> ReportDescriptorLength(std::span<const uint8_t> configuration, uint8_t number);

// The layout of a device that reports an absolute X and Y and a left button
// in one input report; nothing for a keyboard, a mouse that moves by counts,
// or a descriptor that is malformed or exceeds the bounds above.
std::optional<TabletLayout> ParseTabletDescriptor(std::span<const uint8_t> descriptor);

// The state in one input report; nothing for a report of another id or one
// too short for the layout.
std::optional<TabletSample> DecodeTabletReport(const TabletLayout& layout, std::span<const uint8_t> report);

}  // namespace tablet
