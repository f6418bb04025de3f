// The message layout of the UEFI HTTP protocol: request and response data,
// header pairs and the message that carries them. The client hands these to
// the board's HTTPS transport.
#pragma once

#include "platform/uefi/base.h"

enum class EFI_HTTP_METHOD : UINT32 { Get = 0, Post, Patch, Options, Connect, Head, Put, Delete, Trace, Max };

// UEFI numbers the statuses in order; these are not the numbers of RFC 9110.
enum class EFI_HTTP_STATUS_CODE : UINT32 {
  Unsupported = 0,
  Status100Continue = 1,
  Status101SwitchingProtocols = 2,
  Status200Ok = 3,
  Status201Created = 4,
  Status202Accepted = 5,
  Status203NonAuthoritative = 6,
  Status204NoContent = 7,
  Status205ResetContent = 8,
  Status206PartialContent = 9,
  Status300MultipleChoices = 10,
  Status301MovedPermanently = 11,
  Status302Found = 12,
  Status303SeeOther = 13,
  Status304NotModified = 14,
  Status305UseProxy = 15,
  Status307TemporaryRedirect = 16,
  Status400BadRequest = 17,
  Status401Unauthorized = 18,
  Status402PaymentRequired = 19,
  Status403Forbidden = 20,
  Status404NotFound = 21,
  Status500InternalServerError = 35,
};

struct EFI_HTTP_REQUEST_DATA {
  EFI_HTTP_METHOD Method;
  CHAR16* Url;
};
static_assert(offsetof(EFI_HTTP_REQUEST_DATA, Url) == 8);

struct EFI_HTTP_RESPONSE_DATA {
  EFI_HTTP_STATUS_CODE StatusCode;
};

struct EFI_HTTP_HEADER {
  CHAR8* FieldName;
  CHAR8* FieldValue;
};
static_assert(sizeof(EFI_HTTP_HEADER) == 16);

struct EFI_HTTP_MESSAGE {
  union {
    EFI_HTTP_REQUEST_DATA* Request;
    EFI_HTTP_RESPONSE_DATA* Response;
  } Data;
  UINTN HeaderCount;
  EFI_HTTP_HEADER* Headers;
  UINTN BodyLength;
  void* Body;
};
static_assert(offsetof(EFI_HTTP_MESSAGE, HeaderCount) == 8);
static_assert(offsetof(EFI_HTTP_MESSAGE, Headers) == 16);
static_assert(offsetof(EFI_HTTP_MESSAGE, BodyLength) == 24);
static_assert(offsetof(EFI_HTTP_MESSAGE, Body) == 32);
