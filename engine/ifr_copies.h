// Private copies of IFR bytes: a control repeated once per list element, or
// given rewritten options, reads its opcode and condition from a pool block
// of its own. Each copy is registered while it lives, so that the readers
// find its extent as they find a forms package's (PackageBytesFrom).
#pragma once

#include "platform/bytes.h"

// Makes `size` bytes from `start` readable as IFR; false without memory.
bool RegisterIfrCopy(const UINT8* start, UINTN size);
// The bytes from the opcode to the end of the registered copy that holds
// it; empty when no copy holds it.
ByteSpan IfrCopyBytesFrom(const UINT8* opcode);
// Unregisters the copy that starts at `start`; its memory stays.
void ForgetIfrCopy(const UINT8* start);
// Unregisters the copy that starts at `block` and frees the block.
void FreeIfrCopy(UINT8* block);
