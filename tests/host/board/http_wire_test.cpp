// The transport's request and response handling without a network: which
// messages it refuses before anything is sent, and how the response reader
// copes with every framing when the bytes arrive one at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/http/http_request.h"
#include "board/http/http_response.h"

namespace {

struct Message {
  std::u16string Url = u"https://update.norv.example/firmware/index/release/board.idx";
  std::vector<std::pair<std::string, std::string>> Texts = {
      {"HostIP", "192.0.2.7"}, {"Accept", "*/*"}, {"Connection", "Keep-Alive"}, {"Host", "update.norv.example"}};
  EFI_HTTP_METHOD Method = EFI_HTTP_METHOD::Get;

  EFI_STATUS Compose(HttpsTarget& target, RequestText& text) {
    headers.clear();
    for (auto& [name, value] : Texts) {
      headers.push_back({reinterpret_cast<CHAR8*>(name.data()), reinterpret_cast<CHAR8*>(value.data())});
    }
    data = {.Method = Method, .Url = Url.data()};
    const EFI_HTTP_MESSAGE message = {.Data = {.Request = &data},
                                      .HeaderCount = headers.size(),
                                      .Headers = headers.data(),
                                      .BodyLength = 0,
                                      .Body = nullptr};
    return ComposeGetRequest(message, target, text);
  }

 private:
  std::vector<EFI_HTTP_HEADER> headers;
  EFI_HTTP_REQUEST_DATA data{};
};

TEST(HttpRequest, SendsTheClientsHeadersWithoutHostIp) {
  Message message;
  HttpsTarget target;
  RequestText text;
  ASSERT_EQ(message.Compose(target, text), EFI_SUCCESS);
  EXPECT_EQ(text.View(),
            "GET /firmware/index/release/board.idx HTTP/1.1\r\nAccept: */*\r\nConnection: Keep-Alive\r\n"
            "Host: update.norv.example\r\n\r\n");
  EXPECT_EQ(target.Name(), "update.norv.example");
  EXPECT_EQ(target.Address.Addr[0], 192);
  EXPECT_EQ(target.Address.Addr[3], 7);
}

TEST(HttpRequest, RefusesWhatItCannotSendSafely) {
  struct Case {
    const char* what;
    void (*change)(Message&);
    EFI_STATUS expected;
  };
  const Case cases[] = {
      {"plain http", [](Message& m) { m.Url = u"http://update.norv.example/a"; }, EFI_UNSUPPORTED},
      {"another port", [](Message& m) { m.Url = u"https://update.norv.example:8443/a"; }, EFI_UNSUPPORTED},
      {"a user part", [](Message& m) { m.Url = u"https://x@update.norv.example/a"; }, EFI_INVALID_PARAMETER},
      {"a blank in the path", [](Message& m) { m.Url = u"https://update.norv.example/a b"; }, EFI_INVALID_PARAMETER},
      {"a line break in the path", [](Message& m) { m.Url = u"https://update.norv.example/a\r\nX: y"; },
       EFI_INVALID_PARAMETER},
      {"Host names another server", [](Message& m) { m.Texts[3].second = "evil.example"; }, EFI_INVALID_PARAMETER},
      {"no Host", [](Message& m) { m.Texts.pop_back(); }, EFI_INVALID_PARAMETER},
      {"no HostIP", [](Message& m) { m.Texts.erase(m.Texts.begin()); }, EFI_INVALID_PARAMETER},
      {"HostIP not an address", [](Message& m) { m.Texts[0].second = "192.0.2.256"; }, EFI_INVALID_PARAMETER},
      {"HostIP with a tail", [](Message& m) { m.Texts[0].second = "192.0.2.7x"; }, EFI_INVALID_PARAMETER},
      {"a header value with a line break", [](Message& m) { m.Texts[1].second = "*/*\r\nX-Injected: 1"; },
       EFI_INVALID_PARAMETER},
      {"a header name with a colon", [](Message& m) { m.Texts[1].first = "Ac:cept"; }, EFI_INVALID_PARAMETER},
      {"not a GET", [](Message& m) { m.Method = EFI_HTTP_METHOD::Post; }, EFI_INVALID_PARAMETER},
      {"a request over the text's room", [](Message& m) { m.Texts[1].second = std::string(kRequestTextCapacity, 'a'); },
       EFI_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    Message message;
    c.change(message);
    HttpsTarget target;
    RequestText text;
    EXPECT_EQ(message.Compose(target, text), c.expected) << c.what;
  }
}

struct Reading {
  EFI_STATUS status = EFI_SUCCESS;
  bool done = false;
  UINT32 number = 0;
  std::string body;
  UINT64 announced = 0;
};

// Feeds the response one byte at a time, so that every boundary of every
// line and chunk falls between two calls, then ends the connection.
Reading Read(const std::string& response, UINTN capacity = 64) {
  std::vector<UINT8> buffer(capacity);
  HttpResponseReader reader(buffer);
  Reading reading;
  for (char c : response) {
    const UINT8 byte = static_cast<UINT8>(c);
    reading.status = reader.Take(ByteSpan(&byte, 1));
    if (EFI_ERROR(reading.status)) return reading;
  }
  if (!reader.Done()) reading.status = reader.Finish();
  reading.done = reader.Done();
  reading.number = reader.StatusNumber();
  reading.body.assign(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(reader.BodyLength()));
  reading.announced = reader.AnnouncedLength();
  return reading;
}

TEST(HttpResponse, ReadsEveryFraming) {
  struct Case {
    const char* what;
    std::string response;
    UINT32 number;
    std::string body;
  };
  const Case cases[] = {
      {"length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello-and-what-follows", 200, "hello"},
      {"chunks with extensions and a trailer",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n3;x=1\r\nhel\r\nA\r\nlo, world!\r\n0\r\nT: v\r\n\r\n", 200,
       "hello, world!"},
      {"end of connection", "HTTP/1.0 200 OK\r\nServer: t\r\n\r\nall of it", 200, "all of it"},
      {"an empty body by length", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", 404, ""},
      {"no body after 204", "HTTP/1.1 204 No Content\r\nContent-Length: 9\r\n\r\n", 204, ""},
      {"a status line without a reason", "HTTP/1.1 500\r\nContent-Length: 1\r\n\r\nx", 500, "x"},
  };
  for (const Case& c : cases) {
    const Reading reading = Read(c.response);
    EXPECT_EQ(reading.status, EFI_SUCCESS) << c.what;
    EXPECT_TRUE(reading.done) << c.what;
    EXPECT_EQ(reading.number, c.number) << c.what;
    EXPECT_EQ(reading.body, c.body) << c.what;
  }
  EXPECT_EQ(Read("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello").announced, 5U);
}

TEST(HttpResponse, RefusesMalformedAndOversizedResponses) {
  struct Case {
    const char* what;
    std::string response;
    EFI_STATUS expected;
  };
  const std::string longHead = "HTTP/1.1 200 OK\r\nX: " + std::string(kResponseHeadCapacity, 'a') + "\r\n\r\n";
  const Case cases[] = {
      {"not HTTP", "SSH-2.0-x\r\n\r\n", EFI_PROTOCOL_ERROR},
      {"a status of two digits", "HTTP/1.1 20 OK\r\n\r\n", EFI_PROTOCOL_ERROR},
      {"an interim status", "HTTP/1.1 100 Continue\r\n\r\n", EFI_PROTOCOL_ERROR},
      {"a head over its room", longHead, EFI_PROTOCOL_ERROR},
      {"a continuation line", "HTTP/1.1 200 OK\r\nA: b\r\n c\r\n\r\n", EFI_PROTOCOL_ERROR},
      {"two lengths that differ", "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n",
       EFI_PROTOCOL_ERROR},
      {"a length that is no number", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", EFI_PROTOCOL_ERROR},
      {"chunks and a length", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n",
       EFI_PROTOCOL_ERROR},
      {"a coded body", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n", EFI_UNSUPPORTED},
      {"a compressed body", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n", EFI_UNSUPPORTED},
      {"a chunk size that is not hex", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
       EFI_PROTOCOL_ERROR},
      {"a chunk without its line end", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nab\r\n",
       EFI_PROTOCOL_ERROR},
      {"a bare line feed", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\nab", EFI_PROTOCOL_ERROR},
      {"a body over the buffer", "HTTP/1.1 200 OK\r\nContent-Length: 65\r\n\r\n" + std::string(65, 'b'),
       EFI_BUFFER_TOO_SMALL},
      {"chunks over the buffer",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n41\r\n" + std::string(65, 'b') + "\r\n0\r\n\r\n",
       EFI_BUFFER_TOO_SMALL},
      {"a body cut short", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nshort", EFI_PROTOCOL_ERROR},
      {"chunks cut short", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n9\r\nshort", EFI_PROTOCOL_ERROR},
      {"a head cut short", "HTTP/1.1 200 OK\r\nContent-Le", EFI_PROTOCOL_ERROR},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.response).status, c.expected) << c.what;
}

}  // namespace
