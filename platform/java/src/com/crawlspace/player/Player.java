package com.crawlspace.player;

import android.app.Activity;

/** The game's player class: the activity the game runs in, and the way back into the game. */
public final class Player {
    /** The activity the game calls; set by the platform when the activity starts. */
    public static volatile Activity currentActivity;

    private Player() {
    }

    /**
     * Sends one string to a method of a named scene object: a host's answer. Safe from any
     * thread; the game delivers it on its own thread in its next frame, and only to the
     * operations the game declares as host callbacks.
     */
    public static native void sendMessage(String objectName, String methodName, String value);
}
