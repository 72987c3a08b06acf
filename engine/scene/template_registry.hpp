#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class SceneObject;
class World;

// Named builders of object trees ("templates"). Cloning a template calls its builder,
// which makes a fresh tree under the given parent and returns its top object; the tree's
// Awake and OnEnable hooks run once it is complete.
class TemplateRegistry {
 public:
  using Builder = std::function<SceneObject&(World&, SceneObject* parent)>;

  explicit TemplateRegistry(World& world) : world_(world) {}
  void Register(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }
  bool Has(const std::string& name) const { return builders_.count(name) > 0; }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (auto& [n, b] : builders_) out.push_back(n);
    return out;
  }
  // Null when no template has that name.
  SceneObject* Instantiate(const std::string& name, SceneObject* parent = nullptr);

 private:
  World& world_;
  std::map<std::string, Builder> builders_;
};

}  // namespace engine
