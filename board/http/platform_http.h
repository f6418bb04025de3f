// The board's HTTPS transport and the byte counts of its running transfer,
// installed together. The transport trusts only `authority` (PEM text with
// its NUL); an empty one leaves every request refused.
#pragma once

#include "platform/bytes.h"

[[nodiscard]] EFI_STATUS InstallPlatformHttp(ByteSpan authority);
