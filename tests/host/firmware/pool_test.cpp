/*
 * Tests the fake's pool and page allocator: its live counts, its scripted allocation failure, its
 * argument checks and the faults it records for misuse. Wrong calls get an error status, a
 * recorded fault or both, so the tests compare the status and then take the fault list. The last
 * test runs a fixture by hand to prove that a leak makes it fail.
 */
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

#include "tests/firmware/firmware_test.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class PoolTest : public FirmwareTest {};

TEST_F(PoolTest, CountsLiveBlocksAndBytes) {
  // Later counts are compared with this one, so blocks that were already live do not matter.
  const UINTN blocks = fake.Pool().LiveBlocks();
  void* a = nullptr;
  void* b = nullptr;
  ASSERT_EQ(fake.BootServices()->AllocatePool(EfiBootServicesData, 10, &a), EFI_SUCCESS);
  // A request for zero bytes still yields a block of its own, which adds nothing to the byte count
  // but has to be freed.
  ASSERT_EQ(fake.BootServices()->AllocatePool(EfiBootServicesData, 0, &b), EFI_SUCCESS);
  EXPECT_NE(a, b);
  EXPECT_EQ(fake.Pool().LiveBlocks(), blocks + 2);
  EXPECT_EQ(fake.Pool().LiveBytes(), 10u);
  EXPECT_EQ(fake.BootServices()->FreePool(a), EFI_SUCCESS);
  EXPECT_EQ(fake.BootServices()->FreePool(b), EFI_SUCCESS);
  EXPECT_EQ(fake.Pool().LiveBlocks(), blocks);
}

TEST_F(PoolTest, FailsExactlyTheNthAllocationOfPoolOrPages) {
  // Pool and page requests share the count: two pool blocks are 1 and 2, so the page request is
  // the third and fails. The fourth works again, as the failure happens once.
  fake.FailAllocation(3);
  void* blocks[2] = {};
  EFI_PHYSICAL_ADDRESS page = 0;
  ASSERT_EQ(fake.BootServices()->AllocatePool(EfiBootServicesData, 1, &blocks[0]), EFI_SUCCESS);
  ASSERT_EQ(fake.BootServices()->AllocatePool(EfiBootServicesData, 1, &blocks[1]), EFI_SUCCESS);
  EXPECT_EQ(fake.BootServices()->AllocatePages(AllocateAnyPages, EfiBootServicesData, 1, &page), EFI_OUT_OF_RESOURCES);
  ASSERT_EQ(fake.BootServices()->AllocatePages(AllocateAnyPages, EfiBootServicesData, 2, &page), EFI_SUCCESS);
  EXPECT_EQ(page % 4096, 0u);
  // Counts pages, not calls, and the failed request left nothing behind.
  EXPECT_EQ(fake.Pool().LivePages(), 2u);
  EXPECT_EQ(fake.BootServices()->FreePages(page, 2), EFI_SUCCESS);
  for (void* block : blocks) EXPECT_EQ(fake.BootServices()->FreePool(block), EFI_SUCCESS);
}

TEST_F(PoolTest, FreeingAnUnknownOrFreedBlockIsAFault) {
  void* block = nullptr;
  ASSERT_EQ(fake.BootServices()->AllocatePool(EfiBootServicesData, 4, &block), EFI_SUCCESS);
  ASSERT_EQ(fake.BootServices()->FreePool(block), EFI_SUCCESS);
  EXPECT_EQ(fake.BootServices()->FreePool(block), EFI_INVALID_PARAMETER);
  int local = 0;
  // An address that never came from the pool gets the same answer as a block freed twice.
  EXPECT_EQ(fake.BootServices()->FreePool(&local), EFI_INVALID_PARAMETER);
  EXPECT_THAT(fake.Faults().Take(),
              ElementsAre(HasSubstr("not a live pool block"), HasSubstr("not a live pool block")));
}

TEST_F(PoolTest, RefusesBadArgumentsAndPoolAboveNotifyLevel) {
  void* block = nullptr;
  // Conventional memory is the type of free memory, so it cannot be asked for.
  EXPECT_EQ(fake.BootServices()->AllocatePool(EfiConventionalMemory, 4, &block), EFI_INVALID_PARAMETER);
  EXPECT_EQ(fake.BootServices()->AllocatePool(EfiBootServicesData, 4, nullptr), EFI_INVALID_PARAMETER);
  EFI_PHYSICAL_ADDRESS page = 0;
  EXPECT_EQ(fake.BootServices()->FreePages(0x1000, 1), EFI_NOT_FOUND);
  EXPECT_EQ(fake.BootServices()->AllocatePages(AllocateAnyPages, EfiBootServicesData, 0, &page), EFI_INVALID_PARAMETER);
  const EFI_TPL old = fake.BootServices()->RaiseTPL(TPL_HIGH_LEVEL);
  // Allocating above TPL_NOTIFY still succeeds but records a fault. The level is restored before
  // FreePool so that the free does not add another.
  ASSERT_EQ(fake.BootServices()->AllocatePool(EfiBootServicesData, 4, &block), EFI_SUCCESS);
  fake.BootServices()->RestoreTPL(old);
  ASSERT_EQ(fake.BootServices()->FreePool(block), EFI_SUCCESS);
  // Two entries: the other bad arguments got an error status without a fault.
  EXPECT_THAT(fake.Faults().Take(), ElementsAre(HasSubstr("FreePages"), HasSubstr("AllocatePool called at TPL 31")));
}

TEST(FirmwareTestBooks, ALeakFailsTheFixture) {
  // The fixture's own check, run by hand: a leak must be noticed.
  struct Leaky : FirmwareTest {
    using FirmwareTest::TearDown;
    // TestBody is pure virtual in the test base class, so the struct needs one before it can be
    // created by hand.
    void TestBody() override {
      void* block = nullptr;
      IgnoreStatus(fake.BootServices()->AllocatePool(EfiBootServicesData, 1, &block));
    }
  };
  ::testing::TestPartResultArray failures;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    // Created after the reporter and destroyed before it, so the failures this fixture raises land
    // in the array and do not fail the outer test.
    Leaky leaky;
    leaky.TestBody();
    leaky.TearDown();
  }
  // The leak must be reported once, with nothing else going wrong.
  ASSERT_EQ(failures.size(), 1);
  EXPECT_THAT(failures.GetTestPartResult(0).message(), HasSubstr("pool blocks leaked"));
}

}  // namespace
