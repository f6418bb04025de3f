#include "update/net/https_get.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/board/address_config.h"
#include "platform/board/platform_http.h"
#include "tests/firmware/firmware_test.h"
#include "update/net/configure_ip.h"
#include "update/netclient.h"

namespace {

// The board's transport as a script: it records the request and answers
// with a status and a body, written into the offered buffer or handed back
// as a pool block of its own.
struct ScriptedTransport {
  PLATFORM_HTTP_PROTOCOL Protocol{.SendReceive = &Answer};
  EFI_STATUS Result = EFI_SUCCESS;
  EFI_HTTP_STATUS_CODE Status = EFI_HTTP_STATUS_CODE::Status200Ok;
  std::string Body;
  bool OwnBody = false;
  std::u16string Url;
  std::vector<std::pair<std::string, std::string>> Headers;

  static EFI_STATUS EFIAPI Answer(PLATFORM_HTTP_PROTOCOL* self, EFI_HTTP_MESSAGE* request, EFI_HTTP_MESSAGE* response) {
    auto* script = reinterpret_cast<ScriptedTransport*>(self);
    script->Url = request->Data.Request->Url;
    for (UINTN i = 0; i < request->HeaderCount; ++i) {
      script->Headers.emplace_back(request->Headers[i].FieldName, request->Headers[i].FieldValue);
    }
    if (EFI_ERROR(script->Result)) return script->Result;
    response->Data.Response->StatusCode = script->Status;
    if (script->OwnBody) response->Body = AllocatePoolBlock(script->Body.size() + 1);
    __builtin_memcpy(response->Body, script->Body.data(), script->Body.size());
    response->BodyLength = script->Body.size();
    return EFI_SUCCESS;
  }
};

class HttpsGetTest : public FirmwareTest {
 protected:
  ScriptedTransport transport;
  EFI_HANDLE handle = nullptr;

  void SetUp() override {
    ASSERT_EQ(BootServices().InstallProtocolInterface(&handle, &PLATFORM_HTTP_PROTOCOL_GUID, EFI_NATIVE_INTERFACE,
                                                      &transport.Protocol),
              EFI_SUCCESS);
  }
  EFI_STATUS Get(UINT8** body, UINTN* size) {
    const HttpsRequest request = {
        .Url = u"https://update.norv.example/idx.txt", .HostAddress = "192.0.2.80", .HostName = "update.norv.example"};
    return SendReceive(request, body, size);
  }
};

TEST_F(HttpsGetTest, RequestCarriesTheHeadersInOrder) {
  transport.Body = "hello";
  UINT8* body = nullptr;
  UINTN size = 0;
  ASSERT_EQ(Get(&body, &size), EFI_SUCCESS);
  PoolPtr<UINT8> owned(body);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(body), size), "hello");
  EXPECT_EQ(transport.Url, u"https://update.norv.example/idx.txt");
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"HostIP", "192.0.2.80"}, {"Accept", "*/*"}, {"Connection", "Keep-Alive"}, {"Host", "update.norv.example"}};
  EXPECT_EQ(transport.Headers, expected);
}

TEST_F(HttpsGetTest, StatusMapping) {
  const std::pair<EFI_HTTP_STATUS_CODE, EFI_STATUS> rows[] = {
      {EFI_HTTP_STATUS_CODE::Status200Ok, EFI_SUCCESS},
      {EFI_HTTP_STATUS_CODE::Status202Accepted, EFI_SUCCESS},
      {EFI_HTTP_STATUS_CODE::Status404NotFound, EFI_NOT_FOUND},
      {EFI_HTTP_STATUS_CODE::Status500InternalServerError, EFI_INVALID_PARAMETER},
      {EFI_HTTP_STATUS_CODE::Status302Found, EFI_INVALID_PARAMETER},
  };
  for (const auto& [status, expected] : rows) {
    transport.Status = status;
    transport.OwnBody = status == EFI_HTTP_STATUS_CODE::Status202Accepted;
    UINT8 buffer[16];
    UINT8* body = buffer;
    UINTN size = sizeof(buffer);
    EXPECT_EQ(Get(&body, &size), expected) << static_cast<UINT32>(status);
  }
}

TEST_F(HttpsGetTest, EarlierErrorsAreKept) {
  transport.Body = std::string(40, 'x');
  UINT8 buffer[16] = {};
  UINT8* body = buffer;
  UINTN size = sizeof(buffer);
  EXPECT_EQ(Get(&body, &size), EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, 40u);
  EXPECT_EQ(buffer[0], 0);
  transport.Result = EFI_SECURITY_VIOLATION;  // an untrusted certificate
  body = nullptr;
  EXPECT_EQ(Get(&body, &size), EFI_SECURITY_VIOLATION);
  EXPECT_EQ(body, nullptr);
}

TEST_F(HttpsGetTest, WithoutTransportNothingIsSent) {
  ASSERT_EQ(BootServices().UninstallProtocolInterface(handle, &PLATFORM_HTTP_PROTOCOL_GUID, &transport.Protocol),
            EFI_SUCCESS);
  UINT8* body = nullptr;
  UINTN size = 0;
  EXPECT_TRUE(EFI_ERROR(Get(&body, &size)));
}

TEST_F(HttpsGetTest, IndexIsFetchedAndParsed) {
  transport.Body = "<version>102</version>\r\n<release-date>01/02/2025</release-date>\r\n<path>\\fw\\R102.zip\r\n";
  HTTPInstance instance;
  ASSERT_EQ(HTTP_GetIdx(instance, {192, 0, 2, 80}, "update.norv.example", "/board/idx.txt"), EFI_SUCCESS);
  EXPECT_EQ(transport.Url, u"https://update.norv.example/board/idx.txt");
  EXPECT_EQ(instance.IndexCount, 1u);
  EXPECT_EQ(instance.Index[0].Version, 102u);
  // A path that does not fit or carries a control character is refused, not cut.
  transport.Url.clear();
  EXPECT_EQ(HTTP_GetIdx(instance, {}, "update.norv.example", std::string(128, 'p')), EFI_INVALID_PARAMETER);
  EXPECT_EQ(HTTP_GetIdx(instance, {}, "update.norv.example", "/idx.txt\r\nX: y"), EFI_INVALID_PARAMETER);
  EXPECT_TRUE(transport.Url.empty());
}

struct RecordedAddress {
  static inline std::u16string Station, Mask, Gateway, Dns;
  static inline UINTN Mode = 0, Cards = 0;
  static EFI_STATUS EFIAPI Set(UINTN mode, UINTN* cards, CHAR16* station, CHAR16* mask, CHAR16* gateway, BOOLEAN,
                               CHAR16* dns) {
    Mode = mode;
    Cards = *cards;
    Station = station;
    Mask = mask;
    Gateway = gateway;
    Dns = dns;
    return EFI_SUCCESS;
  }
};

TEST_F(HttpsGetTest, FixedAddressGoesToTheBoardAsTexts) {
  EXPECT_EQ(ConfigureIP({192, 0, 2, 10}, {255, 255, 255, 0}, {192, 0, 2, 1}), EFI_NOT_FOUND);
  ADDRESS_CONFIG_PROTOCOL setup{.SetAddress = RecordedAddress::Set};
  EFI_HANDLE board = nullptr;
  ASSERT_EQ(
      BootServices().InstallProtocolInterface(&board, &ADDRESS_CONFIG_PROTOCOL_GUID, EFI_NATIVE_INTERFACE, &setup),
      EFI_SUCCESS);
  EXPECT_EQ(ConfigureIP({192, 0, 2, 10}, {255, 255, 255, 0}, {192, 0, 2, 1}), EFI_SUCCESS);
  EXPECT_EQ(RecordedAddress::Mode, 1u);
  EXPECT_EQ(RecordedAddress::Cards, ~UINTN{0});
  EXPECT_EQ(RecordedAddress::Station, u"192.0.2.10");
  EXPECT_EQ(RecordedAddress::Mask, u"255.255.255.0");
  EXPECT_EQ(RecordedAddress::Gateway, u"192.0.2.1");
  EXPECT_EQ(RecordedAddress::Dns, u"");
  ASSERT_EQ(BootServices().UninstallProtocolInterface(board, &ADDRESS_CONFIG_PROTOCOL_GUID, &setup), EFI_SUCCESS);
}

TEST(HttpTextTest, DottedQuads) {
  const std::pair<const char16_t*, std::optional<Ipv4Address>> rows[] = {
      {u"255.255.255.255", Ipv4Address{255, 255, 255, 255}},
      {u" \t10.0.0.1\r\n", Ipv4Address{10, 0, 0, 1}},
      {u"256.1.1.1", std::nullopt},
      {u"1.2.3", std::nullopt},
      {u"1..2.3", std::nullopt},
      {u"1.2.3.4a", std::nullopt},
      {u"", std::nullopt},
  };
  for (const auto& [text, expected] : rows) {
    EXPECT_EQ(ParseDottedQuad(text), expected);
    Ipv4Address out = {9, 9, 9, 9};
    EXPECT_EQ(HTTP_StrToIp(text, &out), EFI_SUCCESS);
    EXPECT_EQ(out, expected.value_or(Ipv4Address{9, 9, 9, 9}));
  }
  EXPECT_EQ(std::string(FormatAddress({192, 0, 2, 5}).data()), "192.0.2.5");
}

}  // namespace
