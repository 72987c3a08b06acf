/*
 * Hands out a locally made registration token through tasks that a worker thread completes after a
 * delay. GetTokenAsync queues a request with its due time and starts the worker on first need; Run
 * takes the earliest one due, and Answer faults it or completes it with the token that
 * InstallationToken reads from disk or creates. One mutex guards the queue and the settings, and
 * one condition variable serves both the worker and WaitUntilAnswered. The token copy needs no
 * lock because only the worker uses it.
 */
#include "platform/messaging/messaging.hpp"

#include <algorithm>
#include <fstream>
#include <random>
#include <span>
#include <sstream>
#include <system_error>

#include "engine/log/log.hpp"
#include "engine/store/atomic_file.hpp"

namespace platform::messaging {

namespace fs = std::filesystem;

namespace {
constexpr std::string_view kPrefix = "local:";
constexpr size_t kHexDigits = 64;

std::string NewToken() {
  std::random_device random;
  static const char* hex = "0123456789abcdef";
  std::string token(kPrefix);
  for (size_t i = 0; i < kHexDigits; ++i) token += hex[random() % 16];
  return token;
}

// Strips the line end that WriteOwnerOnly adds. A file that cannot be read gives an empty string,
// which IsWellFormed turns down.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string s = text.str();
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

// Whole or not at all, and readable by the owner only from its first moment.
bool WriteOwnerOnly(const fs::path& path, const std::string& text) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  const std::string line = text + "\n";
  return static_cast<bool>(engine::AtomicFile::Write(
      path, std::span(reinterpret_cast<const uint8_t*>(line.data()), line.size()), 0600));
}
}  // namespace

Messaging::Messaging(fs::path dataFolder, engine::Log& log) : folder_(std::move(dataFolder) / "messaging"), log_(log) {}

Messaging::~Messaging() {
  {
    // Set under the lock so that the worker cannot test the flag, miss the notification and then
    // sleep for good. An answer already under way is finished before the join returns.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void Messaging::SetBehaviour(Behaviour behaviour) {
  std::lock_guard lock(mutex_);
  behaviour_ = behaviour;
}

void Messaging::SetDelay(std::chrono::milliseconds delay) {
  std::lock_guard lock(mutex_);
  delay_ = std::max(delay, std::chrono::milliseconds(0));
}

std::shared_ptr<const TokenTask> Messaging::GetTokenAsync() {
  auto task = std::make_shared<TokenTask>();
  std::lock_guard lock(mutex_);
  ++requests_;
  // Never answered: held by no one but the caller.
  if (behaviour_ == Behaviour::NeverComplete) return task;
  // The behaviour and due time are fixed now, so later SetBehaviour or SetDelay calls leave this
  // request alone.
  pending_.push_back(Request{task, behaviour_, std::chrono::steady_clock::now() + delay_});
  if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
  changed_.notify_all();
  return task;
}

int Messaging::requestCount() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

bool Messaging::WaitUntilAnswered(std::chrono::milliseconds bound) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, bound, [this] { return pending_.empty() && answering_ == 0; });
}

void Messaging::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (pending_.empty()) {
      changed_.wait(lock);
      continue;
    }
    // Due times need not follow queue order: a request made at 0 ms with a delay of 300 is due at
    // 300, while one made at 100 after SetDelay(0) is due at 100 and goes first.
    auto next = std::min_element(pending_.begin(), pending_.end(),
                                 [](const Request& a, const Request& b) { return a.due < b.due; });
    if (std::chrono::steady_clock::now() < next->due) {
      changed_.wait_until(lock, next->due);
      continue;
    }
    Request request = std::move(*next);
    pending_.erase(next);
    // Counts the request while it is off the queue but not yet completed, so WaitUntilAnswered
    // does not report done too early.
    ++answering_;
    lock.unlock();
    Answer(request);
    lock.lock();
    --answering_;
    changed_.notify_all();
  }
}

void Messaging::Answer(const Request& request) {
  if (request.behaviour == Behaviour::Fail) {
    request.task->Fail("the messaging service refused the registration");
    return;
  }
  request.task->Complete(InstallationToken());
}

std::string Messaging::InstallationToken() {
  if (!token_.empty()) return token_;
  const fs::path file = tokenFile();
  std::error_code ec;
  if (fs::exists(file, ec)) {
    std::string stored = ReadFile(file);
    if (IsWellFormed(stored)) return token_ = stored;
    log_.Warning("Messaging: the stored token in " + file.string() + " is damaged; a new one is made");
  }
  token_ = NewToken();
  if (!WriteOwnerOnly(file, token_))
    log_.Warning("Messaging: cannot store the token in " + file.string() + "; the next run gets a new one");
  return token_;
}

bool Messaging::IsWellFormed(std::string_view token) {
  // 6 prefix characters and 64 digits make 70 in all; capitals are refused below because NewToken
  // writes none.
  if (token.size() != kPrefix.size() + kHexDigits || token.substr(0, kPrefix.size()) != kPrefix) return false;
  return std::all_of(token.begin() + static_cast<long>(kPrefix.size()), token.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace platform::messaging
