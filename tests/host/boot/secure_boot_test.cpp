#include "boot/secure_boot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "boot/bootflow.h"
#include "boot/signature_lists.h"
#include "tests/host/boot/boot_fixture.h"

namespace {

constexpr EFI_GUID kSecurityDatabaseGuid = {
    0xD719B2CB, 0x3D3A, 0x4596, {0xA3, 0xBC, 0xDA, 0xD0, 0x0E, 0x67, 0x65, 0x6F}};
constexpr EFI_GUID kSha256Type = {0xC1C41626, 0x504C, 0x4092, {0xAC, 0xA9, 0x41, 0xF9, 0x36, 0x93, 0x43, 0x28}};
constexpr EFI_GUID kUnknownType = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};

// One signature list: `count` signatures of `signatureSize` bytes after the
// header (owner GUID bytes 0x11, data bytes `fill`), or exactly `listSize`
// bytes when that is given.
std::vector<UINT8> List(const EFI_GUID& type, UINT32 signatureSize, UINT32 count, UINT8 fill = 0x5A,
                        std::optional<UINT32> listSize = {}, UINT32 headerSize = 0) {
  const UINT32 size = listSize.value_or(kSignatureListHeaderSize + headerSize + signatureSize * count);
  std::vector<UINT8> list(size, fill);
  const SignatureListHead head{type, size, headerSize, signatureSize};
  std::memcpy(list.data(), &head, sizeof(head));
  for (UINT32 i = 0; i < count && signatureSize >= kSignatureOwnerSize; ++i) {
    const UINTN at = kSignatureListHeaderSize + headerSize + i * signatureSize;
    if (at + kSignatureOwnerSize <= size) std::memset(list.data() + at, 0x11, kSignatureOwnerSize);
  }
  return list;
}

std::vector<UINT8> operator+(std::vector<UINT8> a, const std::vector<UINT8>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<UINT8> Cut(std::vector<UINT8> value, UINTN size) {
  value.resize(size);
  return value;
}

TEST(SignatureListsTest, CountsValidChainsAndRefusesDamagedOnes) {
  const auto sha = List(kSha256Type, 48, 3);
  struct Case {
    const char* what;
    std::vector<UINT8> value;
    EFI_STATUS status;
    std::optional<UINT64> count;  // nothing: the count is left alone
  } cases[] = {
      {"two lists", sha + List(kCertX509Guid, 100, 1), EFI_SUCCESS, 4},
      {"partial last signature", List(kSha256Type, 10, 0, 0, 45), EFI_SUCCESS, 2},
      {"empty", {}, EFI_SECURITY_VIOLATION, 0},
      {"signature size 0", List(kSha256Type, 0, 0, 0, 60), EFI_SECURITY_VIOLATION, {}},
      {"header size 4", List(kSha256Type, 48, 1, 0, {}, 4), EFI_SECURITY_VIOLATION, {}},
      {"list of 30 bytes", List(kSha256Type, 2, 1), EFI_SECURITY_VIOLATION, {}},
      {"unknown type", List(kUnknownType, 48, 1), EFI_SECURITY_VIOLATION, {}},
      {"list past the value", sha + Cut(List(kSha256Type, 48, 4), 100), EFI_SECURITY_VIOLATION, 3},
      {"short tail", sha + std::vector<UINT8>(10, 0), EFI_SECURITY_VIOLATION, 3},
      {"value above 0x20000", std::vector<UINT8>(0x20001, 0), EFI_SECURITY_VIOLATION, {}},
  };
  for (const Case& c : cases) {
    UINT64 count = 99;
    const UINT8 none = 0;
    const ByteSpan value = c.value.empty() ? ByteSpan(&none, 0) : ByteSpan(c.value);
    EXPECT_EQ(CountSignatureListEntries(value, &count), c.status) << c.what;
    EXPECT_EQ(count, c.count.value_or(99)) << c.what;
  }
  UINT64 count = 0;
  EXPECT_EQ(CountSignatureListEntries(ByteSpan(), &count), EFI_SECURITY_VIOLATION);
}

TEST(SignatureListsTest, OffersOnlyFirstCertificatesInsideTheirList) {
  const auto x509 = List(kCertX509Guid, 80, 2, 0xC1);
  const auto tiny = List(kCertRsa2048Guid, 12, 4, 0xC2, 76);        // signature not above its owner
  const auto overlong = List(kCertX509Guid, 0x1000, 1, 0xC3, 100);  // signature larger than its list
  const auto value = List(kSha256Type, 48, 2) + tiny + overlong + x509;
  UINTN cursor = 0;
  const auto first = NextFirstCertificate(value, &cursor);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->size(), 80u - kSignatureOwnerSize);
  EXPECT_EQ((*first)[0], 0xC1);
  EXPECT_EQ(first->data(), value.data() + value.size() - x509.size() + kSignatureListHeaderSize + kSignatureOwnerSize);
  EXPECT_FALSE(NextFirstCertificate(value, &cursor).has_value());
}

// The board's hash service: the first fingerprint for data that starts
// with 0xB0, another digest for anything else.
EFI_STATUS EFIAPI FakeHash(SIGNATURE_HASH_PROTOCOL*, const EFI_GUID* algorithm, UINTN count, const UINT8* const* data,
                           const UINTN* sizes, UINT8* digest) {
  if (*algorithm != kHashAlgorithmSha256Guid || count != 1 || sizes[0] == 0) return EFI_INVALID_PARAMETER;
  if (data[0][0] == 0xB0) {
    std::memcpy(digest, kBoardCertificateFingerprints[0].data(), kSha256DigestSize);
  } else {
    std::memset(digest, 0x77, kSha256DigestSize);
  }
  return EFI_SUCCESS;
}

class SecureBootTest : public BootTest {
 protected:
  SecureBootTest() { SignatureHash = nullptr; }

  void InstallHash() {
    EFI_HANDLE handle = nullptr;
    ASSERT_FALSE(EFI_ERROR(fake.Protocols().InstallProtocolInterface(&handle, &SIGNATURE_HASH_PROTOCOL_GUID, &hash)));
  }
  void PutKey(const std::u16string& name, std::vector<UINT8> value) {
    const EFI_GUID& guid = (name == u"KEK" || name == u"PK") ? EFI_GLOBAL_VARIABLE : kSecurityDatabaseGuid;
    fake.Variables().Put(name, guid, std::move(value));
  }
  void PutDefault(const std::u16string& name, std::vector<UINT8> value) {
    fake.Variables().Put(name, EFI_GLOBAL_VARIABLE, std::move(value));
  }
  std::optional<std::vector<UINT8>> Summary() {
    const auto* summary = fake.Variables().Find(u"SecureVarPresent", kSecureVarPresentGuid);
    if (summary == nullptr) return std::nullopt;
    EXPECT_EQ(summary->attributes, EFI_VARIABLE_BOOTSERVICE_ACCESS);
    return summary->data;
  }

  SIGNATURE_HASH_PROTOCOL hash{{nullptr, nullptr}, FakeHash};
};

TEST_F(SecureBootTest, SummaryTellsMissingPresentDefaultAndMore) {
  const auto defaults = List(kSha256Type, 48, 2);
  PutKey(u"dbx", List(kSha256Type, 48, 1));  // present, no default
  PutKey(u"db", defaults);
  PutDefault(u"dbDefault", defaults);
  PutKey(u"KEK", defaults + List(kCertX509Guid, 100, 1, 0x33));
  PutDefault(u"KEKDefault", defaults);
  PutKey(u"PK", List(kCertX509Guid, 100, 1, 0x34) + defaults);  // the default after another list
  PutDefault(u"PKDefault", defaults);
  PutKey(u"dbt", List(kSha256Type, 48, 1));
  PutDefault(u"dbtDefault", List(kSha256Type, 48, 3));  // larger than the variable
  RefreshSecureBootKeyState();
  EXPECT_EQ(Summary(), (std::vector<UINT8>{1, 1, 0, 2, 3, 3}));
}

TEST_F(SecureBootTest, BoardCertificateOutranksTheDefault) {
  InstallHash();
  const auto ours = List(kCertX509Guid, 100, 1, 0xB0);
  PutKey(u"PK", ours);
  PutDefault(u"PKDefault", ours);
  PutKey(u"KEK", List(kCertRsa2048Guid, 12, 4, 0xB0, 76));   // too small to be hashed
  PutKey(u"db", List(kCertX509Guid, 0x1000, 1, 0xB0, 100));  // runs past its list: never hashed
  RefreshSecureBootKeyState();
  EXPECT_EQ(Summary(), (std::vector<UINT8>{0, 0, 0, 1, 1, 4}));
}

TEST_F(SecureBootTest, WithoutTheHashServiceNoCertificateIsTheBoards) {
  PutKey(u"PK", List(kCertX509Guid, 100, 1, 0xB0));
  RefreshSecureBootKeyState();
  EXPECT_EQ(Summary(), (std::vector<UINT8>{0, 0, 0, 0, 0, 1}));
}

TEST_F(SecureBootTest, DamagedKeyVariableLeavesTheSummaryAsItWas) {
  fake.Variables().Put(u"SecureVarPresent", kSecureVarPresentGuid, {9, 9, 9, 9, 9, 9}, EFI_VARIABLE_BOOTSERVICE_ACCESS);
  PutKey(u"db", List(kSha256Type, 48, 1));
  PutKey(u"KEK", List(kSha256Type, 48, 1, 0, {}, 4));
  RefreshSecureBootKeyState();
  EXPECT_EQ(Summary(), (std::vector<UINT8>{9, 9, 9, 9, 9, 9}));
}

}  // namespace
