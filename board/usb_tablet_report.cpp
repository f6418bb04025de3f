#include "board/usb_tablet_report.h"

#include <array>

#include "platform/bytes.h"

namespace tablet {
namespace {

enum class ItemType : uint8_t { kMain = 0, kGlobal = 1, kLocal = 2 };

enum class MainTag : uint8_t { kInput = 0x8, kOutput = 0x9, kCollection = 0xA, kFeature = 0xB, kEndCollection = 0xC };

enum class GlobalTag : uint8_t {
  kUsagePage = 0x0,
  kLogicalMin = 0x1,
  kLogicalMax = 0x2,
  kReportSize = 0x7,
  kReportId = 0x8,
  kReportCount = 0x9,
  kPush = 0xA,
  kPop = 0xB,
};

enum class LocalTag : uint8_t { kUsage = 0x0, kUsageMin = 0x1, kUsageMax = 0x2 };

// The prefix of a long item, whose contents no pointing device needs.
constexpr uint8_t kLongItemPrefix = 0xFE;
// Input flags: constant padding, a variable rather than an array, relative.
constexpr uint32_t kConstantFlag = 1U << 0;
constexpr uint32_t kVariableFlag = 1U << 1;
constexpr uint32_t kRelativeFlag = 1U << 2;

constexpr uint16_t kGenericDesktopPage = 0x01;
constexpr uint16_t kButtonPage = 0x09;
constexpr uint16_t kUsageX = 0x30;
constexpr uint16_t kUsageY = 0x31;
constexpr uint16_t kUsageWheel = 0x38;
constexpr uint16_t kLeftButton = 1;
constexpr uint16_t kRightButton = 2;

// Descriptor types of a configuration and the places of the fields read.
constexpr uint8_t kInterfaceDescriptor = 0x04;
constexpr uint8_t kHidDescriptor = 0x21;
constexpr size_t kInterfaceNumberOffset = 2;
constexpr size_t kHidDescriptorCountOffset = 5;
constexpr size_t kHidDescriptorListOffset = 6;

// Bounds that no real pointing device comes near.
constexpr size_t kLocalUsages = 16;
constexpr size_t kGlobalStack = 4;
constexpr uint32_t kCollectionDepth = 16;
constexpr uint32_t kLargestFieldBits = 32;
constexpr uint32_t kReportBits = kLargestReport * 8;
constexpr size_t kReportIds = 8;

struct GlobalState {
  uint16_t usage_page = 0;
  int32_t logical_min = 0;
  int32_t logical_max = 0;
  uint32_t report_size = 0;
  uint32_t report_count = 0;
  uint8_t report_id = 0;
};

struct LocalState {
  std::array<uint32_t, kLocalUsages> usages{};
  size_t usage_count = 0;
  std::optional<uint32_t> usage_min;
  std::optional<uint32_t> usage_max;
};

// One variable of an input item, with its extended usage (page << 16 | id).
struct InputVariable {
  uint8_t report_id;
  uint32_t usage;
  bool relative;
  ReportField field;
};

// The bits each report id's input items take so far.
struct ReportOffsets {
  std::array<uint8_t, kReportIds> ids{};
  std::array<uint32_t, kReportIds> bits{};
  size_t count = 0;

  uint32_t* Find(uint8_t id) {
    for (size_t i = 0; i < count; ++i) {
      if (ids[i] == id) return &bits[i];
    }
    if (count == kReportIds) return nullptr;
    ids[count] = id;
    bits[count] = 0;
    return &bits[count++];
  }
};

struct Walk {
  GlobalState global;
  std::array<GlobalState, kGlobalStack> stack{};
  size_t stack_depth = 0;
  LocalState local;
  ReportOffsets offsets;
  uint32_t depth = 0;
  bool uses_ids = false;
};

uint32_t Unsigned(std::span<const uint8_t> data) {
  uint32_t value = 0;
  for (size_t i = 0; i < data.size(); ++i) value |= static_cast<uint32_t>(data[i]) << (8 * i);
  return value;
}

int32_t Signed(std::span<const uint8_t> data) {
  const uint32_t value = Unsigned(data);
  if (data.empty() || data.size() == 4) return static_cast<int32_t>(value);
  const uint32_t sign = 1U << (8 * data.size() - 1);
  return static_cast<int32_t>((value ^ sign) - sign);
}

uint32_t UsageAt(const Walk& w, uint32_t index) {
  const LocalState& l = w.local;
  uint32_t usage = 0;
  if (l.usage_min && l.usage_max) {
    usage = std::min(*l.usage_min + index, *l.usage_max);
  } else if (l.usage_count > 0) {
    usage = l.usages[std::min<size_t>(index, l.usage_count - 1)];
  }
  // A usage of two bytes or fewer takes the current page.
  return usage > 0xFFFF ? usage : (static_cast<uint32_t>(w.global.usage_page) << 16) | usage;
}

template <typename Visit>
bool Input(Walk& w, uint32_t flags, Visit& visit) {
  const GlobalState& g = w.global;
  if (g.report_size == 0 || g.report_size > kLargestFieldBits || g.report_count > kReportBits) return false;
  uint32_t* offset = w.offsets.Find(g.report_id);
  if (offset == nullptr) return false;
  const uint32_t bits = g.report_size * g.report_count;
  if (bits > kReportBits - *offset) return false;
  if ((flags & (kConstantFlag | kVariableFlag)) == kVariableFlag) {
    for (uint32_t i = 0; i < g.report_count; ++i) {
      const ReportField field{true, *offset + i * g.report_size, g.report_size, g.logical_min, g.logical_max};
      visit(InputVariable{g.report_id, UsageAt(w, i), (flags & kRelativeFlag) != 0, field});
    }
  }
  *offset += bits;
  return true;
}

template <typename Visit>
bool Main(Walk& w, MainTag tag, std::span<const uint8_t> data, Visit& visit) {
  bool ok = true;
  switch (tag) {
    case MainTag::kInput:
      ok = Input(w, Unsigned(data), visit);
      break;
    case MainTag::kCollection:
      ok = ++w.depth <= kCollectionDepth;
      break;
    case MainTag::kEndCollection:
      ok = w.depth > 0;
      if (ok) --w.depth;
      break;
    case MainTag::kOutput:
    case MainTag::kFeature:
      break;
    default:
      ok = false;
  }
  w.local = LocalState{};
  return ok;
}

// A logical maximum written in fewer bytes than its value needs as a signed
// number (255 in one byte) is meant as unsigned when the minimum is not
// negative.
int32_t LogicalMax(const GlobalState& g, std::span<const uint8_t> data) {
  const int32_t value = Signed(data);
  if (value >= g.logical_min || g.logical_min < 0 || data.size() == 4) return value;
  return static_cast<int32_t>(Unsigned(data));
}

bool Global(Walk& w, GlobalTag tag, std::span<const uint8_t> data) {
  GlobalState& g = w.global;
  switch (tag) {
    case GlobalTag::kUsagePage:
      g.usage_page = static_cast<uint16_t>(Unsigned(data));
      return true;
    case GlobalTag::kLogicalMin:
      g.logical_min = Signed(data);
      return true;
    case GlobalTag::kLogicalMax:
      g.logical_max = LogicalMax(g, data);
      return true;
    case GlobalTag::kReportSize:
      g.report_size = Unsigned(data);
      return true;
    case GlobalTag::kReportCount:
      g.report_count = Unsigned(data);
      return true;
    case GlobalTag::kReportId:
      // Inputs before the first id would sit in reports without one.
      if (!w.uses_ids && w.offsets.count > 0) return false;
      g.report_id = static_cast<uint8_t>(Unsigned(data));
      w.uses_ids = true;
      return g.report_id != 0 && data.size() == 1;
    case GlobalTag::kPush:
      if (w.stack_depth == kGlobalStack) return false;
      w.stack[w.stack_depth++] = g;
      return true;
    case GlobalTag::kPop:
      if (w.stack_depth == 0) return false;
      g = w.stack[--w.stack_depth];
      return true;
  }
  // Physical ranges and units say nothing that the pointer needs.
  return true;
}

void Local(Walk& w, LocalTag tag, std::span<const uint8_t> data) {
  // A usage of four bytes carries its own page.
  const uint32_t usage = Unsigned(data);
  LocalState& l = w.local;
  switch (tag) {
    case LocalTag::kUsage:
      if (l.usage_count < kLocalUsages) l.usages[l.usage_count++] = usage;
      break;
    case LocalTag::kUsageMin:
      l.usage_min = usage;
      break;
    case LocalTag::kUsageMax:
      l.usage_max = usage;
      break;
  }
}

// Calls `visit` for each variable of every input item; false when the
// descriptor is malformed or beyond the bounds.
template <typename Visit>
bool WalkDescriptor(std::span<const uint8_t> descriptor, Visit visit) {
  if (descriptor.size() > kLargestReportDescriptor) return false;
  ByteReader reader(descriptor);
  Walk w;
  while (!reader.AtEnd()) {
    const uint8_t prefix = *reader.Read<uint8_t>();
    if (prefix == kLongItemPrefix) {
      auto size = reader.Read<uint8_t>();
      if (!size || !reader.Skip(1U + *size)) return false;
      continue;
    }
    const size_t size = (prefix & 3U) == 3 ? 4 : prefix & 3U;
    auto data = reader.Take(size);
    if (!data) return false;
    const auto tag = static_cast<uint8_t>(prefix >> 4);
    bool ok = true;
    switch (static_cast<ItemType>((prefix >> 2) & 3U)) {
      case ItemType::kMain:
        ok = Main(w, static_cast<MainTag>(tag), *data, visit);
        break;
      case ItemType::kGlobal:
        ok = Global(w, static_cast<GlobalTag>(tag), *data);
        break;
      case ItemType::kLocal:
        Local(w, static_cast<LocalTag>(tag), *data);
        break;
      default:
        ok = false;
    }
    if (!ok) return false;
  }
  return w.depth == 0;
}

constexpr uint32_t Usage(uint16_t page, uint16_t id) { return (static_cast<uint32_t>(page) << 16) | id; }

// The first variable of `usage` in the report `id` that is relative or not
// as asked.
void Take(ReportField& slot, const InputVariable& v, uint8_t id, uint32_t usage, bool relative) {
  if (!slot.present && v.report_id == id && v.usage == usage && v.relative == relative) slot = v.field;
}

// A field's bits, least significant first, signed when its range is; 0 for
// a field that the device lacks. The caller has checked that they fit.
int32_t FieldValue(const ReportField& field, std::span<const uint8_t> report) {
  if (!field.present) return 0;
  uint32_t value = 0;
  for (uint32_t i = 0; i < field.bit_size; ++i) {
    const uint32_t bit = field.bit_offset + i;
    value |= static_cast<uint32_t>((report[bit / 8] >> (bit % 8)) & 1U) << i;
  }
  if (field.logical_min < 0 && field.bit_size < kLargestFieldBits) {
    const uint32_t sign = 1U << (field.bit_size - 1);
    return static_cast<int32_t>((value ^ sign) - sign);
  }
  return static_cast<int32_t>(value);
}

// The report descriptor's entry among the class descriptors that a HID
// descriptor lists after its fixed part.
std::optional<uint16_t> ReportLengthIn(ByteReader hid) {
  auto count = ReadAt<uint8_t>(hid.Whole(), kHidDescriptorCountOffset);
  if (!count || !hid.Seek(kHidDescriptorListOffset)) return std::nullopt;
  for (uint8_t i = 0; i < *count; ++i) {
    auto type = hid.Read<uint8_t>();
    auto length = hid.Read<uint16_t>();
    if (!type || !length) return std::nullopt;
    if (*type == kReportDescriptorType) return *length;
  }
  return std::nullopt;
}

bool Usable(const ReportField& axis) { return axis.present && axis.logical_max > axis.logical_min; }

}  // namespace

std::optional<uint16_t> ReportDescriptorLength(std::span<const uint8_t> configuration, uint8_t number) {
  ByteReader reader(configuration);
  bool inside = false;
  while (!reader.AtEnd()) {
    auto length = reader.Peek<uint8_t>();
    if (*length < 2) return std::nullopt;
    auto descriptor = reader.Sub(*length);
    if (!descriptor) return std::nullopt;
    const uint8_t type = *ReadAt<uint8_t>(descriptor->Whole(), 1);
    if (type == kInterfaceDescriptor) {
      inside = ReadAt<uint8_t>(descriptor->Whole(), kInterfaceNumberOffset) == number;
    } else if (type == kHidDescriptor && inside) {
      return ReportLengthIn(*descriptor);
    }
  }
  return std::nullopt;
}

std::optional<TabletLayout> ParseTabletDescriptor(std::span<const uint8_t> descriptor) {
  // The report that holds the absolute X names the tablet's report.
  std::optional<uint8_t> id;
  const bool valid = WalkDescriptor(descriptor, [&](const InputVariable& v) {
    if (!id && v.usage == Usage(kGenericDesktopPage, kUsageX) && !v.relative) id = v.report_id;
  });
  if (!valid || !id) return std::nullopt;
  TabletLayout layout;
  layout.report_id = *id;
  // The same bytes again: this walk cannot fail where the first did not.
  WalkDescriptor(descriptor, [&](const InputVariable& v) {
    Take(layout.x, v, *id, Usage(kGenericDesktopPage, kUsageX), false);
    Take(layout.y, v, *id, Usage(kGenericDesktopPage, kUsageY), false);
    Take(layout.wheel, v, *id, Usage(kGenericDesktopPage, kUsageWheel), true);
    Take(layout.left, v, *id, Usage(kButtonPage, kLeftButton), false);
    Take(layout.right, v, *id, Usage(kButtonPage, kRightButton), false);
  });
  if (!Usable(layout.x) || !Usable(layout.y) || !layout.left.present) return std::nullopt;
  return layout;
}

std::optional<TabletSample> DecodeTabletReport(const TabletLayout& layout, std::span<const uint8_t> report) {
  if (layout.report_id != 0) {
    if (report.empty() || report[0] != layout.report_id) return std::nullopt;
    report = report.subspan(1);
  }
  const uint64_t bits = static_cast<uint64_t>(report.size()) * 8;
  for (const ReportField* field : {&layout.x, &layout.y, &layout.left, &layout.right, &layout.wheel}) {
    if (field->present && field->bit_offset + field->bit_size > bits) return std::nullopt;
  }
  return TabletSample{.x = FieldValue(layout.x, report),
                      .y = FieldValue(layout.y, report),
                      .left = FieldValue(layout.left, report) != 0,
                      .right = FieldValue(layout.right, report) != 0,
                      .wheel = FieldValue(layout.wheel, report)};
}

}  // namespace tablet
