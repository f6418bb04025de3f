#include "tests/host/engine/variables_fixture.h"

#include <algorithm>

#include "engine/post_status.h"

namespace {

char kEnglish[] = "en-US";
char kFrench[] = "fr-FR";
char kGerman[] = "de-DE";

}  // namespace

VariablesTest::VariablesTest() {
  // Records are 8-byte aligned, as in the blob.
  const UINTN head = (sizeof(UINT32) * (1 + kCount) + 7) & ~UINTN{7};
  table_.assign(head + kCount * sizeof(VariableRecord), 0);
  auto* counts = reinterpret_cast<UINT32*>(table_.data());
  counts[0] = kCount;
  for (UINT32 i = 0; i < kCount; ++i) {
    counts[1 + i] = static_cast<UINT32>(head + i * sizeof(VariableRecord));
    std::u16string name = u"Filler" + std::u16string(1, static_cast<char16_t>(u'A' + i));
    VariableRecord record = Record(name, 4, 0);
    record.Guid = kSetupGuid;
    __builtin_memcpy(table_.data() + counts[1 + i], &record, sizeof(record));
  }
  savedTables_ = SetupData;
  SetupData.VariableTable = reinterpret_cast<CountedTable*>(table_.data());
  At(kSetup) = Record(u"Setup", 8, kVariableUefi);
  At(kSetup).Guid = kSetupGuid;
  At(kLanguage) = Record(u"PlatformLang", 6, 0);
  At(kLanguage).Guid = kGlobalGuid;
  At(kUserDefaults) = Record(u"UserDefaults", 0, 0);
  At(kUserDefaults).Guid = kSetupGuid;
  At(kStore) = Record(u"Store", 4, 0);
  At(kScratch) = Record(u"Scratch", 4, kVariableCacheOnly);

  savedLanguages_ = Languages;
  savedForms_ = Forms;
  languages_ = {{kEnglish, nullptr, nullptr, 0}, {kFrench, nullptr, nullptr, 0}, {kGerman, nullptr, nullptr, 0}};
  Languages = {languages_.data(), languages_.size()};
  CurrentPostStatus = PostStatus::None;
  Changes = {};
}

void VariablesTest::TearDown() {
  ReleaseVariableCache();
  FreeCacheArray(&StandardDefaultsCache, kCount);
  FreeCacheArray(&ManufacturingDefaultsCache, kCount);
  FreeVariableSnapshot();
  HiiVarStoreTest::TearDown();
}

VariablesTest::~VariablesTest() {
  SetupData = savedTables_;
  Languages = savedLanguages_;
  Forms = savedForms_;
}

std::vector<UINT8> VariablesTest::Cached(UINT32 index) const {
  if (VariableCache == nullptr || VariableCache[index].Buffer == nullptr) return {};
  return {VariableCache[index].Buffer, VariableCache[index].Buffer + VariableCache[index].Size};
}

std::vector<UINT8> VariablesTest::Stored(std::u16string_view name, const EFI_GUID& guid) const {
  return const_cast<VariablesTest*>(this)->fake.Variables().Data(name, guid).value_or(std::vector<UINT8>{});
}

void VariablesTest::ServeStore(const std::vector<UINT8>& bytes) {
  std::u16string digits;
  for (UINTN i = bytes.size(); i-- > 0;) {
    digits += u"0123456789ABCDEF"[bytes[i] >> 4];
    digits += u"0123456789ABCDEF"[bytes[i] & 0xF];
  }
  response = Header(u"Store") + u"&OFFSET=0&WIDTH=4&VALUE=" + digits;
}
