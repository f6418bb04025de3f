#include "tests/host/engine/hii_fixture.h"

#include <algorithm>

#include "engine/callback_state.h"
#include "platform/owned.h"

namespace {

HiiVarStoreTest* current = nullptr;

// A hardware vendor node of 20 bytes, then the end node.
constexpr UINT8 kDriverPath[] = {1, 4, 20, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0x7F, 0xFF, 4, 0};

CHAR16* PoolCopy(const std::u16string& text) {
  auto* copy = static_cast<CHAR16*>(AllocatePoolBlock((text.size() + 1) * sizeof(CHAR16)));
  std::ranges::copy(text, copy);
  copy[text.size()] = 0;
  return copy;
}

}  // namespace

struct HiiVarStoreAccess {
  static EFI_STATUS EFIAPI GetPackageListHandle(const EFI_HII_DATABASE_PROTOCOL*, EFI_HII_HANDLE list,
                                                EFI_HANDLE* driver) {
    if (reinterpret_cast<UINT64>(list) != HiiVarStoreTest::kPackageList) return EFI_NOT_FOUND;
    *driver = current->driver;
    return EFI_SUCCESS;
  }
  static EFI_STATUS Answer(const CHAR16* request, CHAR16** results) {
    current->requests.emplace_back(request);
    current->flagSeen = Callbacks.InCallbackFlag;
    current->handleSeen = Callbacks.CurrentCallbackHandle;
    if (EFI_ERROR(current->answer)) return current->answer;
    *results = PoolCopy(current->response);
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Extract(const EFI_HII_CONFIG_ROUTING_PROTOCOL*, const CHAR16* request, CHAR16**,
                                   CHAR16** results) {
    return Answer(request, results);
  }
  static EFI_STATUS EFIAPI AccessExtract(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, const CHAR16* request, CHAR16**,
                                         CHAR16** results) {
    return Answer(request, results);
  }
  static EFI_STATUS EFIAPI Route(const EFI_HII_CONFIG_ROUTING_PROTOCOL*, const CHAR16* config, CHAR16**) {
    current->routed.emplace_back(config);
    current->flagSeen = Callbacks.InCallbackFlag;
    return current->answer;
  }
};

HiiVarStoreTest::HiiVarStoreTest() {
  current = this;
  savedServices_ = EngineServices;
  EngineServices = LibraryServices;
  saved_ = HiiProtocols;
  database_.GetPackageListHandle = HiiVarStoreAccess::GetPackageListHandle;
  routing_.ExtractConfig = HiiVarStoreAccess::Extract;
  routing_.RouteConfig = HiiVarStoreAccess::Route;
  access_.ExtractConfig = HiiVarStoreAccess::AccessExtract;
  HiiProtocols.Database = &database_;
  HiiProtocols.ConfigRouting = &routing_;
  const std::pair<const EFI_GUID*, void*> protocols[] = {
      {&EFI_DEVICE_PATH_PROTOCOL_GUID, const_cast<UINT8*>(kDriverPath)},
      {&EFI_HII_CONFIG_ACCESS_PROTOCOL_GUID, &access_}};
  EXPECT_EQ(fake.Protocols().InstallMultiple(&driver, protocols), EFI_SUCCESS);
}

HiiVarStoreTest::~HiiVarStoreTest() {
  HiiProtocols = saved_;
  EngineServices = savedServices_;
  current = nullptr;
}

VariableRecord HiiVarStoreTest::Record(std::u16string_view name, UINT16 size, UINT32 flags) const {
  VariableRecord record{};
  record.Guid = kStoreGuid;
  std::ranges::copy(name.substr(0, kVariableNameChars - 1), record.Name);
  record.StoreFlags = flags;
  record.HiiHandle = kPackageList;
  record.Size = size;
  return record;
}

std::u16string HiiVarStoreTest::Header(std::u16string_view name) const {
  auto hex = [](std::u16string& out, UINTN value, int digits) {
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += u"0123456789abcdef"[(value >> shift) & 0xF];
  };
  std::u16string text = u"GUID=";
  const auto* guid = reinterpret_cast<const UINT8*>(&kStoreGuid);
  for (UINTN i = 0; i < sizeof(EFI_GUID); ++i) hex(text, guid[i], 2);
  text += u"&NAME=";
  for (CHAR16 c : name) hex(text, c, 4);
  text += u"&PATH=";
  for (UINT8 b : kDriverPath) hex(text, b, 2);
  return text;
}
