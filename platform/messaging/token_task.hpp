#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

namespace platform::messaging {

class Messaging;

// The answer to one registration-token request. The stand-in's worker completes it once,
// with a token or with a fault; any thread may read it.
class TokenTask {
 public:
  // Finished, whether with a token or with a fault.
  bool IsCompleted() const;
  bool IsFaulted() const;
  // The token once completed without a fault; empty otherwise.
  std::string Result() const;
  // Why a faulted task failed; empty otherwise.
  std::string Error() const;

  // Blocks until the task completes or `bound` passes; returns IsCompleted(). For tests and
  // tools: the game polls IsCompleted once per frame instead.
  bool WaitFor(std::chrono::milliseconds bound) const;

 private:
  friend class Messaging;
  void Complete(std::string token);
  void Fail(std::string error);

  mutable std::mutex mutex_;
  mutable std::condition_variable done_;
  bool completed_ = false;
  bool faulted_ = false;
  std::string result_, error_;
};

}  // namespace platform::messaging
