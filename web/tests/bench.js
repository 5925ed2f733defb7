// Frame times of the first level in headless Chromium at 480x270, against the
// native runner's frames of the same level in the same run.
//   CRAWLSPACE_SITE=build-web/site CRAWLSPACE_NATIVE=build/crawlspace node web/tests/bench.js
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { spawnSync } = require('child_process');
const { start, open } = require('./browser.js');

(async () => {
    const session = await start();
    try {
        const page = await open(session, '?scene=Level1');
        await page.waitForTimeout(3000);   // loading and the first frames are not the level's pace
        await page.evaluate(() => Module.ccall('crawlspace_frame_times', 'string', [], []));
        await page.waitForTimeout(10000);
        const web = JSON.parse(await page.evaluate(() => Module.ccall('crawlspace_frame_times', 'string', [], [])));
        const frames = 600;
        const t0 = process.hrtime.bigint();
        // The level is not finished in that many frames, so the runner's exit status says "not reached".
        const run = spawnSync(process.env.CRAWLSPACE_NATIVE, ['--scene', 'Level1', '--frames', String(frames)], { maxBuffer: 64 << 20 });
        if (run.error) throw run.error;
        const nativeMean = Number(process.hrtime.bigint() - t0) / 1e6 / frames;
        let raw = 0, gz = 0;
        for (const f of fs.readdirSync(process.env.CRAWLSPACE_SITE)) {
            const data = fs.readFileSync(path.join(process.env.CRAWLSPACE_SITE, f));
            raw += data.length;
            gz += zlib.gzipSync(data, { level: 9 }).length;
        }
        console.log(`web frame (Chromium, 480x270, Level1): median ${web.median.toFixed(3)} ms, p95 ${web.p95.toFixed(3)} ms over ${web.frames} frames`);
        console.log(`native frame (same level, whole run incl. start-up): mean ${nativeMean.toFixed(3)} ms over ${frames} frames`);
        console.log(`download: ${(raw / 1e6).toFixed(2)} MB, ${(gz / 1e6).toFixed(2)} MB gzip`);
    } finally {
        await session.stop();
    }
})().catch((e) => { console.error(e); process.exit(1); });
