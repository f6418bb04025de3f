// The verifier with keys and signatures made by mbedTLS itself: a signed
// file passes; a changed byte, another key or a broken signature block is
// refused, and then the flash driver that the file carries never starts.
#include "board/verifier/image_verifier.h"

#include <gtest/gtest.h>
#include <mbedtls/ctr_drbg.h>
#include <mbedtls/ecdsa.h>
#include <mbedtls/sha256.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/board/signed_capsule.h"
#include "signing_key.h"
#include "tests/firmware/firmware_test.h"
#include "tests/host/update/image_builder.h"
#include "update/firmware_image.h"
#include "update/flashupdate.h"

namespace {

// Fixed "entropy", so that every run makes the same keys.
int FixedEntropy(void* seed, unsigned char* out, size_t length) {
  for (size_t i = 0; i < length; ++i) out[i] = static_cast<unsigned char>(*static_cast<int*>(seed) + i);
  return 0;
}

class SigningKey {
 public:
  explicit SigningKey(int seed) : seed_(seed) {
    mbedtls_ctr_drbg_init(&random_);
    mbedtls_ecdsa_init(&key_);
    EXPECT_EQ(mbedtls_ctr_drbg_seed(&random_, FixedEntropy, &seed_, nullptr, 0), 0);
    EXPECT_EQ(mbedtls_ecdsa_genkey(&key_, MBEDTLS_ECP_DP_SECP256R1, mbedtls_ctr_drbg_random, &random_), 0);
    size_t length = 0;
    EXPECT_EQ(mbedtls_ecp_point_write_binary(&key_.grp, &key_.Q, MBEDTLS_ECP_PF_UNCOMPRESSED, &length, point.data(),
                                             point.size()),
              0);
  }
  ~SigningKey() {
    mbedtls_ecdsa_free(&key_);
    mbedtls_ctr_drbg_free(&random_);
  }

  // The capsule file around `image`, signed as the packer signs it.
  Bytes Sign(const Bytes& image) {
    Bytes file(kSignedImageOffset, 0);
    file.insert(file.end(), image.begin(), image.end());
    PutAt(file, 0,
          CAPSULE_FILE_HEADER{kFirmwareCapsuleGuid, kSignedImageOffset, 0, static_cast<UINT32>(file.size()),
                              kSignedImageOffset, 0});
    std::array<UINT8, 32> digest;
    mbedtls_sha256_context sha;
    mbedtls_sha256_init(&sha);
    EXPECT_EQ(mbedtls_sha256_starts_ret(&sha, 0), 0);
    EXPECT_EQ(mbedtls_sha256_update_ret(&sha, file.data(), sizeof(CAPSULE_FILE_HEADER)), 0);
    EXPECT_EQ(mbedtls_sha256_update_ret(&sha, file.data() + kSignedImageOffset, image.size()), 0);
    EXPECT_EQ(mbedtls_sha256_finish_ret(&sha, digest.data()), 0);
    mbedtls_sha256_free(&sha);
    UINT8 signature[MBEDTLS_ECDSA_MAX_LEN];
    size_t length = 0;
    EXPECT_EQ(mbedtls_ecdsa_write_signature(&key_, MBEDTLS_MD_SHA256, digest.data(), digest.size(), signature, &length,
                                            mbedtls_ctr_drbg_random, &random_),
              0);
    PutAt(
        file, 32,
        SIGNATURE_BLOCK_HEADER{kSignatureBlockMagic, SignatureAlgorithm::EcdsaP256Sha256, static_cast<UINT16>(length)});
    std::memcpy(file.data() + 40, signature, length);
    return file;
  }

  std::array<UINT8, 65> point{};

 private:
  int seed_;
  mbedtls_ctr_drbg_context random_;
  mbedtls_ecdsa_context key_;
};

const Bytes kDriverBody = {'M', 'Z', 0x90, 0x00, 0x03};
Bytes DriverImage() {
  return Volume({File(kFlashDriverFileGuid, 0x07, Section(EFI_SECTION_PE32, kDriverBody)),
                 File(EFI_GUID{1, 2, 3, {4}}, 0x01, Section(EFI_SECTION_RAW, Bytes(300, 0x42)))});
}

TEST(ImageVerifier, AcceptsOnlyTheUnchangedFileOfTheKeysOwner) {
  SigningKey board(1);
  SigningKey other(2);
  const Bytes good = board.Sign(DriverImage());
  EXPECT_EQ(VerifySignedFile(good, board.point), EFI_SUCCESS);

  auto changed = [&](UINTN at) {
    Bytes file = good;
    file[at] ^= 0x01;
    return file;
  };
  Bytes cut = good;
  cut.pop_back();
  Bytes sizeToo = cut;
  PutAt(sizeToo, 24, static_cast<UINT32>(cut.size()));
  Bytes longSignature = good;
  PutAt(longSignature, 38, static_cast<UINT16>(kSignedImageOffset));
  struct Case {
    const char* what;
    Bytes file;
  } cases[] = {
      {"one byte of the image", changed(good.size() - 1)},
      {"one byte of the driver", changed(kSignedImageOffset + 72 + 24 + 4)},
      {"the flags of the header", changed(20)},
      {"one byte of the signature", changed(45)},
      {"the signature block's mark", changed(32)},
      {"the algorithm", changed(36)},
      {"cut off", cut},
      {"cut off with its size field", sizeToo},
      {"a signature beyond the header", longSignature},
      {"empty", {}},
      {"signed by another key", other.Sign(DriverImage())},
  };
  for (const Case& c : cases) EXPECT_EQ(VerifySignedFile(c.file, board.point), EFI_SECURITY_VIOLATION) << c.what;
}

// The packer signs with openssl and the build's key; the firmware checks with
// mbedTLS and the public point that the build derived from that key.
TEST(ImageVerifier, AcceptsWhatThePackerSignedWithTheBuildsKey) {
  std::ifstream input(NORV_PACKED_SAMPLE, std::ios::binary);
  Bytes packed{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
  ASSERT_GT(packed.size(), kSignedImageOffset);
  EXPECT_EQ(VerifySignedFile(packed, kSigningPublicKey), EFI_SUCCESS);
  packed.back() ^= 0x01;
  EXPECT_EQ(VerifySignedFile(packed, kSigningPublicKey), EFI_SECURITY_VIOLATION);
}

class SignedDriverLoadTest : public FirmwareTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(InstallImageVerifier(board.point), EFI_SUCCESS);
    fake.Images().AddImageBuffer(kDriverBody, [this](EFI_HANDLE, EFI_SYSTEM_TABLE*) {
      ++entries;
      return EFI_SUCCESS;
    });
  }
  SigningKey board{1};
  int entries = 0;
};

TEST_F(SignedDriverLoadTest, TheCarriedDriverRunsOnlyFromAnAuthenticFile) {
  Bytes changed = board.Sign(DriverImage());
  changed[kSignedImageOffset + 140] ^= 0x80;  // in the data of the raw file beside the driver
  const Bytes foreign = SigningKey(2).Sign(DriverImage());
  EXPECT_EQ(LoadFlashDriverFromImage(changed.data(), changed.size()), EFI_SECURITY_VIOLATION);
  EXPECT_EQ(LoadFlashDriverFromImage(foreign.data(), foreign.size()), EFI_SECURITY_VIOLATION);
  EXPECT_EQ(entries, 0);
  const Bytes good = board.Sign(DriverImage());
  EXPECT_EQ(LoadFlashDriverFromImage(good.data(), good.size()), EFI_SUCCESS);
  EXPECT_EQ(entries, 1);
}

}  // namespace
