// The DNS messages of one A-record lookup: the query this client sends and
// the check of the response. Every read is bounded by the bytes received.
#pragma once

#include <optional>
#include <string_view>

#include "update/net/wire.h"

inline constexpr UINTN kDnsQueryCapacity = 128;
// Each name part passes through a 32-byte buffer with its length byte.
inline constexpr UINTN kDnsLabelLimit = 31;

using DnsQuery = WireBuffer<kDnsQueryCapacity>;

// The query for `host`, or nothing when a part is empty or too long, a
// character is not printable, or the whole does not fit the query buffer.
std::optional<DnsQuery> BuildDnsQuery(UINT16 transactionId, std::string_view host);

enum class DnsRefusal : UINT8 {
  None,
  TransactionId,
  NotResponse,
  QuestionCount,
  QuestionName,
  QuestionType,
  NoAddress,
};

struct DnsAnswer {
  DnsRefusal Refusal = DnsRefusal::None;
  Ipv4Address Address{};
};

// The first A record of class IN in a response to `query`.
DnsAnswer ParseDnsResponse(ByteSpan response, ByteSpan query);
