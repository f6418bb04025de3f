// Any response to a fixed query: the check stays within the bytes received
// and an accepted answer echoes the query's identifier and question.
#include <algorithm>
#include <cstdlib>

#include "update/net/dns_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const DnsQuery query = BuildDnsQuery(0x4E56, "update.norv.example").value_or(DnsQuery{});
  const ByteSpan response(data, size);
  const DnsAnswer answer = ParseDnsResponse(response, query.View());
  if (answer.Refusal == DnsRefusal::None) {
    const ByteSpan question = query.View().subspan(12);
    if (response.size() < query.Size() || !std::ranges::equal(response.first(2), query.View().first(2)) ||
        !std::ranges::equal(response.subspan(12, question.size()), question)) {
      std::abort();
    }
  }
  return 0;
}
