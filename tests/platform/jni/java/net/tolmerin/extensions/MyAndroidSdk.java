package net.tolmerin.extensions;

import zv.testing.JavaSide;
import zv.testing.Recorder;

/**
 * The host SDK bridge's static members that the native bridge calls. Like a real SDK, it answers some
 * calls with messages to the native callback object, sent from its own thread.
 */
public final class MyAndroidSdk {
  /** Name of the native object that receives the SDK's results. */
  public static String callbackObject = "SdkBridge";

  private MyAndroidSdk() {}

  private static void answer(String method, String text) {
    try {
      JavaSide.sendFromThread(callbackObject, method, text);
    } catch (InterruptedException e) {
      Thread.currentThread().interrupt();
    }
  }

  public static void openLoginView(int arg) {
    Recorder.record("MyAndroidSdk.openLoginView", arg);
    answer("OnLoginRet", "userid=u\ud83d\ude00&code=c=1&sign=s&logintype=" + arg + "&cchid=7");
  }

  public static void openPayView(int areaId, String account, String roleId, String productId, String exInfo,
      String itemName, String money) {
    Recorder.record("MyAndroidSdk.openPayView", areaId, account, roleId, productId, exInfo, itemName, money);
    answer("OnPayCreateOrder", "order=" + productId);
    answer("OnPayRet", "key=k&sign=s&extra=" + exInfo);
  }

  public static void openExitView() { Recorder.record("MyAndroidSdk.openExitView"); }

  public static void setUserInfo(String roleId, String roleName, String areaId, String areaName, String lv,
      String coin, String currency) {
    Recorder.record("MyAndroidSdk.setUserInfo", roleId, roleName, areaId, areaName, lv, coin, currency);
  }

  public static void setExtraInfo(String arg1, String arg2, String arg3) {
    Recorder.record("MyAndroidSdk.setExtraInfo", arg1, arg2, arg3);
  }

  public static void showRewardedVideo(int arg) { Recorder.record("MyAndroidSdk.showRewardedVideo", arg); }

  public static void setServerID(int id) { Recorder.record("MyAndroidSdk.setServerID", id); }

  public static void logoutAccount() {
    Recorder.record("MyAndroidSdk.logoutAccount");
    answer("OnUserLogout", "");
  }

  public static void switchAccount() {
    Recorder.record("MyAndroidSdk.switchAccount");
    answer("OnAccountSwitch", "");
  }

  public static void serverDelivery(String arg1, String arg2) {
    Recorder.record("MyAndroidSdk.serverDelivery", arg1, arg2);
  }

  public static void setGameEvent(String s1, String s2) {
    Recorder.record("MyAndroidSdk.setGameEvent", s1, s2);
    answer("OnSdkExtraEvent", "EVENT_NAME=" + s1 + "&ARG1=" + s2 + "&ARG2=");
  }

  public static String callSdkFunc(String s1, String s2, String s3) {
    Recorder.record("MyAndroidSdk.callSdkFunc", s1, s2, s3);
    return "null".equals(s1) ? null : s1 + "|" + s2 + "|" + s3;
  }
}
