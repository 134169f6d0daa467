package zv.testing;

import zv.engine.EnginePlayer;

/** Test helpers on the Java side: messages to native code, strings built from code units, failures. */
public final class JavaSide {
  public static String text = "field \u2713 \ud83d\ude00";
  public static String nothing = null;
  public static int number = 42;
  public static long big = 1L << 40;
  public static boolean flag = true;

  private JavaSide() {}

  public static void send(String target, String method, String text) {
    EnginePlayer.nativeSendMessage(target, method, text);
  }

  /** Sends from a new Java thread, as SDK callbacks do, and waits for it. */
  public static void sendFromThread(String target, String method, String text) throws InterruptedException {
    Thread t = new Thread(() -> EnginePlayer.nativeSendMessage(target, method, text), "sdk-callback");
    t.start();
    t.join();
  }

  /** A string of the given hex UTF-16 code units ("d83d de00"), unpaired surrogates allowed. */
  public static String fromCodeUnits(String hex) {
    StringBuilder b = new StringBuilder();
    for (String unit : hex.trim().split("\\s+")) {
      if (!unit.isEmpty()) b.append((char) Integer.parseInt(unit, 16));
    }
    return b.toString();
  }

  public static String codeUnits(String s) { return Recorder.hex(s); }

  /** Calls of each kind for the bridge's own tests; the void ones record what arrived. */
  public static void take(int i, String s, boolean b) { Recorder.record("JavaSide.take", i, s, b); }

  public static void takeTexts(String a, String b, String c, String d, String e, String f, String g) {
    Recorder.record("JavaSide.takeTexts", a, b, c, d, e, f, g);
  }

  /** UTF-16 code units, so a character outside the basic plane counts two. */
  public static int length(String s) { return s.length(); }

  public static int ping() {
    Recorder.record("JavaSide.ping");
    return 3;
  }

  public static String echo(String s) { return s; }

  public static String nullString() { return null; }

  public static long addLong(long a, int b) { return a + b; }

  public static boolean negate(boolean b) { return !b; }

  public static void boom() { throw new IllegalStateException("boom \ud83d\ude00"); }

  /** Threads alive under a name: a native thread that the bridge attached must be gone after it ends. */
  public static int liveThreads(String name) {
    int n = 0;
    for (Thread t : Thread.getAllStackTraces().keySet()) {
      if (t.getName().equals(name) && t.isAlive()) n++;
    }
    return n;
  }
}
