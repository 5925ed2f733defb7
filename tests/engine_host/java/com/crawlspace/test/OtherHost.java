package com.crawlspace.test;

import android.app.Activity;

/** A second activity class, with one method of the same name as the test host's. */
public class OtherHost extends Activity {
    public void ShowAD_Start() { TestHost.record("OtherHost.ShowAD_Start"); }
}
