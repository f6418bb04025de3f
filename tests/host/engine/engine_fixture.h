// A fake firmware with the engine's anchors on it, and the engine's state
// reset around each test, since the engine keeps its state in globals for
// the life of the image.
#pragma once

#include "boot/drive_security.h"
#include "boot/post_state.h"
#include "engine/console_notify.h"
#include "engine/engine.h"
#include "engine/setup_data.h"
#include "engine/strings.h"
#include "engine/variables.h"
#include "tests/firmware/firmware_test.h"
#include "textui/screen.h"

class EngineTest : public FirmwareTest {
 protected:
  EngineTest() {
    ResetEngineState();
    EngineServices = LibraryServices;
  }
  void TearDown() override {
    ReleaseImageLifetimeState();
    ResetEngineState();
    FirmwareTest::TearDown();
  }

  // What a started engine keeps until the image ends.
  void ReleaseImageLifetimeState() {
    // The cache is counted by the variable table inside the blob.
    ReleaseVariableCache();
    FreeVariableSnapshot();
    if (StaticSetup.Blob != nullptr) IgnoreStatus(fake.BootServices()->FreePool(StaticSetup.Blob - sizeof(EFI_GUID)));
    StaticSetup.Blob = nullptr;
    for (ConsoleNotifyRow* const* row = ConsoleNotifyRows(); *row != nullptr; ++row) CloseEventAndClear(&(*row)->Event);
    CloseEventAndClear(&Console.GraphicsOutputEvent);
    ReleaseScreenBuffers();
    ReleaseLanguageList();
    CloseEventAndClear(&PostFlow.PostKeyPollTimer);
    CloseHddSecurityNotify();
  }

 private:
  static void ResetEngineState() {
    EngineServices = {};
    HiiProtocols = {};
    EngineHiiHandle = nullptr;
    SetupData = {};
    StaticSetup = {};
    VariableCache = nullptr;
    Snapshot = {};
    Console = {};
    Screen = {};
    for (ConsoleNotifyRow* const* row = ConsoleNotifyRows(); *row != nullptr; ++row) {
      ConsoleNotifyRow& r = **row;
      r.Handle = r.Event = r.Registration = r.Interface = nullptr;
    }
  }
};
