// Faults of the code under test that real firmware would punish later or
// differently: a pool block freed twice, a priority restored upwards, a reset
// that nobody expected. The fake records them and goes on; the fixture fails
// the test on any that the test did not take.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Numbers and addresses in a fault message.
inline std::string Hex(uint64_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  do {
    text.insert(text.begin(), kDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  return "0x" + text;
}
inline std::string Hex(const void* address) { return Hex(reinterpret_cast<uintptr_t>(address)); }

// Firmware text in a fault message: ASCII as it is, anything else as '?'.
inline std::string Narrow(std::u16string_view text) {
  std::string narrow;
  for (char16_t c : text) narrow.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return narrow;
}

class FaultLog {
 public:
  void Record(std::string text) { faults_.push_back(std::move(text)); }
  const std::vector<std::string>& Faults() const { return faults_; }
  // Hands the recorded faults to a test that expects them, and forgets them.
  std::vector<std::string> Take() { return std::exchange(faults_, {}); }

 private:
  std::vector<std::string> faults_;
};
