#pragma once
#include <deque>
#include <functional>
#include <map>
#include <string>

namespace engine {

class Log;
class World;

// Scenes by name. A load is a request carried out at the start of the next frame: every
// non-persistent object is destroyed (hooks run), then the scene's builder makes the new
// objects with every field wired, then their Awake and OnEnable run in hierarchy order.
// Requests made before the first is carried out are all carried out, in order.
class SceneManager {
 public:
  using Builder = std::function<void(World&)>;

  SceneManager(World& world, Log& log) : world_(world), log_(log) {}

  void Register(std::string name, Builder builder);
  bool Has(const std::string& name) const { return builders_.count(name) > 0; }
  // False (and an error line) when no scene has that name.
  bool LoadScene(const std::string& name);
  const std::string& activeSceneName() const { return active_; }
  bool loadPending() const { return !pending_.empty(); }

  // Called by the frame loop first thing in a frame.
  void CarryOutPendingLoads();

 private:
  World& world_;
  Log& log_;
  std::map<std::string, Builder> builders_;
  std::deque<std::string> pending_;
  std::string active_;
};

}  // namespace engine
