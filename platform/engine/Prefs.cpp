/*
 * Holds typed values in one process-wide map behind a mutex and moves them to and from a
 * length-prefixed file. Load attaches the file and fills the map, setters change memory only, and
 * Save writes the whole map out. Until Load has named a file, and again after Unload, the map
 * still works but Save returns false.
 */
#include "platform/engine/Prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <variant>

#include "platform/engine/Log.h"

namespace engine {

namespace {

// File layout: the header line, then per entry a line "<kind> <key length> <value length>" followed by
// the key bytes, the value bytes and a line break. Kinds: 'i' decimal integer, 'f' shortest decimal
// float, 's' raw bytes. Lengths make any byte legal in keys and texts.
constexpr std::string_view kHeader = "zvprefs 1\n";

using Value = std::variant<int, float, std::string>;

struct Store {
  std::mutex mu;  // guards values and file, and the temporary file during a save
  std::map<std::string, Value, std::less<>> values;
  std::filesystem::path file;  // empty: in memory only
};

// Built on first use, which the language makes thread-safe and independent of the order of static
// initialization in other files.
Store& store() {
  static Store s;
  return s;
}

// Entries come out in key order, so equal maps give equal bytes. The integer 42 under the key "hp"
// becomes the line "i 2 2" followed by "hp42" and a line break.
std::string Serialize(const std::map<std::string, Value, std::less<>>& values) {
  std::string out(kHeader);
  for (auto& [key, value] : values) {
    char kind;
    std::string text;
    if (auto* i = std::get_if<int>(&value)) {
      kind = 'i';
      text = std::to_string(*i);
    } else if (auto* f = std::get_if<float>(&value)) {
      kind = 'f';
      char buf[32];
      // Without a precision, to_chars writes the shortest text that reads back as the same float,
      // and it ignores the locale.
      auto res = std::to_chars(buf, buf + sizeof buf, *f);
      text.assign(buf, res.ptr);
    } else {
      kind = 's';
      text = std::get<std::string>(value);
    }
    out += kind;
    out += ' ' + std::to_string(key.size()) + ' ' + std::to_string(text.size()) + '\n';
    out += key;
    out += text;
    out += '\n';
  }
  return out;
}

// Accepts a number only when it fills the whole text: "12x" fails because parsing stops at the x,
// and empty or out-of-range text fails as well.
template <class T>
bool ParseNumber(std::string_view s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Reads entries until the end or the first damage; returns false on damage.
bool Parse(std::string_view data, std::map<std::string, Value, std::less<>>& values) {
  if (data.substr(0, kHeader.size()) != kHeader) return false;
  data.remove_prefix(kHeader.size());
  while (!data.empty()) {
    size_t eol = data.find('\n');
    if (eol == std::string_view::npos) return false;
    std::string_view line = data.substr(0, eol);
    data.remove_prefix(eol + 1);
    // Five characters is the shortest possible entry line, such as "s 1 0".
    if (line.size() < 5 || line[1] != ' ') return false;
    char kind = line[0];
    line.remove_prefix(2);
    size_t sp = line.find(' ');
    if (sp == std::string_view::npos) return false;
    size_t key_len = 0, value_len = 0;
    if (!ParseNumber(line.substr(0, sp), key_len) || !ParseNumber(line.substr(sp + 1), value_len)) return false;
    // Subtracting step by step, each time after the check that permits it, avoids the overflow
    // that adding two huge lengths could cause. The last test keeps one byte for the closing line
    // break: with 10 bytes left, a key of 4 and a value of 5 just fit.
    if (key_len > data.size() || value_len > data.size() - key_len || data.size() - key_len - value_len < 1)
      return false;
    std::string key(data.substr(0, key_len));
    std::string_view text = data.substr(key_len, value_len);
    // A wrong length shows up here, before the entry reaches the map.
    if (data[key_len + value_len] != '\n') return false;
    data.remove_prefix(key_len + value_len + 1);
    switch (kind) {
      case 'i': {
        int i = 0;
        if (!ParseNumber(text, i)) return false;
        values[key] = i;
        break;
      }
      case 'f': {
        float f = 0;
        if (!ParseNumber(text, f)) return false;
        values[key] = f;
        break;
      }
      case 's': values[key] = std::string(text); break;
      default: return false;
    }
  }
  return true;
}

// A single write may take only part of the bytes, so the loop goes on with the rest; a call
// interrupted by a signal is repeated.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Writes a temporary file beside `file`, flushes it to disk and renames it over `file`. On failure
// returns the reason and leaves `file` as it was.
std::string WriteAtomically(const std::filesystem::path& file, std::string_view bytes) {
  std::string tmp = file.string() + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return std::strerror(errno);
  // The data must reach the disk before the rename; otherwise a crash could leave the real name
  // pointing at an incomplete file.
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  // Saved at once, because the close below may overwrite errno.
  int err = errno;
  // Closing can report a late write error, which counts only if nothing failed earlier, so the
  // first cause is the one returned.
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && ::rename(tmp.c_str(), file.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    return std::strerror(err);
  }
  // Make the rename itself durable; the data is already safe if this fails.
  int dir = ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

// The kind must match exactly, with no conversion: after SetInt of 3, GetFloat on that key returns
// the fallback. The value is copied out while the lock is held.
template <class T>
T Get(std::string_view key, T fallback) {
  Store& s = store();
  std::lock_guard lock(s.mu);
  auto it = s.values.find(key);
  if (it == s.values.end()) return fallback;
  if (auto* v = std::get_if<T>(&it->second)) return *v;
  return fallback;
}

// Replaces the kind along with the value, so a key holds one value at a time. The transparent
// comparison lets find work on the view, and a key string is built only for a new entry.
void Put(std::string_view key, Value value) {
  Store& s = store();
  std::lock_guard lock(s.mu);
  auto it = s.values.find(key);
  if (it == s.values.end())
    s.values.emplace(std::string(key), std::move(value));
  else
    it->second = std::move(value);
}

}  // namespace

void Prefs::SetInt(std::string_view key, int value) { Put(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Put(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

int Prefs::GetInt(std::string_view key, int defaultValue) { return Get<int>(key, defaultValue); }
float Prefs::GetFloat(std::string_view key, float defaultValue) { return Get<float>(key, defaultValue); }
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Get<std::string>(key, std::string(defaultValue));
}

// True for a value of any kind, so a getter of another kind may still return its default.
bool Prefs::HasKey(std::string_view key) {
  Store& s = store();
  std::lock_guard lock(s.mu);
  return s.values.find(key) != s.values.end();
}

void Prefs::DeleteKey(std::string_view key) {
  Store& s = store();
  std::lock_guard lock(s.mu);
  auto it = s.values.find(key);
  if (it != s.values.end()) s.values.erase(it);
}

void Prefs::DeleteAll() {
  Store& s = store();
  std::lock_guard lock(s.mu);
  s.values.clear();
}

// The lock is held through the disk write, so other callers wait for it. The mutex is not
// recursive, so nothing called from here, logging included, may call back into Prefs.
bool Prefs::Save() {
  Store& s = store();
  std::lock_guard lock(s.mu);
  if (s.file.empty()) return false;
  std::string error = WriteAtomically(s.file, Serialize(s.values));
  if (error.empty()) return true;
  Log::Error("cannot save preferences to " + s.file.string() + ": " + error);
  return false;
}

void Prefs::Load(const std::filesystem::path& file) {
  Store& s = store();
  std::lock_guard lock(s.mu);
  s.values.clear();
  // Attached before reading, so that on a first run, with no file yet, a later Save can create it.
  s.file = file;
  std::ifstream in(file, std::ios::binary);
  if (!in) return;  // first run
  std::ostringstream data;
  data << in.rdbuf();
  // Parse fills the live map directly, which is why the entries read before the damage remain. It
  // copies keys and texts, so nothing refers to the temporary string afterwards.
  if (!Parse(data.str(), s.values))
    Log::Warning("stored preferences in " + file.string() + " are damaged; kept the " +
                 std::to_string(s.values.size()) + " entries before the damage");
}

// Does not save: changes made since the last Save are dropped.
void Prefs::Unload() {
  Store& s = store();
  std::lock_guard lock(s.mu);
  s.values.clear();
  s.file.clear();
}

}  // namespace engine
