/*
 * Checks the building blocks under the network client: the buffer and stream pool, the stream
 * reader, the message queue and the counting semaphore, along with the crash agent. The pool and
 * the agent are static and keep their contents between tests. The pool tests therefore use array
 * sizes of their own and compare counts with an earlier reading, and the agent test resets before
 * and after itself.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/crash/CrashAgent.h"
#include "src/net/BraskSemaphore.h"
#include "src/net/MessageQueue.h"
#include "src/net/StreamBufferPool.h"

namespace thimbra::test {
namespace {

TEST(StreamBufferPoolTest, HandsBackPooledArraysOfExactlyTheSizeAskedZeroed) {
    ByteArray array = StreamBufferPool::GetBuffer(7);
    ASSERT_EQ(array.size(), 7u);
    array[3] = 42;
    // The address identifies the array later on, since equal size and content could not tell a
    // reused array from a new one.
    const std::uint8_t* storage = array.data();
    StreamBufferPool::RecycleBuffer(std::move(array));
    // An array of 7 is waiting in the pool, but a request for 8 gets one of exactly 8. The pool
    // goes by exact size, so the 7 is still there for the next call.
    EXPECT_EQ(StreamBufferPool::GetBuffer(8).size(), 8u);
    ByteArray again = StreamBufferPool::GetBuffer(7);
    EXPECT_EQ(again.data(), storage) << "the pooled array is reused";
    EXPECT_EQ(again, ByteArray(7, 0));
    StreamBufferPool::RecycleBuffer({});  // ignored
}

TEST(StreamBufferPoolTest, ABatchReturnedAtOnceIsPooledUnderEachArraysSize) {
    std::vector<ByteArray> batch;
    for (int size : {11, 12, 11}) batch.push_back(StreamBufferPool::GetBuffer(size));
    // Leaves a mark that must be gone when the array is handed out again.
    batch[1][0] = 9;
    const std::uint8_t* twelve = batch[1].data();
    StreamBufferPool::RecycleBuffers(batch);
    EXPECT_TRUE(batch.empty());
    ByteArray again = StreamBufferPool::GetBuffer(12);
    EXPECT_EQ(again.data(), twelve);
    EXPECT_EQ(again, ByteArray(12, 0));
}

TEST(StreamBufferPoolTest, ABatchIsTakenInOrderFromThePoolWithEmptyArraysForZero) {
    std::vector<ByteArray> pooled;
    for (int size : {21, 21}) pooled.push_back(StreamBufferPool::GetBuffer(size));
    const std::uint8_t* first = pooled[0].data();
    StreamBufferPool::RecycleBuffers(pooled);
    // Read after both arrays of 21 went back, so the two that the batch takes out show up as a
    // drop of 2.
    const std::size_t before = StreamBufferPool::PooledBufferCount();

    std::vector<ByteArray> batch(1);
    // The two requests for 21 come from the pool, 22 is newly made, and 0 gives an empty array
    // without touching the pool. Zero is allowed here, although GetBuffer refuses it; a negative
    // size still throws.
    StreamBufferPool::GetBuffers(std::vector<int>{21, 0, 22, 21}, batch);
    ASSERT_EQ(batch.size(), 5u) << "appended after what was there";
    EXPECT_EQ(batch[1].size(), 21u);
    EXPECT_TRUE(batch[2].empty());
    EXPECT_EQ(batch[3].size(), 22u);
    EXPECT_EQ(batch[4].size(), 21u);
    EXPECT_TRUE(batch[1].data() == first || batch[4].data() == first) << "a pooled array is handed out again";
    EXPECT_EQ(StreamBufferPool::PooledBufferCount(), before - 2);
    EXPECT_THROW(StreamBufferPool::GetBuffers(std::vector<int>{4, -1}, batch), std::invalid_argument);
}

TEST(StreamBufferPoolTest, RefusesSizesOfZeroOrLess) {
    for (int size : {0, -1}) {
        try {
            StreamBufferPool::GetBuffer(size);
            ADD_FAILURE() << size;
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), "expectedSize must > 0!");
        }
        EXPECT_THROW(StreamBufferPool::GetStream(size, true, true), std::invalid_argument);
    }
}

TEST(StreamBufferPoolTest, KeepsAtMostItsLimitOfArrays) {
    const std::size_t before = StreamBufferPool::PooledBufferCount();
    // Offers ten more than the limit, so the pool fills up whatever it held before, and the
    // surplus is dropped.
    for (std::size_t i = 0; i < StreamBufferPool::kMaxPooledBuffers + 10; ++i) {
        StreamBufferPool::RecycleBuffer(ByteArray(3, 1));
    }
    EXPECT_EQ(StreamBufferPool::PooledBufferCount(), StreamBufferPool::kMaxPooledBuffers);
    // Back to what other tests left, so that the pool is not full for them.
    for (std::size_t i = before; i < StreamBufferPool::kMaxPooledBuffers; ++i) StreamBufferPool::GetBuffer(3);
    // The pool took in exactly the limit minus the earlier count of these arrays, and the loop
    // above takes the same number out again.
    EXPECT_EQ(StreamBufferPool::PooledBufferCount(), before);
}

TEST(StreamBufferPoolTest, RecycledStreamsComeBackClearedInTheModeAsked) {
    // The flags are can-write, then can-read, so this stream is read-only and the next request
    // asks for the opposite. Getting the same object back shows that the mode is set at each
    // handout and not fixed at creation.
    std::unique_ptr<StreamBuffer> stream = StreamBufferPool::GetStream(8, false, true);
    stream->GetBuffer()[0] = 5;
    stream->SetPosition(4);
    StreamBuffer* raw = stream.get();
    StreamBufferPool::RecycleStream(std::move(stream));
    std::unique_ptr<StreamBuffer> again = StreamBufferPool::GetStream(8, true, false);
    EXPECT_EQ(again.get(), raw);
    EXPECT_EQ(again->Position(), 0);
    EXPECT_EQ(again->GetBuffer()[0], 0);
    EXPECT_TRUE(again->CanWrite());
    EXPECT_FALSE(again->CanRead());
    EXPECT_THROW(again->ReadInt32(), std::logic_error);
}

TEST(StreamBufferTest, ReadsLittleEndianAndRefusesToReadPastItsEnd) {
    StreamBuffer buffer(6, false, true);
    const std::uint8_t bytes[] = {0xFE, 0xFF, 0xFF, 0xFF, 1, 2};
    std::copy(std::begin(bytes), std::end(bytes), buffer.GetBuffer().begin());
    // The bytes FE FF FF FF, lowest first, make 0xFFFFFFFE, which is -2 as a signed value.
    EXPECT_EQ(buffer.ReadInt32(), -2);
    // Only two bytes are left, too few for an integer. The refused read must not move the
    // position, because the next read still finds 1 and 2.
    EXPECT_THROW(buffer.ReadInt32(), std::out_of_range);
    std::uint8_t rest[2];
    buffer.ReadBytes(rest);
    EXPECT_EQ(rest[1], 2);
    EXPECT_THROW(buffer.SetPosition(7), std::out_of_range);
}

TEST(MessageQueueTest, MovesWholeBatchesInOrderAndDisposingEmptiesIt) {
    MessageQueue queue(10);
    EXPECT_TRUE(queue.Empty());
    queue.Add({1});
    queue.Add({2, 2});
    // Starts with one entry to show that MoveTo appends to the list and does not replace it.
    std::vector<ByteArray> list{{0}};
    queue.MoveTo(list);
    EXPECT_EQ(list, (std::vector<ByteArray>{{0}, {1}, {2, 2}}));
    EXPECT_TRUE(queue.Empty());
    queue.Add({3});
    queue.Dispose();
    EXPECT_TRUE(queue.Empty());
    queue.Add({4});
    queue.Dispose();
    EXPECT_TRUE(queue.Empty()) << "every disposal empties the queue";
    queue.Add({5});
    EXPECT_FALSE(queue.Empty()) << "and it stays usable";
}

TEST(BraskSemaphoreTest, AUnitProducedBeforeTheWaitIsNotLostAndCountsAdd) {
    BraskSemaphore semaphore;
    semaphore.ProduceResrouce();
    // One unit is already there, so the wait consumes it and the count is back at zero for the
    // threaded part.
    semaphore.WaitResource();  // returns at once
    std::atomic<bool> woke{false};
    std::thread waiter([&] {
        semaphore.WaitResource(3);
        woke = true;
    });
    // The waiter needs three units and gets them as 2 + 1. A lost unit would leave it blocked, and
    // the join below would not return.
    semaphore.ProduceResrouce(2);
    semaphore.ProduceResrouce();
    waiter.join();
    EXPECT_TRUE(woke);
}

TEST(CrashAgentTest, IgnoresReportsUntilStartedAndKeepsTheMostRecent) {
    eng::CrashAgent& agent = eng::CrashAgent::Instance();
    agent.Reset();
    // Reported before Start, so it is dropped and does not count.
    agent.ReportException("E", "m", "s");
    EXPECT_EQ(agent.ReportCount(), 0u);
    agent.Start("0123456789");
    EXPECT_TRUE(agent.IsStarted());
    EXPECT_EQ(agent.AppId(), "0123456789");
    for (std::size_t i = 0; i < eng::CrashAgent::kMaxKeptReports + 1; ++i) {
        agent.ReportException("E", "m", std::to_string(i));
    }
    // The count covers every report since the start, while the list stops at the limit. One report
    // too many pushes out the oldest, "0", so the list now begins with "1".
    EXPECT_EQ(agent.ReportCount(), eng::CrashAgent::kMaxKeptReports + 1);
    EXPECT_EQ(agent.Reports().size(), eng::CrashAgent::kMaxKeptReports);
    EXPECT_EQ(agent.Reports().front().stackText, "1");
    agent.Reset();
}

}  // namespace
}  // namespace thimbra::test
