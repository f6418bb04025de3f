// The MD5 digest that CHAP answers a challenge with, from the packaged
// cryptography library.
#pragma once

#include <array>
#include <initializer_list>

#include "platform/bytes.h"

using Md5Value = std::array<UINT8, 16>;

// The digest of the parts taken one after another.
Md5Value Md5Digest(std::initializer_list<ByteSpan> parts);
