// Tag markup as chat may carry it: parsing never fails and stays in bounds; text without a handled tag
// comes back as it was, and handled tags only ever shrink to their replacement.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/ui/TagParser.h"

namespace {
struct Parsers {
  struct Empty : ui::TagParser {};
  struct Dropping : ui::TagParser {
    Dropping() {
      for (const char* name : {"a", ":x", "b"})
        handlers[name] = [](const std::string&, bool, const std::string&) { return std::string(); };
    }
  };
  Empty empty;
  Dropping dropping;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Parsers parsers;
  const std::string input(reinterpret_cast<const char*>(data), size);
  if (parsers.empty.Parse(input) != input) std::abort();
  if (parsers.dropping.Parse(input).size() > input.size()) std::abort();
  return 0;
}
