// A real nginx on 127.0.0.1 for the happy path and the benchmarks: started with a generated config (no
// daemon, pid, logs and temp folders in its own folder, root in `root`), stopped with the object, and
// killed with the test process when that ends without stopping it (an abort, a crash).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace testing_support {

class Nginx {
 public:
  // The nginx binary on PATH or in /usr/sbin; "" when there is none.
  static std::string Binary();

  // Starts nginx serving `root`, with its files in `work`; with `tls`, over https with a self-signed
  // certificate for 127.0.0.1 made in `work` by the openssl program. Throws std::runtime_error when it does
  // not come up.
  Nginx(const std::filesystem::path& root, const std::filesystem::path& work, bool tls = false);
  ~Nginx();
  Nginx(const Nginx&) = delete;
  Nginx& operator=(const Nginx&) = delete;

  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  std::string Url(const std::string& path) const {
    return (tls_ ? "https" : "http") + std::string("://127.0.0.1:") + std::to_string(port_) + path;
  }

 private:
  bool tls_ = false;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace testing_support
