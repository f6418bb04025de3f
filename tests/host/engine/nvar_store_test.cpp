#include "engine/nvar_store.h"

#include <gtest/gtest.h>

#include "tests/host/engine/nvar_builder.h"

namespace {

using Bytes = std::vector<UINT8>;

constexpr EFI_GUID kSetupGuid = {0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};
constexpr EFI_GUID kOtherGuid = {0x11111111, 0x2222, 0x3333, {4, 5, 6, 7, 8, 9, 10, 11}};

struct Store {
  explicit Store(Bytes bytes) : area(std::move(bytes)) {
    descriptor.Area = ByteSpan(area);
    InitNvarStore(descriptor, 0, 1);
  }
  std::optional<Bytes> Find(std::u16string_view name, const EFI_GUID& guid) const {
    std::u16string text(name);
    UINTN size = 0;
    if (FindNvarVariable(text.c_str(), &guid, &size, nullptr, descriptor) != EFI_BUFFER_TOO_SMALL) {
      return std::nullopt;
    }
    Bytes out(size);
    EXPECT_EQ(FindNvarVariable(text.c_str(), &guid, &size, out.data(), descriptor), EFI_SUCCESS);
    return out;
  }
  Bytes area;
  NvarStoreDescriptor descriptor{};
};

TEST(NvarStore, FindsEachFormOfRecord) {
  NvarBuilder b;
  b.Add(u"Setup", kSetupGuid, {1, 2, 3});
  b.Add(u"Ascii", kSetupGuid, {4}, {.ascii = true});
  b.Add(u"Indexed", kOtherGuid, {5, 6}, {.inlineGuid = false});
  b.Add(u"Second", kSetupGuid, {7}, {.inlineGuid = false});
  b.Add(u"Summed", kSetupGuid, {8, 9}, {.checksum = true});
  const Store s(b.Build());
  EXPECT_EQ(s.Find(u"Setup", kSetupGuid), (Bytes{1, 2, 3}));
  EXPECT_EQ(s.Find(u"Ascii", kSetupGuid), (Bytes{4}));
  // GUID index 1 sits 32 bytes before the end: the table grows downward.
  EXPECT_EQ(s.Find(u"Indexed", kOtherGuid), (Bytes{5, 6}));
  EXPECT_EQ(s.Find(u"Second", kSetupGuid), (Bytes{7}));
  EXPECT_EQ(s.Find(u"Summed", kSetupGuid), (Bytes{8, 9}));
  EXPECT_FALSE(s.Find(u"Setup", kOtherGuid));
  EXPECT_FALSE(s.Find(u"Setu", kSetupGuid));
  EXPECT_FALSE(s.Find(u"Setupx", kSetupGuid));
}

TEST(NvarStore, UpdatesChainToTheLastRecord) {
  NvarBuilder b;
  const UINTN first = b.Add(u"Setup", kSetupGuid, {1, 1});
  b.Add(u"Other", kSetupGuid, {2});
  const UINTN second = b.Update(first, {3, 3});
  b.Update(second, {4, 4, 4});
  EXPECT_EQ(Store(b.Build()).Find(u"Setup", kSetupGuid), (Bytes{4, 4, 4}));

  // A link into erased space ends the chain at the record before it.
  NvarBuilder broken;
  const UINTN only = broken.Add(u"Setup", kSetupGuid, {1});
  broken.Update(only, {2});
  broken.Bytes()[broken.Bytes().size() - 11] = 'X';  // the update's signature
  EXPECT_EQ(Store(broken.Build()).Find(u"Setup", kSetupGuid), (Bytes{1}));
}

TEST(NvarStore, DamagedRecordsAreSkippedOrEndTheWalk) {
  NvarBuilder b;
  b.Add(u"Bad", kSetupGuid, {1}, {.checksum = true, .badChecksum = true});
  b.Add(u"Good", kSetupGuid, {2});
  const Store s(b.Build());
  EXPECT_FALSE(s.Find(u"Bad", kSetupGuid));
  EXPECT_EQ(s.Find(u"Good", kSetupGuid), (Bytes{2}));

  NvarBuilder erased;
  erased.Add(u"Before", kSetupGuid, {1});
  erased.Erased(64);
  erased.Add(u"After", kSetupGuid, {2});
  const Store e(erased.Build());
  EXPECT_EQ(e.Find(u"Before", kSetupGuid), (Bytes{1}));
  EXPECT_FALSE(e.Find(u"After", kSetupGuid));
}

TEST(NvarStore, RecordsThatDoNotAddUpAreUnusable) {
  struct Case {
    const char* what;
    UINTN at;
    std::vector<UINT8> bytes;
  };
  NvarBuilder b;
  b.Add(u"Setup", kSetupGuid, {1, 2}, {.inlineGuid = false});
  const Bytes good = b.Build();
  const UINTN size = good[4];
  const Case cases[] = {
      {"size past the area", 4, {0xF0, 0x00}},        {"size of a bare header", 4, {10, 0}},
      {"link shorter than the record", 6, {4, 0, 0}}, {"link out of the area", 6, {0xF0, 0x00, 0x00}},
      {"GUID index beyond the table", 10, {9}},       {"name without its end", size - 4, {'x', 0}},
  };
  for (const Case& c : cases) {
    Bytes damaged = good;
    std::ranges::copy(c.bytes, damaged.begin() + c.at);
    if (std::string_view(c.what) == "name without its end") {
      for (UINTN i = 11; i < size; ++i) damaged[i] = 'x';
    }
    const Store s(damaged);
    EXPECT_FALSE(s.Find(u"Setup", kSetupGuid)) << c.what;
  }
  EXPECT_EQ(Store(good).Find(u"Setup", kSetupGuid), (Bytes{1, 2}));
}

TEST(NvarStore, ArgumentsAndSizes) {
  NvarBuilder b;
  b.Add(u"Setup", kSetupGuid, {1, 2, 3});
  const Store s(b.Build());
  UINTN size = 2;
  UINT8 small[2];
  EXPECT_EQ(FindNvarVariable(u"Setup", &kSetupGuid, &size, small, s.descriptor), EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, 3u);
  size = 1;
  EXPECT_EQ(FindNvarVariable(u"Setup", &kSetupGuid, &size, nullptr, s.descriptor), EFI_INVALID_PARAMETER);
  EXPECT_EQ(FindNvarVariable(nullptr, &kSetupGuid, &size, small, s.descriptor), EFI_INVALID_PARAMETER);
  const Store empty(Bytes(40, 0xFF));
  EXPECT_EQ(empty.descriptor.End, 0u);
  size = 0;
  EXPECT_EQ(FindNvarVariable(u"Setup", &kSetupGuid, &size, nullptr, empty.descriptor), EFI_NOT_FOUND);
}

}  // namespace
