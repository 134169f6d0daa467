// The host program against scripts that hold its frame up: a loop that never yields and a send into a
// server that never reads end on a signal or the time limit with a clean quit; a second signal ends
// the process at once.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "files/SettingsKeys.h"
#include "host/Utils.h"
#include "platform/engine/Settings.h"
#include "tests/support/DeafListener.h"
#include "tests/support/TempDir.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing_support::ReadFile;
using testing_support::WriteFile;

// Used twice: to encode the main script in this process and, through settings.json, by the host
// that reads it. The two must match.
constexpr const char* kKey = "zvtest02";

// One run of zvhost on a package whose main script is `main`, its log kept in the test's folder.
class HostRun {
 public:
  // Writes a minimal package and a settings file into `dir`, then starts the host on them. `dir`
  // must outlive the run, since the log and the data folder lie inside it.
  HostRun(const testing_support::TempDir& dir, const std::string& main, const std::vector<std::string>& extra,
          const std::vector<std::string>& env = {})
      : log_(dir / "zvhost.log") {
    // The key is in this process's settings only around the encoding, so it does not carry over
    // into other tests.
    engine::Settings::Set(files::keys::kCodecKey.name, std::string(kKey));
    const fs::path package = dir / "package";
    WriteFile(package / "assets/ver.txt", "1");
    WriteFile(package / "assets/config/game.cfg", "cfg");
    WriteFile(package / "assets/sdata/LuaMain.lua", host::Utils::Encode(main));
    engine::Settings::Remove(files::keys::kCodecKey.name);
    WriteFile(dir / "settings.json", std::string("{\"codec_key\": \"") + kKey + "\", \"host.frame_rate\": 60}");

    std::vector<std::string> args = {ZV_ZVHOST, package.string(), "--data", (dir / "data").string(), "--settings",
                                     (dir / "settings.json").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    // The pointers lead into the strings of `args`, which must not change before the spawn. The
    // closing null ends the list, as posix_spawn requires.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The child gets this process's whole environment plus the extra entries, built with the same
    // pointer scheme as the arguments.
    std::vector<std::string> envs;
    for (char** e = environ; *e; ++e) envs.emplace_back(*e);
    envs.insert(envs.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (auto& e : envs) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only descriptor 2 is redirected, so a script's print is seen by WaitLogged only if the host
    // writes it to standard error.
    posix_spawn_file_actions_addopen(&actions, 2, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // EXPECT and not ASSERT, because gtest's fatal assertions cannot be used in a constructor.
    EXPECT_EQ(posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
  }
  // Kills and reaps a child still running, so a failed ASSERT leaves no process behind. After a
  // successful Wait nothing is sent, since the system may have given the pid to another process.
  ~HostRun() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  std::string Log() const { return fs::exists(log_) ? ReadFile(log_) : ""; }
  // Rereads the whole log every 10 ms. The text is looked for before the clock is checked, so even
  // a zero time-out makes one attempt.
  bool WaitLogged(const std::string& text, std::chrono::milliseconds timeout = 20s) const {
    const auto end = Clock::now() + timeout;
    while (Log().find(text) == std::string::npos) {
      if (Clock::now() >= end) return false;
      std::this_thread::sleep_for(10ms);
    }
    return true;
  }
  // Call it only before Wait has returned a status; after that the pid is no longer the child's.
  void Signal(int sig) { kill(pid_, sig); }
  // The wait status once the process ended, or nothing within the time-out.
  std::optional<int> Wait(std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    for (;;) {
      int status = 0;
      // WNOHANG makes waitpid return 0 while the child runs. A status can be collected once: a
      // further Wait would run into its time-out.
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return status;
      }
      if (Clock::now() >= end) return std::nullopt;
      std::this_thread::sleep_for(10ms);
    }
  }

 private:
  fs::path log_;
  pid_t pid_ = -1;
  bool exited_ = false;
};

// Put ahead of the looping code in each script, so that the quit function is already defined when
// the loop is stopped.
constexpr const char* kQuitLine = "function OnApplicationQuit() print('quit ran') end\n";

TEST(HostProgram, AScriptThatNeverYieldsIsStoppedAndTheQuitIsClean) {
  const struct {
    const char* name;
    std::string main;
    std::vector<std::string> args;
    int signal;  // 0: the time limit ends the run
  } cases[] = {
      {"a top-level loop and SIGTERM", std::string(kQuitLine) + "print('spinning') while true do end", {}, SIGTERM},
      {"a loop in a beat listener and SIGINT",
       std::string(kQuitLine) + "UpdateBeat:Add(function() print('spinning') while true do end end)", {}, SIGINT},
      {"a loop and the time limit", std::string(kQuitLine) + "print('spinning') while true do end",
       {"--seconds", "1"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir;
    HostRun run(dir, c.main, c.args);
    // Waiting for the printed word makes sure the signal meets a script that is already running,
    // not a host still starting up.
    ASSERT_TRUE(run.WaitLogged("spinning")) << run.Log();
    if (c.signal) run.Signal(c.signal);
    const std::optional<int> status = run.Wait(10s);
    ASSERT_TRUE(status) << "still running\n" << run.Log();
    // A normal exit with code 0 is required: a process killed by the signal would fail WIFEXITED.
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status << "\n" << run.Log();
    const std::string log = run.Log();
    EXPECT_NE(log.find("interrupted"), std::string::npos) << log;
    EXPECT_NE(log.find("quit ran"), std::string::npos) << log;
  }
}

TEST(HostProgram, ASendIntoAServerThatNeverReadsEndsOnASignal) {
  testing_support::DeafListener listener;
  // The loop offers 3000 × 16384 = 49,152,000 bytes, meant to be far more than the socket buffers
  // take while the peer reads nothing, so that a send blocks.
  const std::string main = std::string(kQuitLine) + R"(
    local module = LuaModule.GetInstance()
    local client = module:GetSocketClient()
    module:SetOnConnect(function(node, result)
      if result ~= 'true' then return end
      print('sending')
      local payload = string.rep('x', 16384)
      for i = 1, 3000 do client:Send(node, 1, payload, nil) end
      print('sends returned')
    end)
    client:RegisterServerNode('deaf', '127.0.0.1', tonumber(os.getenv('ZV_TEST_PORT')))
  )";
  testing_support::TempDir dir;
  // The listener's port is known only at run time, so it reaches the script through the
  // environment.
  HostRun run(dir, main, {}, {"ZV_TEST_PORT=" + std::to_string(listener.Port())});
  ASSERT_TRUE(run.WaitLogged("sending")) << run.Log();
  // "sending" is printed before the first send; the pause gives the loop time to fill the buffers
  // and block.
  std::this_thread::sleep_for(300ms);
  // Taken before the signal goes out, so the measured time covers its delivery, the broken-off
  // send and the quit.
  const auto signalled = Clock::now();
  run.Signal(SIGTERM);
  const std::optional<int> status = run.Wait(10s);
  ASSERT_TRUE(status) << "still running\n" << run.Log();
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status << "\n" << run.Log();
  // Well before the client's 5000 ms send time-out.
  EXPECT_LT(Clock::now() - signalled, 3s);
  EXPECT_NE(run.Log().find("quit ran"), std::string::npos) << run.Log();
}

TEST(HostProgram, ASecondSignalEndsTheProcessAtOnce) {
  // The first signal stops the loop; the quit's own script then loops, which a second signal ends.
  const std::string main =
      "function OnApplicationQuit() print('quit loops') while true do end end\n"
      "print('spinning') while true do end";
  testing_support::TempDir dir;
  HostRun run(dir, main, {});
  ASSERT_TRUE(run.WaitLogged("spinning")) << run.Log();
  run.Signal(SIGTERM);
  // Shows that the first signal has been handled. Sent without this wait, the second SIGTERM could
  // merge with a first one still pending, as standard signals do not queue.
  ASSERT_TRUE(run.WaitLogged("quit loops")) << run.Log();
  // No status within 300 ms means the first signal alone does not end a quit that loops.
  EXPECT_FALSE(run.Wait(300ms)) << "the quit's script runs on";
  run.Signal(SIGTERM);
  const std::optional<int> status = run.Wait(5s);
  ASSERT_TRUE(status) << run.Log();
  // Here the process must die of the signal itself, in contrast to the clean exit code 0 of the
  // other tests.
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << *status;
}

}  // namespace
