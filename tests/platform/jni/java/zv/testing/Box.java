package zv.testing;

/** Objects for instance calls: read from a static field or made by a static call, called by overloads. */
public class Box {
  public static Object shared = new Box("shared");

  private final String name;

  private Box(String name) { this.name = name; }

  public static Box make(String name) {
    Recorder.record("Box.make", name);
    return new Box(name);
  }

  /** A box inside this one, or null for the name "none". */
  public Object child(String name) {
    Recorder.record("Box.child", this.name, name);
    return "none".equals(name) ? null : new Box(this.name + "/" + name);
  }

  public void put(long n) { Recorder.record("Box.put", this, n); }

  public void put(Box other) { Recorder.record("Box.put", this, other); }

  @Override
  public String toString() { return "Box(" + name + ")"; }
}
