#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <utility>

namespace engine {

// A named bus that audio sources are routed to ("Music", "Effects"). Its volume multiplies
// the volume of every source routed to it, and of every group below it.
class MixerGroup {
 public:
  explicit MixerGroup(std::string name, std::shared_ptr<MixerGroup> parent = nullptr)
      : name_(std::move(name)), parent_(std::move(parent)), id_(NextId()) {}

  const std::string& name() const { return name_; }
  const std::shared_ptr<MixerGroup>& parent() const { return parent_; }
  // Distinct per group: backends use it as the channel-group tag.
  int id() const { return id_; }

  float volume() const { return volume_; }
  void SetVolume(float volume) { volume_ = volume < 0 ? 0 : volume > 1 ? 1 : volume; }
  bool mute() const { return mute_; }
  void SetMute(bool mute) { mute_ = mute; }

  // This group's volume times its parents', 0 when any of them is muted.
  float effectiveVolume() const {
    float v = 1;
    for (const MixerGroup* g = this; g; g = g->parent_.get()) {
      if (g->mute_) return 0;
      v *= g->volume_;
    }
    return v;
  }

 private:
  static int NextId() {
    static std::atomic<int> next{1};
    return next++;
  }
  std::string name_;
  std::shared_ptr<MixerGroup> parent_;
  int id_;
  float volume_ = 1;
  bool mute_ = false;
};

}  // namespace engine
