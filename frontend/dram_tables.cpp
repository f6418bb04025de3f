#include "frontend/dram_tables.h"

#include "platform/board/board_voltage.h"

namespace {

constexpr UINT32 N = kNoShift;

constexpr DramRegisterRow kMode1Timing[] = {
    {2007, 0xC2200, 0x1F, 0}, {2009, 0xC2200, 0x1F, 8},   {2011, 0xC2200, 0x1F, 16},  {2013, 0xC2200, 0x3F, 24},
    {2053, 0xC2094, 0x1, 20}, {2015, 0xC2204, 0x7F, 0},   {2092, 0xC2204, 0xF, 24},   {2094, 0xC2204, 0xF, 8},
    {2100, 0xC2204, 0xF, 12}, {2017, 0xC220C, 0xF, 8},    {2102, 0xC220C, 0xF, 12},   {2090, 0xC220C, 0x1F, 0},
    {2096, 0xC222C, 0x1F, 0}, {2098, 0xC2204, 0x3F, 16},  {2019, 0xC22A0, 0x7FF, N},  {2112, 0xC2218, 0x3, 30},
    {2114, 0xC2218, 0xF, 24}, {2116, 0xC2218, 0xF, 16},   {2118, 0xC2218, 0xF, 8},    {2120, 0xC2218, 0xF, 0},
    {2122, 0xC221C, 0xF, 28}, {2124, 0xC221C, 0xF, 24},   {2126, 0xC221C, 0x1F, 16},  {2128, 0xC221C, 0x1F, 8},
    {2155, 0xC2214, 0xF, 16}, {2157, 0xC2214, 0xF, 8},    {2159, 0xC2214, 0xF, 0},    {2161, 0xC220C, 0x7FF, 20},
    {2153, 0xC2094, 0x1, 15}, {2163, 0xC2208, 0x3FF, 20}, {2165, 0xC2208, 0xFFFF, 0}, {2167, 0xC2220, 0x3F, 8},
    {2169, 0xC2220, 0xF, 0},  {2171, 0xC2224, 0xFF, 24},  {2173, 0xC2224, 0xF, 8},    {2175, 0xC2224, 0x1F, 0},
    {2177, 0xC2228, 0xFF, N}, {2181, 0xC222C, 0xFF, 24},
};
static_assert(std::size(kMode1Timing) == 38);

constexpr DramRegisterRow kMode1Termination[] = {
    {2055, 0x3041, 0x3F, 0},  {2056, 0x209041, 0x3F, 0}, {2057, 0x4041, 0x3F, 0}, {2058, 0x102041, 0x3F, 0},
    {2059, 0x10041, 0x7F, 0}, {2060, 0x18041, 0x7F, 0},  {2061, 0x1B04D, 0xF, 0},
};

constexpr DramRegisterRow kNetworkTiming[] = {
    {2007, 0x204, 0x3F, 0},  {2011, 0x208, 0x3F, 16}, {2013, 0x204, 0x7F, 8},   {2130, 0x204, 0x3F, 16},
    {2132, 0x204, 0x3F, 24}, {2100, 0x20C, 0x1F, 8},  {2094, 0x20C, 0x1F, 0},   {2183, 0x208, 0xFF, 0},
    {2185, 0x20C, 0x1F, 0},  {2187, 0x20C, 0x1F, 8},  {2189, 0x210, 0x7F, 0},   {2191, 0x214, 0x1F, 8},
    {2193, 0x214, 0x7F, 16}, {2195, 0x218, 0x7F, 0},  {2197, 0x21C, 0xFFF, 20}, {2199, 0x220, 0xF, 24},
    {2201, 0x224, 0xF, 24},  {2203, 0x260, 0x7FF, 0}, {2205, 0x260, 0x7FF, 11}, {2207, 0x260, 0x3FF, 22},
    {2209, 0x214, 0x3F, 0},  {2211, 0x20C, 0x1F, 24}, {2213, 0x228, 0x1F, 8},   {2215, 0x228, 0xF, 0},
    {2217, 0x224, 0xF, 16},  {2219, 0x224, 0xF, 8},   {2221, 0x224, 0xF, 0},    {2223, 0x220, 0xF, 16},
    {2225, 0x220, 0xF, 8},   {2227, 0x220, 0xF, 0},   {2229, 0x254, 0x1F, 24},
};
static_assert(std::size(kNetworkTiming) == 31);

constexpr VoltageRow kVoltages[] = {
    {0x2883, 1839, &BOARD_CORE_VOLTAGE_PROTOCOL_GUID},      {0x2885, 1865, &BOARD_SOC_VOLTAGE_PROTOCOL_GUID},
    {0x2887, 1938, &BOARD_DRAM_VOLTAGE_PROTOCOL_GUID},      {0x2889, 1941, &BOARD_PHY_VOLTAGE_PROTOCOL_GUID},
    {0x288B, 1944, &BOARD_DRAM_PUMP_VOLTAGE_PROTOCOL_GUID}, {0x288D, 1947, &BOARD_PLL_VOLTAGE_PROTOCOL_GUID},
    {0x288F, 1947, &BOARD_PLL_VOLTAGE_PROTOCOL_GUID},       {0x2891, 1951, &BOARD_TERMINATION_VOLTAGE_PROTOCOL_GUID},
};

struct OhmRow {
  UINT32 value;
  const CHAR16* text;
};

// Drive strengths of questions 2055-2058 and on-die terminations of
// 2059-2061, by register value.
constexpr OhmRow kDriveOhms[] = {{0, u"    0"},  {1, u"  120"},  {3, u"   60"}, {7, u"   40"},
                                 {15, u"   30"}, {31, u"   24"}, {63, u"   20"}};
constexpr OhmRow kTerminationOhms[] = {
    {0, u"    0"},   {1, u"  480"},   {4, u"  240"},   {5, u"  160"},   {12, u"  120"},
    {13, u"   96"},  {15, u"   80"},  {21, u"   68"},  {48, u"   60"},  {49, u" 53.3"},
    {52, u"   48"},  {53, u" 43.6"},  {112, u"   40"}, {113, u" 36.9"}, {116, u" 34.3"},
    {117, u"   32"}, {124, u"   30"}, {125, u" 28.2"}, {127, u" 26.7"},
};
constexpr UINT16 kFirstTerminationQuestion = 2059;
constexpr const CHAR16* kUnknownOhms = u"    0";

}  // namespace

std::span<const DramRegisterRow> Mode1TimingRows() { return kMode1Timing; }
std::span<const DramRegisterRow> Mode1TerminationRows() { return kMode1Termination; }
std::span<const DramRegisterRow> NetworkTimingRows() { return kNetworkTiming; }
std::span<const VoltageRow> VoltageRows() { return kVoltages; }

const CHAR16* TerminationOhms(UINT16 question, UINT32 value) {
  const std::span<const OhmRow> rows =
      question >= kFirstTerminationQuestion ? std::span<const OhmRow>(kTerminationOhms) : kDriveOhms;
  for (const OhmRow& row : rows) {
    if (row.value == value) return row.text;
  }
  return kUnknownOhms;
}
