// The input panel's picture: a keypad of sixteen keys, the hexadecimal
// digits, drawn into 32-bit pixels (blue, green, red, reserved). Pure
// drawing: the driver decides what to show and where it goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/board/overlay_driver.h"

inline constexpr int32_t kPanelColumns = 4;
inline constexpr int32_t kPanelRows = 4;
inline constexpr int32_t kPanelKeys = kPanelColumns * kPanelRows;
inline constexpr int32_t kPanelMargin = 8;
inline constexpr int32_t kPanelGap = 4;
inline constexpr int32_t kKeyWidth = 52;
inline constexpr int32_t kKeyHeight = 36;
inline constexpr int32_t kPanelWidth = 2 * kPanelMargin + kPanelColumns * kKeyWidth + (kPanelColumns - 1) * kPanelGap;
inline constexpr int32_t kPanelHeight = 2 * kPanelMargin + kPanelRows * kKeyHeight + (kPanelRows - 1) * kPanelGap;
inline constexpr size_t kKeyPixels = size_t{kKeyWidth} * kKeyHeight;
inline constexpr size_t kPanelPixels = size_t{kPanelWidth} * kPanelHeight;

// How a key looks: dimmed keys are those the value being edited cannot take.
enum class KeyLook : uint8_t { kNormal, kPressed, kDimmed };

// The character of key `index`, in reading order: 7 8 9 A / 4 5 6 B /
// 1 2 3 C / 0 D E F.
char16_t PanelKeyCharacter(int32_t index);
// The key under a point of the picture, or none between the keys.
std::optional<int32_t> PanelKeyAt(int32_t x, int32_t y);
// The top-left corner of key `index` in the picture.
int32_t PanelKeyX(int32_t index);
int32_t PanelKeyY(int32_t index);
KeyLook PanelKeyLook(int32_t index, OverlayInputMode mode, std::optional<int32_t> pressed);

// Draws key `index` into a key-sized buffer of kKeyWidth x kKeyHeight.
void DrawPanelKey(std::span<uint32_t> key, int32_t index, KeyLook look);
// Draws the whole picture into kPanelWidth x kPanelHeight pixels; a
// smaller buffer is left alone.
void DrawPanelPicture(std::span<uint32_t> picture, OverlayInputMode mode, std::optional<int32_t> pressed);
