// Any bytes as a configuration descriptor, as a tablet's report descriptor
// and, against the layout of a known tablet, as its input report.
#include <cstddef>
#include <cstdint>

#include "board/usb_tablet_report.h"

namespace {

// Buttons 1 to 3 and padding, X and Y of 16 bits in 0..32767, a wheel.
constexpr uint8_t kTablet[] = {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x05, 0x09, 0x19, 0x01, 0x29, 0x03, 0x15, 0x00, 0x25,
                               0x01, 0x75, 0x01, 0x95, 0x03, 0x81, 0x02, 0x75, 0x05, 0x95, 0x01, 0x81, 0x01, 0x05, 0x01,
                               0x09, 0x30, 0x09, 0x31, 0x16, 0x00, 0x00, 0x26, 0xFF, 0x7F, 0x75, 0x10, 0x95, 0x02, 0x81,
                               0x02, 0x09, 0x38, 0x15, 0x81, 0x25, 0x7F, 0x75, 0x08, 0x95, 0x01, 0x81, 0x06, 0xC0};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  static_cast<void>(tablet::ReportDescriptorLength(bytes, 0));
  if (auto layout = tablet::ParseTabletDescriptor(bytes)) {
    // A layout that parsed fits in the largest report.
    for (const tablet::ReportField* f : {&layout->x, &layout->y, &layout->left, &layout->right, &layout->wheel}) {
      if (f->present && f->bit_offset + f->bit_size > tablet::kLargestReport * 8) __builtin_trap();
    }
    static_cast<void>(tablet::DecodeTabletReport(*layout, bytes));
  }
  static auto known = tablet::ParseTabletDescriptor(kTablet);
  if (!known) __builtin_trap();
  static_cast<void>(tablet::DecodeTabletReport(*known, bytes));
  return 0;
}
