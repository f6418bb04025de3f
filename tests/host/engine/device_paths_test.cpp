#include "engine/device_paths.h"

#include <vector>

#include "tests/host/engine/engine_fixture.h"

namespace {

std::vector<UINT8> Node(UINT8 type, UINT8 subtype, UINT16 length) {
  std::vector<UINT8> node(length, 0xAA);
  node[0] = type;
  node[1] = subtype;
  node[2] = static_cast<UINT8>(length);
  node[3] = static_cast<UINT8>(length >> 8);
  return node;
}

std::vector<UINT8> Path(std::initializer_list<std::vector<UINT8>> nodes) {
  std::vector<UINT8> path;
  for (const auto& node : nodes) path.insert(path.end(), node.begin(), node.end());
  return path;
}

const std::vector<UINT8> kEnd(std::begin(kEndDevicePathNode), std::end(kEndDevicePathNode));

TEST(DevicePathSizeTest, CountsUpToTheEndOrTheFirstBadNode) {
  EXPECT_EQ(DevicePathSizeIn(kEnd), 4u);
  EXPECT_EQ(
      DevicePathSizeIn(Path({Node(ACPI_DEVICE_PATH, ACPI_DP, 12), Node(HARDWARE_DEVICE_PATH, HW_PCI_DP, 6), kEnd})),
      22u);
  EXPECT_EQ(DevicePathSizeIn(Path({Node(ACPI_DEVICE_PATH, ACPI_DP, 12), Node(0, 0, 8)})), 12u);             // type 0
  EXPECT_EQ(DevicePathSizeIn(Path({Node(ACPI_DEVICE_PATH, ACPI_DP, 12), {0x01, 0x01, 0x00, 0x00}})), 12u);  // length 0
  EXPECT_EQ(DevicePathSizeIn(Path({Node(ACPI_DEVICE_PATH, ACPI_DP, 12), {0x01, 0x01, 0x40, 0x00}})),
            12u);  // past the end
  EXPECT_EQ(GetDevicePathSize(nullptr), 0u);
}

using DevicePathTest = EngineTest;

TEST_F(DevicePathTest, AppendKeepsThePathAndEndsWithANewEndNode) {
  const auto path = Path({Node(ACPI_DEVICE_PATH, ACPI_DP, 12), kEnd});
  const auto node = Node(MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP, 10);
  auto* joined = AppendDevicePathNode(reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(path.data()),
                                      reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(node.data()));
  ASSERT_NE(joined, nullptr);
  const std::vector<UINT8> expected = Path({Node(ACPI_DEVICE_PATH, ACPI_DP, 12), node, kEnd});
  ASSERT_EQ(GetDevicePathSize(joined), expected.size());
  EXPECT_EQ(std::vector<UINT8>(reinterpret_cast<UINT8*>(joined), reinterpret_cast<UINT8*>(joined) + expected.size()),
            expected);
  EXPECT_EQ(fake.BootServices()->FreePool(joined), EFI_SUCCESS);

  auto* alone = AppendDevicePathNode(nullptr, nullptr);
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(GetDevicePathSize(alone), 4u);
  EXPECT_EQ(fake.BootServices()->FreePool(alone), EFI_SUCCESS);

  fake.FailAllocation(1);
  EXPECT_EQ(DuplicateDevicePath(reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(path.data())), nullptr);
}

}  // namespace
