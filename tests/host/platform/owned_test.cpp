#include "platform/owned.h"

#include <gtest/gtest.h>

#include "tests/firmware/firmware_test.h"

namespace {

class OwnedTest : public FirmwareTest {};

TEST_F(OwnedTest, PoolPtrFreesOnScopeResetAndOutParamButNotAfterRelease) {
  const UINTN start = fake.Pool().LiveBlocks();
  void* released = nullptr;
  {
    PoolPtr<UINT8> a(static_cast<UINT8*>(AllocatePoolBlock(4)));
    PoolPtr<UINT8> b = std::move(a);
    EXPECT_FALSE(a);
    EXPECT_EQ(fake.Pool().LiveBlocks(), start + 1);
    *b.OutParam() = static_cast<UINT8*>(AllocatePoolBlock(8));
    EXPECT_EQ(fake.Pool().LiveBlocks(), start + 1);
    PoolPtr<UINT8> c(static_cast<UINT8*>(AllocatePoolBlock(2)));
    released = c.Release();
  }
  EXPECT_EQ(fake.Pool().LiveBlocks(), start + 1);
  FreePoolBlock(released);
}

TEST_F(OwnedTest, AllocateZeroedZeroesAndRefusesAnOverflowingCount) {
  auto values = AllocateZeroed<UINT64>(3);
  ASSERT_TRUE(values);
  EXPECT_EQ(values.Get()[0] | values.Get()[1] | values.Get()[2], 0u);
  EXPECT_FALSE(AllocateZeroed<UINT64>(~UINTN{0} / 4));
}

TEST_F(OwnedTest, AllocationFailureGivesAnEmptyOwner) {
  fake.FailAllocation(1);
  EXPECT_FALSE(AllocateZeroed<UINT32>(1));
  EXPECT_TRUE(AllocateZeroed<UINT32>(1));
}

TEST_F(OwnedTest, ScopedEventClosesAndMoveKeepsOneOwner) {
  const UINTN start = fake.Events().LiveEvents();
  {
    ScopedEvent outer;
    {
      ScopedEvent inner;
      ASSERT_EQ(BootServices().CreateEvent(EVT_TIMER, 0, nullptr, nullptr, inner.OutParam()), EFI_SUCCESS);
      outer = std::move(inner);
    }
    EXPECT_EQ(fake.Events().LiveEvents(), start + 1);
  }
  EXPECT_EQ(fake.Events().LiveEvents(), start);
}

TEST_F(OwnedTest, ScopedTplRaisesAndRestores) {
  {
    ScopedTpl raised(TPL_NOTIFY);
    EXPECT_EQ(fake.Events().CurrentTpl(), TPL_NOTIFY);
  }
  EXPECT_EQ(fake.Events().CurrentTpl(), TPL_APPLICATION);
}

TEST_F(OwnedTest, HandleBufferFindsInstalledHandlesAndIsEmptyOtherwise) {
  static constexpr EFI_GUID kProtocol = {0x1, 0x2, 0x3, {4, 5, 6, 7, 8, 9, 10, 11}};
  int interface = 0;
  EFI_HANDLE first = nullptr;
  EFI_HANDLE second = nullptr;
  ASSERT_EQ(BootServices().InstallProtocolInterface(&first, &kProtocol, EFI_NATIVE_INTERFACE, &interface), EFI_SUCCESS);
  ASSERT_EQ(BootServices().InstallProtocolInterface(&second, &kProtocol, EFI_NATIVE_INTERFACE, &interface),
            EFI_SUCCESS);
  HandleBuffer found = HandleBuffer::Locate(kProtocol);
  ASSERT_EQ(found.Handles().size(), 2u);
  EXPECT_EQ(found.Handles()[0], first);
  EXPECT_EQ(found.Handles()[1], second);
  EXPECT_TRUE(HandleBuffer::Locate(EFI_GLOBAL_VARIABLE).Empty());
  EXPECT_EQ(HandleProtocolOn<int>(second, kProtocol), &interface);
  EXPECT_EQ(LocateProtocolInterface<int>(kProtocol), &interface);
  EXPECT_EQ(LocateProtocolInterface<int>(EFI_GLOBAL_VARIABLE), nullptr);
}

}  // namespace
