// The POST state around a setup session that another driver opened through
// SendForm: the session counts as running, so that it does not nest, and
// POST's own setup request survives it.
#include "boot/post_state.h"
#include "engine/firmware_services.h"
#include "engine/session_upcalls.h"

bool SetupSessionRunning() { return PostFlow.SetupSessionActive != 0; }

UINT8 HoldPostForSession() {
  PostFlow.SetupSessionActive = 1;
  CloseEventAndClear(&PostFlow.PostKeyPollTimer);
  return PostFlow.EnterSetup;
}

void ResumePostAfterSession(UINT8 enterSetup) {
  PostFlow.EnterSetup = enterSetup;
  PostFlow.SetupSessionActive = 0;
}
