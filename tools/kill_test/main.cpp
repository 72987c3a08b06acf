// kiblo-kill-test: plays the game headless with a scripted child on one data folder and
// kills it with SIGKILL, again and again, at random moments and inside the writes it
// announces (engine::WriteTrace), restarting it each time; after each kill it checks what
// survived (FolderCheck). Prints "kills N, lost L, corrupt C" and where the kills landed;
// exits 0 when nothing was lost or corrupt (and, with --require-landings, when kills landed
// inside both kinds of write).
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "child_script.hpp"
#include "folder_check.hpp"
#include "game_process.hpp"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace kiblo::killtest;

namespace {

// The paths have no defaults and Parse insists on them; the rest can be left out.
struct Options {
  std::string game, server;
  fs::path content, creatives, work;
  int kills = 30;
  unsigned seed = 20261223;
  int randomMinMs = 0, randomMaxMs = 5000;
  int saveRange = 9, fileRange = 8;  // an aimed kill waits for the n-th such write, n in 1..range
  bool requireLandings = false;
  bool verbose = false;
};

// Exits with 2, which keeps a wrong command line apart from a failed test, where main returns 1.
[[noreturn]] void Usage(const std::string& why) {
  std::cerr << "kiblo-kill-test: " << why << "\n"
            << "Usage: kiblo-kill-test --game EXE --server EXE --content DIR --creatives DIR --work DIR\n"
            << "                       [--kills N] [--seed S] [--random-min-ms MS] [--random-max-ms MS] [--save-range N] [--file-range N]\n"
            << "                       [--require-landings] [--verbose]\n";
  std::exit(2);
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string flag = argv[i];
    // Moves i on to the value, so the loop goes on with the flag after it. A flag at the very end
    // has no value and ends in Usage.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage(flag + " needs a value");
      return argv[++i];
    };
    if (flag == "--game") o.game = value();
    else if (flag == "--server") o.server = value();
    else if (flag == "--content") o.content = value();
    else if (flag == "--creatives") o.creatives = value();
    else if (flag == "--work") o.work = value();
    else if (flag == "--kills") o.kills = std::atoi(value().c_str());
    else if (flag == "--seed") o.seed = static_cast<unsigned>(std::strtoul(value().c_str(), nullptr, 10));
    else if (flag == "--random-max-ms") o.randomMaxMs = std::atoi(value().c_str());
    else if (flag == "--random-min-ms") o.randomMinMs = std::atoi(value().c_str());
    else if (flag == "--save-range") o.saveRange = std::max(1, std::atoi(value().c_str()));
    else if (flag == "--file-range") o.fileRange = std::max(1, std::atoi(value().c_str()));
    else if (flag == "--require-landings") o.requireLandings = true;
    else if (flag == "--verbose") o.verbose = true;
    else Usage("unknown option " + flag);
  }
  if (o.game.empty() || o.server.empty() || o.content.empty() || o.creatives.empty() || o.work.empty())
    Usage("--game, --server, --content, --creatives and --work are needed");
  if (o.kills < 1) Usage("--kills needs 1 or more");
  return o;
}

// The local ad server on a free port over plain HTTP; its port, or 0.
struct Server {
  pid_t pid = -1;
  int port = 0;
  // Returns once the server has printed its first line or closed its output. The port stays 0 on
  // any failure, and main tests that.
  Server(const Options& o) {
    int out[2];
    if (::pipe(out) != 0) return;
    pid = ::fork();
    if (pid == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      ::dup2(out[1], 1);
      ::close(out[0]);
      const std::string data = (o.work / "server").string(), creatives = o.creatives.string();
      ::execl(o.server.c_str(), o.server.c_str(), "--port", "0", "--http", "--data-dir", data.c_str(), "--creatives",
              creatives.c_str(), "--quiet", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(out[1]);
    // Asked for port 0, the server picks the port itself, so this line is the only way to learn
    // it. It is read byte by byte to stop exactly at the newline.
    std::string line;
    char c = 0;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    // The prefix is 13 characters long and the number must follow at once: "listening on 8123"
    // gives 8123, while other text there gives 0.
    if (line.rfind("listening on ", 0) == 0) port = std::atoi(line.c_str() + 13);
  }
  ~Server() {
    // The test matters: after a failed fork pid is -1, and kill with -1 signals every process the
    // user may signal.
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
  }
};

// The game's content, with the in-house network's record pointed at the test's server.
fs::path ContentFor(const Options& o, int port) {
  const fs::path content = o.work / "content";
  fs::create_directories(content);
  for (auto& entry : fs::directory_iterator(o.content)) {
    // Left out of the links because it is written anew below; writing through a link would change
    // the original content.
    if (entry.path().filename() == "ZuboAds config.json") continue;
    // Absolute, because a relative link target would be looked up from the folder the link is in.
    fs::create_symlink(fs::absolute(entry.path()), content / entry.path().filename());
  }
  std::ifstream in(o.content / "ZuboAds config.json");
  // Throws when the record is missing or does not parse, which ends the test before any game
  // starts.
  auto record = nlohmann::json::parse(in);
  const std::string origin = "http://127.0.0.1:" + std::to_string(port);
  record["devServerUrl"] = origin + "/api/v1";
  record["geolocationUrl"] = origin;
  record["devCertificateFile"] = "";
  std::ofstream(content / "ZuboAds config.json") << record.dump(2) << "\n";
  return content;
}

// The order counts: main casts k % 3 to this type, so kills 1, 4 and 7 are random, 2, 5 and 8 aim
// at progress saves, and 3, 6 and 9 at file-area writes.
enum class Aim { Random, ProgressSave, FileArea };
const char* AimName(Aim a) {
  return a == Aim::Random ? "random moments" : a == Aim::ProgressSave ? "progress saves" : "file-area writes";
}

// The 17 characters are those of "/preferences.json" with its slash, so a longer file name with
// the same ending does not match.
bool IsProgressWrite(const std::string& path) { return path.size() >= 17 && path.ends_with("/preferences.json"); }
bool IsFileAreaWrite(const std::string& path) { return path.find("/files/") != std::string::npos; }

// Takes a copy because it sorts. For an even count it returns the upper of the two middle values:
// 1, 2, 3, 4 gives 3.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = Parse(argc, argv);
  ::signal(SIGPIPE, SIG_IGN);
  std::error_code ec;
  // Wipes the whole work folder, so --work must name one that holds nothing else of worth. The
  // data folder then starts empty and is kept from run to run.
  fs::remove_all(o.work, ec);
  fs::create_directories(o.work);
  // Lives to the end of main, so all the runs share one server and one port, and each return below
  // stops it.
  Server server(o);
  if (server.port <= 0) {
    std::cerr << "kiblo-kill-test: the ad server did not start\n";
    return 1;
  }
  const fs::path content = ContentFor(o, server.port);
  const fs::path script = o.work / "child.txt";
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before a game reads it. All the runs play this same script.
  std::ofstream(script) << ChildScript::Make(o.seed);
  const fs::path data = o.work / "data";
  const fs::path output = o.work / "game-output.txt";
  // The first eight entries, up to the content folder, are reused for the last start below, so
  // options that belong only to the killed runs must come after them.
  const std::vector<std::string> argvGame = {o.game,          "--headless",   "--network",    "online",
                                             "--data-dir",    data.string(),  "--content-dir", content.string(),
                                             "--script",      script.string(), "--window",     "640x360",
                                             "--test-ads",    "delay=0"};
  // Shared by all the runs, since it remembers whether a default ad has been there.
  FolderCheck check(data, o.creatives);
  std::mt19937 random(o.seed);

  std::set<std::string> kept;           // every key whose save returned, over all runs
  std::set<std::string> lost;           // kept keys found missing after a kill
  // corrupt adds up over the checks, so a file that stays damaged counts again after each later
  // kill, whereas a lost key counts once.
  int corrupt = 0, endedAlone = 0, failedRuns = 0;
  std::map<Aim, int> aimed, landedAsAimed;
  int inProgress = 0, inDownload = 0, inDefaultCopy = 0, elsewhere = 0, strays = 0;
  std::vector<double> progressMicros, fileMicros;
  std::map<std::string, int> cutByFile;
  long long savesSeen = 0, fileWritesSeen = 0;

  for (int k = 0; k < o.kills; ++k) {
    // Follows k, which goes back by one after a run that ended by itself, so the retry has the
    // same aim.
    const Aim aim = static_cast<Aim>(k % 3);
    GameProcess game(argvGame, output);
    const auto started = Clock::now();
    // Writes begun and not yet ended in this run, by path, with the time their begin line was
    // read.
    std::map<std::string, Clock::time_point> writing;
    // Books one trace line. The lengths cut off are those of the prefixes, so "kept abc" adds
    // "abc". Times are those of reading the line, not of the write itself.
    auto take = [&](const std::string& line, Clock::time_point when) {
      if (line.rfind("kept ", 0) == 0) {
        kept.insert(line.substr(5));
      } else if (line.rfind("write-begin ", 0) == 0) {
        writing[line.substr(12)] = when;
      } else if (line.rfind("write-end ", 0) == 0) {
        const std::string path = line.substr(10);
        // An end with no known begin is ignored, and a write the kill cut never gets an end, so
        // only whole writes enter the counts and medians.
        if (auto it = writing.find(path); it != writing.end()) {
          const double us = std::chrono::duration<double, std::micro>(when - it->second).count();
          (IsProgressWrite(path) ? progressMicros : fileMicros).push_back(us);
          (IsProgressWrite(path) ? savesSeen : fileWritesSeen)++;
          writing.erase(it);
        }
      }
    };
    if (aim == Aim::Random) {
      // The lower bound is capped by the upper one, because the distribution needs them in order:
      // a minimum of 8000 with a maximum of 5000 gives 5000.
      const auto at = started + std::chrono::milliseconds(std::uniform_int_distribution<int>(std::min(o.randomMinMs, o.randomMaxMs), o.randomMaxMs)(random));
      while (auto line = game.NextLine(at)) take(*line, Clock::now());
    } else {
      // The n-th write of the kind, and a moment inside it (the write, its flush, the rename).
      const int nth = std::uniform_int_distribution<int>(1, aim == Aim::ProgressSave ? o.saveRange : o.fileRange)(random);
      // Drawn before the wait, in microseconds, so that nothing but the sleep itself stands
      // between the begin line and the kill.
      const auto pause = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 400)(random));
      // Caps the wait: when fewer than nth such writes come, the kill falls at 30 seconds and
      // still counts as aimed.
      const auto deadline = started + std::chrono::seconds(30);
      int seen = 0;
      while (auto line = game.NextLine(deadline)) {
        take(*line, Clock::now());
        // Only begin lines are counted, as the kill has to fall before the matching end. With nth
        // 3, two writes of the kind pass and the third is cut.
        if (line->rfind("write-begin ", 0) != 0) continue;
        const std::string path = line->substr(12);
        if (aim == Aim::ProgressSave ? IsProgressWrite(path) : IsFileAreaWrite(path)) {
          if (++seen == nth) {
            std::this_thread::sleep_for(pause);
            break;
          }
        }
      }
    }
    const bool killed = game.Kill();
    // Has to come between the kill and the check: a "kept" line still in the pipe is a promise the
    // game had made, and its key must be in the folder too.
    for (auto& line : game.Drain()) take(line, Clock::now());
    // The next run truncates the output file, so the output of a run worth looking at is copied
    // under its own number.
    auto kept_output = [&](int kill) {
      fs::path copy = o.work / ("game-output-" + std::to_string(kill) + ".txt");
      std::error_code ignored;
      fs::copy_file(output, copy, fs::copy_options::overwrite_existing, ignored);
      return copy;
    };
    // A run that ended before its kill (a tap on an object the game had not made yet: this
    // fast, the game's clock runs ahead of its loading) is checked too, and the kill is tried
    // again with a new run.
    if (!killed) {
      ++endedAlone;
      const bool expected = game.how() == "exit code 3";  // the missing object
      if (!expected) ++failedRuns;
      if (o.verbose || !expected) std::cerr << "run before kill " << k + 1 << ": the game had ended by itself (" << game.how() << ") after "
                << std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count()
                << " ms; its output is in " << kept_output(k + 1) << "\n";
    }
    // With 30 kills, the 301st run to end by itself stops the test, which would otherwise retry
    // for ever.
    if (!killed && endedAlone > 10 * o.kills) {
      std::cerr << "kiblo-kill-test: the game keeps ending by itself; giving up\n";
      return 1;
    }
    if (killed) ++aimed[aim];

    // The pid limits the cut writes to this run; temporaries left by earlier kills still lie in
    // the folder.
    const FolderCheck::Result r = check.Check(kept, game.pid());
    for (auto& key : r.missing) lost.insert(key);
    if (!r.missing.empty())
      std::cerr << "kill " << k + 1 << ": " << r.missing.size() << " kept keys missing, e.g. " << r.missing[0] << "\n";
    for (auto& file : r.damaged) std::cerr << "kill " << k + 1 << ": not whole: " << file << "\n";
    corrupt += static_cast<int>(r.damaged.size());
    if (!killed) {
      // Undoes the loop's step, so this run uses up no kill; its findings above still count.
      --k;
      continue;
    }
    bool inProgressSave = false, inFileArea = false;
    // One kill can cut several files. Each cut file-area write is counted, but a progress save at
    // most once a kill, so the landings can add up to more than the kills.
    for (auto& cut : r.cutWrites) {
      ++cutByFile[cut];
      if (cut == "preferences.json") inProgressSave = true;
      else {
        inFileArea = true;
        (cut.find("default_") != std::string::npos ? inDefaultCopy : inDownload)++;
      }
    }
    inProgress += inProgressSave;
    // Neither kind left a temporary of this run, so the kill fell outside the writes.
    if (!inProgressSave && !inFileArea) ++elsewhere;
    // Only a hit of the kind aimed at counts here; a cut of the other kind still shows in the
    // totals.
    if ((aim == Aim::ProgressSave && inProgressSave) || (aim == Aim::FileArea && inFileArea)) ++landedAsAimed[aim];
    strays = r.strays;
    if (o.verbose) {
      std::cerr << "kill " << k + 1 << " (" << AimName(aim) << ") after "
                << std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count() << " ms:";
      for (auto& cut : r.cutWrites) std::cerr << " cut " << cut;
      std::cerr << "\n";
    }
  }

  // One more start, to its end: the stray temporaries of the killed runs are cleared.
  {
    std::vector<std::string> shortRun = argvGame;
    // Keeps the game, its mode and its two folders, and drops the script, window and test-ad
    // options.
    shortRun.resize(8);
    shortRun.insert(shortRun.end(), {"--frames", "30"});
    GameProcess game(shortRun, output);
    // Comes before Kill here, to let the game finish its 30 frames by itself; Kill then only reaps
    // it, or stops it if it is still running after the ten seconds Drain allows.
    game.Drain();
    game.Kill();
    // No process has pid -1, so no temporary is taken for a cut write; only the number of strays
    // is used.
    strays = check.Check(kept, -1).strays;
  }

  int inFiles = inDownload + inDefaultCopy;
  std::cout << "kills " << o.kills << ", lost " << lost.size() << ", corrupt " << corrupt << "\n";
  std::cout << "landed inside a progress save: " << inProgress << ", inside a file-area write: " << inFiles
            << " (creative downloads " << inDownload << ", the default ad's files " << inDefaultCopy
            << "), elsewhere: " << elsewhere << "\n";
  for (Aim a : {Aim::ProgressSave, Aim::FileArea})
    std::cout << "aimed at " << AimName(a) << ": " << aimed[a] << ", landed inside one: " << landedAsAimed[a] << "\n";
  std::cout << "at random moments: " << aimed[Aim::Random] << "\n";
  std::cout << "writes seen whole: progress saves " << savesSeen << " (median " << static_cast<long>(Median(progressMicros))
            << " us), file-area writes " << fileWritesSeen << " (median " << static_cast<long>(Median(fileMicros))
            << " us)\n";
  std::cout << "keys kept " << kept.size() << ", runs that ended by themselves (not counted as kills) " << endedAlone
            << " (of them crashed or failed otherwise: " << failedRuns << ")"
            << ", stray temporaries after a clean start " << strays << "\n";
  // Needs one landing of each kind over the whole test, whatever the kill was aimed at: a random
  // one counts too.
  const bool landings = inProgress > 0 && inFiles > 0;
  // Temporaries that outlive the last start fail the test as well. Runs that ended with exit code
  // 3 do not, as they are not among the failed runs.
  return lost.empty() && corrupt == 0 && strays == 0 && failedRuns == 0 && (!o.requireLandings || landings) ? 0 : 1;
}
