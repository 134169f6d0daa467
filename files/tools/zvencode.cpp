// zvencode SETTINGS_FILE IN OUT: writes the codec text of IN to OUT, with the codec key from the
// settings file (the same file the host reads), so content is encoded with the key it will run with.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "files/CodecText.h"
#include "platform/engine/Settings.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: zvencode SETTINGS_FILE IN OUT\n");
    return 2;
  }
  try {
    engine::Settings::LoadFile(argv[1]);
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) throw std::runtime_error(std::string("cannot read ") + argv[2]);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string encoded = files::CodecText::Encode(text.str());
    const std::filesystem::path out_path(argv[3]);
    if (out_path.has_parent_path()) std::filesystem::create_directories(out_path.parent_path());
    std::ofstream out(out_path, std::ios::binary | std::ios::trunc);
    out << encoded;
    out.close();
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[3]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zvencode: %s\n", e.what());
    return 1;
  }
  return 0;
}
