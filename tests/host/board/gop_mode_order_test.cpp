// The board's order of the graphics modes: 1024 x 768 is presented before
// 1024 x 600 on an output that lists them the other way round, for the
// output there at start and for one installed later, through QueryMode and
// SetMode alike; an output already in that order is left alone.
#include "board/gop_mode_order.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "platform/owned.h"
#include "platform/uefi/graphics_output.h"
#include "tests/host/board/board_firmware.h"

namespace {

using Size = std::pair<UINT32, UINT32>;

// An adapter with a mode list of its own; it records its own mode numbers.
struct FakeAdapter {
  explicit FakeAdapter(std::vector<Size> list, UINT32 start) : modes(std::move(list)) {
    mode.MaxMode = static_cast<UINT32>(modes.size());
    mode.Mode = start;
  }

  static FakeAdapter& Of(EFI_GRAPHICS_OUTPUT_PROTOCOL* self) { return *reinterpret_cast<FakeAdapter*>(self); }

  static EFI_STATUS EFIAPI Query(EFI_GRAPHICS_OUTPUT_PROTOCOL* self, UINT32 number, UINTN* size,
                                 EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info) {
    FakeAdapter& adapter = Of(self);
    if (number >= adapter.modes.size()) return EFI_INVALID_PARAMETER;
    void* block = nullptr;
    if (EFI_ERROR(BootServices().AllocatePool(EfiBootServicesData, sizeof(**info), &block))) {
      return EFI_OUT_OF_RESOURCES;
    }
    EFI_GRAPHICS_OUTPUT_MODE_INFORMATION information{};
    information.HorizontalResolution = adapter.modes[number].first;
    information.VerticalResolution = adapter.modes[number].second;
    std::memcpy(block, &information, sizeof(information));
    *info = static_cast<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION*>(block);
    *size = sizeof(information);
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI Set(EFI_GRAPHICS_OUTPUT_PROTOCOL* self, UINT32 number) {
    FakeAdapter& adapter = Of(self);
    if (number >= adapter.modes.size()) return EFI_UNSUPPORTED;
    adapter.mode.Mode = number;
    adapter.shown = adapter.modes[number];
    return EFI_SUCCESS;
  }

  EFI_GRAPHICS_OUTPUT_PROTOCOL protocol{Query, Set, nullptr, &mode};
  EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE mode{};
  std::vector<Size> modes;
  Size shown{};
};

Size Presented(EFI_GRAPHICS_OUTPUT_PROTOCOL& output, UINT32 number) {
  UINTN size = 0;
  EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* info = nullptr;
  if (EFI_ERROR(output.QueryMode(&output, number, &size, &info))) return {0, 0};
  const Size shown{info->HorizontalResolution, info->VerticalResolution};
  FreePoolBlock(info);
  return shown;
}

const std::vector<Size> kEmulatedModes = {{640, 480}, {800, 600}, {1024, 600}, {1024, 768}, {1280, 800}};

TEST(GopModeOrder, TheTallerWideModeComesFirstOnEveryOutputAndTheNumbersStayConsistent) {
  BoardFirmware firmware;
  FakeAdapter present(kEmulatedModes, 2);  // showing 1024 x 600
  firmware.Install(EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID, &present.protocol);
  static constinit ProtocolWatch watch{};
  ASSERT_EQ(InstallGopModeOrder(watch), EFI_SUCCESS);

  EXPECT_EQ(Presented(present.protocol, 2), Size(1024, 768));
  EXPECT_EQ(Presented(present.protocol, 3), Size(1024, 600));
  EXPECT_EQ(Presented(present.protocol, 4), Size(1280, 800));
  EXPECT_EQ(present.mode.Mode, 3u) << "the mode shown keeps its size under its new number";
  ASSERT_EQ(present.protocol.SetMode(&present.protocol, 2), EFI_SUCCESS);
  EXPECT_EQ(present.shown, Size(1024, 768));
  EXPECT_EQ(present.mode.Mode, 2u);
  ASSERT_EQ(present.protocol.SetMode(&present.protocol, 4), EFI_SUCCESS);
  EXPECT_EQ(present.mode.Mode, 4u);
  EXPECT_EQ(present.protocol.SetMode(&present.protocol, 9), EFI_UNSUPPORTED);
  EXPECT_EQ(present.mode.Mode, 4u) << "a refused mode leaves the number as it was";

  // Installed later: ordered by the watch. One already in order is not touched.
  FakeAdapter later(kEmulatedModes, 4);
  firmware.Install(EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID, &later.protocol);
  EXPECT_EQ(Presented(later.protocol, 2), Size(1024, 768));
  FakeAdapter inOrder({{1024, 768}, {1024, 600}}, 0);
  firmware.Install(EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID, &inOrder.protocol);
  EXPECT_EQ(inOrder.protocol.QueryMode, FakeAdapter::Query);
  EXPECT_EQ(Presented(inOrder.protocol, 0), Size(1024, 768));
}

}  // namespace
