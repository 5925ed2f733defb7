package com.crawlspace.host;

import android.app.Activity;
import com.crawlspace.player.Player;
import java.util.concurrent.Executors;
import java.util.concurrent.ScheduledExecutorService;
import java.util.concurrent.ThreadFactory;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * The project's reference host activity: every method the game calls, each accepted. The
 * three-argument calls are answered the way a phone's host answers them: later, from a
 * thread of the host's own. A real host shows its ads and pages where this one does nothing.
 */
public class ReferenceHost extends Activity {
    /** Milliseconds between a call and its answer. [>= 0] */
    public static volatile long answerDelayMillis = 150;
    /** The user part of the address answered to SetEmail ("-1" hides the label). */
    public static volatile String emailUser = "support";

    private static final ThreadFactory ANSWER_THREAD = task -> {
        Thread t = new Thread(task, "host-answers");
        t.setDaemon(true);  // never keeps the VM, and so the game's process, alive
        return t;
    };
    private static final AtomicInteger pending = new AtomicInteger();

    /** How many answers are waiting to be sent. */
    public static int pendingAnswers() {
        return pending.get();
    }

    /** One thread answers for every instance, in the order the answers fall due. */
    private static final ScheduledExecutorService ANSWERS = Executors.newSingleThreadScheduledExecutor(ANSWER_THREAD);

    /** A placement or service page was asked for. */
    protected void shown(String name) {
    }

    /** Answers through the game's message path after the answer delay. */
    protected void answerLater(String objectName, String methodName, String value) {
        pending.incrementAndGet();
        ANSWERS.schedule(() -> {
            try {
                Player.sendMessage(objectName, methodName, value);
            } finally {
                pending.decrementAndGet();
            }
        }, answerDelayMillis, TimeUnit.MILLISECONDS);
    }

    // The game's placements.
    public void ShowAD_Start() { shown("ShowAD_Start"); }
    public void ShowAD_Continue() { shown("ShowAD_Continue"); }
    public void ShowAD_Pause() { shown("ShowAD_Pause"); }
    public void ShowAD_ItemInfo() { shown("ShowAD_ItemInfo"); }
    public void ShowAD_Settings() { shown("ShowAD_Settings"); }
    public void ShowAD_Win() { shown("ShowAD_Win"); }
    public void ShowAD_Lose() { shown("ShowAD_Lose"); }
    public void ShowAD_DailyReward() { shown("ShowAD_DailyReward"); }
    /** The game leaves ending the app to the host; the reference host keeps the desktop run going. */
    public void GameExit() { shown("GameExit"); }

    // The framework's placements.
    public void ShowADOnStart() { shown("ShowADOnStart"); }
    public void ShowADOnSetting() { shown("ShowADOnSetting"); }
    public void ShowADOnFinish() { shown("ShowADOnFinish"); }
    public void ShowADOnPause() { shown("ShowADOnPause"); }
    public void ShowADOnBack() { shown("ShowADOnBack"); }
    public void ShowADOnPlay() { shown("ShowADOnPlay"); }
    public void ShowADOnAnyWhere() { shown("ShowADOnAnyWhere"); }
    public void ShowTestNative() { shown("ShowTestNative"); }
    public void ShowTestChaPing() { shown("ShowTestChaPing"); }
    public void ShowTestTable() { shown("ShowTestTable"); }
    public void ShowOPPO() { shown("ShowOPPO"); }
    public void ShowVIVO() { shown("ShowVIVO"); }
    public void ShowOV() { shown("ShowOV"); }
    public void Show233() { shown("Show233"); }
    public void ShowSanXing() { shown("ShowSanXing"); }
    public void OrrinExit() { shown("OrrinExit"); }

    // Service pages.
    public void MoreGame() { shown("MoreGame"); }
    public void Policy() { shown("Policy"); }

    // The calls the host answers: callback object, callback method, callback value.
    /** A rewarded video, watched to the end. */
    public void ShowVideo(String objectName, String methodName, String value) {
        shown("ShowVideo");
        answerLater(objectName, methodName, value);
    }

    public void SetEmail(String objectName, String methodName, String value) {
        answerLater(objectName, methodName, emailUser);
    }

    /** The more-games button stays: any answer but "-1". */
    public void SetMoreGame(String objectName, String methodName, String value) {
        answerLater(objectName, methodName, "1");
    }

    public void SetPolicy(String objectName, String methodName, String value) {
        answerLater(objectName, methodName, "1");
    }
}
