#include "engine/hii_varstore.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/owned.h"
#include "tests/host/engine/hii_fixture.h"

namespace {

using Bytes = std::vector<UINT8>;

Bytes Take(UINT8* buffer, UINTN size) {
  PoolPtr<UINT8> owned(buffer);
  return buffer == nullptr ? Bytes() : Bytes(buffer, buffer + size);
}

TEST_F(HiiVarStoreTest, BlockWriteReachesTheRouterAsOneNumber) {
  const UINT8 bytes[] = {0x34, 0x12};
  ASSERT_EQ(WriteHiiVarStore(Record(u"Setup", 2), bytes, 2), EFI_SUCCESS);
  ASSERT_EQ(routed.size(), 1u);
  EXPECT_EQ(routed[0], Header(u"Setup") + u"&OFFSET=0&WIDTH=2&VALUE=1234");
  EXPECT_NE(routed[0].find(u"&NAME=00530065007400750070&PATH="), std::u16string::npos);
  EXPECT_EQ(flagSeen, 1);
}

TEST_F(HiiVarStoreTest, ReadAlwaysGivesWidthBytes) {
  struct Case {
    std::u16string_view value;
    UINT16 width;
    Bytes bytes;
  };
  const Case cases[] = {
      {u"1234", 2, {0x34, 0x12}}, {u"abc", 4, {0xBC, 0x0A, 0, 0}}, {u"5", 3, {0x05, 0, 0}},
      {u"", 2, {0, 0}},           {u"aabbccdd", 2, {0xDD, 0xCC}},
  };
  for (const Case& c : cases) {
    response = Header(u"Setup") + u"&OFFSET=0&WIDTH=2&VALUE=" + std::u16string(c.value);
    UINT8* buffer = nullptr;
    ASSERT_EQ(ReadHiiVarStore(Record(u"Setup", c.width), &buffer, 0, c.width), EFI_SUCCESS);
    EXPECT_EQ(Take(buffer, c.width), c.bytes);
  }
  EXPECT_EQ(requests.back(), Header(u"Setup") + u"&OFFSET=0&WIDTH=2");
  EXPECT_EQ(flagSeen, 1);
  EXPECT_EQ(handleSeen, kPackageList);
}

TEST_F(HiiVarStoreTest, BlockRoundTripsThroughTheStrings) {
  for (UINT16 width : {1, 2, 5, 16}) {
    Bytes value(width);
    for (UINTN i = 0; i < width; ++i) value[i] = static_cast<UINT8>(0xF0 - 7 * i);
    ASSERT_EQ(WriteHiiVarStore(Record(u"Store", width), value.data(), width), EFI_SUCCESS);
    response = routed.back();
    UINT8* buffer = nullptr;
    ASSERT_EQ(ReadHiiVarStore(Record(u"Store", width), &buffer, 0, width), EFI_SUCCESS);
    EXPECT_EQ(Take(buffer, width), value) << width;
  }
}

TEST_F(HiiVarStoreTest, MalformedOrFailedAnswersLeaveTheBufferAlone) {
  const std::u16string answers[] = {
      u"GUID=00&NAME=00&OFFSET=0&WIDTH=2&VALUE=1234",
      Header(u"Setup") + u"&OFFSET=0&WIDTH=2",
      u"",
  };
  for (const std::u16string& text : answers) {
    response = text;
    UINT8* buffer = nullptr;
    EXPECT_EQ(ReadHiiVarStore(Record(u"Setup", 2), &buffer, 0, 2), EFI_NOT_FOUND);
    EXPECT_EQ(buffer, nullptr);
  }
  answer = EFI_DEVICE_ERROR;
  UINT8* buffer = nullptr;
  EXPECT_EQ(ReadHiiVarStore(Record(u"Setup", 2), &buffer, 0, 2), EFI_DEVICE_ERROR);
  EXPECT_EQ(WriteHiiVarStore(Record(u"Setup", 2), reinterpret_cast<const UINT8*>("ab"), 2), EFI_DEVICE_ERROR);
  EXPECT_EQ(buffer, nullptr);
}

TEST_F(HiiVarStoreTest, NameValueStoreAsksItsDriver) {
  response = Header(u"Mode") + u"&Modes=FFFF&Mode=0102&";
  UINT8* buffer = nullptr;
  ASSERT_EQ(ReadHiiVarStore(Record(u"Mode", 2, kVariableNameValue), &buffer, 0, 2), EFI_SUCCESS);
  EXPECT_EQ(Take(buffer, 2), (Bytes{0x02, 0x01}));
  EXPECT_EQ(requests.back(), Header(u"Mode") + u"&Mode");

  const CHAR16 text[6] = u"Hi!";
  ASSERT_EQ(WriteHiiVarStore(Record(u"Text", 12, kVariableNameValue), reinterpret_cast<const UINT8*>(text), 12),
            EFI_SUCCESS);
  EXPECT_EQ(routed.back(), Header(u"Text") + u"&Text=004800690021&");
  response = routed.back();
  ASSERT_EQ(ReadHiiVarStore(Record(u"Text", 12, kVariableNameValue), &buffer, 0, 12), EFI_SUCCESS);
  EXPECT_EQ(Take(buffer, 12), (Bytes{'H', 0, 'i', 0, '!', 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(HiiVarStoreTest, UndiStoreIsNeverWritten) {
  VariableRecord record = Record(u"UndiNVData", 4);
  record.Guid = kUndiNvDataGuid;
  const UINT8 bytes[4] = {1, 2, 3, 4};
  EXPECT_EQ(WriteHiiVarStore(record, bytes, 4), EFI_SUCCESS);
  EXPECT_TRUE(routed.empty());
}

TEST_F(HiiVarStoreTest, HeaderAndBlockNameStrings) {
  CHAR16* text = nullptr;
  UINTN size = 0;
  ASSERT_EQ(BuildConfigHdr(Record(u"Setup", 2), &text, &size), EFI_SUCCESS);
  ASSERT_EQ(AppendBlockName(&text, &size, 0x1C0, 0x10), EFI_SUCCESS);
  PoolPtr<CHAR16> owned(text);
  const std::u16string expected = Header(u"Setup") + u"&OFFSET=1c0&WIDTH=10";
  EXPECT_EQ(std::u16string(text), expected);
  EXPECT_EQ(size, (expected.size() + 1) * 2);

  VariableRecord foreign = Record(u"Setup", 2);
  foreign.HiiHandle = 0x77;
  EXPECT_EQ(BuildConfigHdr(foreign, &text, &size), EFI_NOT_FOUND);
}

TEST_F(HiiVarStoreTest, PathLeadsToItsHandle) {
  EFI_HANDLE found = nullptr;
  ASSERT_EQ(ConfigPathToDevicePath((Header(u"Setup") + u"&OFFSET=0").c_str(), &found), EFI_SUCCESS);
  EXPECT_EQ(found, driver);
  const std::u16string refused[] = {u"GUID=00&NAME=00", u"GUID=00&NAME=00&PATH=7fff", u"GUID=00&NAME=00&PATH=0004",
                                    u"GUID=00&NAME=00&PATH=01041400", u"GUID=00&NAME=00&PATH=09010400"};
  for (const std::u16string& text : refused) {
    EXPECT_EQ(ConfigPathToDevicePath(text.c_str(), &found), EFI_NOT_FOUND) << std::string(text.begin(), text.end());
  }
}

}  // namespace

namespace {

// The browser's copy of a varstore and the router's block conversion, kept
// for the life of the test program: the engine keeps the protocols it found.
struct BrowserDataModel {
  std::u16string current = u"OFFSET=0&WIDTH=2&VALUE=0102&OFFSET=4&WIDTH=1&VALUE=07";
  std::u16string request;
  std::vector<UINT8> block;
  std::u16string set;
};
BrowserDataModel model;

EFI_STATUS EFIAPI ModelBrowserCallback(const EFI_FORM_BROWSER2_PROTOCOL*, UINTN* size, CHAR16* data, BOOLEAN retrieve,
                                       const EFI_GUID*, const CHAR16*) {
  if (!retrieve) {
    model.set.assign(data, *size / sizeof(CHAR16) - 1);
    return EFI_SUCCESS;
  }
  const UINTN needed = model.current.size() * sizeof(CHAR16);
  if (data == nullptr || *size < needed) {
    *size = needed;
    return EFI_BUFFER_TOO_SMALL;
  }
  std::ranges::copy(model.current, data);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ModelBlockToConfig(const EFI_HII_CONFIG_ROUTING_PROTOCOL*, const CHAR16* request, const UINT8* block,
                                     UINTN size, CHAR16** config, CHAR16**) {
  model.request = request;
  model.block.assign(block, block + size);
  const std::u16string answer = model.request + u"&VALUE=0A0B";
  *config = static_cast<CHAR16*>(AllocatePoolBlock((answer.size() + 1) * sizeof(CHAR16)));
  std::ranges::copy(answer, *config);
  (*config)[answer.size()] = 0;
  return EFI_SUCCESS;
}

EFI_FORM_BROWSER2_PROTOCOL modelBrowser = {.SendForm = nullptr, .BrowserCallback = ModelBrowserCallback};
EFI_HII_CONFIG_ROUTING_PROTOCOL modelRouting = {.ExtractConfig = nullptr,
                                                .ExportConfig = nullptr,
                                                .RouteConfig = nullptr,
                                                .BlockToConfig = ModelBlockToConfig,
                                                .ConfigToBlock = nullptr,
                                                .GetAltConfig = nullptr};

TEST_F(HiiVarStoreTest, BrowserDataTakesTheBlockInThePlaceOfItsValues) {
  EFI_HANDLE browserHandle = nullptr;
  EFI_HANDLE routingHandle = nullptr;
  ASSERT_EQ(fake.Protocols().InstallProtocolInterface(&browserHandle, &EFI_FORM_BROWSER2_PROTOCOL_GUID, &modelBrowser),
            EFI_SUCCESS);
  ASSERT_EQ(
      fake.Protocols().InstallProtocolInterface(&routingHandle, &EFI_HII_CONFIG_ROUTING_PROTOCOL_GUID, &modelRouting),
      EFI_SUCCESS);
  const UINT8 block[] = {0x0B, 0x0A};
  ASSERT_EQ(SetBrowserData(sizeof(block), block, &kStoreGuid, u"Store"), EFI_SUCCESS);
  EXPECT_EQ(model.request,
            u"GUID=00000000000000000000000000000000&NAME=0000&PATH=00&OFFSET=0&WIDTH=2&OFFSET=4&WIDTH=1");
  EXPECT_EQ(model.block, (std::vector<UINT8>{0x0B, 0x0A}));
  EXPECT_EQ(model.set, model.request + u"&VALUE=0A0B");
}

}  // namespace
