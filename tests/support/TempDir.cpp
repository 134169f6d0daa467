/*
 * Makes a uniquely named folder for a test and deletes it again, reads and writes whole files in
 * binary mode, and finds the source and build folders through environment variables.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace testing_support {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::random_device rd;
  for (int i = 0; i < 100; ++i) {
    fs::path p = fs::temp_directory_path() / ("zvtest-" + std::to_string(rd()));
    // False means the folder exists already, so a name clash draws another number; other errors
    // throw at once. Ownership starts when path_ is set.
    if (fs::create_directory(p)) {
      path_ = p;
      return;
    }
  }
  throw std::runtime_error("cannot make a temp folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload reports a failed removal in ec instead of throwing out of a
  // destructor.
  fs::remove_all(path_, ec);
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const fs::path& p, std::string_view bytes) {
  if (p.has_parent_path()) fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + p.string());
}

static fs::path envPath(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v ? fs::path(v) : fs::path(fallback);
}

fs::path SourceDir() { return envPath("ZV_SOURCE_DIR", "."); }
fs::path BinaryDir() { return envPath("ZV_BINARY_DIR", "."); }

}  // namespace testing_support
