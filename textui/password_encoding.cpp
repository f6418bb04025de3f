// The stored form of a setup password: the letters upper-cased, then each
// character scrambled with its position times the build's key. The form is
// what the password record holds, so it must stay the same from build to
// build of one product.
#include "build_settings.h"
#include "textui/postmanager.h"

void UpperCaseString(CHAR16* text, UINTN count) {
  for (UINTN i = 0; text != nullptr && i < count; ++i) {
    if (text[i] >= u'a' && text[i] <= u'z') text[i] = static_cast<CHAR16>(text[i] - u'a' + u'A');
  }
}

void EncodePassword(CHAR16* password, UINTN byteLength) {
  const UINTN count = byteLength / sizeof(CHAR16);
  UpperCaseString(password, count);
  for (UINTN i = 0; password != nullptr && i < count; ++i) {
    const auto position = static_cast<UINT16>(i + 1);
    password[i] = static_cast<CHAR16>(password[i] ^ static_cast<UINT16>(position * kPasswordEncodingKey));
  }
}
