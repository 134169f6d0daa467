#include "bindings/Bindings.h"
#include "content/CReader.h"
#include "platform/script/Binding.h"

namespace bindings {

using content::CReader;

namespace {
std::shared_ptr<CReader> make(std::string name, bool decode) { return std::make_shared<CReader>(name, decode); }
}  // namespace

void RegisterCReader(script::State& s) {
  script::Class<CReader>(s, "", "CReader")
      // Listed twice: a call that does not fit gets the constructor's invalid-arguments error.
      .New<&make, &make>()
      .Func<&CReader::hasLine>("hasLine")
      .Func<&CReader::readline>("readline")
      .Func<&CReader::GetBytes>("GetBytes")
      .Func<&CReader::GetContent>("GetContent")
      .Func<&CReader::close>("close");
}

}  // namespace bindings
