#include "board/signature_hash/signature_hash.h"

#include <mbedtls/sha256.h>

#include "platform/owned.h"

namespace {

constexpr int kSha256NotSha224 = 0;

// Owns the library's context for one digest.
class Sha256 {
 public:
  Sha256() { mbedtls_sha256_init(&context_); }
  ~Sha256() { mbedtls_sha256_free(&context_); }
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  bool Start() { return mbedtls_sha256_starts_ret(&context_, kSha256NotSha224) == 0; }
  bool Add(const UINT8* data, UINTN size) { return mbedtls_sha256_update_ret(&context_, data, size) == 0; }
  bool Finish(UINT8* digest) { return mbedtls_sha256_finish_ret(&context_, digest) == 0; }

 private:
  mbedtls_sha256_context context_;
};

EFI_STATUS EFIAPI Hash(SIGNATURE_HASH_PROTOCOL*, const EFI_GUID* algorithm, UINTN count, const UINT8* const* data,
                       const UINTN* sizes, UINT8* digest) {
  if (algorithm == nullptr || digest == nullptr || (count != 0 && (data == nullptr || sizes == nullptr))) {
    return EFI_INVALID_PARAMETER;
  }
  if (*algorithm != kHashAlgorithmSha256Guid) return EFI_UNSUPPORTED;
  Sha256 sha;
  if (!sha.Start()) return EFI_DEVICE_ERROR;
  for (UINTN i = 0; i < count; ++i) {
    if (data[i] == nullptr && sizes[i] != 0) return EFI_INVALID_PARAMETER;
    if (!sha.Add(data[i], sizes[i])) return EFI_DEVICE_ERROR;
  }
  return sha.Finish(digest) ? EFI_SUCCESS : EFI_DEVICE_ERROR;
}

constinit SIGNATURE_HASH_PROTOCOL Service = {.Unused = {nullptr, nullptr}, .Hash = Hash};

}  // namespace

EFI_STATUS InstallSignatureHash() {
  if (LocateProtocolInterface<SIGNATURE_HASH_PROTOCOL>(SIGNATURE_HASH_PROTOCOL_GUID) != nullptr) return EFI_SUCCESS;
  EFI_HANDLE handle = nullptr;
  return BootServices().InstallProtocolInterface(&handle, &SIGNATURE_HASH_PROTOCOL_GUID, EFI_NATIVE_INTERFACE,
                                                 &Service);
}
