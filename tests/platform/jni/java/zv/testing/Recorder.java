package zv.testing;

import java.util.ArrayList;
import java.util.List;

/** Every call of the fake Java side, in order, for the native test to read back. */
public final class Recorder {
  private static final List<String[]> calls = new ArrayList<>();
  private static final List<String> threads = new ArrayList<>();

  private Recorder() {}

  /** Field 0 is "Class.method", then each argument as Java prints it (null stays null). */
  public static synchronized void record(String name, Object... args) {
    String[] fields = new String[args.length + 1];
    fields[0] = name;
    for (int i = 0; i < args.length; i++) fields[i + 1] = args[i] == null ? null : args[i].toString();
    calls.add(fields);
    Thread t = Thread.currentThread();
    threads.add(t.getName() + (t.isDaemon() ? " daemon" : ""));
  }

  public static synchronized int count() { return calls.size(); }

  public static synchronized int size(int call) { return calls.get(call).length; }

  public static synchronized String field(int call, int field) { return calls.get(call)[field]; }

  /** The UTF-16 code units of a field in hex ("0061 d83d de00"), to see what Java really received. */
  public static synchronized String codeUnits(int call, int field) {
    return hex(calls.get(call)[field]);
  }

  public static synchronized String thread(int call) { return threads.get(call); }

  public static synchronized void clear() {
    calls.clear();
    threads.clear();
  }

  static String hex(String s) {
    StringBuilder b = new StringBuilder();
    for (int i = 0; i < s.length(); i++) {
      if (i > 0) b.append(' ');
      b.append(String.format("%04x", (int) s.charAt(i)));
    }
    return b.toString();
  }
}
