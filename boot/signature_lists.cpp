#include "boot/signature_lists.h"

#include <algorithm>

namespace {

// The UEFI signature types that a key variable may hold.
constexpr EFI_GUID kAcceptedTypes[] = {
    {0x3BD2A492, 0x96C0, 0x4079, {0xB4, 0x20, 0xFC, 0xF9, 0x8E, 0xF1, 0x03, 0xED}},  // X.509 SHA-256
    {0x7076876E, 0x80C2, 0x4EE6, {0xAA, 0xD2, 0x28, 0xB3, 0x49, 0xA6, 0x86, 0x5B}},  // X.509 SHA-384
    {0x446DBF63, 0x2502, 0x4CDA, {0xBC, 0xFA, 0x24, 0x65, 0xD2, 0xB0, 0xFE, 0x9D}},  // X.509 SHA-512
    {0xC1C41626, 0x504C, 0x4092, {0xAC, 0xA9, 0x41, 0xF9, 0x36, 0x93, 0x43, 0x28}},  // SHA-256
    kCertX509Guid,
    kCertRsa2048Guid,
    {0xE2B36190, 0x879B, 0x4A3D, {0xAD, 0x8D, 0xF2, 0xE7, 0xBB, 0xA3, 0x27, 0x84}},  // RSA-2048 SHA-256
    {0x67F8444F, 0x8743, 0x48F1, {0xA3, 0x28, 0x1E, 0xAA, 0xB8, 0x73, 0x60, 0x80}},  // RSA-2048 SHA-1
    {0x452E8CED, 0xDFFF, 0x4B8C, {0xAE, 0x01, 0x51, 0x18, 0x86, 0x2E, 0x68, 0x2C}},  // external management
};

bool Accepted(const SignatureListHead& head) {
  return std::ranges::find(kAcceptedTypes, head.Type) != std::end(kAcceptedTypes) &&
         head.ListSize >= kMinSignatureListSize && head.ListSize <= kMaxSignatureVariableSize && head.HeaderSize == 0 &&
         head.SignatureSize != 0;
}

}  // namespace

EFI_STATUS CountSignatureListEntries(ByteSpan value, UINT64* count) {
  if (value.data() == nullptr || value.size() > kMaxSignatureVariableSize) return EFI_SECURITY_VIOLATION;
  UINT64 total = 0;
  if (value.empty()) {
    *count = 0;
    return EFI_SECURITY_VIOLATION;
  }
  for (UINTN at = 0; at < value.size();) {
    const auto head = ReadAt<SignatureListHead>(value, at);
    // A tail too short for a list header, or a list that runs past the
    // value, still reports the whole lists before it.
    if (!head || head->ListSize > value.size() - at) {
      *count = total;
      return EFI_SECURITY_VIOLATION;
    }
    if (!Accepted(*head)) return EFI_SECURITY_VIOLATION;
    const UINT64 signatures = head->ListSize - kSignatureListHeaderSize;
    total += (signatures + head->SignatureSize - 1) / head->SignatureSize;
    at += head->ListSize;
  }
  *count = total;
  return EFI_SUCCESS;
}

KeyDefaultMatch CompareWithDefault(ByteSpan value, ByteSpan defaults) {
  if (defaults.empty() || defaults.size() > value.size()) return KeyDefaultMatch::None;
  const KeyDefaultMatch found = value.size() > defaults.size() ? KeyDefaultMatch::Extended : KeyDefaultMatch::Equal;
  for (UINTN at = 0; at + defaults.size() <= value.size();) {
    if (std::ranges::equal(value.subspan(at, defaults.size()), defaults)) return found;
    const auto head = ReadAt<SignatureListHead>(value, at);
    if (!head || head->ListSize < kMinSignatureListSize || head->ListSize > kMaxSignatureVariableSize) break;
    at += head->ListSize;
  }
  return KeyDefaultMatch::None;
}

std::optional<ByteSpan> NextFirstCertificate(ByteSpan value, UINTN* cursor) {
  while (*cursor < value.size()) {
    const UINTN at = *cursor;
    const auto head = ReadAt<SignatureListHead>(value, at);
    if (!head || head->ListSize < kMinCertificateListSize || head->ListSize > kMaxSignatureVariableSize ||
        head->ListSize > value.size() - at) {
      return std::nullopt;
    }
    *cursor = at + head->ListSize;
    if (head->Type != kCertX509Guid && head->Type != kCertRsa2048Guid) continue;
    const UINT64 first = UINT64{kSignatureListHeaderSize} + head->HeaderSize;
    if (head->SignatureSize <= kSignatureOwnerSize || first + head->SignatureSize > head->ListSize) continue;
    return value.subspan(at + first + kSignatureOwnerSize, head->SignatureSize - kSignatureOwnerSize);
  }
  return std::nullopt;
}
