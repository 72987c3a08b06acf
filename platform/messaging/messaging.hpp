#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/messaging/token_task.hpp"

namespace engine {
class Log;
}

namespace platform::messaging {

// A local stand-in for the push-messaging service, which has no desktop SDK. Only the
// registration token is offered. The token is made once per installation (random, "local:"
// and 64 hex digits) and kept, readable by the owner only, in <data folder>/messaging/token;
// a stored token that is damaged is replaced, with a warning. Requests are answered on a
// worker thread after a short delay, as the real service answers over the network.
// Calls come from one thread (the game's main thread); the tasks may be read from any.
class Messaging {
 public:
  // How later requests end, so the game's handling of each can be tried.
  enum class Behaviour {
    Deliver,        // completes with the installation's token
    Fail,           // completes faulted
    NeverComplete,  // stays incomplete for as long as this object lives
  };
  static constexpr std::chrono::milliseconds DefaultDelay{300};

  // `dataFolder` is the app's persistent data folder; `log` must outlive this object.
  Messaging(std::filesystem::path dataFolder, engine::Log& log);
  // Drops the requests not yet answered (their tasks stay incomplete) and joins the worker.
  ~Messaging();
  Messaging(const Messaging&) = delete;
  Messaging& operator=(const Messaging&) = delete;

  void SetBehaviour(Behaviour behaviour);
  void SetDelay(std::chrono::milliseconds delay);

  // Asks for the registration token; the task completes later on the worker.
  std::shared_ptr<const TokenTask> GetTokenAsync();
  // How many requests were made.
  int requestCount() const;
  // Blocks until every request that will ever be answered has been (those set never to
  // complete do not count), or `bound` passes; true when none is left. For tests.
  bool WaitUntilAnswered(std::chrono::milliseconds bound) const;

  std::filesystem::path tokenFile() const { return folder_ / "token"; }

  // Whether `token` has the shape of one this stand-in makes.
  static bool IsWellFormed(std::string_view token);

 private:
  struct Request {
    std::shared_ptr<TokenTask> task;
    Behaviour behaviour;
    std::chrono::steady_clock::time_point due;
  };

  void Run();
  void Answer(const Request& request);
  std::string InstallationToken();

  std::filesystem::path folder_;  // <data folder>/messaging
  engine::Log& log_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::deque<Request> pending_;
  int answering_ = 0;            // taken off pending_ and not yet completed
  int requests_ = 0;
  Behaviour behaviour_ = Behaviour::Deliver;
  std::chrono::milliseconds delay_ = DefaultDelay;
  bool stopping_ = false;
  std::string token_;   // the worker's copy of the installation token, once read or made
  std::thread worker_;  // started with the first request
};

}  // namespace platform::messaging
