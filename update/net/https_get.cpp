#include "update/net/https_get.h"

#include <algorithm>
#include <array>

#include "platform/board/platform_http.h"
#include "platform/debug_port.h"
#include "update/netclient.h"

namespace {

constexpr UINTN kHeaderTextCapacity = 128;

constexpr UINTN kRequestHeaderLimit = 5;

// The request's headers, their texts kept writable for the message layout.
class RequestHeaders {
 public:
  bool Add(std::string_view name, std::string_view value) {
    if (count_ == kRequestHeaderLimit || name.size() >= kHeaderTextCapacity || value.size() >= kHeaderTextCapacity) {
      return false;
    }
    Text& text = texts_[count_];
    std::copy(name.begin(), name.end(), text.Name.begin());
    std::copy(value.begin(), value.end(), text.Value.begin());
    headers_[count_++] = {.FieldName = text.Name.data(), .FieldValue = text.Value.data()};
    return true;
  }
  EFI_HTTP_HEADER* Data() { return headers_.data(); }
  UINTN Count() const { return count_; }

 private:
  struct Text {
    std::array<char, kHeaderTextCapacity> Name{};
    std::array<char, kHeaderTextCapacity> Value{};
  };
  std::array<Text, kRequestHeaderLimit> texts_{};
  std::array<EFI_HTTP_HEADER, kRequestHeaderLimit> headers_{};
  UINTN count_ = 0;
};

// The transport may hand back blocks of its own; ours are freed by their owners.
void ReleaseTransportBlocks(EFI_HTTP_MESSAGE& response, const void* ourBody, const void* ourStatus) {
  FreePoolBlock(response.Headers);
  if (response.Body != ourBody) FreePoolBlock(response.Body);
  if (response.Data.Response != ourStatus) FreePoolBlock(response.Data.Response);
}

EFI_STATUS CopyBody(const EFI_HTTP_MESSAGE& response, UINT8** body, UINTN* bodySize) {
  const UINTN length = response.BodyLength;
  EFI_STATUS status = EFI_SUCCESS;
  if (*body == nullptr) {
    *body = static_cast<UINT8*>(AllocatePoolBlock(length == 0 ? 1 : length));
    if (*body == nullptr) status = EFI_OUT_OF_RESOURCES;
  } else if (*bodySize < length) {
    status = EFI_BUFFER_TOO_SMALL;
  }
  *bodySize = length;
  if (!EFI_ERROR(status) && length != 0) __builtin_memcpy(*body, response.Body, length);
  return status;
}

}  // namespace

EFI_STATUS SendReceive(const HttpsRequest& request, UINT8** body, UINTN* bodySize) {
  auto* transport = LocateProtocolInterface<PLATFORM_HTTP_PROTOCOL>(PLATFORM_HTTP_PROTOCOL_GUID);
  if (transport == nullptr) return EFI_NOT_FOUND;
  RequestHeaders headers;
  bool filled = headers.Add("HostIP", request.HostAddress) && headers.Add("Accept", "*/*");
  if (filled && request.AcceptEncoding) filled = headers.Add("Accept-Encoding", "gzip, deflate");
  filled = filled && headers.Add("Connection", "Keep-Alive") && headers.Add("Host", request.HostName);
  if (!filled) return EFI_INVALID_PARAMETER;
  EFI_HTTP_REQUEST_DATA requestData = {.Method = EFI_HTTP_METHOD::Get, .Url = const_cast<CHAR16*>(request.Url)};
  EFI_HTTP_MESSAGE requestMessage = {.Data = {.Request = &requestData},
                                     .HeaderCount = headers.Count(),
                                     .Headers = headers.Data(),
                                     .BodyLength = 0,
                                     .Body = nullptr};
  auto status = AllocateZeroed<EFI_HTTP_RESPONSE_DATA>();
  auto buffer = AllocateZeroed<UINT8>(kResponseBodyCapacity);
  if (!status || !buffer) return EFI_OUT_OF_RESOURCES;
  EFI_HTTP_MESSAGE response = {.Data = {.Response = status.Get()},
                               .HeaderCount = 0,
                               .Headers = nullptr,
                               .BodyLength = kResponseBodyCapacity,
                               .Body = buffer.Get()};
  EFI_STATUS result = transport->SendReceive(transport, &requestMessage, &response);
  DebugPortWrite("SendReceive() - ");
  DebugPortHex(StatusValue(result));
  DebugPortLine("");
  if (!EFI_ERROR(result) && (response.Data.Response == nullptr || response.Body == nullptr ||
                             (response.Body == buffer.Get() && response.BodyLength > kResponseBodyCapacity))) {
    result = EFI_PROTOCOL_ERROR;
  }
  if (!EFI_ERROR(result)) result = CopyBody(response, body, bodySize);
  if (!EFI_ERROR(result)) result = HttpStatusToEfi(response.Data.Response->StatusCode);
  ReleaseTransportBlocks(response, buffer.Get(), status.Get());
  return result;
}

EFI_STATUS HTTP_GetIdx(HTTPInstance& instance, const Ipv4Address& server, std::string_view host,
                       std::string_view path) {
  auto url = BuildHttpsUrl(host, path);
  if (!url) return EFI_INVALID_PARAMETER;
  const auto address = FormatAddress(server);
  UINT8* body = nullptr;
  UINTN size = 0;
  const HttpsRequest request = {.Url = url->data(), .HostAddress = address.data(), .HostName = host};
  const EFI_STATUS status = SendReceive(request, &body, &size);
  PoolPtr<UINT8> owned(body);
  if (EFI_ERROR(status)) return status;
  const EFI_STATUS parsed = AnalyzeIdx(instance, ByteSpan(owned.Get(), size));
  return EFI_ERROR(parsed) ? parsed : status;
}
