package zv.engine;

import android.app.Activity;
import net.tolmerin.kovra.KovraActivity;

/** The engine's Java player class as the native side sees it: the current activity and the message entry. */
public final class EnginePlayer {
  public static Activity currentActivity = new KovraActivity();

  private EnginePlayer() {}

  /** Delivers text to the handler method of the native object target (registered by the bridge). */
  public static native void nativeSendMessage(String target, String method, String text);
}
