// The secure-boot key variables as chains of signature lists: validation,
// the comparison with a default value, and the first certificate of each
// list. Pure functions of the bytes; the fuzzers drive them.
#pragma once

#include <optional>

#include "platform/bytes.h"

// A list: type GUID, UINT32 list size, UINT32 header size, UINT32 size of
// each signature, then the header and the signatures. Each signature starts
// with a 16-byte owner GUID.
inline constexpr UINTN kSignatureListHeaderSize = 28;
inline constexpr UINTN kSignatureOwnerSize = 16;
inline constexpr UINTN kMaxSignatureVariableSize = 0x20000;
inline constexpr UINT32 kMinSignatureListSize = 45;
// A list smaller than this holds no certificate worth a fingerprint.
inline constexpr UINT32 kMinCertificateListSize = 76;

struct SignatureListHead {
  EFI_GUID Type;
  UINT32 ListSize;
  UINT32 HeaderSize;
  UINT32 SignatureSize;
};
static_assert(sizeof(SignatureListHead) == kSignatureListHeaderSize);

inline constexpr EFI_GUID kCertX509Guid = {
    0xA5C059A1, 0x94E4, 0x4AA7, {0x87, 0xB5, 0xAB, 0x15, 0x5C, 0x2B, 0xF0, 0x72}};
inline constexpr EFI_GUID kCertRsa2048Guid = {
    0x3C5766E8, 0x269C, 0x4E34, {0xAA, 0x14, 0xED, 0x77, 0x6E, 0x85, 0xB3, 0xB6}};

// The number of signatures in a valid chain (a partial last signature
// counts); EFI_SECURITY_VIOLATION for an invalid one, with `*count` the
// signatures of the whole lists before a list that runs past the value.
EFI_STATUS CountSignatureListEntries(ByteSpan value, UINT64* count);

// How a key variable relates to its default value.
enum class KeyDefaultMatch : UINT8 {
  None,
  Equal,     // byte for byte
  Extended,  // the default, then more lists
};
KeyDefaultMatch CompareWithDefault(ByteSpan value, ByteSpan defaults);

// The data of the first signature of the next X.509 or RSA-2048 list from
// byte `*cursor` on, and `*cursor` moved past that list; nothing when the
// walk ends. Only a signature larger than its owner GUID and inside its list
// is given; a list smaller than a certificate or too large ends the walk.
std::optional<ByteSpan> NextFirstCertificate(ByteSpan value, UINTN* cursor);
