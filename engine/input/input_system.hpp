#pragma once

namespace engine {

class Host;
class Log;
class World;

// Placeholder until the UI input lands: queues pointer events and dispatches them.
class InputSystem {
 public:
  InputSystem(World& world, Log& log, Host& host) : world_(world), log_(log), host_(host) {}
  void Dispatch() {}

 private:
  [[maybe_unused]] World& world_;
  [[maybe_unused]] Log& log_;
  [[maybe_unused]] Host& host_;
};

}  // namespace engine
