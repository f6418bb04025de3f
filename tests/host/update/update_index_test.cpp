#include "update/update_index.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/firmware/firmware_test.h"
#include "update/netclient.h"

namespace {

std::string Release(const std::string& version, const std::string& date, const std::string& path) {
  return "<version>" + version + "</version>\r\n<release-date>\t" + date + "</release-date>\r\n<path> " + path + "\r\n";
}

struct Expected {
  UINT8 count;
  UINT64 version;
  UINT16 year;
  UINT8 month;
  UINT8 day;
  std::u16string directory;
  std::u16string name;
};

struct Row {
  const char* name;
  std::string text;
  Expected entry0;
};

std::string TwentyOneReleases() {
  std::string text;
  for (int i = 1; i <= 21; ++i) text += Release(std::to_string(100 + i), "01/01/2020", "\\fw\\R" + std::to_string(i));
  return text;
}

const std::u16string kNone;

std::vector<Row> Rows() {
  return {
      {"newest in the middle",
       Release("0602", "01/02/2019", "\\fw\\A.zip") + Release("0607", "08/03/2019", "\\firmware\\a\\B.zip") +
           Release("0604", "05/06/2019", "\\fw\\C.zip"),
       {3, 607, 19, 2, 1, u"\\firmware\\a", u"B.zip"}},
      {"lines ending in LF only",
       "<version>0607\n<release-date>08/03/2019\n<path> \\firmware\\a\\B.zip\n",
       {1, 607, 19, 3, 8, u"\\firmware\\a", u"B.zip"}},
      {"no LF at the end",
       "<version>0607\r\n<release-date>08/03/2019\r\n<path> \\firmware\\a\\B.zip",
       {1, 607, 19, 3, 8, u"\\firmware\\a", u"B.zip"}},
      {"separator beyond the path line",
       "<version>0700\r\n<release-date>08/03/2019\r\n<path> B.zip\r\n\\later\\x\r\n",
       {0, kEmptyIndexVersion, 0, 0, 0, kNone, kNone}},
      {"a newer release without a path is passed over",
       Release("0602", "01/02/2019", "\\fw\\A.zip") + Release("0900", "01/01/2020", "nothing here") +
           Release("0603", "01/03/2019", "\\fw\\D.zip"),
       {2, 603, 19, 2, 1, u"\\fw", u"D.zip"}},
      {"text cut before the last path",
       Release("0602", "01/02/2019", "\\fw\\A.zip") + "<version>0900\r\n<release-date>01/01/2020\r\n",
       {1, 602, 19, 2, 1, u"\\fw", u"A.zip"}},
      {"no version tag",
       "<release-date>01/02/2019\r\n<path> \\fw\\A.zip\r\n",
       {0, kEmptyIndexVersion, 0, 0, 0, kNone, kNone}},
      {"slashes, blanks and tabs",
       "<version> \t0610\r\n<release-date>  31/12/2024\r\n<path>\t \t/fw/r/C.CAP\r\n",
       {1, 610, 24, 12, 31, u"/fw/r", u"C.CAP"}},
      {"mixed separators", Release("0610", "01/01/2021", "\\fw/sub\\X.zip"), {1, 610, 21, 1, 1, u"\\fw/sub", u"X.zip"}},
      {"file in the root", Release("0610", "01/01/2021", "\\R.zip"), {1, 610, 21, 1, 1, u"", u"R.zip"}},
      {"path without a file name",
       Release("0610", "01/01/2021", "\\fw\\"),
       {0, kEmptyIndexVersion, 0, 0, 0, kNone, kNone}},
      {"version beyond 64 bits",
       Release("123456789012345678901", "01/01/2021", "\\fw\\A.zip"),
       {0, kEmptyIndexVersion, 0, 0, 0, kNone, kNone}},
      {"fewer digits, higher version",
       Release("99", "01/01/2021", "\\a\\A") + Release("0100", "01/01/2021", "\\b\\B"),
       {2, 100, 21, 1, 1, u"\\b", u"B"}},
      {"control character in the path",
       Release("0610", "01/01/2021", std::string("\\fw\\\0A.zip", 10)),
       {0, kEmptyIndexVersion, 0, 0, 0, kNone, kNone}},
      {"date without separators", Release("0610", "2019", "\\fw\\A.zip"), {1, 610, 0, 0, 0, u"\\fw", u"A.zip"}},
      {"a 21st release is not read", TwentyOneReleases(), {20, 120, 20, 1, 1, u"\\fw", u"R20"}},
  };
}

std::u16string Text(const PoolPtr<CHAR16>& text) { return text ? std::u16string(text.Get()) : std::u16string(); }

class UpdateIndex : public FirmwareTest {
 protected:
  // Blocks taken since the test began.
  UINTN LiveBlocks() { return fake.Pool().LiveBlocks() - baseline_; }

  UINTN baseline_ = fake.Pool().LiveBlocks();
};

TEST_F(UpdateIndex, ReadsEntriesAndPutsTheNewestFirst) {
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.name);
    {
      HTTPInstance instance;
      const ByteSpan text(reinterpret_cast<const UINT8*>(row.text.data()), row.text.size());
      ASSERT_EQ(AnalyzeIdx(instance, text), EFI_SUCCESS);
      const IndexEntry& newest = instance.Index[0];
      EXPECT_EQ(instance.IndexCount, row.entry0.count);
      EXPECT_EQ(newest.Version, row.entry0.version);
      EXPECT_EQ(newest.Year, row.entry0.year);
      EXPECT_EQ(newest.Month, row.entry0.month);
      EXPECT_EQ(newest.Day, row.entry0.day);
      EXPECT_EQ(Text(newest.ROMPath), row.entry0.directory);
      EXPECT_EQ(Text(newest.Name), row.entry0.name);
      for (UINT8 i = 0; i < instance.IndexCount; ++i) {
        EXPECT_TRUE(instance.Index[i].Name && instance.Index[i].ROMPath) << "entry " << int{i};
      }
      for (size_t i = instance.IndexCount; i < kIndexEntryLimit; ++i) {
        EXPECT_FALSE(instance.Index[i].Name) << "entry " << i;
      }
    }
    EXPECT_EQ(LiveBlocks(), 0u);
  }
}

TEST_F(UpdateIndex, LaterEntriesKeepTheirOwnValues) {
  const std::string text = Release("0602", "01/02/2019", "\\fw\\A.zip") +
                           Release("0607", "08/03/2019", "\\firmware\\a\\B.zip") +
                           Release("0604", "05/06/2019", "\\fw\\C.zip");
  HTTPInstance instance;
  ASSERT_EQ(AnalyzeIdx(instance, ByteSpan(reinterpret_cast<const UINT8*>(text.data()), text.size())), EFI_SUCCESS);
  EXPECT_EQ(instance.Index[1].Version, 607u);
  EXPECT_EQ(instance.Index[1].Day, 8);
  EXPECT_EQ(instance.Index[1].Month, 3);
  EXPECT_EQ(instance.Index[1].Year, 19);
  EXPECT_EQ(Text(instance.Index[2].Name), u"C.zip");
  EXPECT_EQ(instance.Index[2].Version, 604u);
}

TEST_F(UpdateIndex, OutOfMemoryListsNoRelease) {
  const std::string text = Release("0602", "01/02/2019", "\\fw\\A.zip") + Release("0607", "08/03/2019", "\\b\\B.zip");
  {
    HTTPInstance instance;
    fake.FailAllocation(3);  // the second entry's directory
    EXPECT_EQ(AnalyzeIdx(instance, ByteSpan(reinterpret_cast<const UINT8*>(text.data()), text.size())),
              EFI_OUT_OF_RESOURCES);
    EXPECT_EQ(instance.IndexCount, 0);
    EXPECT_EQ(instance.Index[0].Version, kEmptyIndexVersion);
    EXPECT_FALSE(instance.Index[0].Name);
  }
  EXPECT_EQ(LiveBlocks(), 0u);
}

}  // namespace
