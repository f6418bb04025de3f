// The board's SHA-256 service: one digest over all the blocks it is given,
// only for the SHA-256 GUID, installed once.
#include "board/signature_hash/signature_hash.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "tests/firmware/firmware_test.h"

namespace {

using Digest = std::array<UINT8, kSha256DigestSize>;

// FIPS 180-2's example of a one-block message, "abc".
constexpr Digest kAbcDigest = {0xBA, 0x78, 0x16, 0xBF, 0x8F, 0x01, 0xCF, 0xEA, 0x41, 0x41, 0x40,
                               0xDE, 0x5D, 0xAE, 0x22, 0x23, 0xB0, 0x03, 0x61, 0xA3, 0x96, 0x17,
                               0x7A, 0x9C, 0xB4, 0x10, 0xFF, 0x61, 0xF2, 0x00, 0x15, 0xAD};
constexpr Digest kEmptyDigest = {0xE3, 0xB0, 0xC4, 0x42, 0x98, 0xFC, 0x1C, 0x14, 0x9A, 0xFB, 0xF4,
                                 0xC8, 0x99, 0x6F, 0xB9, 0x24, 0x27, 0xAE, 0x41, 0xE4, 0x64, 0x9B,
                                 0x93, 0x4C, 0xA4, 0x95, 0x99, 0x1B, 0x78, 0x52, 0xB8, 0x55};
constexpr EFI_GUID kSha1Guid = {0x2AE9D80F, 0x3FB2, 0x4095, {0xB7, 0xB1, 0xE9, 0x31, 0x57, 0xB9, 0x46, 0xB6}};

const UINT8* Bytes(std::string_view text) { return reinterpret_cast<const UINT8*>(text.data()); }

class SignatureHashTest : public FirmwareTest {
 protected:
  SIGNATURE_HASH_PROTOCOL* Service() {
    EXPECT_FALSE(EFI_ERROR(InstallSignatureHash()));
    const auto handles = fake.Protocols().HandlesWith(SIGNATURE_HASH_PROTOCOL_GUID);
    EXPECT_EQ(handles.size(), 1u);
    if (handles.empty()) return nullptr;
    return static_cast<SIGNATURE_HASH_PROTOCOL*>(fake.Protocols().Interface(handles[0], SIGNATURE_HASH_PROTOCOL_GUID));
  }
};

TEST_F(SignatureHashTest, DigestCoversEveryBlockInTurn) {
  SIGNATURE_HASH_PROTOCOL* hash = Service();
  ASSERT_NE(hash, nullptr);
  const UINT8* data[] = {Bytes("a"), Bytes("bc")};
  const UINTN sizes[] = {1, 2};
  Digest digest{};
  ASSERT_EQ(hash->Hash(hash, &kHashAlgorithmSha256Guid, 2, data, sizes, digest.data()), EFI_SUCCESS);
  EXPECT_EQ(digest, kAbcDigest);
  ASSERT_EQ(hash->Hash(hash, &kHashAlgorithmSha256Guid, 0, nullptr, nullptr, digest.data()), EFI_SUCCESS);
  EXPECT_EQ(digest, kEmptyDigest);
}

TEST_F(SignatureHashTest, OtherAlgorithmsAndMissingBuffersAreRefused) {
  SIGNATURE_HASH_PROTOCOL* hash = Service();
  ASSERT_NE(hash, nullptr);
  const UINT8* data[] = {Bytes("abc")};
  const UINT8* missing[] = {nullptr};
  const UINTN sizes[] = {3};
  Digest digest{};
  EXPECT_EQ(hash->Hash(hash, &kSha1Guid, 1, data, sizes, digest.data()), EFI_UNSUPPORTED);
  EXPECT_EQ(hash->Hash(hash, nullptr, 1, data, sizes, digest.data()), EFI_INVALID_PARAMETER);
  EXPECT_EQ(hash->Hash(hash, &kHashAlgorithmSha256Guid, 1, data, sizes, nullptr), EFI_INVALID_PARAMETER);
  EXPECT_EQ(hash->Hash(hash, &kHashAlgorithmSha256Guid, 1, nullptr, sizes, digest.data()), EFI_INVALID_PARAMETER);
  EXPECT_EQ(hash->Hash(hash, &kHashAlgorithmSha256Guid, 1, missing, sizes, digest.data()), EFI_INVALID_PARAMETER);
  EXPECT_EQ(digest, Digest{});
}

TEST_F(SignatureHashTest, AnInstalledServiceIsKept) {
  SIGNATURE_HASH_PROTOCOL other{{nullptr, nullptr}, nullptr};
  EFI_HANDLE handle = nullptr;
  ASSERT_FALSE(EFI_ERROR(fake.Protocols().InstallProtocolInterface(&handle, &SIGNATURE_HASH_PROTOCOL_GUID, &other)));
  EXPECT_EQ(Service(), &other);
}

}  // namespace
