package android.app;

import android.os.Vibrator;
import zv.testing.Recorder;

/** The few members of the platform activity that the native side uses. */
public class Activity {
  private final Vibrator vibrator = new Vibrator();

  public Object getSystemService(String name) {
    Recorder.record("Activity.getSystemService", name);
    return "vibrator".equals(name) ? vibrator : null;
  }
}
