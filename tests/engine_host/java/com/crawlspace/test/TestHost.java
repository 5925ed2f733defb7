package com.crawlspace.test;

import com.crawlspace.host.ReferenceHost;
import com.crawlspace.player.Player;
import java.util.ArrayList;
import java.util.List;
import java.util.stream.Collectors;

/** The reference host with a record of what reached it and the misbehaviours the bridge must survive. */
public class TestHost extends ReferenceHost {
    private static final List<String> calls = new ArrayList<>();

    /** The calls so far, one a line, and forgets them. */
    public static synchronized String takeCalls() {
        String s = String.join("\n", calls);
        calls.clear();
        return s;
    }

    static synchronized void record(String call) {
        calls.add(call);
    }

    @Override
    protected void shown(String name) {
        record(name);
    }

    public void Record(String a) { record("Record(" + a + ")"); }
    public void Record(String a, String b) { record("Record(" + a + ", " + b + ")"); }

    public void Throw() {
        throw new IllegalStateException("the host failed on purpose");
    }

    private void Hidden() { record("Hidden"); }
    void PackageOnly() { record("PackageOnly"); }
    public static void Static() { record("Static"); }

    /** Answers at once, on the calling thread, with the value it was given. */
    public void Echo(String objectName, String methodName, String value) {
        Player.sendMessage(objectName, methodName, value);
    }

    /** Answers with the value's code points in hex and its length in UTF-16 units, as Java sees them. */
    public void Describe(String objectName, String methodName, String value) {
        String points = value.codePoints().mapToObj(Integer::toHexString).collect(Collectors.joining(" "));
        Player.sendMessage(objectName, methodName, points + " / " + value.length());
    }

    /** Answers "0", "1", ... count-1 from a new thread of its own, as fast as it can. */
    public void AnswerFromThread(String objectName, String methodName, String count) {
        int n = Integer.parseInt(count);
        Thread t = new Thread(() -> {
            for (int i = 0; i < n; ++i) {
                Player.sendMessage(objectName, methodName, Integer.toString(i));
                if (i % 50 == 0) Thread.yield();
            }
        }, "test-answers");
        t.setDaemon(true);
        t.start();
    }
}
