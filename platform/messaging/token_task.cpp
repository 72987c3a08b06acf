/*
 * Carries one answer from the worker that completes it to the threads that read or wait for it,
 * all under one mutex. Complete and Fail store the text and the flags in the same locked step, so
 * a reader that sees the task completed also finds its result or error there.
 */
#include "platform/messaging/token_task.hpp"

namespace platform::messaging {

bool TokenTask::IsCompleted() const {
  std::lock_guard lock(mutex_);
  return completed_;
}

bool TokenTask::IsFaulted() const {
  std::lock_guard lock(mutex_);
  return faulted_;
}

std::string TokenTask::Result() const {
  std::lock_guard lock(mutex_);
  return result_;
}

std::string TokenTask::Error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

bool TokenTask::WaitFor(std::chrono::milliseconds bound) const {
  std::unique_lock lock(mutex_);
  return done_.wait_for(lock, bound, [this] { return completed_; });
}

void TokenTask::Complete(std::string token) {
  {
    std::lock_guard lock(mutex_);
    result_ = std::move(token);
    completed_ = true;
  }
  done_.notify_all();
}

void TokenTask::Fail(std::string error) {
  {
    std::lock_guard lock(mutex_);
    error_ = std::move(error);
    faulted_ = true;
    completed_ = true;
  }
  done_.notify_all();
}

}  // namespace platform::messaging
