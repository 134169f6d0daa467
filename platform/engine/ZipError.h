// The text libzip gives for one of its error codes (the code zip_open and zip_fclose report).
#pragma once

#include <string>

namespace engine {

std::string ZipErrorText(int code);

}  // namespace engine
