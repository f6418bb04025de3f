#include "update/net/dns_message.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<UINT8> Response(const DnsQuery& query, std::initializer_list<std::vector<UINT8>> answers) {
  std::vector<UINT8> bytes(query.View().begin(), query.View().end());
  bytes[2] = 0x81;
  bytes[3] = 0x80;
  bytes[7] = static_cast<UINT8>(answers.size());
  for (const auto& answer : answers) bytes.insert(bytes.end(), answer.begin(), answer.end());
  return bytes;
}

std::vector<UINT8> Record(UINT16 type, std::vector<UINT8> data) {
  std::vector<UINT8> record = {0xC0, 0x0C, static_cast<UINT8>(type >> 8),  static_cast<UINT8>(type), 0, 1, 0, 0, 0x0E,
                               0x10, 0,    static_cast<UINT8>(data.size())};
  record.insert(record.end(), data.begin(), data.end());
  return record;
}

TEST(DnsMessageTest, QueryWireFormat) {
  const auto built = BuildDnsQuery(0xBEEF, "update.norv.example");
  ASSERT_TRUE(built.has_value());
  const DnsQuery query = built.value_or(DnsQuery{});
  const std::vector<UINT8> expected = {0xBE, 0xEF, 0x01, 0x00, 0,   1,   0, 0,   0,   0,   0,   0, 6,
                                       'u',  'p',  'd',  'a',  't', 'e', 4, 'n', 'o', 'r', 'v', 7, 'e',
                                       'x',  'a',  'm',  'p',  'l', 'e', 0, 0,   1,   0,   1};
  EXPECT_TRUE(std::ranges::equal(query.View(), expected));
  const auto single = BuildDnsQuery(1, "localhost");
  ASSERT_TRUE(single.has_value());
  EXPECT_EQ(single.value_or(DnsQuery{}).View()[12], 9);
}

TEST(DnsMessageTest, NamesThatDoNotFitAreRefused) {
  for (const char* host : {"", "a..b", ".a", "a.", "bad name", "tab\t.x"}) EXPECT_FALSE(BuildDnsQuery(1, host)) << host;
  EXPECT_TRUE(BuildDnsQuery(1, std::string(31, 'a')));
  EXPECT_FALSE(BuildDnsQuery(1, std::string(32, 'a')));
  std::string longName;
  for (int i = 0; i < 12; ++i) longName += "abcdefghi.";
  longName += "x";
  EXPECT_FALSE(BuildDnsQuery(1, longName));
}

TEST(DnsMessageTest, AnswerWalkPassesCnameToTheAddress) {
  const auto query = BuildDnsQuery(0x1234, "update.norv.example").value_or(DnsQuery{});
  auto bytes = Response(query, {Record(5, {3, 'c', 'd', 'n', 0xC0, 0x0C}), Record(1, {192, 0, 2, 80})});
  const DnsAnswer answer = ParseDnsResponse(bytes, query.View());
  EXPECT_EQ(answer.Refusal, DnsRefusal::None);
  EXPECT_EQ(answer.Address, (Ipv4Address{192, 0, 2, 80}));
}

TEST(DnsMessageTest, RefusedResponses) {
  const auto query = BuildDnsQuery(0x1234, "update.norv.example").value_or(DnsQuery{});
  const auto good = Response(query, {Record(1, {192, 0, 2, 80})});
  struct Row {
    const char* name;
    std::vector<UINT8> bytes;
    DnsRefusal refusal;
  };
  auto edit = [&](UINTN at, UINT8 value) {
    auto bytes = good;
    bytes[at] = value;
    return bytes;
  };
  const Row rows[] = {
      {"other identifier", edit(1, 0x35), DnsRefusal::TransactionId},
      {"a query, not a response", edit(2, 0x01), DnsRefusal::NotResponse},
      {"two questions", edit(5, 2), DnsRefusal::QuestionCount},
      {"other name", edit(14, 'x'), DnsRefusal::QuestionName},
      {"type A, class CHAOS", edit(36, 3), DnsRefusal::QuestionType},
      {"address of 3 bytes", Response(query, {Record(1, {192, 0, 2})}), DnsRefusal::NoAddress},
      {"answer count beyond the data", edit(7, 9), DnsRefusal::None},
      {"cut short", std::vector<UINT8>(good.begin(), good.end() - 2), DnsRefusal::NoAddress},
      {"header only", std::vector<UINT8>(good.begin(), good.begin() + 12), DnsRefusal::QuestionName},
      {"nothing", {}, DnsRefusal::TransactionId},
  };
  for (const Row& row : rows) EXPECT_EQ(ParseDnsResponse(row.bytes, query.View()).Refusal, row.refusal) << row.name;
}

}  // namespace
