// The web build in headless Chromium: loading and drawing, the playthrough against
// the native runner, touches on the stick, stored settings across a reload, and the
// host's answers.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('child_process');
const { start, open } = require('./browser.js');

let session;
test.before(async () => { session = await start(); });
test.after(async () => { if (session) await session.stop(); });

const frames = (page, n) => page.evaluate((n) => new Promise((resolve) => {
    let left = n;
    const step = () => (--left <= 0 ? resolve() : requestAnimationFrame(step));
    requestAnimationFrame(step);
}), n);
// The host's placements stand over the game until closed, as on the phone.
async function closeOverlays(page) {
    while (await page.isVisible('#overlay')) { await page.click('#overlay-close'); await frames(page, 2); }
}
const probe = (page, name) => page.evaluate((name) =>
    JSON.parse(Module.ccall('crawlspace_probe', 'string', ['string'], [name])), name);

test('the page loads, says what it lacks, and draws a picture that is not one colour', async () => {
    const page = await open(session);
    await frames(page, 30);
    const webgl2 = await page.evaluate(() => crawlspace.webgl2);
    if (!webgl2) assert.match(await page.textContent('#notice'), /WebGL 2/);
    // Only the game's own pixels count: the page's overlays stand aside for the picture.
    await page.addStyleTag({ content: 'body > :not(#stage) { visibility: hidden !important; }' });
    const shot = (await page.locator('#canvas').screenshot()).toString('base64');
    const colours = await page.evaluate(async (data) => {
        const img = new Image();
        img.src = 'data:image/png;base64,' + data;
        await img.decode();
        const c = document.createElement('canvas');
        c.width = img.width; c.height = img.height;
        const g = c.getContext('2d');
        g.drawImage(img, 0, 0);
        const px = g.getImageData(0, 0, c.width, c.height).data;
        const seen = new Set();
        for (let i = 0; i < px.length && seen.size < 16; i += 4 * 7) seen.add(px[i] << 16 | px[i + 1] << 8 | px[i + 2]);
        return seen.size;
    }, shot);
    assert.ok(colours > 1, 'the canvas shows a single colour');
});

test('the built-in playthrough reaches the end screen with the native runner\'s timeline', async () => {
    const native = execFileSync(process.env.CRAWLSPACE_NATIVE, [], { encoding: 'utf8', maxBuffer: 64 << 20 });
    const page = await open(session, '?playthrough');
    const web = await page.evaluate(() => Module.ccall('crawlspace_playthrough', 'string', [], []));
    assert.match(web, /end screen: the run is over/);
    const a = native.trimEnd().split('\n'), b = web.trimEnd().split('\n');
    const first = a.findIndex((line, i) => line !== b[i]);
    assert.strictEqual(first, -1, `first difference at line ${first + 1}:\n native: ${a[first]}\n web:    ${b[first]}`);
    assert.strictEqual(b.length, a.length);
});

test('a touch drag on the stick walks the player', async () => {
    const page = await open(session, '?scene=Level1');
    await page.waitForFunction(() => Module.ccall('crawlspace_probe', 'string', ['string'], ['Knob']) !== '{}',
        null, { timeout: 30000 });
    await frames(page, 30);
    await closeOverlays(page);
    const before = (await probe(page, 'Player')).world;
    const [x, y, w, h] = (await probe(page, 'Knob')).screen;
    // Game pixels have their origin bottom left; the page's, top left, in CSS pixels.
    const box = await page.locator('#canvas').boundingBox();
    const scale = await page.evaluate(() => window.devicePixelRatio || 1);
    const cx = box.x + (x + w / 2) / scale, cy = box.y + box.height - (y + h / 2) / scale;
    const cdp = await session.context.newCDPSession(page);
    const touch = (type, dy) => cdp.send('Input.dispatchTouchEvent',
        { type, touchPoints: type === 'touchEnd' ? [] : [{ x: cx, y: cy - dy, id: 7 }] });
    await touch('touchStart', 0);
    for (let dy = 10; dy <= 60; dy += 10) { await touch('touchMove', dy); await frames(page, 2); }
    await frames(page, 60);
    await touch('touchEnd', 60);
    const after = (await probe(page, 'Player')).world;
    const moved = Math.hypot(after[0] - before[0], after[2] - before[2]);
    assert.ok(moved > 0.5, `the player moved ${moved} m`);
});

test('a stored setting survives a reload', async () => {
    let page = await open(session, '?scene=Title');
    await page.evaluate(() => Module.ccall('crawlspace_store_setting', null, ['string', 'number'], ['WebTestVolume', 417]));
    await page.waitForTimeout(1500);   // the page writes the settings back to IndexedDB every second
    await page.reload();
    page = await open(session, '?scene=Title');
    await page.waitForFunction(() => crawlspace.started());
    const kept = await page.evaluate(() => Module.ccall('crawlspace_setting', 'number', ['string', 'number'], ['WebTestVolume', -1]));
    assert.strictEqual(kept, 417);
});

test('the host\'s answers reach the reward callback; unknown ones are logged and dropped', async () => {
    const page = await open(session);
    await frames(page, 20);
    session.console.length = 0;
    await page.evaluate(() => {
        crawlspace.host.answer('Quorl_RewardManager', 'RewardCallBack', 'web-test');
        crawlspace.host.answer('NoSuchObject', 'RewardCallBack', 'x');
        crawlspace.host.answer('Quorl_RewardManager', 'NoSuchMethod', 'x');
    });
    await frames(page, 5);
    const lines = session.console.join('\n');
    assert.match(lines, /host answer: Quorl_RewardManager\.RewardCallBack\("web-test"\)(?! dropped)/);
    assert.match(lines, /NoSuchObject.*dropped/);
    assert.match(lines, /NoSuchMethod.*dropped/);

    // A rewarded placement as the game asks for it: an overlay, answered when closed.
    // Overlays the framework's own start-up calls opened are closed first, in turn.
    await closeOverlays(page);
    session.console.length = 0;
    await page.evaluate(() => crawlspace.host.invoke('ShowVideo', ['Quorl_RewardManager', 'RewardCallBack', 'gold']));
    assert.strictEqual(await page.textContent('#overlay-title'), 'ShowVideo');
    await frames(page, 5);
    assert.doesNotMatch(session.console.join('\n'), /RewardCallBack\("gold"\)/, 'answered before the player closed it');
    await page.click('#overlay-close');
    await frames(page, 5);
    assert.match(session.console.join('\n'), /host answer: Quorl_RewardManager\.RewardCallBack\("gold"\)(?! dropped)/);
});

test('a content file that does not load is named on the page and the game goes on', async () => {
    const page = await open(session, '?playthrough');   // loaded, not started
    await page.evaluate(() => {
        FS.unlink(Module.ccall('crawlspace_content_dir', 'string', [], []) + '/sounds/menu_music.wav');
        Module.ccall('crawlspace_start', null, ['number', 'number', 'string'], [480, 270, 'Title']);
    });
    await frames(page, 30);
    assert.match(await page.textContent('#notice'), /A content file did not load \(.*menu_music.*\)/);
    await page.evaluate(() => Module.ccall('crawlspace_frame_times', 'string', [], []));
    await frames(page, 10);
    const after = JSON.parse(await page.evaluate(() => Module.ccall('crawlspace_frame_times', 'string', [], [])));
    assert.ok(after.frames >= 5, `the game ran ${after.frames} frames after the failed file`);
});

test('once loaded, the page loads again without a network', async () => {
    const page = await open(session, '?scene=Title');
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload();   // the second visit is the one the kept copy serves
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await session.context.setOffline(true);
    try {
        await page.reload();
        await page.waitForFunction(() => window.Module && Module.calledRun && crawlspace.started(), null, { timeout: 60000 });
    } finally {
        await session.context.setOffline(false);
    }
});

test('sound starts with the first click and carries the game\'s mix', async () => {
    const page = await open(session);   // the music belongs to the framework's canvas
    await frames(page, 20);
    assert.strictEqual(await page.evaluate(() => crawlspace.sound.blocks), 0, 'sound before any touch or click');
    await page.mouse.click(5, 5);
    await page.waitForFunction(() => crawlspace.sound.blocks > 20, null, { timeout: 20000 });
    assert.ok(await page.evaluate(() => crawlspace.sound.peak) > 0.001, 'the title plays only silence');
});
