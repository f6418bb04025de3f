// The values that static items show, by descriptor kind.
#pragma once

#include "frontend/engine_items.h"

// Static kinds whose value is fixed text or a label's string.
namespace StaticKind {
// A menu tab: the title of the page it opens.
inline constexpr uint32_t kMenuTab = 0x10004;
inline constexpr uint32_t kEmptyList = 0x1001E;
inline constexpr uint32_t kListCallback = 0x10029;
inline constexpr uint32_t kSetupText = 0x10080;
inline constexpr uint32_t kBootText = 0x10081;
inline constexpr uint32_t kBootOrderText = 0x10082;
inline constexpr uint32_t kBbsPrioritiesText = 0x10083;
// An item that shows the text its record points to.
inline constexpr uint32_t kRecordText = 0x10121;
// A line that its page made: the descriptor's cached value is its text.
inline constexpr uint32_t kShownText = 0x41010;
inline constexpr uint32_t kChoiceValue = 0x41003;
inline constexpr uint32_t kChoiceHover = 0x41004;
}  // namespace StaticKind

ItemValue StaticItemValue(ItemDescriptor& descriptor);
