/*
 * Exercises the Linux host against a temporary folder that stands in for its data, content,
 * machine id, os-release and application folders. Programs it starts are shell scripts that record
 * their arguments in a file, which the test waits for because they run as separate processes.
 * Environment variables are changed through scope guards, and clock and network probe can be
 * replaced through the options. Two tests read the real machine instead, and skip themselves where
 * it has nothing to check.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/host/linux_host.hpp"
#include "engine/log/log.hpp"
#include "engine/log/log_sinks.hpp"

namespace fs = std::filesystem;
using engine::LinuxHost;
using engine::Reachability;
using namespace std::chrono_literals;

namespace {

// Sets an environment variable for the length of a scope.
class ScopedEnv {
 public:
  // An empty optional unsets the variable, which differs from setting it to "". The old value is
  // copied before the change, since setenv may invalidate the pointer getenv returned. The name is
  // kept as a bare pointer and must outlive the guard; string literals do.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }
  // A variable that was absent before is removed again, not left behind as an empty string.
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

struct HostFixture : ::testing::Test {
  fs::path dir;
  engine::Log log;
  std::shared_ptr<engine::CaptureLogSink> capture = std::make_shared<engine::CaptureLogSink>();

  void SetUp() override {
    log.AddSink(capture);
    std::string pattern = (fs::temp_directory_path() / "kiblo-host-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the pattern must be a writable string and holds the
    // real folder name afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }

  // The paths are only named here. Until a test writes them, the machine id, os-release and
  // desktop files do not exist, and tests of the fallbacks rely on that.
  LinuxHost::Options Options() {
    LinuxHost::Options o;
    o.dataDir = dir / "data";
    o.contentDir = dir / "content";
    o.machineIdFile = dir / "machine-id";
    o.osReleaseFile = dir / "os-release";
    o.dataDirs = {dir / "share-home", dir / "share"};
    return o;
  }
  void Write(const fs::path& path, const std::string& text, bool executable = false) {
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on file before the
    // permissions change and before anything runs it.
    std::ofstream(path) << text;
    if (executable) fs::permissions(path, fs::perms::owner_all);
  }
  // A file that cannot be opened reads as an empty string.
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // A program that writes its arguments, one per NUL-terminated record, to `out`, and adds
  // a line to `out`.count each time it runs.
  void WriteRecorder(const fs::path& program, const fs::path& out) {
    // The arguments go to a .tmp file that is renamed last. Once `out` exists it is therefore
    // complete, and the count line has been written too. NUL as the separator keeps blanks and
    // line breaks inside an argument intact.
    Write(program,
          "#!/bin/sh\n"
          "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" + out.string() + ".tmp'\n"
          "echo run >> '" + out.string() + ".count'\n"
          "mv '" + out.string() + ".tmp' '" + out.string() + "'\n",
          true);
  }
  // Waits up to about five seconds (500 times 10 ms) for the file, and returns an empty list if it
  // does not come. "--level\0two words\0" gives two arguments; text after the last NUL would be
  // dropped.
  static std::vector<std::string> WaitForArgs(const fs::path& out) {
    for (int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(10ms);
    std::vector<std::string> args;
    std::string all = Read(out), arg;
    for (char c : all) {
      if (c == '\0') {
        args.push_back(arg);
        arg.clear();
      } else {
        arg += c;
      }
    }
    return args;
  }
};

}  // namespace

TEST_F(HostFixture, OpenAddressStartsOneOpenerWithTheAddressAsOneArgument) {
  fs::path bin = dir / "bin", out = dir / "opened";
  WriteRecorder(bin / "xdg-open", out);
  // The recorder's folder goes in front so that its xdg-open is found first. The old PATH stays
  // behind it because the script itself needs `mv`.
  ScopedEnv path("PATH", bin.string() + ":" + std::getenv("PATH"));
  LinuxHost host(Options());
  host.SetLog(&log);

  // Blanks, quotes, `;`, `$(...)`, `|` and backticks would split the address or run commands if a
  // shell saw it. The `touch` would then leave the file "pwned".
  const std::string address = "https://store.test/details?id=com.kiblo.x&b=1 two 'three' \"four\";$(touch " +
                              (dir / "pwned").string() + ")|`id`";
  ASSERT_TRUE(host.OpenAddress(address));
  // This wait has to come before the count is read, because the opener runs on its own after
  // OpenAddress returns.
  EXPECT_EQ(WaitForArgs(out), std::vector<std::string>{address});
  EXPECT_EQ(Read(dir / "opened.count"), "run\n");
  EXPECT_FALSE(fs::exists(dir / "pwned"));
}

TEST_F(HostFixture, OpenAddressWithoutAnOpenerIsFalseAndLogged) {
  fs::create_directories(dir / "empty");
  ScopedEnv path("PATH", (dir / "empty").string());
  LinuxHost host(Options());
  host.SetLog(&log);
  EXPECT_FALSE(host.OpenAddress("https://store.test/"));
  EXPECT_EQ(capture->Count("xdg-open", engine::LogLevel::Error), 1u);
}

TEST_F(HostFixture, LaunchAppStartsTheDesktopEntryOfThatPackage) {
  // The blanks in the folder and file names make the quotes in the Exec line necessary.
  fs::path program = dir / "bin dir" / "other game", out = dir / "launched";
  WriteRecorder(program, out);
  std::string exec = "\"" + program.string() + "\" --level \"two words\" %U";
  // The user's folder comes first and hides the system one.
  Write(dir / "share-home/applications/com.kiblo.other.desktop",
        "[Desktop Entry]\nType=Application\nName=Other\nExec=" + exec + "\n");
  // If this system entry won, `false` would run, no record would appear and the final comparison
  // would fail.
  Write(dir / "share/applications/com.kiblo.other.desktop", "[Desktop Entry]\nType=Application\nExec=false\n");
  Write(dir / "share/applications/com.kiblo.hidden.desktop",
        "[Desktop Entry]\nType=Application\nHidden=true\nExec=" + exec + "\n");
  Write(dir / "share/applications/com.kiblo.noexec.desktop", "[Desktop Entry]\nType=Application\n");
  LinuxHost host(Options());
  host.SetLog(&log);

  struct Case {
    std::string package;
    bool launched;
  };
  for (const auto& c : std::vector<Case>{{"com.kiblo.absent", false},
                                         {"com.kiblo.hidden", false},
                                         {"com.kiblo.noexec", false},
                                         {"../share/applications/com.kiblo.other", false},
                                         {"", false}}) {
    EXPECT_EQ(host.LaunchApp(c.package), c.launched) << c.package;
  }
  ASSERT_TRUE(host.LaunchApp("com.kiblo.other"));
  EXPECT_EQ(WaitForArgs(out), (std::vector<std::string>{"--level", "two words"}));
}

TEST_F(HostFixture, DeviceIdIsAKeyedHashOfTheMachineId) {
  const std::string machine = "0123456789abcdef0123456789abcdef";
  // The expected hash is that of the id without its line break, so the host has to strip the
  // newline before hashing.
  Write(dir / "machine-id", machine + "\n");
  LinuxHost host(Options());
  auto info = host.deviceInfo();
  // HMAC-SHA256 with the app's identifier as the key.
  EXPECT_EQ(info.uniqueIdentifier, "d2978fc1e40183959aec5ac26c9fba096a56911b54a531cd61063b7e6f85e2fd");
  // A second host over the same files must agree: the identifier depends on the machine id and the
  // app identifier, not on the instance.
  EXPECT_EQ(LinuxHost(Options()).deviceInfo().uniqueIdentifier, info.uniqueIdentifier);
  auto other = Options();
  other.appIdentifier = "com.kiblo.another";
  EXPECT_NE(LinuxHost(other).deviceInfo().uniqueIdentifier, info.uniqueIdentifier);
  EXPECT_EQ(info.deviceKind, "Desktop");
}

TEST_F(HostFixture, DeviceIdOfThisMachineIsHexAndHidesItsMachineId) {
  auto o = Options();
  o.machineIdFile = "/etc/machine-id";
  std::string raw = Read("/etc/machine-id");
  if (raw.size() < 8) GTEST_SKIP() << "no machine id here";
  // Without a line break, find returns npos and substr keeps the whole text.
  raw = raw.substr(0, raw.find('\n'));
  std::string id = LinuxHost(o).deviceInfo().uniqueIdentifier;
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{64}"))) << id;
  EXPECT_EQ(id.find(raw), std::string::npos);
  EXPECT_EQ(LinuxHost(o).deviceInfo().uniqueIdentifier, id);
}

TEST_F(HostFixture, WithoutAMachineIdAStoredSecretKeepsTheIdStable) {
  // This host is gone before the next one is made, so the identifier can carry over only through
  // the data folder.
  std::string first = LinuxHost(Options()).deviceInfo().uniqueIdentifier;
  std::string second = LinuxHost(Options()).deviceInfo().uniqueIdentifier;
  EXPECT_EQ(first.size(), 64u);
  EXPECT_EQ(first, second);
  EXPECT_TRUE(fs::exists(dir / "data/device-secret"));
}

// Each data folder without a machine id draws a secret of its own: 16 random bytes in hex.
TEST_F(HostFixture, WithoutAMachineIdEachDataFolderDrawsItsOwnSecret) {
  std::string first = LinuxHost(Options()).deviceInfo().uniqueIdentifier;
  auto elsewhere = Options();
  elsewhere.dataDir = dir / "other-data";
  std::string second = LinuxHost(elsewhere).deviceInfo().uniqueIdentifier;
  EXPECT_NE(first, second);
  for (const auto& d : {dir / "data", dir / "other-data"}) {
    std::string secret = Read(d / "device-secret");
    // regex_match covers the whole file: 32 hex digits, one line break and nothing more.
    EXPECT_TRUE(std::regex_match(secret, std::regex("[0-9a-f]{32}\n"))) << secret;
  }
}

TEST_F(HostFixture, OperatingSystemNamesKernelDistributionAndWidth) {
  struct Case {
    std::string osRelease;
    std::string pattern;
  };
  // NAME with VERSION_ID wins over PRETTY_NAME, which serves when they are missing. An empty file
  // leaves the distribution out without a double blank. The kernel version is matched by shape,
  // since it depends on the machine.
  std::vector<Case> cases = {
      {"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n",
       R"(Linux \d+\.\d+ Debian GNU/Linux 12 64bit)"},
      {"PRETTY_NAME='Some Distro'\n", R"(Linux \d+\.\d+ Some Distro 64bit)"},
      {"", R"(Linux \d+\.\d+ 64bit)"},
  };
  for (const auto& c : cases) {
    Write(dir / "os-release", c.osRelease);
    std::string os = LinuxHost(Options()).deviceInfo().operatingSystem;
    EXPECT_TRUE(std::regex_match(os, std::regex(c.pattern))) << os;
  }
}

TEST_F(HostFixture, DataFolderFollowsXdgAndCanBeOverridden) {
  struct Case {
    std::optional<std::string> xdg;
    std::string home;
    fs::path expected;
  };
  // Unset, empty and relative values of XDG_DATA_HOME all fall back to .local/share under HOME.
  std::vector<Case> cases = {
      {"/xdg/data", "/home/kid", "/xdg/data/kiblo-eggs"},
      {std::nullopt, "/home/kid", "/home/kid/.local/share/kiblo-eggs"},
      {"", "/home/kid", "/home/kid/.local/share/kiblo-eggs"},
      {"relative/dir", "/home/kid", "/home/kid/.local/share/kiblo-eggs"},
  };
  for (const auto& c : cases) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(LinuxHost::DefaultDataDir(), c.expected);
  }
  LinuxHost host(Options());
  EXPECT_EQ(host.persistentDataPath(), dir / "data");
  // The test did not create this folder; the host did.
  EXPECT_TRUE(fs::is_directory(dir / "data"));
  EXPECT_EQ(host.applicationDataPath(), dir / "content");
  EXPECT_EQ(host.platform(), engine::PlatformKind::Linux);
  EXPECT_TRUE(host.HasPermission("android.permission.CAMERA"));
  host.SetScreenSize(1920, 1200);
  EXPECT_EQ(host.screenWidth(), 1920);
  EXPECT_EQ(host.screenHeight(), 1200);
}

TEST_F(HostFixture, ReachabilityIsReadAtMostOncePerSecond) {
  // The lambdas below hold these by reference, so changing them steers the host while it runs.
  double now = 0;
  int probes = 0;
  bool up = true;
  auto o = Options();
  o.now = [&] { return now; };
  o.networkProbe = [&] {
    ++probes;
    return up;
  };
  LinuxHost host(o);
  EXPECT_EQ(host.reachability(), Reachability::ViaLocalAreaNetwork);
  up = false;
  // Ten reads, at about 0, 0.1 and so on up to 0.9. Adding 0.1 ten times can land just below 1.0,
  // and the 0.99 limit keeps that rounding from adding another read.
  for (; now < 0.99; now += 0.1) EXPECT_EQ(host.reachability(), Reachability::ViaLocalAreaNetwork);
  EXPECT_EQ(probes, 1);
  // Exactly one second after the first probe is already late enough for a new one.
  now = 1.0;
  EXPECT_EQ(host.reachability(), Reachability::NotReachable);
  EXPECT_EQ(probes, 2);
}

TEST_F(HostFixture, ReachabilityOfThisMachine) {
  // An interface other than loopback that the kernel reports up.
  bool any_up = false;
  std::error_code ec;
  // With the error code, a missing folder gives an empty loop instead of an exception, and the
  // test is then skipped.
  for (const auto& entry : fs::directory_iterator("/sys/class/net", ec)) {
    if (entry.path().filename() == "lo") continue;
    std::string state = Read(entry.path() / "operstate");
    // A prefix test, because the file's text ends in a line break.
    any_up = any_up || state.rfind("up", 0) == 0;
  }
  if (!any_up) GTEST_SKIP() << "no network interface is up here";
  LinuxHost host(Options());
  EXPECT_EQ(host.reachability(), Reachability::ViaLocalAreaNetwork);
}
