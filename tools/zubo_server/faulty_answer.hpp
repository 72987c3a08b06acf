#pragma once

#include <atomic>
#include <string>

#include "fault_switches.hpp"

namespace httplib {
struct Response;
}

namespace kiblo::zubo {

// How the server writes an answer: whole, or spoiled by a fault switch.
class FaultyAnswer {
 public:
  // {"code":code,"message":message}
  static std::string JsonMessage(int code, const std::string& message);
  // Sets `status` and the JSON message as the body.
  static void Error(httplib::Response& res, int status, const std::string& message);
  // Sends `body`, spoiled as `fault` says (README.md lists what each does). A slow answer
  // stops early once `stopping` is set.
  static void Send(httplib::Response& res, std::string body, const std::string& contentType, Fault fault,
                   const std::atomic<bool>& stopping);

  static constexpr const char* kHeader = "X-Zubo-Fault";
};

}  // namespace kiblo::zubo
