// kiblo-zubo-server: the studio's local ad server for development and tests.
//
//   kiblo-zubo-server [--host 127.0.0.1] [--port 8443|0] [--http] [--plain-port N] [--data-dir DIR]
//                     [--cert FILE --key FILE] [--access-key KEY | --access-key-file FILE]
//                     [--creatives DIR] [--public-url URL] [--country CC] [--region R]
//                     [--fault TARGET=FAULT]... [--ad-limit N] [--ad-count N]
//                     [--max-body BYTES] [--threads N] [--log FILE] [--quiet]
//
// Once it listens it prints "listening on PORT" on standard output (then "plain http on
// PORT" with --plain-port, and nothing else); the request log goes to standard error or
// --log FILE. HTTPS by default, with a self-signed certificate made on first start as
// DIR/cert.pem (key DIR/key.pem); --http serves plain HTTP instead, --plain-port N plain
// HTTP beside it. DIR defaults to ~/.local/share/kiblo-zubo-server. The access key defaults to the
// development key of content's "ZuboAds config" record; KIBLO_ZUBO_ACCESS_KEY or the options
// set another. SIGINT or SIGTERM stops it.
//
// Addresses (details in tools/zubo_server/README.md):
//   POST /api/v1/{token,ad-get,ad-impression,ad-count,ad-click}/?access_token=KEY
//   GET  /json/                 geolocation record
//   GET  /creatives/NAME        creatives named by the ad list
//   GET  /                      stats page
//   loopback only:
//   POST /admin/fault?target=T&fault=F[&times=N]   F: none http-500 reset drip truncated-png
//                                                  corrupt-mp4 not-json code-404
//   POST /admin/clear           every fault off
//   POST /admin/geo?country=CC&region=R
//   POST /admin/ads?limit=N&ad_count=M
//   GET  /admin/requests        stored commands as JSON; POST /admin/requests clears them
//   GET  /admin/state           faults and settings as JSON
#include <csignal>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <pthread.h>

#include "server_settings.hpp"
#include "zubo_server.hpp"

int main(int argc, char** argv) {
  std::string error;
  const auto settings = kiblo::zubo::ParseServerSettings(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!settings) {
    if (error.empty()) {
      std::cout << kiblo::zubo::ServerUsage();
      return 0;
    }
    std::cerr << "kiblo-zubo-server: " << error << '\n' << kiblo::zubo::ServerUsage();
    return 2;
  }
  // The signals are taken by this thread alone, through sigwait below.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  std::unique_ptr<std::ofstream> logFile;
  if (!settings->logFile.empty()) {
    logFile = std::make_unique<std::ofstream>(settings->logFile, std::ios::app);
    if (!*logFile) {
      std::cerr << "kiblo-zubo-server: cannot write " << settings->logFile << '\n';
      return 1;
    }
  }
  std::ostream& log = logFile ? *logFile : std::cerr;
  try {
    kiblo::zubo::ZuboServer server(*settings, log);
    const int port = server.Start();
    log << "kiblo-zubo-server on " << settings->host << ":" << port << " ("
        << (settings->tls ? "https, certificate " + server.certFile().string() : std::string("http"))
        << "), data in " << settings->dataDir.string() << ", creatives at " << server.publicUrl() << "/creatives/"
        << std::endl;
    std::cout << "listening on " << port << std::endl;
    if (server.plainPort() > 0) std::cout << "plain http on " << server.plainPort() << std::endl;
    int received = 0;
    sigwait(&signals, &received);
    log << "stopping" << std::endl;
    server.Stop();
  } catch (const std::exception& e) {
    std::cerr << "kiblo-zubo-server: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
