// The summary of the secure-boot key variables that the secure-boot pages
// show: present, equal to the factory default, the default and more, or
// holding one of the board's own certificates; and the mode variables
// mirrored into the pages' stores. Nothing here writes a key variable.
#include "boot/secure_boot.h"

#include <algorithm>

#include "boot/bootflow.h"
#include "boot/signature_lists.h"
#include "engine/callback_state.h"
#include "engine/firmware_services.h"
#include "engine/hii_varstore.h"
#include "platform/board/signature_hash.h"
#include "platform/owned.h"

constinit SIGNATURE_HASH_PROTOCOL* SignatureHash = nullptr;

namespace {

constexpr EFI_GUID kImageSecurityDatabaseGuid = {
    0xD719B2CB, 0x3D3A, 0x4596, {0xA3, 0xBC, 0xDA, 0xD0, 0x0E, 0x67, 0x65, 0x6F}};

struct KeyVariable {
  const CHAR16* name;
  const EFI_GUID* guid;
  const CHAR16* defaultName;
};
// In the order of the summary's bytes.
constexpr KeyVariable kKeyVariables[kSecureKeyCount] = {
    {u"dbx", &kImageSecurityDatabaseGuid, u"dbxDefault"}, {u"dbt", &kImageSecurityDatabaseGuid, u"dbtDefault"},
    {u"dbr", &kImageSecurityDatabaseGuid, u"dbrDefault"}, {u"db", &kImageSecurityDatabaseGuid, u"dbDefault"},
    {u"KEK", &EFI_GLOBAL_VARIABLE, u"KEKDefault"},        {u"PK", &EFI_GLOBAL_VARIABLE, u"PKDefault"},
};
constexpr const CHAR16* kModeVariables[] = {u"SetupMode", u"SecureBoot", u"VendorKeys", u"AuditMode", u"DeployedMode"};

bool HashesToBoardCertificate(ByteSpan certificate) {
  if (SignatureHash == nullptr) {
    SignatureHash = LocateProtocolInterface<SIGNATURE_HASH_PROTOCOL>(SIGNATURE_HASH_PROTOCOL_GUID);
    if (SignatureHash == nullptr) return false;
  }
  const UINT8* data = certificate.data();
  const UINTN size = certificate.size();
  std::array<UINT8, kSha256DigestSize> digest{};
  if (EFI_ERROR(SignatureHash->Hash(SignatureHash, &kHashAlgorithmSha256Guid, 1, &data, &size, digest.data()))) {
    return false;
  }
  return std::ranges::find(kBoardCertificateFingerprints, digest) != std::end(kBoardCertificateFingerprints);
}

bool HoldsBoardCertificate(ByteSpan value) {
  UINTN cursor = 0;
  while (const auto certificate = NextFirstCertificate(value, &cursor)) {
    if (HashesToBoardCertificate(*certificate)) return true;
  }
  return false;
}

// The state of one key variable; nothing when it is not a valid chain of
// signature lists, which stops the whole refresh.
std::optional<SecureKeyState> KeyState(const KeyVariable& key) {
  UINTN size = 0;
  if (RuntimeServices().GetVariable(key.name, key.guid, nullptr, &size, nullptr) != EFI_BUFFER_TOO_SMALL) {
    return SecureKeyState::Missing;
  }
  size = 0;
  PoolPtr<UINT8> value(static_cast<UINT8*>(GetVariableAlloc(key.name, *key.guid, nullptr, &size)));
  if (!value) return SecureKeyState::Present;
  const ByteSpan bytes(value.Get(), size);
  UINT64 count = 0;
  if (EFI_ERROR(CountSignatureListEntries(bytes, &count))) return std::nullopt;
  SecureKeyState state = SecureKeyState::Present;
  UINTN defaultSize = 0;
  PoolPtr<UINT8> defaults(
      static_cast<UINT8*>(GetVariableAlloc(key.defaultName, EFI_GLOBAL_VARIABLE, nullptr, &defaultSize)));
  switch (CompareWithDefault(bytes, ByteSpan(defaults.Get(), defaults ? defaultSize : 0))) {
    case KeyDefaultMatch::Equal:
      state = SecureKeyState::Default;
      break;
    case KeyDefaultMatch::Extended:
      state = SecureKeyState::DefaultAndMore;
      break;
    case KeyDefaultMatch::None:
      break;
  }
  // A board certificate tells more than the default does, so it wins.
  if (HoldsBoardCertificate(bytes)) state = SecureKeyState::BoardCertificate;
  return state;
}

}  // namespace

void RefreshSecureBootKeyState() {
  SecureVarPresentRecord record{};
  for (UINTN i = 0; i < kSecureKeyCount; ++i) {
    const std::optional<SecureKeyState> state = KeyState(kKeyVariables[i]);
    // A damaged key variable leaves the pages as they were.
    if (!state) return;
    record[i] = static_cast<UINT8>(*state);
  }
  IgnoreStatus(RuntimeServices().SetVariable(u"SecureVarPresent", &kSecureVarPresentGuid,
                                             EFI_VARIABLE_BOOTSERVICE_ACCESS, record.size(), record.data()));
  ReadSecureBootModeVariables();
}

void ReadSecureBootModeVariables() {
  // The pages' stores belong to the secure-boot form; while the flag is up
  // the browser data goes to the engine's copy of them.
  ScopedCallbackFlag inCallback;
  SecureVarPresentRecord record{};
  UINTN size = record.size();
  if (!EFI_ERROR(
          RuntimeServices().GetVariable(u"SecureVarPresent", &kSecureVarPresentGuid, nullptr, &size, record.data()))) {
    IgnoreStatus(SetBrowserData(size, record.data(), &kSecureVarPresentGuid, u"SecureVarPresent"));
  }
  for (const CHAR16* name : kModeVariables) {
    UINT8 mode = 0;
    size = sizeof(mode);
    if (EFI_ERROR(RuntimeServices().GetVariable(name, &EFI_GLOBAL_VARIABLE, nullptr, &size, &mode))) continue;
    IgnoreStatus(SetBrowserData(sizeof(mode), &mode, &EFI_GLOBAL_VARIABLE, name));
  }
}
