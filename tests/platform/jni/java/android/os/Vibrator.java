package android.os;

import zv.testing.Recorder;

public class Vibrator {
  public void vibrate(long milliseconds) { Recorder.record("Vibrator.vibrate", milliseconds); }

  public void vibrate(VibrationEffect effect) { Recorder.record("Vibrator.vibrate", effect); }
}
