// The application package read by entry name: a zip file, or a folder laid out the same way. Every reader
// of packaged content (the web request, the asset catalog, the asset catalog's package listing) goes
// through here, so an entry name means the same thing to all of them.
//
// Entry names use "/" separators and are matched exactly, byte for byte and case-sensitively (a zip's names
// as stored, whatever their code page). A folder's entries are its files and its sub-folders, the latter
// with a closing "/"; a name with an empty, "." or ".." part, or a rooted one, is no entry of a folder.
//
// The package URI form "jar:file://<package>!/<entry>" (Application::packagedContentPath() + "/" + a name)
// holds the package path and the entry name as they are, without percent escapes, so any name reads the
// same through every reader.
//
// Any thread; one Package object is used by one thread at a time.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// A package that cannot be opened or an entry that cannot be read; what() names both.
class PackageError : public std::runtime_error {
 public:
  PackageError(const std::string& what, std::string why) : std::runtime_error(what), why_(std::move(why)) {}
  // The cause alone ("No such file", "CRC error"...), "" when what() says it all.
  const std::string& why() const { return why_; }

 private:
  std::string why_;
};

class Package {
 public:
  // Opens the folder or zip file at `path`; throws PackageError "cannot open package <path>: <why>".
  explicit Package(std::string path);
  ~Package();
  Package(const Package&) = delete;
  Package& operator=(const Package&) = delete;

  const std::string& path() const { return path_; }
  bool isFolder() const { return !zip_; }

  // Every entry name: a zip's in archive order, a folder's in name order.
  std::vector<std::string> List() const;
  bool Exists(std::string_view entry) const;
  // Hands the entry's bytes to `sink` in pieces; a sink that returns false stops the read (Read returns
  // false). Throws PackageError: "no entry <e> in package <p>", "cannot read <e> in package <p>: <why>",
  // "damaged entry <e> in package <p>" (a checksum that does not match).
  bool Read(std::string_view entry, const std::function<bool(std::string_view)>& sink) const;
  std::string Read(std::string_view entry) const;

 private:
  struct Zip;
  std::string path_;
  std::unique_ptr<Zip> zip_;  // none for a folder
};

// "jar:file://<package>!/<entry>" split into its two parts, taken as they are.
struct PackageUri {
  std::string package;
  std::string entry;
};
inline constexpr std::string_view kPackageScheme = "jar:file://";
// nullopt when `uri` does not start with kPackageScheme or has no "!/" after it.
std::optional<PackageUri> ParsePackageUri(std::string_view uri);

}  // namespace engine
