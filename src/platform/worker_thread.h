// Runs jobs one after another on a thread of its own, in the order they were posted, so that
// work can go on beside the caller's.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace nemra {

class WorkerThread {
 public:
  // At most `depth` jobs wait or run at a time: a Post beyond that waits for the oldest to end,
  // so what the jobs hold stays bounded.
  explicit WorkerThread(size_t depth) : depth_(depth < 1 ? 1 : depth) {}
  ~WorkerThread();  // the jobs posted still run; then the thread ends
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Hands `job` to the thread, which is started by the first Post. Where no thread can be
  // started, the job runs here instead.
  void Post(std::function<void()> job);
  // Returns once every job posted has ended and been destroyed; what they wrote is then seen
  // by the caller.
  void Drain();
  // The jobs posted that have not ended yet; the oldest of those posted have ended first.
  size_t Outstanding();

 private:
  void Loop();

  const size_t depth_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> jobs_;  // waiting
  bool running_ = false;                    // a job taken from jobs_ has not ended yet
  bool stopping_ = false;
  bool inline_ = false;  // no thread could be started
  std::thread thread_;
};

}  // namespace nemra
