/*
 * Sets the boot code up on the fake firmware for each test, takes it down again, and encodes the
 * load options and device paths that tests store. The constructor resets service tables and cached
 * protocol pointers; BindVariableTable swaps in a table of the fixture's own, which the destructor
 * undoes once TearDown has released what the boot code holds. PutOption and PutOrder write the
 * variables that the code under test reads, and StoredOrder reads the order back.
 */
#include "tests/host/boot/boot_fixture.h"

#include <cwctype>

#include "boot/bbs_table.h"
#include "boot/drive_security.h"
#include "engine/engine.h"
#include "engine/variables.h"
#include "platform/uefi/unicode_collation.h"

namespace {

// Enters with p on the opening bracket and leaves it on the closing one, so that the caller's own
// ++p steps past the set. In [a-c] the range check reads a, - and c together and skips two; in
// [a-] no end follows the dash, so it counts as a plain character.
bool InSet(const CHAR16*& p, CHAR16 c) {
  bool found = false;
  for (++p; *p != 0 && *p != u']'; ++p) {
    if (p[1] == u'-' && p[2] != 0 && p[2] != u']') {
      if (c >= p[0] && c <= p[2]) found = true;
      p += 2;
    } else if (*p == c) {
      found = true;
    }
  }
  return found;
}

// Case-insensitive match with ? * and [a-z] sets, as the firmware's does.
bool Match(const CHAR16* s, const CHAR16* p) {
  for (; *p != 0; ++p, ++s) {
    // The star first stands for nothing, then takes in one more character per recursion: ab1
    // against *[0-9] fails at a and at b, and matches at 1.
    if (*p == u'*') return Match(s, p + 1) || (*s != 0 && Match(s + 1, p));
    if (*s == 0) return false;
    const CHAR16 c = static_cast<CHAR16>(std::towlower(*s));
    if (*p == u'[') {
      if (!InSet(p, c)) return false;
    } else if (*p != u'?' && static_cast<CHAR16>(std::towlower(*p)) != c) {
      return false;
    }
  }
  return *s == 0;
}

BOOLEAN EFIAPI MetaiMatch(EFI_UNICODE_COLLATION_PROTOCOL*, CHAR16* s, CHAR16* p) { return Match(s, p); }

void Append(std::vector<UINT8>& out, const void* data, UINTN size) {
  auto* bytes = static_cast<const UINT8*>(data);
  out.insert(out.end(), bytes, bytes + size);
}

}  // namespace

EFI_UNICODE_COLLATION_PROTOCOL& TestCollation() {
  // Only the pattern match is filled in; the other members are null, so code under test can use
  // nothing else of it. Being static, it outlives the firmware of each test that installs its
  // address.
  static EFI_UNICODE_COLLATION_PROTOCOL collation{nullptr, MetaiMatch, nullptr, nullptr, nullptr, nullptr, nullptr};
  return collation;
}

BootTest::BootTest() {
  EngineServices = LibraryServices;
  HiiProtocols = {};             // located again on this test's firmware
  StatusCodeProtocol = nullptr;  // the last test's firmware has gone: locate this one's
  LegacyBios = nullptr;
  EFI_HANDLE handle = nullptr;
  IgnoreStatus(
      fake.Protocols().InstallProtocolInterface(&handle, &EFI_UNICODE_COLLATION2_PROTOCOL_GUID, &TestCollation()));
}

BootTest::~BootTest() {
  // Runs after TearDown, whose releases therefore still find the bound table, and before
  // variableTable_ frees the bytes that SetupData points at.
  if (tableBound_) SetupData = savedSetupData_;
}

void BootTest::BindVariableTable(UINT32 count, const std::function<void(UINT32, VariableRecord&)>& fill) {
  // The head is the count and one offset per record, rounded up to 8 so that the records start
  // aligned: 24 entries take 100 bytes, which become 104.
  const UINTN head = (sizeof(UINT32) * (1 + count) + 7) & ~UINTN{7};
  variableTable_.assign(head + count * sizeof(VariableRecord), 0);
  auto* offsets = reinterpret_cast<UINT32*>(variableTable_.data());
  offsets[0] = count;
  for (UINT32 i = 0; i < count; ++i) {
    offsets[1 + i] = static_cast<UINT32>(head + i * sizeof(VariableRecord));
    auto* record = reinterpret_cast<VariableRecord*>(variableTable_.data() + offsets[1 + i]);
    const std::u16string name = u"Unused" + std::u16string(1, static_cast<char16_t>(u'A' + i));
    __builtin_memcpy(record->Name, name.c_str(), name.size() * 2);
    record->Guid = EFI_GLOBAL_VARIABLE;
    record->Size = 2;
    record->StoreFlags = kVariableUefi;
    fill(i, *record);
  }
  // A second call in the same test must not save the fixture's own table as the one to give back.
  if (!tableBound_) savedSetupData_ = SetupData;
  tableBound_ = true;
  SetupData.VariableTable = reinterpret_cast<CountedTable*>(variableTable_.data());
}

void BootTest::TearDown() {
  CloseHddSecurityNotify();
  BootOptions.Boot.Clear();
  BootOptions.Driver.Clear();
  ReleaseVariableCache();
  FreeVariableSnapshot();
  FirmwareTest::TearDown();
}

void BootTest::PutOption(const std::u16string& name, UINT32 attributes, const std::u16string& description,
                         const std::vector<UINT8>& paths, const std::vector<UINT8>& optional) {
  fake.Variables().Put(name, EFI_GLOBAL_VARIABLE, LoadOptionBytes(attributes, description, paths, optional));
}

void BootTest::PutOrder(const std::vector<UINT16>& order) {
  std::vector<UINT8> bytes;
  Append(bytes, order.data(), order.size() * 2);
  fake.Variables().Put(u"BootOrder", EFI_GLOBAL_VARIABLE, bytes);
}

std::vector<UINT16> BootTest::StoredOrder() {
  auto data = fake.Variables().Data(u"BootOrder", EFI_GLOBAL_VARIABLE);
  std::vector<UINT16> order(data ? data->size() / 2 : 0);
  if (data) __builtin_memcpy(order.data(), data->data(), order.size() * 2);
  return order;
}

std::vector<UINT8> LoadOptionBytes(UINT32 attributes, const std::u16string& description,
                                   const std::vector<UINT8>& paths, const std::vector<UINT8>& optional) {
  std::vector<UINT8> out;
  // Covers the path bytes alone; whatever follows them in the variable is the optional data.
  const UINT16 length = static_cast<UINT16>(paths.size());
  Append(out, &attributes, 4);
  Append(out, &length, 2);
  Append(out, description.c_str(), (description.size() + 1) * 2);
  out.insert(out.end(), paths.begin(), paths.end());
  out.insert(out.end(), optional.begin(), optional.end());
  return out;
}

std::vector<UINT8> Node(UINT8 type, UINT8 subType, std::vector<UINT8> payload) {
  // The length includes the 4-byte header and is stored low byte first: a payload of 2 bytes gives
  // 6, 0.
  const UINT16 length = static_cast<UINT16>(payload.size() + 4);
  std::vector<UINT8> node = {type, subType, static_cast<UINT8>(length), static_cast<UINT8>(length >> 8)};
  node.insert(node.end(), payload.begin(), payload.end());
  return node;
}

std::vector<UINT8> FileNode(const std::u16string& name) {
  std::vector<UINT8> payload;
  Append(payload, name.c_str(), (name.size() + 1) * 2);
  return Node(MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP, payload);
}

std::vector<UINT8> PathOf(std::initializer_list<std::vector<UINT8>> nodes) {
  std::vector<UINT8> path;
  for (const auto& node : nodes) path.insert(path.end(), node.begin(), node.end());
  path.insert(path.end(), {0x7F, 0xFF, 0x04, 0x00});
  return path;
}
