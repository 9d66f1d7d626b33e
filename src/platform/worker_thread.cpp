/*
 * Callers and one worker loop share a job queue and its flags under a single mutex, and one
 * condition variable carries every wake-up, so each waiter rechecks its own condition.
 */
#include "platform/worker_thread.h"

#include <system_error>
#include <utility>

namespace nemra {

WorkerThread::~WorkerThread() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex, so the loop cannot miss it between testing its condition and going to
    // sleep.
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void WorkerThread::Post(std::function<void()> job) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!thread_.joinable() && !inline_) {
    try {
      thread_ = std::thread(&WorkerThread::Loop, this);
    } catch (const std::system_error&) {
      inline_ = true;
    }
  }
  if (inline_) {
    lock.unlock();
    job();
    return;
  }
  // The running job counts too: at depth 2, one running and one waiting hold the caller here.
  changed_.wait(lock, [&] { return jobs_.size() + (running_ ? 1 : 0) < depth_; });
  jobs_.push_back(std::move(job));
  lock.unlock();
  changed_.notify_all();
}

void WorkerThread::Drain() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return jobs_.empty() && !running_; });
}

size_t WorkerThread::Outstanding() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return jobs_.size() + (running_ ? 1 : 0);
}

void WorkerThread::Loop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, with every job done
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    // Set before unlocking, so Drain cannot take the emptied queue for finished work.
    running_ = true;
    lock.unlock();
    job();
    job = nullptr;  // what it holds goes before the job counts as ended
    lock.lock();
    running_ = false;
    changed_.notify_all();
  }
}

}  // namespace nemra
