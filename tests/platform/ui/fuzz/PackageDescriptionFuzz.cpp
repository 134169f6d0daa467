// Package descriptions as they may arrive (truncated, damaged, hostile): the reader accepts them or throws
// PackageError, and from every description it accepts each component can be made and disposed of.
// Inputs are read as they are and also spliced into a valid description, which reaches the checks past
// the JSON parser.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/engine/Resource.h"
#include "platform/ui/Object.h"
#include "platform/ui/Package.h"

namespace {

constexpr const char* kSample = R"({"format":"zvui-package","version":1,"id":"p","name":"P",
"dependencies":[{"id":"q","name":"Q"}],"items":[
{"id":"a","name":"atlas","kind":"atlas","file":"a.png"},
{"id":"i","name":"img","kind":"image","atlas":"a"},
{"id":"c","name":"C","kind":"component","width":10,"height":10,"children":[
 {"type":"image","src":"i","x":1,"y":2},{"type":"component","src":"d"},
 {"type":"component","children":[{"type":"object","name":"o"}]}]},
{"id":"d","name":"D","kind":"component","children":[{"type":"component","src":"c","pkg":"q"}]}]})";

void Exercise(const std::string& bytes) {
  ui::PackagePtr p;
  try {
    p = ui::Package::AddPackage(bytes, "fuzz", [](const std::string&, const std::string&, std::string_view,
                                                  const ui::PackageItemPtr&) {});
  } catch (const ui::PackageError&) {
    return;
  }
  for (const ui::PackageItemPtr& item : p->GetItems()) {
    if (item->type() != ui::PackageItemType::Component) continue;
    try {
      if (ui::Object* o = p->CreateObject(item)) o->Dispose();
    } catch (const ui::PackageError&) {
      // a cycle through another package
    }
  }
  ui::Package::RemoveAllPackages();
  if (engine::Resources::LiveCount<ui::Object>() != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  Exercise(input);
  if (size > 2) {
    // Replaces a stretch of the sample, chosen by the first two bytes, with the rest of the input.
    std::string spliced = kSample;
    const size_t at = data[0] % spliced.size();
    const size_t len = std::min<size_t>(data[1] % 16, spliced.size() - at);
    spliced.replace(at, len, input.substr(2));
    Exercise(spliced);
  }
  return 0;
}
