#include <gtest/gtest.h>

#include <vector>

#include "boot/bootoptions.h"

namespace {

constexpr UINT16 M = 0xFFFD;

struct EditCase {
  std::vector<UINT16> before;
  UINTN index;
  UINT16 value;
  std::vector<UINT16> after;
};

TEST(OrderEdit, AppliesTheEditRules) {
  const EditCase cases[] = {
      {{1, 2, 4, M}, 0, M, {2, 4, M, M}},  // disabling moves the marker last
      {{2, 4, M, M}, 2, 1, {2, 4, 1, M}},  // a new option takes the first marker
      {{1, 2, 4, M}, 0, 4, {4, 2, 1, M}},  // two options swap
      {{1, 2, 4, M}, 3, 1, {2, 4, 1, M}},  // a listed option moves to the last enabled place
      {{1, 2, 4, M}, 1, 2, {1, 2, 4, M}},  // the same value changes nothing
  };
  for (const auto& c : cases) {
    std::vector<UINT16> order = c.before;
    ApplyOrderEdit(order, c.index, c.value, M);
    EXPECT_EQ(order, c.after);
  }
}

}  // namespace
