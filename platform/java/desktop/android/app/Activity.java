package android.app;

/**
 * Stands in for the platform's activity on the desktop, where there is no Android,
 * so the host classes compile and run unchanged against a plain JVM.
 */
public class Activity {
}
