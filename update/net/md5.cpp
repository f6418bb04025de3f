#include "update/net/md5.h"

#include <mbedtls/md5.h>

Md5Value Md5Digest(std::initializer_list<ByteSpan> parts) {
  mbedtls_md5_context context;
  mbedtls_md5_init(&context);
  Md5Value digest{};
  // With the library's own implementation these calls cannot fail.
  (void)mbedtls_md5_starts_ret(&context);
  for (ByteSpan part : parts) (void)mbedtls_md5_update_ret(&context, part.data(), part.size());
  (void)mbedtls_md5_finish_ret(&context, digest.data());
  mbedtls_md5_free(&context);
  return digest;
}
