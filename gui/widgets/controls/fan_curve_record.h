// A fan's speed curve as the fan pages keep it, and the copies that the
// curve widgets receive with every point already mapped to chart pixels.
// The record is the front end's; widgets only read (and the chart writes
// back the manual curve of) their own copy.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr int kFanCurvePoints = 5;
inline constexpr int kFanCurveBlocks = 5;

struct FanCurveBlock {
  std::array<int32_t, kFanCurvePoints> x;  // temperatures, or chart x
  std::array<int32_t, kFanCurvePoints> y;  // duties, or chart y
};

struct FanCurveRecord {
  uint32_t fan_key;
  uint32_t profile;
  uint32_t control_variant;
  uint8_t fan_off_present;
  uint8_t fan_off;
  uint8_t reserved[2];
  // Standard, turbo, silent, full speed, manual.
  std::array<FanCurveBlock, kFanCurveBlocks> blocks;
  uint32_t lowest_temperature;
  uint32_t lowest_duty;
};
static_assert(offsetof(FanCurveRecord, profile) == 4);
static_assert(offsetof(FanCurveRecord, control_variant) == 8);
static_assert(offsetof(FanCurveRecord, fan_off) == 13);
static_assert(offsetof(FanCurveRecord, blocks) == 16);
static_assert(offsetof(FanCurveRecord, lowest_temperature) == 216);
static_assert(sizeof(FanCurveRecord) == 224);

// The profiles as the fan page numbers them: 0 standard, 1 silent, 2 turbo,
// 3 manual, 4 full speed.
enum class FanProfile : int32_t { kStandard = 0, kSilent = 1, kTurbo = 2, kManual = 3, kFullSpeed = 4 };
inline constexpr int kFanProfiles = 5;

// The block that holds a profile's curve, or null for no profile.
inline FanCurveBlock* ProfileBlock(FanCurveRecord& record, int32_t profile) {
  constexpr std::array<int, kFanProfiles> kBlockOfProfile = {0, 2, 1, 4, 3};
  if (profile < 0 || profile >= kFanProfiles) return nullptr;
  return &record.blocks[kBlockOfProfile[profile]];
}
