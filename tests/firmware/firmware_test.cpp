#include "tests/firmware/firmware_test.h"

FirmwareTest::FirmwareTest()
    : start_blocks_(fake.Pool().LiveBlocks()),
      start_pages_(fake.Pool().LivePages()),
      start_events_(fake.Events().LiveEvents()) {}

void FirmwareTest::TearDown() {
  EXPECT_EQ(fake.Pool().LiveBlocks(), start_blocks_)
      << "pool blocks leaked (" << fake.Pool().LiveBytes() << " bytes live)";
  EXPECT_EQ(fake.Pool().LivePages(), start_pages_) << "pages leaked";
  EXPECT_EQ(fake.Events().LiveEvents(), start_events_) << "events left open";
  EXPECT_EQ(fake.Images().LoadedImages(), 0u) << "images loaded and never started or unloaded";
  EXPECT_TRUE(fake.Runtime().Resets().empty()) << "a reset was requested that the test did not take";
  for (const std::string& fault : fake.Faults().Faults()) ADD_FAILURE() << "firmware fault: " << fault;
}
