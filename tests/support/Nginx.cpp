#include "tests/support/Nginx.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;

namespace testing_support {

namespace fs = std::filesystem;

namespace {

// A port that was free a moment ago; nginx may still lose it to another process, so the caller retries.
int FreePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  socklen_t len = sizeof a;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    if (fd >= 0) ::close(fd);
    throw std::runtime_error("no free port");
  }
  ::close(fd);
  return ntohs(a.sin_port);
}

bool Accepts(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return ok;
}

// Runs a program to its end, its output dropped; its exit status, or -1 when it could not start.
int Run(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (spawned != 0) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Starts `argv` (a full path) as a child that is killed when the calling thread's process ends, however it
// ends: an aborted test must not leave its nginx running and holding the test runner's output open.
// -1 when it could not start.
pid_t SpawnTiedChild(const std::vector<char*>& argv) {
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  // Only async-signal-safe calls from here on: the parent has other threads.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(127);  // the parent ended before the tie was made
  ::execve(argv[0], argv.data(), environ);
  ::_exit(127);
}

}  // namespace

std::string Nginx::Binary() {
  std::vector<std::string> dirs;
  if (const char* path = std::getenv("PATH")) {
    std::string p = path;
    size_t start = 0;
    while (start <= p.size()) {
      size_t colon = p.find(':', start);
      dirs.push_back(p.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
      if (colon == std::string::npos) break;
      start = colon + 1;
    }
  }
  dirs.push_back("/usr/sbin");
  for (const auto& d : dirs) {
    fs::path candidate = fs::path(d) / "nginx";
    if (!d.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return "";
}

Nginx::Nginx(const fs::path& root, const fs::path& work, bool tls) : tls_(tls) {
  const std::string bin = Binary();
  if (bin.empty()) throw std::runtime_error("nginx not found");
  fs::create_directories(work / "temp");
  const fs::path cert = work / "cert.pem", key = work / "key.pem";
  if (tls && Run({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                  "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                  key.string(), "-out", cert.string()}) != 0)
    throw std::runtime_error("openssl could not make a certificate");
  for (int attempt = 0; attempt < 5; ++attempt) {
    port_ = FreePort();
    const fs::path conf = work / "nginx.conf";
    {
      std::ofstream c(conf);
      c << "daemon off;\nmaster_process off;\nworker_processes 1;\n"
        << "pid " << (work / "nginx.pid").string() << ";\n"
        << "error_log " << (work / "error.log").string() << " warn;\n"
        << "events { worker_connections 64; }\n"
        << "http {\n"
        << "  access_log " << (work / "access.log").string() << ";\n"
        << "  client_body_temp_path " << (work / "temp/body").string() << ";\n"
        << "  proxy_temp_path " << (work / "temp/proxy").string() << ";\n"
        << "  fastcgi_temp_path " << (work / "temp/fastcgi").string() << ";\n"
        << "  uwsgi_temp_path " << (work / "temp/uwsgi").string() << ";\n"
        << "  scgi_temp_path " << (work / "temp/scgi").string() << ";\n"
        << "  default_type application/octet-stream;\n  sendfile on;\n"
        << "  server {\n    listen 127.0.0.1:" << port_ << (tls ? " ssl" : "") << ";\n    root " << root.string()
        << ";\n";
      if (tls) c << "    ssl_certificate " << cert.string() << ";\n    ssl_certificate_key " << key.string() << ";\n";
      c << "  }\n"
        << "}\n";
    }
    const std::string prefix = work.string() + "/";
    const std::string errlog = (work / "error.log").string();
    std::vector<std::string> args = {bin, "-p", prefix, "-e", errlog, "-c", conf.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The tie holds while the thread that starts it lives: tests start nginx on their main thread.
    pid_ = SpawnTiedChild(argv);
    if (pid_ < 0) throw std::runtime_error("cannot start nginx");
    bool exited = false;
    for (int i = 0; i < 500 && !exited; ++i) {
      if (Accepts(port_)) return;
      int status = 0;
      exited = ::waitpid(pid_, &status, WNOHANG) == pid_;  // the port was taken: try another
      if (!exited) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!exited) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }
  throw std::runtime_error("nginx did not start; see " + (work / "error.log").string());
}

Nginx::~Nginx() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  for (int i = 0; i < 200; ++i) {
    if (::waitpid(pid_, &status, WNOHANG) == pid_) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, &status, 0);
}

}  // namespace testing_support
