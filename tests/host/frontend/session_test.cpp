// The graphical session's own parts: the choice of the graphics mode, the
// board pointer as the runtime's pointer device, and a session that cannot
// start.
#include "frontend/session.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/owned.h"
#include "tests/firmware/firmware_test.h"

namespace {

struct ModeSize {
  UINT32 width;
  UINT32 height;
};

// A graphics output with a list of modes; a mode of width 0 fails its query.
class ModeList {
 public:
  // The protocol's calls carry no pointer to this object, so the constructor leaves it in the
  // static current_ for Query and Set. The list built last therefore answers every call, and a
  // test can use one list at a time. protocol_.Mode points into this object, so a copy of a list
  // would still refer to the first one.
  explicit ModeList(std::vector<ModeSize> modes) : modes_(std::move(modes)) {
    current_ = this;
    mode_.MaxMode = static_cast<UINT32>(modes_.size());
    mode_.Mode = 0;
    protocol_.QueryMode = Query;
    protocol_.SetMode = Set;
    protocol_.Mode = &mode_;
  }
  EFI_GRAPHICS_OUTPUT_PROTOCOL* Protocol() { return &protocol_; }
  UINT32 Current() const { return mode_.Mode; }
  int sets = 0;

 private:
  static EFI_STATUS EFIAPI Query(EFI_GRAPHICS_OUTPUT_PROTOCOL*, UINT32 mode, UINTN* size,
                                 EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info) {
    // at() throws on an index past the list, so a search that runs beyond MaxMode ends the test
    // instead of reading stray memory.
    const ModeSize& m = current_->modes_.at(mode);
    if (m.width == 0) return EFI_DEVICE_ERROR;
    // Each query hands out a new pool block, and Release() passes its ownership to the caller, who
    // has to free it.
    auto block = AllocateZeroed<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION>();
    block->HorizontalResolution = m.width;
    block->VerticalResolution = m.height;
    *size = sizeof(**info);
    *info = block.Release();
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Set(EFI_GRAPHICS_OUTPUT_PROTOCOL*, UINT32 mode) {
    current_->mode_.Mode = mode;
    ++current_->sets;
    return EFI_SUCCESS;
  }

  static inline ModeList* current_ = nullptr;
  std::vector<ModeSize> modes_;
  EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE mode_{};
  EFI_GRAPHICS_OUTPUT_PROTOCOL protocol_{};
};

using SessionTest = FirmwareTest;

TEST_F(SessionTest, TheFirstModeThatIs1024WideIsTaken) {
  struct Case {
    const char* name;
    std::vector<ModeSize> modes;
    UINT32 chosen;
  };
  // In the first case modes 1 and 2 are both 1024 wide, and the lower index wins although mode 2
  // is taller. In the last case the query of mode 1 fails and ends the search, so the fitting mode
  // 2 is not taken and mode 0 stays.
  const Case cases[] = {
      {"first of two", {{1280, 800}, {1024, 600}, {1024, 768}}, 1},
      {"none that wide", {{1280, 800}, {800, 600}}, 0},
      {"a query fails first", {{1280, 800}, {0, 0}, {1024, 768}}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ModeList gop(k.modes);
    SelectGopMode1024(gop.Protocol());
    EXPECT_EQ(gop.Current(), k.chosen);
    // Current() is 0 both when nothing was set and when mode 0 was set again, so the count of sets
    // tells the two apart.
    EXPECT_EQ(gop.sets, k.chosen != 0 ? 1 : 0);
  }
}

// A board pointer that reports one scripted position and button code.
struct ScriptedPointer {
  PLATFORM_POINTER_PROTOCOL protocol{};
  INT32 x = 0;
  INT32 y = 0;
  UINT32 code = 0;

  ScriptedPointer() {
    current = this;
    // Only a lambda without captures converts to a plain function pointer, so the callbacks reach
    // the scripted values through current.
    protocol.Refresh = [](PLATFORM_POINTER_PROTOCOL*) { return EFI_SUCCESS; };
    protocol.GetPosition = [](PLATFORM_POINTER_PROTOCOL*, INT32* px, INT32* py, INT32*) {
      *px = current->x;
      *py = current->y;
      return EFI_SUCCESS;
    };
    protocol.GetButtons = [](PLATFORM_POINTER_PROTOCOL*, UINT32* c) {
      *c = current->code;
      return EFI_SUCCESS;
    };
  }
  static inline ScriptedPointer* current = nullptr;
};

TEST_F(SessionTest, ThePointerReportsOnlyChangesWithOneFlagACode) {
  ScriptedPointer board;
  SessionPointer device(&board.protocol);
  PointerStateRecord state{};
  EXPECT_EQ(device.GetPointerState(&state), EFI_NOT_READY);  // as it was at the start

  struct Case {
    UINT32 code;
    uint8_t PointerStateRecord::* flag;
  };
  const Case cases[] = {
      {6, &PointerStateRecord::left_held},   {4, &PointerStateRecord::activate}, {1, &PointerStateRecord::right_held},
      {10, &PointerStateRecord::wheel_down}, {7, &PointerStateRecord::wheel_up}, {3, nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.code);
    board.code = k.code;
    // The position moves with every code, x going 5, 10, 15 and so on. The unmapped code 3 thus
    // still gives a successful report, but with no flag.
    board.x += 5;
    ASSERT_EQ(device.GetPointerState(&state), EFI_SUCCESS);
    EXPECT_EQ(state.x, board.x);
    // The same record is used for all cases, so a flag left over from the case before would raise
    // this sum to 2.
    const int set = state.left_held + state.right_held + state.activate + state.wheel_up + state.wheel_down;
    EXPECT_EQ(set, k.flag != nullptr ? 1 : 0);
    if (k.flag != nullptr) EXPECT_EQ(state.*k.flag, 1);
    EXPECT_EQ(device.GetPointerState(&state), EFI_NOT_READY);
  }
}

TEST_F(SessionTest, WithoutTheBoardPointerNoSessionStarts) {
  EXPECT_EQ(RunGraphicalSession(), EFI_NOT_FOUND);
  EXPECT_EQ(GraphicalSession.initialised, 0);
  EXPECT_EQ(GetApplication().pointer_device, nullptr);
  ReleaseApplication();
}

}  // namespace
