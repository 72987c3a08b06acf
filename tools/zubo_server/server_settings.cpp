/*
 * Builds the server's settings from defaults, the environment and the command line, in that order,
 * so a later source overrides an earlier one. ParseServerSettings walks the arguments once and
 * gives up at the first error; rules that span several options are checked after the loop. An
 * empty result with an empty `error` means help was asked for, which main turns into the usage
 * text and exit code 0. Fault names pass through unchecked: ZuboServer's constructor resolves
 * them.
 */
#include "server_settings.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>

#ifndef KIBLO_ZUBO_CREATIVES_DIR
// The build may define another folder; this fallback is relative to the working directory.
#define KIBLO_ZUBO_CREATIVES_DIR "creatives"
#endif

namespace kiblo::zubo {

namespace {

// Accepts the text only if the whole of it is a number within low..high. "8443x" fails because
// stol uses 4 of 5 characters; empty or overflowing text makes stol throw. `out` keeps its value
// on failure.
bool ParseInt(const std::string& text, int low, int high, int& out) {
  try {
    std::size_t used = 0;
    const long value = std::stol(text, &used);
    if (used != text.size() || value < low || value > high) return false;
    out = static_cast<int>(value);
    return true;
  } catch (...) {
    return false;
  }
}

// Strips line ends and spaces from the end only, so a key file saved with CRLF still gives the
// bare key.
std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

std::filesystem::path DefaultDataDir() {
  // An empty variable counts as unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return std::filesystem::path(xdg) / "kiblo-zubo-server";
  }
  // Without HOME the path is relative to the working directory.
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home != nullptr ? home : ".") / ".local/share/kiblo-zubo-server";
}

// The port comes from the constant, but the other defaults are plain text here and must be changed
// together with ServerSettings.
std::string ServerUsage() {
  std::ostringstream out;
  out << "usage: kiblo-zubo-server [options]\n"
         "  --host ADDR            address to listen on (default 127.0.0.1)\n"
         "  --port N               port, 0 picks a free one (default "
      << ServerSettings::kDefaultPort
      << ")\n"
         "  --http                 plain HTTP instead of HTTPS\n"
         "  --plain-port N         with HTTPS, also plain HTTP on port N (0 picks one)\n"
         "  --data-dir DIR         store, certificate and key (default ~/.local/share/kiblo-zubo-server)\n"
         "  --cert FILE --key FILE TLS identity to use (default DIR/cert.pem, DIR/key.pem, made if missing)\n"
         "  --access-key KEY       the key clients must send (also KIBLO_ZUBO_ACCESS_KEY)\n"
         "  --access-key-file FILE read the key from a file\n"
         "  --creatives DIR        folder with catalogue.json and the creatives\n"
         "  --public-url URL       base address put in the ad list (default https://localhost:PORT,\n"
         "                         with --http http://HOST:PORT)\n"
         "  --country CC           geolocation country code (default US)\n"
         "  --region R             geolocation region code (default CA)\n"
         "  --fault TARGET=FAULT   switch a fault on (repeatable); see README.md\n"
         "  --ad-limit N           ads per \"ad-get\" answer (default: all)\n"
         "  --ad-count N           the answer's ad_count (default 10)\n"
         "  --max-body BYTES       largest request body accepted (default 65536)\n"
         "  --threads N            worker threads (default 64)\n"
         "  --log FILE             request log (default standard error)\n"
         "  --quiet                no request log\n";
  return out.str();
}

std::optional<ServerSettings> ParseServerSettings(const std::vector<std::string>& args, std::string& error) {
  ServerSettings s;
  s.creativesDir = KIBLO_ZUBO_CREATIVES_DIR;
  // Read before the options so that they can override it.
  if (const char* key = std::getenv("KIBLO_ZUBO_ACCESS_KEY"); key != nullptr && *key != '\0') s.accessKey = key;
  bool dataDirGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      // The empty error is how the caller tells help from a failure.
      error.clear();
      return std::nullopt;
    }
    if (a == "--http") {
      s.tls = false;
      continue;
    }
    if (a == "--quiet") {
      s.quiet = true;
      continue;
    }
    // From here on an option needs a value, so flags without one must be handled above.
    if (i + 1 >= args.size()) {
      error = "missing value after " + a;
      return std::nullopt;
    }
    const std::string& v = args[++i];
    int number = 0;
    if (a == "--host") {
      s.host = v;
    } else if (a == "--port") {
      if (!ParseInt(v, 0, 65535, s.port)) error = "bad port: " + v;
    } else if (a == "--plain-port") {
      if (!ParseInt(v, 0, 65535, s.plainPort)) error = "bad port: " + v;
    } else if (a == "--data-dir") {
      s.dataDir = v;
      dataDirGiven = true;
    } else if (a == "--cert") {
      s.certFile = v;
    } else if (a == "--key") {
      s.keyFile = v;
    } else if (a == "--access-key") {
      s.accessKey = v;
    } else if (a == "--access-key-file") {
      // Only the first line counts. An empty file is an error here; a line of blanks is caught by
      // the empty key check after the loop.
      std::ifstream in(v);
      std::string key;
      if (!in || !std::getline(in, key)) error = "cannot read the access key file " + v;
      s.accessKey = Trimmed(key);
    } else if (a == "--creatives") {
      s.creativesDir = v;
    } else if (a == "--public-url") {
      s.publicUrl = v;
      while (!s.publicUrl.empty() && s.publicUrl.back() == '/') s.publicUrl.pop_back();
    } else if (a == "--country") {
      s.countryCode = v;
    } else if (a == "--region") {
      s.region = v;
    } else if (a == "--fault") {
      // Splits at the first '=': "ad-get=drip" gives target "ad-get" and fault "drip".
      const auto eq = v.find('=');
      if (eq == std::string::npos || eq == 0) {
        error = "a fault is TARGET=FAULT: " + v;
      } else {
        s.faults.emplace_back(v.substr(0, eq), v.substr(eq + 1));
      }
    } else if (a == "--ad-limit") {
      // -1 lists the whole catalogue, 0 lists no ads.
      if (!ParseInt(v, -1, 1000, s.adLimit)) error = "bad ad limit: " + v;
    } else if (a == "--ad-count") {
      if (!ParseInt(v, 0, 1000000, s.adCount)) error = "bad ad count: " + v;
    } else if (a == "--max-body") {
      if (!ParseInt(v, 1024, 64 * 1024 * 1024, number)) error = "bad body limit: " + v;
      s.maxBody = static_cast<std::size_t>(number);
    } else if (a == "--threads") {
      if (!ParseInt(v, 1, 1024, s.threads)) error = "bad thread count: " + v;
    } else if (a == "--log") {
      s.logFile = v;
    } else {
      error = "unknown option " + a;
    }
    if (!error.empty()) return std::nullopt;
  }
  // With an empty key SameKey would refuse every command.
  if (s.accessKey.empty()) {
    error = "the access key is empty";
    return std::nullopt;
  }
  // True when exactly one of the two is given.
  if (s.certFile.empty() != s.keyFile.empty()) {
    error = "--cert and --key go together";
    return std::nullopt;
  }
  if (!dataDirGiven) s.dataDir = DefaultDataDir();
  return s;
}

}  // namespace kiblo::zubo
