#include "platform/worker_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace nemra {
namespace {

// The jobs run in their order on one thread that is not the caller's, and Drain returns only
// once they have ended and what they held is gone.
TEST(WorkerThread, RunsTheJobsInOrderOnAThreadOfItsOwnAndDrainWaitsForThem) {
  WorkerThread worker(2);
  std::vector<int> order;  // written by the jobs only, read after Drain
  std::thread::id ran;
  auto held = std::make_shared<int>(0);
  for (int i = 0; i < 50; ++i) {
    worker.Post([&order, &ran, i, held] {
      std::this_thread::sleep_for(std::chrono::microseconds(i % 3 == 0 ? 200 : 0));
      order.push_back(i);
      ran = std::this_thread::get_id();
    });
  }
  worker.Drain();
  ASSERT_EQ(order.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
  EXPECT_NE(ran, std::this_thread::get_id());
  EXPECT_EQ(held.use_count(), 1) << "a job ended but what it holds is not yet released";
}

// A Post beyond the depth waits until the oldest job has ended.
TEST(WorkerThread, APostBeyondTheDepthWaitsForTheOldestJob) {
  WorkerThread worker(2);
  std::atomic<bool> release{false};
  std::atomic<int> posted{0};
  std::thread poster([&] {
    for (int i = 0; i < 3; ++i) {
      worker.Post([&] {
        while (!release) std::this_thread::yield();
      });
      ++posted;
    }
  });
  while (posted < 2) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(posted, 2);
  EXPECT_EQ(worker.Outstanding(), 2u);
  release = true;
  poster.join();
  EXPECT_EQ(posted, 3);
  worker.Drain();
  EXPECT_EQ(worker.Outstanding(), 0u);
}

// The jobs still waiting when the worker goes run before its thread ends.
TEST(WorkerThread, JobsPostedBeforeTheEndStillRun) {
  int ran = 0;
  {
    WorkerThread worker(4);
    for (int i = 0; i < 4; ++i) worker.Post([&ran] { ++ran; });
  }
  EXPECT_EQ(ran, 4);
}

}  // namespace
}  // namespace nemra
