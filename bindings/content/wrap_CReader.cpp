#include "bindings/Bindings.h"
#include "content/CReader.h"
#include "platform/script/Binding.h"

namespace bindings {

using content::CReader;

void RegisterCReader(script::State& s) {
  script::Class<CReader>(s, "", "CReader")
      .New<&script::Make<CReader, std::string, bool>>()
      .Func<&CReader::hasLine>("hasLine")
      .Func<&CReader::readline>("readline")
      .Func<&CReader::GetBytes>("GetBytes")
      .Func<&CReader::GetContent>("GetContent")
      .Func<&CReader::close>("close");
}

}  // namespace bindings
