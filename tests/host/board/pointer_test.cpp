// The board's pointer over the stand-in firmware: a tablet's range mapped to
// the session's area, a mouse's counts moved and held inside it, the wheel
// reported once, and a still pointer when the firmware has no device.
#include "board/pointer.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/host/board/board_firmware.h"

namespace {

// An absolute pointer that hands out queued states one at a time and answers EFI_NOT_READY once
// the queue is empty. Its protocol points at its own mode, so a copy would still refer to the
// original's range.
struct FakeTablet {
  static EFI_STATUS EFIAPI GetState(EFI_ABSOLUTE_POINTER_PROTOCOL* self, EFI_ABSOLUTE_POINTER_STATE* state) {
    // The cast from the protocol to the whole object holds only while protocol is the first
    // member.
    auto& tablet = *reinterpret_cast<FakeTablet*>(self);
    if (tablet.pending.empty()) return EFI_NOT_READY;
    *state = tablet.pending.front();
    tablet.pending.erase(tablet.pending.begin());
    return EFI_SUCCESS;
  }

  EFI_ABSOLUTE_POINTER_PROTOCOL protocol{nullptr, GetState, nullptr, &mode};
  EFI_ABSOLUTE_POINTER_MODE mode{.AbsoluteMinX = 0,
                                 .AbsoluteMinY = 0,
                                 .AbsoluteMinZ = 0,
                                 .AbsoluteMaxX = 0x7FFF,
                                 .AbsoluteMaxY = 0x7FFF,
                                 .AbsoluteMaxZ = 0,
                                 .Attributes = 0};
  std::vector<EFI_ABSOLUTE_POINTER_STATE> pending;
};

// The relative counterpart, with the same queue. Here too protocol must stay the first member,
// because GetState casts it back to the mouse.
struct FakeMouse {
  static EFI_STATUS EFIAPI GetState(EFI_SIMPLE_POINTER_PROTOCOL* self, EFI_SIMPLE_POINTER_STATE* state) {
    auto& mouse = *reinterpret_cast<FakeMouse*>(self);
    if (mouse.pending.empty()) return EFI_NOT_READY;
    *state = mouse.pending.front();
    mouse.pending.erase(mouse.pending.begin());
    return EFI_SUCCESS;
  }

  EFI_SIMPLE_POINTER_PROTOCOL protocol{nullptr, GetState, nullptr, &mode};
  // The resolution is in counts per millimetre, and the expected pixel movements below depend on
  // it.
  EFI_SIMPLE_POINTER_MODE mode{.ResolutionX = 8, .ResolutionY = 8, .ResolutionZ = 1, .LeftButton = 1, .RightButton = 1};
  std::vector<EFI_SIMPLE_POINTER_STATE> pending;
};

struct Reading {
  INT32 x;
  INT32 y;
  UINT32 code;
};

constexpr UINT32 kLeft = static_cast<UINT32>(PointerButtonCode::kLeftHeld);
constexpr UINT32 kRight = static_cast<UINT32>(PointerButtonCode::kRightHeld);
constexpr UINT32 kWheelUp = static_cast<UINT32>(PointerButtonCode::kWheelUp);
constexpr UINT32 kWheelDown = static_cast<UINT32>(PointerButtonCode::kWheelDown);

class PointerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installed before any device exists. Tests add their device afterwards, so the service has to
    // look for it later than its own installation.
    ASSERT_EQ(InstallPointer(service), EFI_SUCCESS);
    pointer = static_cast<PLATFORM_POINTER_PROTOCOL*>(firmware.FindAny(PLATFORM_POINTER_PROTOCOL_GUID));
    // The published interface is the one inside service, which lets the tests look at the
    // service's fields as well as call the protocol.
    ASSERT_EQ(pointer, &service.protocol);
  }

  // Starts a session over a 1024 x 768 screen as the setup does.
  void Start() {
    ASSERT_EQ(pointer->SetArea(pointer, 0, 0, 1024, 768), EFI_SUCCESS);
    ASSERT_EQ(pointer->SetMode(pointer, kPointerSessionMode), EFI_SUCCESS);
    ASSERT_EQ(pointer->SetSpeed(pointer, kPointerSessionSpeed), EFI_SUCCESS);
  }

  // Polls the device once and then collects the result: Refresh takes in the new state, and the
  // two getters report what it left.
  Reading Read() {
    // Values that no test expects, so an output left unwritten shows up in the comparison.
    Reading r{-1, -1, 0xFFFF};
    INT32 third = -1;
    EXPECT_EQ(pointer->Refresh(pointer), EFI_SUCCESS);
    EXPECT_EQ(pointer->GetPosition(pointer, &r.x, &r.y, &third), EFI_SUCCESS);
    EXPECT_EQ(pointer->GetButtons(pointer, &r.code), EFI_SUCCESS);
    // The third coordinate is not used by the board's pointer and stays 0.
    EXPECT_EQ(third, 0);
    return r;
  }

  BoardFirmware firmware;
  PointerService service{};
  PLATFORM_POINTER_PROTOCOL* pointer = nullptr;
};

void ExpectReading(const Reading& got, const Reading& want, int step) {
  EXPECT_EQ(got.x, want.x) << "read " << step;
  EXPECT_EQ(got.y, want.y) << "read " << step;
  EXPECT_EQ(got.code, want.code) << "read " << step;
}

TEST_F(PointerTest, WithoutADeviceTheSessionGetsAStillPointerAndNoButton) {
  Start();
  // With no device the pointer rests in the middle of the area: 1024 / 2 and 768 / 2.
  for (int step = 0; step < 3; ++step) ExpectReading(Read(), {512, 384, 0}, step);
  // The session's unused slots are left empty; the ones it calls are set.
  EXPECT_EQ(pointer->OnPass, nullptr);
  EXPECT_NE(pointer->Resume, nullptr);
  EXPECT_NE(pointer->Suspend, nullptr);
}

TEST_F(PointerTest, ATabletsRangeIsMappedToTheAreaWithItsButtons) {
  FakeTablet tablet;
  tablet.pending = {
      {.CurrentX = 0, .CurrentY = 0, .CurrentZ = 0, .ActiveButtons = 0},
      {.CurrentX = 0x7FFF, .CurrentY = 0x7FFF, .CurrentZ = 0, .ActiveButtons = EFI_ABSP_TouchActive},
      {.CurrentX = 0x4000, .CurrentY = 0x2000, .CurrentZ = 0, .ActiveButtons = EFI_ABS_AltActive},
      // Beyond the advertised range: held at the edge.
      {.CurrentX = 0xFFFFF, .CurrentY = 0, .CurrentZ = 0, .ActiveButtons = 0},
  };
  // The tablet appears after the board's entry, as the USB devices do.
  firmware.Install(EFI_ABSOLUTE_POINTER_PROTOCOL_GUID, &tablet.protocol);
  Start();
  // The range 0 to 0x7FFF maps to 0 to 1023 across and 0 to 767 down, rounded down: 0x4000 * 1023
  // / 0x7FFF gives 511, and 0x2000 * 767 / 0x7FFF gives 191. The fifth read finds the queue empty
  // and repeats the last position.
  const Reading want[] = {{0, 0, 0}, {1023, 767, kLeft}, {511, 191, kRight}, {1023, 0, 0}, {1023, 0, 0}};
  for (int step = 0; step < 5; ++step) ExpectReading(Read(), want[step], step);
}

TEST_F(PointerTest, AMouseMovesInsideTheAreaAndReportsTheWheelOnce) {
  FakeMouse mouse;
  mouse.pending = {
      {.RelativeMovementX = 40, .RelativeMovementY = -20, .RelativeMovementZ = 0, .LeftButton = 1, .RightButton = 0},
      {.RelativeMovementX = 0, .RelativeMovementY = 0, .RelativeMovementZ = 1, .LeftButton = 0, .RightButton = 0},
      {.RelativeMovementX = -100000,
       .RelativeMovementY = 100000,
       .RelativeMovementZ = 0,
       .LeftButton = 0,
       .RightButton = 1},
      {.RelativeMovementX = 0, .RelativeMovementY = 0, .RelativeMovementZ = -2, .LeftButton = 0, .RightButton = 0},
  };
  firmware.Install(EFI_SIMPLE_POINTER_PROTOCOL_GUID, &mouse.protocol);
  // The pointer starts at the middle, 512, 384, so the first state leads to 512 + 20 = 532 and 384
  // - 10 = 374. The huge movement is held at 0, 767.
  Start();
  // 8 counts a millimetre at speed 2: 40 counts are 20 pixels.
  const Reading want[] = {
      {532, 374, kLeft}, {532, 374, kWheelUp}, {0, 767, kRight}, {0, 767, kWheelDown}, {0, 767, 0},
  };
  // The last read has no queued state. The position stays, but the wheel code must be gone, or one
  // turn would count twice.
  for (int step = 0; step < 5; ++step) ExpectReading(Read(), want[step], step);
}

TEST_F(PointerTest, ASuspendedPointerReadsNothingAndAStoppedOneFindsTheDeviceAgain) {
  FakeTablet first;
  first.pending = {{.CurrentX = 0x7FFF, .CurrentY = 0, .CurrentZ = 0, .ActiveButtons = EFI_ABSP_TouchActive},
                   {.CurrentX = 0, .CurrentY = 0, .CurrentZ = 0, .ActiveButtons = 0}};
  firmware.Install(EFI_ABSOLUTE_POINTER_PROTOCOL_GUID, &first.protocol);
  Start();
  ExpectReading(Read(), {1023, 0, kLeft}, 0);
  ASSERT_EQ(pointer->Suspend(pointer), EFI_SUCCESS);
  // While suspended, the position is kept but the button is reported as released, though the last
  // state had it held.
  ExpectReading(Read(), {1023, 0, 0}, 1);
  // The second state is still queued, which shows that the device was not asked at all.
  EXPECT_EQ(first.pending.size(), 1U);
  ASSERT_EQ(pointer->Resume(pointer), EFI_SUCCESS);
  ExpectReading(Read(), {0, 0, 0}, 2);
  ASSERT_EQ(pointer->Stop(pointer), EFI_SUCCESS);
  // Stop drops the service's reference to the device but leaves the protocol usable.
  EXPECT_EQ(service.absolute, nullptr);
  // Run for its Refresh, which looks for the device again; the reading itself doesn't matter.
  Read();
  EXPECT_EQ(service.absolute, &first.protocol);
}

TEST_F(PointerTest, IdleAfterAWhileWithoutNewsAndRefusesBadArguments) {
  Start();
  EXPECT_EQ(pointer->IsIdle(pointer), 0);
  // No device is installed, so none of these refreshes brings news, and a hundred of them must be
  // enough to count as idle.
  for (int step = 0; step < 100; ++step) ASSERT_EQ(pointer->Refresh(pointer), EFI_SUCCESS);
  EXPECT_NE(pointer->IsIdle(pointer), 0);
  EXPECT_EQ(pointer->SetArea(pointer, 0, 0, 0, 768), EFI_INVALID_PARAMETER);
  // The height is one more than the largest INT32, the type in which positions are reported.
  EXPECT_EQ(pointer->SetArea(pointer, 0, 0, 1024, 0x80000000U), EFI_INVALID_PARAMETER);
  EXPECT_EQ(pointer->SetSpeed(pointer, 0), EFI_INVALID_PARAMETER);
  EXPECT_EQ(pointer->GetButtons(pointer, nullptr), EFI_INVALID_PARAMETER);
}

}  // namespace
