/*
 * Checks how XXTEAHelp accepts keys and that decryption restores what was encrypted. initKeyBuffer
 * changes key state shared by later calls, so each test starts by setting its own key.
 * xxteaEncrypt and xxteaDecrypt use that stored key, while xxtea_encrypt and xxtea_decrypt take
 * one as an argument.
 */
#include "net/XXTEAHelp.h"

#include <gtest/gtest.h>

#include "net/Errors.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"

namespace {

using namespace Yorvu::Quorlin::SocketBase;

const std::string kKeyA = "ABCDEFGHIJKLMNOPqrst";
const std::string kKeyB = "0123456789abcdef";

// Builds the expected key words independently: the first 16 characters fill four words, lowest
// byte first, and the last four words stay zero. A, B, C, D become 0x44434241. The text must have
// at least 16 characters, and the uint8_t cast prevents sign extension.
std::array<uint32_t, 8> WordsOf(const std::string& k) {
  std::array<uint32_t, 8> w{};
  for (size_t i = 0; i < 16; ++i) w[i / 4] |= uint32_t(uint8_t(k[i])) << (8 * (i % 4));
  return w;
}

class XXTEATest : public ::testing::Test {
 protected:
  void TearDown() override { engine::Settings::Remove("net.xxtea_key"); }
};

TEST_F(XXTEATest, KeyChangesAreWholeOrNothing) {
  XXTEAHelp::initKeyBuffer(kKeyA);
  EXPECT_EQ(XXTEAHelp::getKeyString(), kKeyA);
  EXPECT_EQ(XXTEAHelp::keyWords(), WordsOf(kKeyA)) << "characters after the 16th are ignored";

  XXTEAHelp::initKeyBuffer("");
  EXPECT_EQ(XXTEAHelp::getKeyString(), kKeyA) << "the empty text keeps the key";

  XXTEAHelp::initKeyBuffer(kKeyB);
  EXPECT_EQ(XXTEAHelp::keyWords(), WordsOf(kKeyB));

  try {
    XXTEAHelp::initKeyBuffer("short");
    FAIL() << "a key too short for the cipher is refused";
  } catch (const ArgumentException& e) {
    EXPECT_EQ(e.ParamName(), "key");
  }
  EXPECT_EQ(XXTEAHelp::getKeyString(), kKeyB);
  EXPECT_EQ(XXTEAHelp::keyWords(), WordsOf(kKeyB)) << "no half-changed key words";
}

TEST_F(XXTEATest, DefaultKeyComesFromTheSettingAndIsNeverLogged) {
  engine::LogCapture log;
  XXTEAHelp::initKeyBuffer("default");
  std::string builtIn = XXTEAHelp::getKeyString();
  EXPECT_EQ(builtIn.size(), 16u);
  for (char c : builtIn) EXPECT_TRUE(c > 32 && c < 127) << "printable";
  EXPECT_EQ(builtIn, XXTEAHelp::calcKey());

  engine::Settings::Set("net.xxtea_key", kKeyA);
  XXTEAHelp::initKeyBuffer("default");
  EXPECT_EQ(XXTEAHelp::getKeyString(), kKeyA);

  // A short key from the setting is refused like one passed directly, and the previous key stays
  // in use.
  engine::Settings::Set("net.xxtea_key", std::string("tiny"));
  EXPECT_THROW(XXTEAHelp::initKeyBuffer("default"), ArgumentException);
  EXPECT_EQ(XXTEAHelp::getKeyString(), kKeyA);

  // The capture began before the first key was set, so this search covers the refused change as
  // well.
  for (auto& e : log.Entries()) {
    EXPECT_EQ(e.text.find(builtIn), std::string::npos);
    EXPECT_EQ(e.text.find(kKeyA), std::string::npos);
  }
}

TEST_F(XXTEATest, EncryptDecryptLengthsAndChecks) {
  XXTEAHelp::initKeyBuffer(kKeyB);
  const Bytes five = {1, 2, 3, 4, 5};
  uint32_t len = 0;
  auto enc = XXTEAHelp::xxteaEncrypt(five, 5, len);
  ASSERT_TRUE(enc);
  // Five bytes are padded to two words and a third word holds the length, giving 12 bytes; that
  // length lets decryption return 5 bytes, not 8.
  EXPECT_EQ(len, 12u);
  EXPECT_EQ(enc->size(), 12u);
  auto dec = XXTEAHelp::xxteaDecrypt(*enc, 12, len);
  ASSERT_TRUE(dec);
  EXPECT_EQ(*dec, five);
  EXPECT_EQ(len, 5u);

  XXTEAHelp::initKeyBuffer(kKeyA);
  auto other = XXTEAHelp::xxteaDecrypt(*enc, 12, len);
  // Either a reported failure or different bytes will do.
  EXPECT_FALSE(other.has_value() && *other == five) << "another key does not decrypt";

  // The starting value 99 shows that a failed decryption sets the length to 0 itself.
  uint32_t bad = 99;
  EXPECT_FALSE(XXTEAHelp::xxteaDecrypt(Bytes(12, 0x5A), 12, bad));
  EXPECT_EQ(bad, 0u);

  const Bytes key = {'k', 'e', 'y'};
  auto e2 = XXTEAHelp::xxtea_encrypt(five, 5, key, 3, len);
  auto d2 = XXTEAHelp::xxtea_decrypt(*e2, len, Bytes{'k', 'e', 'y', 0, 0}, 5, len);
  ASSERT_TRUE(d2) << "a short explicit key is zero-padded";
  EXPECT_EQ(*d2, five);
  EXPECT_FALSE(XXTEAHelp::isEncryptCmd(17));
}

}  // namespace
