#pragma once

namespace engine {
class App;
}

namespace kiblo {

// The window went to the background (minimised, hidden, or another window has the focus)
// or came back: the components' pause hooks run (progress is saved on the way out) and
// every sound holds until the return. Telling the same state twice does nothing.
class BackgroundPause {
 public:
  void Set(engine::App& app, bool paused);
  bool paused() const { return paused_; }

 private:
  bool paused_ = false;
};

}  // namespace kiblo
