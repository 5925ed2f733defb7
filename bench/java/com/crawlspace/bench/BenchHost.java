package com.crawlspace.bench;

import com.crawlspace.host.ReferenceHost;
import com.crawlspace.player.Player;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;

/** The reference host with bursts of answers from one long-lived thread of its own, for timing the answer path. */
public class BenchHost extends ReferenceHost {
    private final ExecutorService sender = Executors.newSingleThreadExecutor(task -> {
        Thread t = new Thread(task, "bench-answers");
        t.setDaemon(true);
        return t;
    });

    public void AnswerFromThread(String objectName, String methodName, String count) {
        int n = Integer.parseInt(count);
        sender.execute(() -> {
            for (int i = 0; i < n; ++i) Player.sendMessage(objectName, methodName, "answer");
        });
    }
}
