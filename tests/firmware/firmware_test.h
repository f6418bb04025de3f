// The base of every host test that runs code against the fake firmware: a
// fresh FakeFirmware per test, and at the end a check that the code gave
// back every pool block, page and event it took, took every reset it asked
// for, and caused no fault that the test did not take.
#pragma once

#include <gtest/gtest.h>

#include "tests/firmware/fake_firmware.h"

class FirmwareTest : public ::testing::Test {
 protected:
  FirmwareTest();
  void TearDown() override;

  FakeFirmware fake;

 private:
  UINTN start_blocks_;
  UINTN start_pages_;
  UINTN start_events_;
};
