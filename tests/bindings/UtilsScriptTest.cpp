// The text codec as scripts see it.
#include <gtest/gtest.h>

#include "bindings/Bindings.h"
#include "host/Utils.h"
#include "tests/support/CodecKey.h"
#include "tests/support/ScriptFixture.h"

namespace {

// The bindings are registered in SetUp, after the base class has prepared the script state they go
// into.
class UtilsScriptTest : public testing_support::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    bindings::RegisterAll(state);
  }

  // As a member the key is built before SetUp and lives until the fixture is destroyed, so it
  // covers the whole test.
  testing_support::ScopedCodecKey key;
};

TEST_F(UtilsScriptTest, Surface) {
  // The expected text comes from the C++ codec under the same key, so the test needs no fixed
  // ciphertext. It relies on equal input always encoding to equal output.
  const std::string encoded = host::Utils::Encode("héllo");
  // Decode answers nil for nil and for characters outside its alphabet, but raises for well-formed
  // text that does not decrypt. For Base64, 'zv' is the bytes 7A 76: 16 bits fill three
  // characters, e n Y, and one = pads the group.
  const EvalCase cases[] = {
      {"Encode", "Utils.Encode('héllo')", encoded},
      {"Decode", "Utils.Decode('" + encoded + "')", "héllo"},
      {"DecodeCSV", "Utils.DecodeCSV('" + encoded + "')", "héllo"},
      {"Decode of nil", "Utils.Decode(nil)", "nil"},
      {"Decode of text outside the alphabet", "Utils.Decode('ab*d')", "nil"},
      {"round trip of the empty text", "Utils.Decode(Utils.Encode(''))", ""},
      {"Base64", "Utils.Base64Encode('zv')", "enY="},
      {"Base64 back", "Utils.Base64Decode('enY=')", "zv"},
      {"XOR twice is the input", "Utils.DecodeXOR(Utils.DecodeXORBytes('abcdefghij'))", "abcdefghij"},
      {"XOR of nothing", "#Utils.DecodeXORBytes('')", "0"},
      {"isScriptCode", "Utils.isScriptCode", "true"},
      {"New makes an object", "Utils.New()", "Utils"},
  };
  ExpectEvals(cases);
  struct ErrorCase {
    const char* name;
    const char* code;
    const char* error;
  };
  const ErrorCase errors[] = {
      {"New takes no argument", "Utils.New(1)", "invalid arguments to ctor method: Utils.New"},
      {"bad Base64 raises", "Utils.Base64Decode('*')", ""},
      {"a wrong key's ciphertext raises", "Utils.Decode('AAAAAAAAAAA=')", ""},
      {"XOR bytes of nil raises", "Utils.DecodeXORBytes(nil)", "Value cannot be null. (Parameter 'encryptedData')"},
      {"XOR text of nil raises", "Utils.DecodeXOR(nil)", "Value cannot be null. (Parameter 'encryptedData')"},
      {"isScriptCode is read-only", "Utils.isScriptCode = false", "Utils.isScriptCode is read-only"},
  };
  for (const ErrorCase& e : errors) {
    SCOPED_TRACE(e.name);
    // The expected text may be any part of the message, so position prefixes do not matter.
    std::string err = RunError(e.code);
    EXPECT_FALSE(err.empty());
    EXPECT_NE(err.find(e.error), std::string::npos) << err;
  }
}

}  // namespace
