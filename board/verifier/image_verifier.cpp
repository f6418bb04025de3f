#include "board/verifier/image_verifier.h"

#include <mbedtls/ecdsa.h>
#include <mbedtls/sha256.h>

#include <array>
#include <optional>

#include "platform/board/signed_capsule.h"
#include "platform/services.h"

namespace {

using Digest = std::array<UINT8, 32>;

struct SignedParts {
  ByteSpan header;  // the capsule header's fixed fields
  ByteSpan signature;
  ByteSpan image;
};

std::optional<SignedParts> Split(ByteSpan file) {
  const auto header = ReadAt<CAPSULE_FILE_HEADER>(file, 0);
  if (!header || header->CapsuleGuid != kFirmwareCapsuleGuid || header->CapsuleImageSize != file.size()) {
    return std::nullopt;
  }
  const UINTN blockAt = sizeof(CAPSULE_FILE_HEADER);
  const auto block = ReadAt<SIGNATURE_BLOCK_HEADER>(file, blockAt);
  if (!block || block->Magic != kSignatureBlockMagic || block->Algorithm != SignatureAlgorithm::EcdsaP256Sha256) {
    return std::nullopt;
  }
  const UINTN signatureAt = blockAt + sizeof(SIGNATURE_BLOCK_HEADER);
  if (block->Length > kMaxSignatureBytes || header->ImageOffset > file.size() ||
      signatureAt + block->Length > header->ImageOffset) {
    return std::nullopt;
  }
  return SignedParts{file.first(blockAt), file.subspan(signatureAt, block->Length), file.subspan(header->ImageOffset)};
}

std::optional<Digest> DigestOf(const SignedParts& parts) {
  mbedtls_sha256_context context;
  mbedtls_sha256_init(&context);
  Digest digest;
  const bool done = mbedtls_sha256_starts_ret(&context, 0) == 0 &&
                    mbedtls_sha256_update_ret(&context, parts.header.data(), parts.header.size()) == 0 &&
                    mbedtls_sha256_update_ret(&context, parts.image.data(), parts.image.size()) == 0 &&
                    mbedtls_sha256_finish_ret(&context, digest.data()) == 0;
  mbedtls_sha256_free(&context);
  if (!done) return std::nullopt;
  return digest;
}

// Owns the library's context for one check.
class EcdsaKey {
 public:
  EcdsaKey() { mbedtls_ecdsa_init(&context_); }
  ~EcdsaKey() { mbedtls_ecdsa_free(&context_); }
  EcdsaKey(const EcdsaKey&) = delete;
  EcdsaKey& operator=(const EcdsaKey&) = delete;

  bool Load(PublicKeyPoint point) {
    return mbedtls_ecp_group_load(&context_.grp, MBEDTLS_ECP_DP_SECP256R1) == 0 &&
           mbedtls_ecp_point_read_binary(&context_.grp, &context_.Q, point.data(), point.size()) == 0;
  }
  bool Verifies(const Digest& digest, ByteSpan signature) {
    return mbedtls_ecdsa_read_signature(&context_, digest.data(), digest.size(), signature.data(), signature.size()) ==
           0;
  }

 private:
  mbedtls_ecdsa_context context_;
};

struct VerifierState {
  IMAGE_VERIFIER_PROTOCOL protocol;
  const UINT8* key;
};
extern VerifierState verifier;

EFI_STATUS EFIAPI Authenticate(IMAGE_VERIFIER_PROTOCOL*, const void* file, UINTN size) {
  if (file == nullptr || verifier.key == nullptr) return EFI_SECURITY_VIOLATION;
  return VerifySignedFile(ByteSpan(static_cast<const UINT8*>(file), size), PublicKeyPoint(verifier.key, 65));
}

constinit VerifierState verifier = {.protocol = {.Authenticate = Authenticate}, .key = nullptr};

}  // namespace

EFI_STATUS VerifySignedFile(ByteSpan file, PublicKeyPoint key) {
  const auto parts = Split(file);
  if (!parts) return EFI_SECURITY_VIOLATION;
  const auto digest = DigestOf(*parts);
  EcdsaKey ecdsa;
  if (!digest || !ecdsa.Load(key) || !ecdsa.Verifies(*digest, parts->signature)) return EFI_SECURITY_VIOLATION;
  return EFI_SUCCESS;
}

EFI_STATUS InstallImageVerifier(PublicKeyPoint key) {
  verifier.key = key.data();
  EFI_HANDLE handle = nullptr;
  return BootServices().InstallProtocolInterface(&handle, &IMAGE_VERIFIER_PROTOCOL_GUID, EFI_NATIVE_INTERFACE,
                                                 &verifier.protocol);
}
