/*
 * Writes an answer into an httplib response, either as given or spoiled by the chosen fault. Some
 * faults replace the body and return at once, some alter its bytes and go on to the normal
 * set_content, and Reset and Drip hand it to a content provider that httplib calls while sending.
 */
#include "faulty_answer.hpp"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include <nlohmann/json.hpp>

namespace kiblo::zubo {

namespace {

constexpr const char* kJson = "application/json";

// Waits `seconds`, returning early (false) when the server stops.
bool Pause(double seconds, const std::atomic<bool>& stopping) {
  // The steady clock keeps the wait right when the system time is changed. Sleeping in 20 ms
  // slices lets a stop be noticed quickly.
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (stopping) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return !stopping;
}

}  // namespace

std::string FaultyAnswer::JsonMessage(int code, const std::string& message) {
  nlohmann::ordered_json body;
  body["code"] = code;
  body["message"] = message;
  return body.dump();
}

void FaultyAnswer::Error(httplib::Response& res, int status, const std::string& message) {
  res.status = status;
  res.set_content(JsonMessage(status, message), kJson);
}

void FaultyAnswer::Send(httplib::Response& res, std::string body, const std::string& contentType, Fault fault,
                        const std::atomic<bool>& stopping) {
  // Set ahead of the switch so that the early returns carry the header too.
  if (fault != Fault::None) res.set_header(kHeader, FaultName(fault));
  switch (fault) {
    case Fault::None:
      break;
    case Fault::Http500:
      Error(res, 500, "server error");
      return;
    case Fault::NotJson:
      res.set_content("<html><body><h1>Service unavailable</h1></body></html>", "text/html");
      return;
    case Fault::Code404:
      res.set_content(JsonMessage(404, "no ads"), kJson);
      return;
    case Fault::TruncatedPng:
      // Cut before set_content, so the declared length matches what is sent: 1001 bytes become
      // 500.
      body.resize(body.size() / 2);
      break;
    case Fault::CorruptMp4:
      // The boxes at the start (file type and, with fast start, the index) become noise.
      for (std::size_t i = 0; i < std::min<std::size_t>(body.size(), 2048); ++i) {
        // A fixed pattern, the same on each run: byte 0 becomes 0xA5 and byte 1 becomes 0xBA (0xA5
        // ^ 0x1F). Bytes from 2048 on stay as they were.
        body[i] = static_cast<char>(0xA5 ^ (i * 31));
      }
      break;
    case Fault::Reset: {
      // The provider runs after Send has returned, so it needs shared ownership of the body.
      auto shared = std::make_shared<const std::string>(std::move(body));
      const std::size_t half = shared->size() / 2;
      // Announces the full size although only half follows, so the client can tell that the body
      // is incomplete. Of 10 bytes, 5 are sent before the provider returns false.
      res.set_content_provider(shared->size(), contentType,
                               [shared, half](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                 if (offset >= half) return false;  // closes the connection mid-body
                                 sink.write(shared->data() + offset, std::min(length, half - offset));
                                 return true;
                               });
      return;
    }
    case Fault::Drip: {
      auto shared = std::make_shared<const std::string>(std::move(body));
      // The first byte goes out at once and each later one after a second, so 5 bytes take about 4
      // seconds. `stopping` is captured by reference and must outlive the response.
      res.set_content_provider(shared->size(), contentType,
                               [shared, &stopping](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 if (offset > 0 && !Pause(1.0, stopping)) return false;
                                 return sink.write(shared->data() + offset, 1);
                               });
      return;
    }
  }
  res.set_content(body, contentType);
}

}  // namespace kiblo::zubo
