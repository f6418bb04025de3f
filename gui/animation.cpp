/*
 * Runs time-based animations from the application's paint events. Starting an animation puts it in
 * the manager's slot table and asks for an animate event; each such event steps the animations in
 * the table and asks for another while any still runs, so an idle program gets no more requests
 * from here. Listeners see raw progress from 0 to 1, and CAnimation's own handler applies the
 * easing before passing it to the client.
 */
#include "gui/animation.h"

#include "gui/application.h"
#include "gui/tsc_clock.h"

namespace {

[[clang::no_destroy]] constinit CAnimationManager AnimationManager;
constinit bool AnimationManagerRegistered = false;

// Moves the start forward by the length of the pause, so elapsed time carries on where it stopped:
// started at 1000, paused at 1400 and resumed at 2000, the start becomes 1600 and 400 ms still
// count as elapsed.
void Resume(CAnimation& animation, uint64_t now) {
  if (animation.pause_ms == 0) return;
  animation.start_ms += now - animation.pause_ms;
  animation.pause_ms = 0;
}

// Reports the exact end value first, since the last regular step usually falls short of it.
// Auto-reverse takes precedence over repeat and flips direction on each pass; both go on until
// something else clears running, and OnAnimationEnd is called after every pass.
void Finish(CAnimation& animation, uint64_t now) {
  animation.progress = animation.reverse != 0 ? 0.0 : 1.0;
  animation.listener->OnAnimationProgress(animation);
  animation.listener->OnAnimationEnd(animation);
  if (animation.auto_reverse != 0) {
    animation.reverse ^= 1;
    animation.start_ms = now;
    animation.listener->OnAnimationRestart(animation);
  } else if (animation.repeat != 0) {
    animation.start_ms = now;
  } else {
    animation.running = 0;
  }
}

// True while the animation keeps running after this step.
bool Step(CAnimation& animation, uint64_t now) {
  animation.last_tick_ms = now;
  if (animation.running == 0) {
    // Only the first tick that finds the animation stopped records the time; overwriting it later
    // would shorten the pause that Resume adds.
    if (animation.pause_ms == 0) animation.pause_ms = now;
    return false;
  }
  Resume(animation, now);
  // The clock is compared in 32 bits, so a wrap of the low word is harmless.
  const uint32_t elapsed = static_cast<uint32_t>(now) - static_cast<uint32_t>(animation.start_ms);
  const uint32_t delay = static_cast<uint32_t>(animation.delay_ms);
  const uint32_t end = delay + animation.duration_ms;
  if (elapsed < end) {
    // Progress holds at its starting value during the delay. With delay 100 and duration 400, an
    // elapsed time of 200 gives 100 / 400 = 0.25, or 0.75 in reverse.
    const uint32_t into = elapsed < delay ? 0 : elapsed - delay;
    double t = static_cast<double>(into) / animation.duration_ms;
    if (animation.reverse != 0) t = 1.0 - t;
    animation.progress = t;
    animation.listener->OnAnimationProgress(animation);
  } else {
    Finish(animation, now);
  }
  return animation.running != 0;
}

}  // namespace

double EaseLinear(const CAnimation& animation) { return animation.progress; }

double EaseOutQuad(const CAnimation& animation) {
  const double t = animation.progress;
  // Fast at first, then slowing: halfway through the time it has reached 0.75, where EaseInCubic
  // is at 0.125.
  return t * (2.0 - t);
}

double EaseInCubic(const CAnimation& animation) {
  const double t = animation.progress;
  return t * t * t;
}

void CAnimation::OnAnimationStart(CAnimation& animation) {
  if (client != nullptr) client->OnAnimationStart(client_id);
}

void CAnimation::OnAnimationEnd(CAnimation& animation) {
  if (client != nullptr) client->OnAnimationEnd(client_id);
}

void CAnimation::OnAnimationProgress(CAnimation& animation) {
  if (client != nullptr) client->OnAnimationProgress(client_id, easing(*this));
}

void CAnimationManager::OnPaintEvent(PaintEvent event, uint32_t value) {
  if (event == PaintEvent::kAnimate) AdvanceAnimations(*this);
}

CAnimationManager& GetAnimationManager() {
  if (!AnimationManagerRegistered) {
    AnimationManagerRegistered = true;
    AnimationManager.subscriber_index =
        AddPaintSubscriber(GetApplication(), &AnimationManager, PaintEvent::kAnimate, 0);
  }
  return AnimationManager;
}

void ReleaseAnimationManager() {
  // Drops the pointers without touching the animations themselves. Clearing the flag makes the
  // next GetAnimationManager call subscribe again.
  AnimationManager.slots.fill(nullptr);
  AnimationManager.running = 0;
  AnimationManager.subscriber_index = -1;
  AnimationManagerRegistered = false;
}

void StartAnimation(CAnimation& animation) {
  CAnimationManager& manager = GetAnimationManager();
  animation.start_ms = TscNowMilliseconds();
  animation.pause_ms = 0;
  animation.running = 1;
  animation.listener->OnAnimationStart(animation);
  // The slot number counts only if the table entry points back to this animation, so a restart
  // keeps its slot instead of taking a second one.
  if (animation.slot < 0 || animation.slot >= kAnimationSlots || manager.slots[animation.slot] != &animation) {
    animation.slot = kNoAnimationSlot;
    for (int32_t i = 0; i < kAnimationSlots; ++i) {
      if (manager.slots[i] == nullptr) {
        manager.slots[i] = &animation;
        animation.slot = i;
        break;
      }
    }
  }
  // When something is already running, AdvanceAnimations keeps the requests going, so only the
  // first start has to ask.
  if (manager.running == 0) {
    GetApplication().animate_request = 1;
    manager.running = 1;
  }
}

void ReleaseAnimationSlot(CAnimation& animation) {
  // The pointer check keeps an outdated slot number from evicting another animation. This uses the
  // manager directly, so a release never subscribes it.
  if (animation.slot >= 0 && animation.slot < kAnimationSlots && AnimationManager.slots[animation.slot] == &animation) {
    AnimationManager.slots[animation.slot] = nullptr;
  }
  animation.slot = kNoAnimationSlot;
}

void AdvanceAnimations(CAnimationManager& manager) {
  // One reading of the clock serves the whole pass, so animations started together stay in step.
  const uint64_t now = TscNowMilliseconds();
  bool any_running = false;
  for (CAnimation* animation : manager.slots) {
    if (animation != nullptr && Step(*animation, now)) any_running = true;
  }
  manager.running = any_running ? 1 : 0;
  if (any_running) GetApplication().animate_request = 1;
}
