/*
 * Tests the event objects of the platform layer. An auto-reset event lets exactly one zero-timeout
 * wait through per SetEvent, while a manual-reset event stays signalled until ResetEvent. A
 * SetEvent from another thread wakes a wait with no time limit. A closed handle fails later waits
 * and sets, and named events are refused.
 */
#include "platform/core/event.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/core/errors.h"

using namespace platform;

namespace {

TEST(Event, AutoResetLetsOneWaitThroughPerSignal) {
  HANDLE event = CreateEvent(false, false);
  ASSERT_NE(event, nullptr);
  // A new event created non-signalled makes a zero-timeout wait return WAIT_TIMEOUT at once rather
  // than block.
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  ASSERT_TRUE(SetEvent(event));
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  // The first successful wait consumed the signal, so the same zero-timeout wait now times out.
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  EXPECT_TRUE(CloseHandle(event));
}

TEST(Event, ManualResetStaysSignalledUntilReset) {
  // Both arguments true: manual reset and initially signalled, so waits succeed before any
  // SetEvent.
  HANDLE event = CreateEvent(true, true);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  ASSERT_TRUE(ResetEvent(event));
  // Once reset, even a 1-unit wait times out; the waits before did not clear the signal.
  EXPECT_EQ(WaitForSingleObject(event, 1), WAIT_TIMEOUT);
  CloseHandle(event);
}

TEST(Event, WakesAWaiterSignalledFromAnotherThread) {
  HANDLE event = CreateEvent(false, false);
  std::thread signaller([event] { SetEvent(event); });
  EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_OBJECT_0);
  signaller.join();
  CloseHandle(event);
}

TEST(Event, ClosedOrNamedEventsAreRefused) {
  HANDLE event = CreateEvent(false, false);
  ASSERT_TRUE(CloseHandle(event));
  // The handle was closed just above, so the wait reports WAIT_FAILED and sets
  // ERROR_INVALID_HANDLE instead of timing out.
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(SetEvent(event));
  // Passing any name is refused with ERROR_INVALID_PARAMETER, so only unnamed events exist.
  EXPECT_EQ(CreateEvent(false, false, u"named"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
