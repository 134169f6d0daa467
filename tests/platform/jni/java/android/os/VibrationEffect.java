package android.os;

import zv.testing.Recorder;

public class VibrationEffect {
  private final long timing;
  private final int amplitude;

  private VibrationEffect(long timing, int amplitude) {
    this.timing = timing;
    this.amplitude = amplitude;
  }

  public static VibrationEffect createOneShot(long milliseconds, int amplitude) {
    Recorder.record("VibrationEffect.createOneShot", milliseconds, amplitude);
    return new VibrationEffect(milliseconds, amplitude);
  }

  @Override
  public String toString() { return "OneShot(" + timing + "," + amplitude + ")"; }
}
