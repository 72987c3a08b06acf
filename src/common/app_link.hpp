#pragma once
#include <memory>

namespace engine {
class App;
}
namespace platform::analytics {
class Analytics;
}
namespace platform::messaging {
class Messaging;
}
namespace platform::ads {
class TestAdNetwork;
}

namespace Orvik::Common {

// The running app as the library's class-wide operations reach it (DataManager's progress
// keys, LoadSource, the ads facade's Instance, the analytics and push facades, the relay,
// Master's scene and platform queries). Nothing is found by hidden means: the executable, and each test, links
// its app for as long as it runs with a Scope. With no app linked those operations answer
// their defaults (0, null, false) and do nothing else. Main thread only.
class AppLink {
 public:
  // Links `app` until the scope ends, then restores the link that was there before. The
  // scope must end before the app is destroyed.
  class Scope {
   public:
    explicit Scope(engine::App& app);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    engine::App* previous_app_;
    std::unique_ptr<platform::analytics::Analytics> previous_analytics_;
    std::unique_ptr<platform::messaging::Messaging> previous_messaging_;
    std::unique_ptr<platform::ads::TestAdNetwork> previous_ads_;
  };

  // The linked app, or null.
  static engine::App* app();
  // The analytics SDK stand-in of the linked app, made on first use (its files go under
  // the app's persistent data folder); null with no app linked.
  static platform::analytics::Analytics* analytics();
  // The push-messaging SDK stand-in of the linked app, made on first use (its token is kept
  // under the app's persistent data folder); null with no app linked.
  static platform::messaging::Messaging* messaging();
  // The ad network SDK stand-in of the linked app, made on first use; null with no app
  // linked. The executable sets its behaviour from --test-ads; tests set it directly.
  static platform::ads::TestAdNetwork* ads();
};

}  // namespace Orvik::Common
