// The update image in capsule hand-off blocks: bare or behind a capsule
// header, with the capsule GUID from "FwUpdCapGuid" or the default.
#include "frontend/update_capsule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/engine.h"
#include "platform/uefi/system_table.h"
#include "tests/firmware/firmware_test.h"

namespace {

using Bytes = std::vector<UINT8>;

constexpr EFI_GUID kOtherCapsuleGuid = {0x11111111, 0x2222, 0x3333, {4, 4, 5, 5, 6, 6, 7, 7}};

template <typename T>
void Put(Bytes& bytes, UINTN offset, const T& value) {
  if (bytes.size() < offset + sizeof value) bytes.resize(offset + sizeof value);
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// An image of `total` bytes that claims `claimed` as its own size.
Bytes Image(UINT32 total, UINT32 claimed) {
  Bytes image(total, 0xCC);
  Put(image, 0, kFirmwareImageGuid);
  Put(image, kImageSizeOffset, claimed);
  return image;
}

Bytes Capsule(const EFI_GUID& guid, UINT32 headerSize, const Bytes& image) {
  Bytes capsule(headerSize, 0);
  Put(capsule, 0, guid);
  Put(capsule, 16, headerSize);
  capsule.insert(capsule.end(), image.begin(), image.end());
  return capsule;
}

struct BlockCase {
  const char* what;
  Bytes block;
  std::optional<UINTN> imageOffset;
  UINTN imageSize = 64;
};

TEST(CapsuleBlock, FindsTheImageOnlyWhereItFits) {
  const Bytes image = Image(64, 64);
  Bytes hugeHeader = Capsule(kDefaultUpdateCapsuleGuid, 32, image);
  Put(hugeHeader, 16, UINT32{0x7FFFFFFF});
  Bytes cutHeader = Capsule(kDefaultUpdateCapsuleGuid, 32, {});
  cutHeader.resize(18);
  const BlockCase cases[] = {
      {"bare image", image, 0},
      {"behind a capsule header", Capsule(kDefaultUpdateCapsuleGuid, 32, image), 32},
      {"padded block", Capsule(kDefaultUpdateCapsuleGuid, 32, Image(100, 64)), 32},
      {"image size beyond the block", Image(64, 65), std::nullopt},
      {"header size beyond the block", hugeHeader, std::nullopt},
      {"header cut before its size", cutHeader, std::nullopt},
      {"another capsule", Capsule(kOtherCapsuleGuid, 32, image), std::nullopt},
      {"not our image", Capsule(kDefaultUpdateCapsuleGuid, 32, Bytes(64, 0)), std::nullopt},
      {"image cut before its size", Bytes(image.begin(), image.begin() + 20), std::nullopt},
      {"empty", {}, std::nullopt},
  };
  for (const BlockCase& c : cases) {
    const std::optional<ByteSpan> found = ImageInCapsuleBlock(c.block, kDefaultUpdateCapsuleGuid);
    ASSERT_EQ(found.has_value(), c.imageOffset.has_value()) << c.what;
    if (!found) continue;
    EXPECT_EQ(found->data(), c.block.data() + *c.imageOffset) << c.what;
    EXPECT_EQ(found->size(), c.imageSize) << c.what;
  }
}

class CapsuleHobTest : public FirmwareTest {
 protected:
  void SetUp() override { EngineServices = LibraryServices; }
  void TearDown() override {
    EngineServices = {};
    FirmwareTest::TearDown();
  }

  void AddHob(UINT16 type, UINT16 length, UINT64 base = 0, UINT64 size = 0) {
    const UINTN at = hobs_.size();
    hobs_.resize(at + length);
    Put(hobs_, at, type);
    Put(hobs_, at + 2, length);
    if (length >= 24) {
      Put(hobs_, at + 8, base);
      Put(hobs_, at + 16, size);
    }
  }
  void AddCapsule(const Bytes& block) { AddHob(0x000B, 24, reinterpret_cast<UINTN>(block.data()), block.size()); }
  void Publish() {
    AddHob(0xFFFF, 8);
    ASSERT_EQ(fake.Misc().InstallConfigurationTable(&EFI_HOB_LIST_GUID, hobs_.data()), EFI_SUCCESS);
  }

  Bytes hobs_;
};

TEST_F(CapsuleHobTest, SkipsBadBlocksAndTakesTheFirstImage) {
  const Bytes tooShort = Image(64, 200);
  const Bytes good = Capsule(kDefaultUpdateCapsuleGuid, 28, Image(96, 96));
  AddHob(0x0001, 16);
  AddCapsule(tooShort);
  AddHob(0x000B, 8);  // a capsule block too short for its own fields
  AddCapsule(good);
  Publish();
  const void* image = nullptr;
  UINT64 length = 0;
  FindUpdateCapsuleInHobs(&image, &length);
  EXPECT_EQ(image, good.data() + 28);
  EXPECT_EQ(length, 96u);
}

TEST_F(CapsuleHobTest, TheVariableNamesTheCapsuleGuid) {
  const Bytes other = Capsule(kOtherCapsuleGuid, 32, Image(64, 64));
  AddHob(0x0001, 16);
  AddCapsule(other);
  Publish();
  const void* image = reinterpret_cast<const void*>(0x1234);
  UINT64 length = 7;
  FindUpdateCapsuleInHobs(&image, &length);
  EXPECT_EQ(image, reinterpret_cast<const void*>(0x1234)) << "the default GUID must not match another capsule";
  EXPECT_EQ(length, 7u);
  const Bytes guid(reinterpret_cast<const UINT8*>(&kOtherCapsuleGuid),
                   reinterpret_cast<const UINT8*>(&kOtherCapsuleGuid) + 16);
  fake.Variables().Put(u"FwUpdCapGuid", kUpdateCapsuleGuidVendor, guid);
  FindUpdateCapsuleInHobs(&image, &length);
  EXPECT_EQ(image, other.data() + 32);
  EXPECT_EQ(length, 64u);
}

TEST_F(CapsuleHobTest, NoHobListFindsNothing) {
  const void* image = nullptr;
  UINT64 length = 0;
  FindUpdateCapsuleInHobs(&image, &length);
  EXPECT_EQ(image, nullptr);
}

}  // namespace
