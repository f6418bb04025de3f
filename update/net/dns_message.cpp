#include "update/net/dns_message.h"

#include <algorithm>

namespace {

constexpr UINT16 kFlagsRecursionDesired = 0x0100;
constexpr UINT8 kFlagResponse = 0x80;
constexpr UINT8 kFlagRecursionAvailable = 0x80;
constexpr UINT16 kTypeA = 1;
constexpr UINT16 kClassIn = 1;
constexpr UINTN kHeaderSize = 12;
constexpr UINT8 kPointerMark = 0xC0;
constexpr UINTN kAddressSize = 4;
constexpr UINTN kTimeToLiveSize = 4;
constexpr UINTN kAnswerCountOffset = 6;

bool Printable(char c) { return c > ' ' && c < 0x7F; }

// The length of the question name at the start of `query`, its zero included.
UINTN QueryNameSize(ByteSpan query) {
  UINTN at = kHeaderSize;
  while (query[at] != 0) at += query[at] + 1;
  return at + 1 - kHeaderSize;
}

// Skips a name of labels or a compression pointer.
bool SkipName(ByteReader& reader) {
  while (true) {
    auto length = reader.Read<UINT8>();
    if (!length) return false;
    if (*length == 0) return true;
    if ((*length & kPointerMark) == kPointerMark) return reader.Skip(1);
    if ((*length & kPointerMark) != 0 || !reader.Skip(*length)) return false;
  }
}

DnsRefusal CheckHeader(ByteSpan response, ByteSpan query) {
  if (response.size() < kHeaderSize || response[0] != query[0] || response[1] != query[1]) {
    return DnsRefusal::TransactionId;
  }
  if ((response[2] & kFlagResponse) == 0 || (response[3] & kFlagRecursionAvailable) == 0) {
    return DnsRefusal::NotResponse;
  }
  if (response[4] != query[4] || response[5] != query[5]) return DnsRefusal::QuestionCount;
  return DnsRefusal::None;
}

}  // namespace

std::optional<DnsQuery> BuildDnsQuery(UINT16 transactionId, std::string_view host) {
  DnsQuery query;
  if (!(query.Append16(transactionId) && query.Append16(kFlagsRecursionDesired) && query.Append16(1) &&
        query.Append16(0) && query.Append16(0) && query.Append16(0))) {
    return std::nullopt;
  }
  if (host.empty() || !std::ranges::all_of(host, Printable)) return std::nullopt;
  while (true) {
    const UINTN dot = host.find('.');
    const std::string_view label = host.substr(0, dot);
    if (label.empty() || label.size() > kDnsLabelLimit) return std::nullopt;
    if (!query.Append8(static_cast<UINT8>(label.size())) ||
        !query.Append(ByteSpan(reinterpret_cast<const UINT8*>(label.data()), label.size()))) {
      return std::nullopt;
    }
    if (dot == std::string_view::npos) break;
    host.remove_prefix(dot + 1);
  }
  if (!query.Append8(0) || !query.Append16(kTypeA) || !query.Append16(kClassIn)) return std::nullopt;
  return query;
}

DnsAnswer ParseDnsResponse(ByteSpan response, ByteSpan query) {
  if (auto refusal = CheckHeader(response, query); refusal != DnsRefusal::None) return {.Refusal = refusal};
  const UINTN nameSize = QueryNameSize(query);
  ByteReader reader(response);
  reader.Skip(kHeaderSize);
  auto name = reader.Take(nameSize);
  if (!name || !std::ranges::equal(*name, query.subspan(kHeaderSize, nameSize))) {
    return {.Refusal = DnsRefusal::QuestionName};
  }
  auto type = ReadBe16(reader);
  auto qclass = ReadBe16(reader);
  if (!type || !qclass || *type != kTypeA || *qclass != kClassIn) return {.Refusal = DnsRefusal::QuestionType};
  for (UINT16 answers = Be16At(response, kAnswerCountOffset).value_or(0); answers != 0; --answers) {
    if (!SkipName(reader)) break;
    auto recordType = ReadBe16(reader);
    auto recordClass = ReadBe16(reader);
    if (!reader.Skip(kTimeToLiveSize)) break;
    auto length = ReadBe16(reader);
    auto data = length ? reader.Take(*length) : std::nullopt;
    if (!recordType || !recordClass || !data) break;
    if (*recordType == kTypeA && *recordClass == kClassIn && data->size() == kAddressSize) {
      DnsAnswer answer;
      std::copy_n(data->begin(), kAddressSize, answer.Address.begin());
      return answer;
    }
  }
  return {.Refusal = DnsRefusal::NoAddress};
}
