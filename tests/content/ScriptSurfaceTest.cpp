// The downloads as scripts see them: constructors, statics, fields and a poll from a script loop.
#include <gtest/gtest.h>

#include "content/HttpDownLoad.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/HttpFaultServer.h"

namespace content_test {

using namespace testing_support;

namespace {

class DownloadScriptTest : public ScriptedContentFixture {
 protected:
  // maxTryTime and unzipspeed are static and outlive a test, so the values the tests expect at the
  // start are put back here. 0x300000 is the 3145728 checked below.
  void TearDown() override {
    content::HttpDownLoad::maxTryTime = 0;
    content::HttpDownLoad::unzipspeed = 0x300000;
    ScriptedContentFixture::TearDown();
  }
  HttpFaultServer server;
};

TEST_F(DownloadScriptTest, DownSessionFromScripts) {
  Resource r;
  r.body = RandomBytes(30000, 5);
  server.Serve("/f", r);
  const std::string save = (dir / "f").string();
  ASSERT_EQ(Run("s = DownSession.AsyncDown('" + save + "', '" + server.Url("/f") + "', '')"), "");
  ASSERT_TRUE(FramesUntil([&] { return Eval("s:IsDone()") == "true"; }));
  // The empty target means nothing is unpacked: the session is done while unzipDone stays false.
  // The finished download alone brings the overall progress to 0.9. Adding 0.5 before floor rounds
  // it, as a value a hair below 0.9 would otherwise give 89.
  const EvalCase cases[] = {
      {"s.downDone", "true"},
      {"s.unzipDone", "false"},
      {"s.errMsg", "nil"},
      {"s:GetDownloadFileLen()", "30000LL"},
      {"s:GetDownedLength()", "30000LL"},
      {"s:GetDownProgress()", "1"},
      {"s:GetUnzipProgress()", "0"},
      {"math.floor(s:GetDownloadProgress() * 100 + 0.5)", "90"},
  };
  ExpectEvals(cases);
  EXPECT_EQ(ReadFile(save), r.body);
  ASSERT_EQ(Run("s.errMsg = 'set by a script'; s.downDone = false"), "");
  EXPECT_EQ(Eval("s.errMsg"), "set by a script");
  EXPECT_EQ(Eval("s.downDone"), "false");

  // This session is made but not started by AsyncDown; StopDown must still record the cancel.
  ASSERT_EQ(Run("n = DownSession.New('a', 'b', 'c')"), "");
  EXPECT_EQ(Eval("n:IsDone()"), "false");
  EXPECT_EQ(Eval("n:GetDownProgress()"), "0");
  ASSERT_EQ(Run("n:StopDown()"), "");
  EXPECT_EQ(Eval("n.errMsg"), "cancel");
  // Too few, too many and wrongly typed arguments must all end in the same message.
  for (const char* code :
       {"DownSession.New('a', 'b')", "DownSession.New('a', 'b', 'c', 'd')", "DownSession.New(1, 2, 3)"})
    EXPECT_EQ(Run(code), "invalid arguments to ctor method: DownSession.New") << code;
}

TEST_F(DownloadScriptTest, HttpDownLoadFromScripts) {
  Resource r;
  r.body = RandomBytes(20000, 6);
  server.Serve("/f", r);
  const std::string save = (dir / "sub" / "f").string();
  EXPECT_EQ(Eval("HttpDownLoad.unzipspeed"), "3145728LL");
  EXPECT_EQ(Eval("HttpDownLoad.maxTryTime"), "0");
  ASSERT_EQ(Run("HttpDownLoad.maxTryTime = 2; HttpDownLoad.maxTryTime = 0"), "");
  // A script that polls from its own loop each frame, as scripts do.
  ASSERT_EQ(Run("d = HttpDownLoad.DownloadAndUnzip('" + save + "', '" + server.Url("/f") +
                "', '')\n"
                "seen = nil\n"
                "function poll() if seen == nil and d:IsDone() then seen = { d.downDone, d.errMsg, "
                "d:GetDownloadFileLen(), d:GetDownedLength() } end end"),
            "");
  // No frame has run since the call, so neither progress nor finish can have moved yet.
  EXPECT_EQ(Eval("d:GetDownloadProgress()"), "0");
  EXPECT_EQ(Eval("d.finish"), "false");
  // poll copies the outcome into seen the first time IsDone is true. The values are then checked
  // from that table, which stays valid when the object goes.
  ASSERT_TRUE(FramesUntil([&] {
    EXPECT_EQ(Run("if d ~= nil and seen == nil then poll() end"), "");
    return Eval("seen ~= nil") == "true";
  }));
  EXPECT_EQ(Eval("seen[1]"), "true");
  EXPECT_EQ(Eval("seen[2]"), "nil");
  EXPECT_EQ(Eval("seen[3]"), "20000LL");
  EXPECT_EQ(Eval("seen[4]"), "20000LL");
  EXPECT_EQ(Eval("d.name"), "HttpDownLoad");
  Frame();
  // One frame later the script still holds d, but using it fails as it would on nil.
  EXPECT_EQ(Run("return d.finish"), "attempt to index finish on a nil value") << "the object went after the outcome";
  EXPECT_EQ(ReadFile(save), r.body);
  // A missing argument has to raise some error; its text is left open.
  EXPECT_NE(Run("HttpDownLoad.DownloadAndUnzip('a', 'b')"), "");
}

}  // namespace
}  // namespace content_test
