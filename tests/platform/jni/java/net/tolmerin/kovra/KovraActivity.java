package net.tolmerin.kovra;

import android.app.Activity;
import zv.testing.Recorder;

/** The host activity's static members that the native bridge calls. */
public class KovraActivity extends Activity {
  public static int sdkType = 3;
  public static int sdkLanguage = 2;

  public static void setLocalNotification(int time, String msg, boolean sound) {
    Recorder.record("KovraActivity.setLocalNotification", time, msg, sound);
  }

  public static void clearLocalNotification() { Recorder.record("KovraActivity.clearLocalNotification"); }

  public static int getSdkType() {
    Recorder.record("KovraActivity.getSdkType");
    return sdkType;
  }

  public static int getSdkLanguage() {
    Recorder.record("KovraActivity.getSdkLanguage");
    return sdkLanguage;
  }
}
