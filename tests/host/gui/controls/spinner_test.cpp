/*
 * Steps the busy spinner through time and checks its frame, image id, tick count, angle and
 * period. SetMode picks the image set and the period, SetRunning starts or stops the stepping, and
 * each period that runs out moves on one frame.
 */
#include "gui/widgets/controls/busy_spinner.h"
#include "tests/host/gui/controls/controls_fixture.h"

namespace {

class SpinnerTest : public ControlsTest {};

TEST_F(SpinnerTest, EachPeriodShowsTheNextFrameOfTheSet) {
  auto* spinner = Make<CBusySpinner>(root, 0, 0, 32, 32);
  spinner->SetMode(0);
  EXPECT_EQ(spinner->animation.duration_ms, 33U);
  EXPECT_EQ(spinner->ImageId(), 1844);
  spinner->SetRunning(true);
  for (int period = 1; period <= 7; ++period) {
    // 34 ms just exceeds the 33 ms period, so each call makes one step. The seventh wraps in the
    // set of six: 7 % 6 = 1, and the image id is 1844 - 1 = 1843.
    Frame(34);
    EXPECT_EQ(spinner->frame, period % 6) << period;
  }
  EXPECT_EQ(spinner->ImageId(), 1843);
  EXPECT_EQ(spinner->ticks, 7U);
  EXPECT_EQ(spinner->angle, 7 * 24);

  // Stopped, it stays on its frame; started again, it goes on from there.
  spinner->SetRunning(false);
  EXPECT_EQ(spinner->angle, 0);
  Frame(100);
  Frame(100);
  EXPECT_EQ(spinner->frame, 1);
  spinner->SetRunning(true);
  Frame(34);
  EXPECT_EQ(spinner->frame, 2);
}

TEST_F(SpinnerTest, ChangingTheSetKeepsTheFrameUntilItsNextStep) {
  auto* spinner = Make<CBusySpinner>(root, 0, 0, 32, 32);
  spinner->SetMode(1);
  spinner->frame = 8;
  EXPECT_EQ(spinner->ImageId(), 1846);
  spinner->SetMode(0);
  // Frame 8 lies outside the six frames of this set and still gives 1844 - 8 = 1836. The next step
  // wraps it: (8 + 1) % 6 = 3.
  EXPECT_EQ(spinner->ImageId(), 1836);
  spinner->OnAnimationEnd(1);
  EXPECT_EQ(spinner->frame, 3);
  spinner->still_image = 1837;
  EXPECT_EQ(spinner->ImageId(), 1837);
}

TEST_F(SpinnerTest, ModesSetThePeriodAndUnknownModesChangeNothing) {
  auto* spinner = Make<CBusySpinner>(root, 0, 0, 32, 32);
  EXPECT_EQ(spinner->animation.duration_ms, 50U);
  struct Case {
    uint8_t mode;
    uint32_t period;
  };
  // The order matters: mode 255 is unknown and must keep the 62 that mode 5 has just set.
  for (const Case& c : {Case{4, 500}, Case{7, 500}, Case{5, 62}, Case{255, 62}, Case{2, 33}}) {
    spinner->SetMode(c.mode);
    EXPECT_EQ(spinner->animation.duration_ms, c.period) << int{c.mode};
  }
}

TEST_F(SpinnerTest, ADestroyedSpinnerLeavesNoAnimationBehind) {
  auto* spinner = Make<CBusySpinner>(root, 0, 0, 32, 32);
  spinner->SetRunning(true);
  root->RemoveChild(spinner->GetLayer());
  Frame(100);  // the manager must not step a dead record
  for (CAnimation* slot : GetAnimationManager().slots) EXPECT_EQ(slot, nullptr);
}

}  // namespace
