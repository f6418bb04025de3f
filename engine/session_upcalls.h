// What SendForm asks of the POST flow (boot/): whether a setup session is
// already on screen, and the POST state that a session opened for another
// driver must leave as it found it. The POST flow defines these; the
// engine only calls them.
#pragma once

#include "platform/uefi/base.h"

bool SetupSessionRunning();
// Marks a session as running, stops POST's key poll and gives POST's setup
// request, which ResumePostAfterSession puts back.
UINT8 HoldPostForSession();
void ResumePostAfterSession(UINT8 enterSetup);
