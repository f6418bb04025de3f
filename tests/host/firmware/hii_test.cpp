/*
 * Tests the fake HII database and string protocols with package lists made by a builder or by
 * hand. Lists are registered as raw bytes, then read back as strings, listed, exported, updated
 * and removed through the protocols. The malformed cases change one thing in an otherwise good
 * list and expect registration to be refused. One test also follows the notifications that edits
 * cause, using a file-level pointer to collect them.
 */
#include <gmock/gmock.h>

#include <vector>

#include "platform/uefi/hii_database.h"
#include "platform/uefi/hii_string.h"
#include "tests/firmware/firmware_test.h"
#include "tests/firmware/hii_package_list_builder.h"

namespace {

using ::testing::ElementsAre;

constexpr EFI_GUID kList = {0x4A11, 0, 0, {9, 9, 9, 9, 9, 9, 9, 9}};

class HiiTest : public FirmwareTest {
 protected:
  // Returns the new list's handle, or null when a refusal was expected and happened. Callers may
  // pass a temporary that is gone before the strings are read, so the database has to keep its own
  // copy.
  EFI_HII_HANDLE Register(const std::vector<UINT8>& bytes, EFI_STATUS expected = EFI_SUCCESS) {
    EFI_HII_HANDLE handle = nullptr;
    EXPECT_EQ(database->NewPackageList(database, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(bytes.data()),
                                       fake.ImageHandle(), &handle),
              expected);
    return handle;
  }

  // The size goes in as bytes, not characters: 64 characters are 128 bytes. The buffer starts
  // zeroed, so a lookup that writes nothing gives an empty string.
  std::u16string Get(EFI_HII_HANDLE list, const char* language, EFI_STRING_ID id, EFI_STATUS expected = EFI_SUCCESS) {
    CHAR16 text[64] = {};
    UINTN size = sizeof(text);
    EXPECT_EQ(strings->GetString(strings, language, list, id, text, &size, nullptr), expected);
    return text;
  }

  // These initialisers use the fake, which is a base class member and therefore already
  // constructed. One protocol is taken straight from its handle and the other found through
  // LocateProtocol.
  EFI_HII_DATABASE_PROTOCOL* database = static_cast<EFI_HII_DATABASE_PROTOCOL*>(
      fake.Protocols().Interface(fake.HiiDatabase().Handle(), EFI_HII_DATABASE_PROTOCOL_GUID));
  const EFI_HII_STRING_PROTOCOL* strings = [this] {
    void* found = nullptr;
    IgnoreStatus(fake.BootServices()->LocateProtocol(&EFI_HII_STRING_PROTOCOL_GUID, nullptr, &found));
    return static_cast<const EFI_HII_STRING_PROTOCOL*>(found);
  }();
};

TEST_F(HiiTest, BuiltStringsReadBackPerLanguageWithGapsKept) {
  EFI_HII_HANDLE list = Register(HiiPackageListBuilder(kList)
                                     .Strings("en-US", {{1, u"English"}, {2, u"Main"}, {7, u"Exit"}})
                                     .Strings("fr-FR", {{1, u"Français"}, {2, u"Principal"}})
                                     .Build());
  EXPECT_EQ(Get(list, "en-US", 2), u"Main");
  EXPECT_EQ(Get(list, "en-US", 7), u"Exit");
  // Language tags match without regard to case.
  EXPECT_EQ(Get(list, "EN-us", 7), u"Exit");
  EXPECT_EQ(Get(list, "fr-FR", 1), u"Français");
  // Id 3 lies in the gap between 2 and 7, and id 7 exists in English but not in French. A language
  // the list lacks altogether gets a different error from a missing id.
  Get(list, "en-US", 3, EFI_NOT_FOUND);
  Get(list, "fr-FR", 7, EFI_NOT_FOUND);
  Get(list, "de-DE", 1, EFI_INVALID_LANGUAGE);
  // The address of a local stands for a handle the database never gave out.
  int unknown = 0;
  Get(&unknown, "en-US", 1, EFI_NOT_FOUND);

  // Holds 8 bytes, while "English" with its terminator needs 8 characters, or 16 bytes. The failed
  // call reports that size.
  CHAR16 small[4];
  UINTN size = sizeof(small);
  EXPECT_EQ(strings->GetString(strings, "en-US", list, 1, small, &size, nullptr), EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, sizeof(u"English"));

  char languages[16];
  // Claims less than the array really has. The failed call raises size to 12, eleven characters
  // and the terminator, and the next call passes that value straight back.
  size = 4;
  EXPECT_EQ(strings->GetLanguages(strings, list, languages, &size), EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, sizeof("en-US;fr-FR"));
  ASSERT_EQ(strings->GetLanguages(strings, list, languages, &size), EFI_SUCCESS);
  EXPECT_STREQ(languages, "en-US;fr-FR");
  EXPECT_EQ(database->RemovePackageList(database, list), EFI_SUCCESS);
}

TEST_F(HiiTest, ParsesSkip1AndMultiStringBlocksAndRejectsUnknownOnes) {
  // Header for "en", then: SKIP1 2, STRINGS_UCS2 x2 ("A", "B"), END.
  auto package = [](std::vector<UINT8> blocks) {
    EFI_HII_STRING_PACKAGE_HDR header{};
    // The 3 bytes are "en" and its terminator, which follow the fixed header; the string blocks
    // start right after them.
    header.HdrSize = header.StringInfoOffset = sizeof(header) + 3;
    // Skips the first 4 bytes, the common package header, since Package is given the type and the
    // body separately.
    std::vector<UINT8> body(reinterpret_cast<UINT8*>(&header) + 4, reinterpret_cast<UINT8*>(&header + 1));
    body.insert(body.end(), {'e', 'n', 0});
    body.insert(body.end(), blocks.begin(), blocks.end());
    return HiiPackageListBuilder(kList).Package(EFI_HII_PACKAGE_STRINGS, body).Build();
  };
  // Ids start at 1. The skip uses up 1 and 2, so "A" becomes 3 and "B" becomes 4. The string count
  // takes two bytes, low byte first.
  EFI_HII_HANDLE list = Register(
      package({EFI_HII_SIBT_SKIP1, 2, EFI_HII_SIBT_STRINGS_UCS2, 2, 0, 'A', 0, 0, 0, 'B', 0, 0, 0, EFI_HII_SIBT_END}));
  Get(list, "en", 2, EFI_NOT_FOUND);
  EXPECT_EQ(Get(list, "en", 3), u"A");
  EXPECT_EQ(Get(list, "en", 4), u"B");
  EXPECT_EQ(database->RemovePackageList(database, list), EFI_SUCCESS);
  // One block type the parser does not know makes the whole list fail at registration, not at a
  // later lookup.
  Register(package({0x30, EFI_HII_SIBT_END}), EFI_INVALID_PARAMETER);
  Register(package({EFI_HII_SIBT_STRING_UCS2, 'A', 0}), EFI_INVALID_PARAMETER);  // runs off the end
}

TEST_F(HiiTest, RejectsMalformedPackageLists) {
  std::vector<UINT8> good = HiiPackageListBuilder(kList).Forms(std::vector<UINT8>{0x0E, 0x02}).Build();
  std::vector<UINT8> noEnd = good;
  // Cuts off the closing end package, which is a bare 4-byte header.
  noEnd.resize(noEnd.size() - 4);
  // The list header is a 16-byte GUID and then the length, so this is the length's low byte.
  // Correcting it leaves the missing end package as the sole defect.
  noEnd[16] = static_cast<UINT8>(noEnd.size());
  Register(noEnd, EFI_INVALID_PARAMETER);
  std::vector<UINT8> packageTooLong = good;
  // Byte 20 is the low byte of the first package's length. It now claims 64 bytes, more than this
  // short list holds.
  packageTooLong[20] = 0x40;
  Register(packageTooLong, EFI_INVALID_PARAMETER);
  // The unchanged list still registers, so the refusals above left nothing behind under its GUID.
  EFI_HII_HANDLE handle = Register(good);
  Register(good, EFI_INVALID_PARAMETER);  // same GUID from the same driver
  EXPECT_EQ(database->RemovePackageList(database, handle), EFI_SUCCESS);
  EXPECT_EQ(database->RemovePackageList(database, handle), EFI_NOT_FOUND);
}

struct Seen {
  UINT8 type;
  EFI_HII_DATABASE_NOTIFY_TYPE when;
  bool operator==(const Seen&) const = default;
};
// The notify function receives no context argument, so the list it fills has to be reachable from
// file scope. It must be set before a notification can arrive.
std::vector<Seen>* seen = nullptr;

// Also checks that the type passed in agrees with the one in the package's own header.
EFI_STATUS EFIAPI RecordNotify(UINT8 type, const EFI_GUID*, const EFI_HII_PACKAGE_HEADER* package, EFI_HII_HANDLE,
                               EFI_HII_DATABASE_NOTIFY_TYPE when) {
  EXPECT_EQ(HiiPackageType(*package), type);
  seen->push_back({type, when});
  return EFI_SUCCESS;
}

TEST_F(HiiTest, NotifiesFormsPackagesAsTheyComeAndGo) {
  std::vector<Seen> events;
  seen = &events;
  EFI_HANDLE notify = nullptr;
  ASSERT_EQ(database->RegisterPackageNotify(database, EFI_HII_PACKAGE_FORMS, nullptr, RecordNotify,
                                            EFI_HII_DATABASE_NOTIFY_NEW_PACK | EFI_HII_DATABASE_NOTIFY_REMOVE_PACK |
                                                EFI_HII_DATABASE_NOTIFY_ADD_PACK,
                                            &notify),
            EFI_SUCCESS);
  // A GUID package type needs a GUID to go with it. The refused call must leave notify alone,
  // because the first registration is undone with it at the end.
  EXPECT_EQ(database->RegisterPackageNotify(database, EFI_HII_PACKAGE_TYPE_GUID, nullptr, RecordNotify,
                                            EFI_HII_DATABASE_NOTIFY_NEW_PACK, &notify),
            EFI_INVALID_PARAMETER);
  const std::vector<UINT8> ifr = {0x0E, 0x02};
  EFI_HII_HANDLE list = Register(HiiPackageListBuilder(kList).Strings("en", {{1, u"x"}}).Forms(ifr).Build());
  const std::vector<UINT8> update = HiiPackageListBuilder(kList).Forms(ifr).Build();
  ASSERT_EQ(
      database->UpdatePackageList(database, list, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(update.data())),
      EFI_SUCCESS);
  ASSERT_EQ(database->RemovePackageList(database, list), EFI_SUCCESS);
  // Registering gives NEW; the update replaces the forms package, giving REMOVE and then ADD;
  // removing the list gives the last REMOVE. The strings package causes no entry because the
  // registration is for forms.
  EXPECT_THAT(events, ElementsAre(Seen{EFI_HII_PACKAGE_FORMS, EFI_HII_DATABASE_NOTIFY_NEW_PACK},
                                  Seen{EFI_HII_PACKAGE_FORMS, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK},
                                  Seen{EFI_HII_PACKAGE_FORMS, EFI_HII_DATABASE_NOTIFY_ADD_PACK},
                                  Seen{EFI_HII_PACKAGE_FORMS, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK}));
  // Unregisters before the pointer is cleared, so no callback can write through null.
  EXPECT_EQ(database->UnregisterPackageNotify(database, notify), EFI_SUCCESS);
  seen = nullptr;
}

TEST_F(HiiTest, ListAndExportFollowEditsWithSizeRules) {
  EFI_HII_HANDLE forms = Register(HiiPackageListBuilder(kList).Forms(std::vector<UINT8>{0x0E, 0x02}).Build());
  static constexpr EFI_GUID kOther = {0x07E, 0, 0, {}};
  EFI_HII_HANDLE texts = Register(HiiPackageListBuilder(kOther).Strings("en", {{1, u"old"}}).Build());
  EFI_HII_HANDLE found[2] = {};
  // Too small for even one handle; the call answers with the room needed for both lists.
  UINTN length = sizeof(EFI_HII_HANDLE) / 2;
  EXPECT_EQ(database->ListPackageLists(database, EFI_HII_PACKAGE_TYPE_ALL, nullptr, &length, found),
            EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(length, 2 * sizeof(EFI_HII_HANDLE));
  length = sizeof(found);
  ASSERT_EQ(database->ListPackageLists(database, EFI_HII_PACKAGE_FORMS, nullptr, &length, found), EFI_SUCCESS);
  // On success the length shrinks from the room offered to the bytes used, here one handle.
  EXPECT_EQ(length, sizeof(EFI_HII_HANDLE));
  EXPECT_EQ(found[0], forms);
  EXPECT_EQ(database->ListPackageLists(database, EFI_HII_PACKAGE_FONTS, nullptr, &length, found), EFI_NOT_FOUND);

  ASSERT_EQ(strings->SetString(strings, texts, 1, "en", u"new", nullptr), EFI_SUCCESS);
  // SetString changes an existing id and does not create one. NewString picks the id itself, here
  // 2, the next after 1.
  EXPECT_EQ(strings->SetString(strings, texts, 2, "en", u"new", nullptr), EFI_NOT_FOUND);
  EFI_STRING_ID added = 0;
  ASSERT_EQ(strings->NewString(strings, texts, &added, "en", nullptr, u"more", nullptr), EFI_SUCCESS);
  EXPECT_EQ(added, 2);
  UINTN size = 0;
  ASSERT_EQ(database->ExportPackageLists(database, texts, &size, nullptr), EFI_BUFFER_TOO_SMALL);
  std::vector<UINT8> exported(size);
  ASSERT_EQ(database->ExportPackageLists(database, texts, &size,
                                         reinterpret_cast<EFI_HII_PACKAGE_LIST_HEADER*>(exported.data())),
            EFI_SUCCESS);
  // The edited list must equal, byte for byte, one built with the final strings from the start.
  EXPECT_EQ(exported, HiiPackageListBuilder(kOther).Strings("en", {{1, u"new"}, {2, u"more"}}).Build());
  EFI_HANDLE driver = nullptr;
  ASSERT_EQ(database->GetPackageListHandle(database, texts, &driver), EFI_SUCCESS);
  EXPECT_EQ(driver, fake.ImageHandle());
  EXPECT_EQ(database->RemovePackageList(database, forms), EFI_SUCCESS);
  EXPECT_EQ(database->RemovePackageList(database, texts), EFI_SUCCESS);
}

TEST_F(HiiTest, ImagePackageListIsOnTheImageHandle) {
  const std::vector<UINT8> list = HiiPackageListBuilder(kList).Strings("en", {{1, u"x"}}).Build();
  fake.SetImagePackageList(list);
  void* found = nullptr;
  ASSERT_EQ(fake.BootServices()->HandleProtocol(fake.ImageHandle(), &EFI_HII_PACKAGE_LIST_PROTOCOL_GUID, &found),
            EFI_SUCCESS);
  EXPECT_EQ(static_cast<EFI_HII_PACKAGE_LIST_HEADER*>(found)->PackageLength, list.size());
  EXPECT_EQ(static_cast<EFI_HII_PACKAGE_LIST_HEADER*>(found)->PackageListGuid, kList);
}

}  // namespace
