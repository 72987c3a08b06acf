#include "engine/testing/test_app.hpp"

#include <unistd.h>

#include <atomic>
#include <cmath>

namespace engine {

TestApp::TestApp() { Init({}); }
TestApp::TestApp(Options options) { Init(std::move(options)); }

void TestApp::Init(Options options) {
  static std::atomic<int> counter{0};
  if (options.dataDir.empty()) {
    data_dir_ = std::filesystem::temp_directory_path() /
                ("kiblo-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(data_dir_);
    owns_data_dir_ = true;
  } else {
    data_dir_ = options.dataDir;
  }
  std::filesystem::create_directories(data_dir_);
  host_.SetDataPaths(data_dir_, options.contentDir);
  AppOptions app_options;
  app_options.contentDir = options.contentDir;
  app_ = std::make_unique<App>(clock_, host_, app_options);
  app_->log().AddSink(capture_);
  if (std::getenv("KIBLO_TEST_LOG")) app_->log().AddSink(std::make_shared<ConsoleLogSink>());
}

TestApp::~TestApp() {
  app_.reset();
  if (owns_data_dir_) {
    std::error_code ec;
    std::filesystem::remove_all(data_dir_, ec);
  }
}

void TestApp::Step(double delta) {
  clock_.Advance(delta);
  app_->RunFrame();
}

void TestApp::RunFor(double seconds, double fps) {
  long frames = std::lround(seconds * fps);
  for (long i = 0; i < frames; ++i) Step(1.0 / fps);
}

}  // namespace engine
