/*
 * Drives animations and pointer trackers through the real loop on a fake clock: a test advances
 * the clock, runs a pass and checks what the client recorded or where the layer went. Nothing
 * moves between passes, so the expected values follow from the milliseconds added. Tracker tests
 * also queue one pointer report for each pass. Animation slots and listener slots are shared by
 * the whole application, so the tests also check that they are given back.
 */
#include "gui/animation.h"

#include <deque>
#include <vector>

#include "gui/pointer_trackers.h"
#include "gui/tsc_clock.h"
#include "tests/host/gui/runtime_fixture.h"

namespace {

class AnimationTest : public RuntimeTest {
 protected:
  // The animation manager is released first, while the runtime that the base fixture takes down is
  // still there.
  void TearDown() override {
    ReleaseAnimationManager();
    RuntimeTest::TearDown();
  }
};

class Recorder final : public CAnimationClient {
 public:
  void OnAnimationStart(uint32_t id) override { ++starts; }
  void OnAnimationEnd(uint32_t id) override { ++ends; }
  void OnAnimationProgress(uint32_t id, double eased) override { values.push_back(eased); }
  int starts = 0;
  int ends = 0;
  std::vector<double> values;
};

// A pointer that replays a script, one report a pass.
class ScriptedPointer final : public CPointerDevice {
 public:
  EFI_STATUS GetPointerState(PointerStateRecord* state) override {
    // An empty script reports "not ready" and leaves state untouched, so passes without a queued
    // report bring no pointer input.
    if (script.empty()) return EFI_NOT_READY;
    *state = script.front();
    script.pop_front();
    return EFI_SUCCESS;
  }
  std::deque<PointerStateRecord> script;
};

TEST_F(AnimationTest, EasingCurves) {
  CAnimation a;
  a.progress = 0.5;
  EXPECT_DOUBLE_EQ(EaseLinear(a), 0.5);
  // At half time the quadratic gives 1 - 0.5 * 0.5 = 0.75 and the cubic 0.5 * 0.5 * 0.5 = 0.125.
  EXPECT_DOUBLE_EQ(EaseOutQuad(a), 0.75);
  EXPECT_DOUBLE_EQ(EaseInCubic(a), 0.125);
}

TEST_F(AnimationTest, RunsToItsEndThroughTheLoopAndKeepsItsSlotOnRestart) {
  Recorder client;
  CAnimation animation;
  // The run covers 100 to 500 ms. The pass at 300 ms sees (300 - 100) / 400 = 0.5, which the
  // easing cubes; the one at 600 ms is past the end and gets exactly 1, not an overshoot.
  animation.duration_ms = 400;
  animation.delay_ms = 100;
  animation.client = &client;
  animation.easing = EaseInCubic;
  StartAnimation(animation);
  const int32_t slot = animation.slot;
  ASSERT_NE(slot, kNoAnimationSlot);
  EXPECT_EQ(client.starts, 1);
  Pass();  // at the start, inside the delay
  fake.AdvanceClock(300);
  Pass();
  fake.AdvanceClock(300);
  Pass();  // past delay + duration
  Pass();  // finished: nothing more
  ASSERT_EQ(client.values.size(), 3U);
  EXPECT_DOUBLE_EQ(client.values[0], 0.0);
  EXPECT_DOUBLE_EQ(client.values[1], 0.5 * 0.5 * 0.5);
  EXPECT_DOUBLE_EQ(client.values[2], 1.0);
  EXPECT_EQ(client.ends, 1);
  EXPECT_EQ(animation.running, 0);
  EXPECT_EQ(GetApplication().animate_request, 0);

  // The finished animation still holds its slot, so a restart takes no second one. Only the
  // release empties the table entry, and it has to come before the local record dies.
  StartAnimation(animation);
  EXPECT_EQ(animation.slot, slot);
  ReleaseAnimationSlot(animation);
  EXPECT_EQ(GetAnimationManager().slots[slot], nullptr);
}

TEST_F(AnimationTest, AutoReverseRunsBackAndAPausedAnimationResumesWhereItStopped) {
  Recorder client;
  CAnimation animation;
  animation.duration_ms = 100;
  animation.auto_reverse = 1;
  animation.client = &client;
  StartAnimation(animation);
  fake.AdvanceClock(150);
  Pass();  // end of the forward run: reversed and restarted
  EXPECT_EQ(animation.reverse, 1U);
  // The 50 ms beyond the end are not carried into the way back: it starts at the pass that turned
  // it, so 25 ms later progress is 1 - 25 / 100 = 0.75.
  fake.AdvanceClock(25);
  Pass();
  EXPECT_DOUBLE_EQ(client.values.back(), 0.75);
  // The pause is made by clearing running directly. The request is set by hand as well, so that
  // the next pass attends to the animations and notes when the pause began.
  animation.running = 0;
  GetApplication().animate_request = 1;
  Pass();  // the pause begins
  fake.AdvanceClock(1000);
  animation.running = 1;
  GetApplication().animate_request = 1;
  Pass();  // the paused second does not count
  EXPECT_DOUBLE_EQ(client.values.back(), 0.75);
  fake.AdvanceClock(25);
  Pass();
  EXPECT_DOUBLE_EQ(client.values.back(), 0.5);
  ReleaseAnimationSlot(animation);
}

TEST_F(AnimationTest, AFullTableStillRunsTheRecordButNeverAdvancesIt) {
  // The table keeps pointers to the records, so the vector has its full size before the first
  // start; growing it later would move them.
  std::vector<CAnimation> many(kAnimationSlots + 1);
  for (CAnimation& a : many) StartAnimation(a);
  EXPECT_EQ(many.back().slot, kNoAnimationSlot);
  EXPECT_EQ(many.back().running, 1);
  // Also called on the record that never got a slot, which must be harmless.
  for (CAnimation& a : many) ReleaseAnimationSlot(a);
}

struct SnapCase {
  int32_t velocity;
  int32_t page;
  bool snapping;
  int32_t end;
};

TEST_F(AnimationTest, GlideEndsSnapToPages) {
  // From 0 at v with deceleration d the glide travels v * |v| / (2 d).
  const float d = 1400.0F;
  // 854 * 854 / 2800 is about 260.5 and 820 * 820 / 2800 about 240.1. The nearest multiples of 100
  // are 300 and 200, so the two speeds fall on either side of the middle between pages. A page of
  // 0 turns snapping off even when it is asked for.
  const SnapCase cases[] = {
      {-854, 100, true, -300},  // would end at -260
      {-820, 100, true, -200},  // would end at -240
      {-854, 100, false, -260}, {-820, 100, false, -240}, {-854, 0, true, -260},
  };
  for (const SnapCase& c : cases) {
    // The time until the glide stands still, for example 854 / 1400 = 0.61 s.
    const double t = std::abs(c.velocity) / d;
    EXPECT_EQ(GlideEnd(0, c.velocity, t, d, c.page, c.snapping), c.end) << c.velocity << " " << c.page;
  }
}

class TrackerTest : public AnimationTest {
 protected:
  void SetUp() override {
    AnimationTest::SetUp();
    GetApplication().pointer_device = &pointer;
    target = AddColourLayer(root, 100, 100, 50, 50, 0xFF00FF00);
  }
  void TearDown() override {
    // The device is a member of this fixture, so the application must let go of it before the
    // fixture is destroyed.
    GetApplication().pointer_device = nullptr;
    AnimationTest::TearDown();
  }
  void Press(int32_t x, int32_t y) { Report(x, y, 1); }
  // Queues one report, moves the clock by 10 ms and runs the pass that reads it. Samples are
  // therefore 10 ms apart, and a step of 1 px between two reports means 100 px/s.
  void Report(int32_t x, int32_t y, uint8_t left) {
    pointer.script.push_back(PointerStateRecord{x, y, left, 0, 0, 0, 0});
    fake.AdvanceClock(10);
    Pass();
  }
  ScriptedPointer pointer;
  CLayer* target = nullptr;
};

TEST_F(TrackerTest, DragFollowsThePointerWithinItsClampsAndGivesBackItsSlot) {
  CDragTracker drag;
  drag.state.target = target;
  drag.state.min_x = 80;
  drag.state.max_x = 300;
  drag.state.min_y = 500;  // above the maximum: the maximum wins
  drag.state.max_y = 120;
  Press(110, 110);
  // BeginTracking takes no position, so the press has to go through a pass first. The pointer
  // holds the target 10 px in from its corner on both axes: at (140, 130) the target belongs at
  // (130, 120), and at x = 10 it would be at 0 but stops at 80.
  drag.BeginTracking();
  ASSERT_GE(drag.state.listener_slot, 0);
  Press(140, 130);
  EXPECT_EQ(target->GetX(), 130);
  EXPECT_EQ(target->GetY(), 120);
  Press(10, 130);
  EXPECT_EQ(target->GetX(), 80);
  Report(10, 130, 0);  // the release ends the drag
  EXPECT_EQ(drag.state.tracking, 0);
  EXPECT_EQ(drag.state.listener_slot, -1);
  for (CPointerListener* l : GetApplication().pointer_listeners) EXPECT_NE(l, static_cast<CPointerListener*>(&drag));
}

TEST_F(TrackerTest, ADyingTrackerLeavesNoListenerBehind) {
  {
    // The block ends while the button is still down and tracking is on, so it is left to the
    // destructor to give the listener slot back.
    CSimpleDragTracker resize;
    resize.target = target;
    resize.min_width = 40;
    Press(110, 110);
    resize.BeginTracking();
    // 30 px to the left would make the width 50 - 30 = 20, which min_width raises to 40; 40 px
    // down makes the height 50 + 40 = 90.
    Press(80, 150);
    EXPECT_EQ(target->GetWidth(), 40);
    EXPECT_EQ(target->GetHeight(), 90);
  }
  Press(90, 90);  // the slot was given back: no call into the dead tracker
  for (CPointerListener* l : GetApplication().pointer_listeners) {
    EXPECT_TRUE(l == nullptr || l == &GetPointerDispatcher());
  }
}

TEST_F(TrackerTest, AFlickGlidesAtLeastHalfASecondAndAShortDragDoesNot) {
  CFlingScroller fling(TrackAxis::kY);
  fling.SetTarget(target);
  Press(110, 300);
  fling.BeginTracking();
  // Six moves: the first sample spans the time since this tracker's last
  // move and leaves the ring of five.
  for (int i = 1; i <= 6; ++i) Press(110, 300 - 4 * i);  // 400 px/s upwards
  fling.EndTracking();
  EXPECT_EQ(fling.glide.running, 1);
  EXPECT_EQ(fling.glide.duration_ms, 500U);  // about 0.3 s of braking, raised to 0.5 s
  EXPECT_LT(fling.drag.state.velocity_y, -300);
  EXPECT_EQ(fling.drag.state.velocity_x, 0);
  const int32_t end = fling.glide_end_y;
  EXPECT_LT(end, fling.glide_start_y);
  // One second in all, twice the length of the glide, so the target must have come to rest.
  for (int i = 0; i < 10; ++i) {
    fake.AdvanceClock(100);
    Pass();
  }
  EXPECT_EQ(target->GetY(), end);
  EXPECT_EQ(target->GetX(), 100);  // a vertical fling leaves x alone

  CFlingScroller horizontal(TrackAxis::kX);
  horizontal.SetTarget(target);
  Press(110, 300);
  horizontal.BeginTracking();
  // The same upward flick as before, but this scroller follows x only, so the y speed must not
  // start a glide.
  for (int i = 1; i <= 6; ++i) Press(110, 300 - 4 * i);  // no x velocity
  horizontal.EndTracking();
  EXPECT_EQ(horizontal.glide.running, 0);

  CFlingScroller short_drag(TrackAxis::kBoth);
  short_drag.SetTarget(target);
  Press(110, 300);
  short_drag.BeginTracking();
  // This drag does have a speed, 1 px in 10 ms or 100 px/s, and still must end without a glide.
  for (int i = 1; i <= 6; ++i) Press(110 + i, 300);  // 6 px in all
  short_drag.EndTracking();
  EXPECT_EQ(short_drag.glide.running, 0);
}

}  // namespace
