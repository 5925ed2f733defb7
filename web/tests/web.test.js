// The web build in headless Chromium: loading and drawing (against the native
// renderer's picture of the same frame), the built-in recording replayed against the
// native runner, touches on the stick and keys, stored settings across a reload, and
// the host's answers.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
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

// Only the game's own pixels count: the page's overlays stand aside for the picture.
async function canvasShot(page) {
    await page.addStyleTag({ content: 'body > :not(#stage) { visibility: hidden !important; }' });
    return (await page.locator('#canvas').screenshot()).toString('base64');
}

// Mean colours of a grid of cells over a PNG (data as base64), decoded by the page: [r, g, b] in 0..1 per cell.
const cells = (page, data, columns, rows) => page.evaluate(async ({ data, columns, rows }) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const out = [];
    for (let row = 0; row < rows; ++row)
        for (let column = 0; column < columns; ++column) {
            const x0 = Math.floor(column * c.width / columns), x1 = Math.floor((column + 1) * c.width / columns);
            const y0 = Math.floor(row * c.height / rows), y1 = Math.floor((row + 1) * c.height / rows);
            const sum = [0, 0, 0];
            for (let y = y0; y < y1; ++y)
                for (let x = x0; x < x1; ++x)
                    for (let k = 0; k < 3; ++k) sum[k] += px[4 * (y * c.width + x) + k];
            out.push(sum.map((v) => v / 255 / ((x1 - x0) * (y1 - y0))));
        }
    return out;
}, { data, columns, rows });

test('the page loads, says what it lacks, and draws a picture that is not one colour', async () => {
    const page = await open(session);
    await frames(page, 30);
    const webgl2 = await page.evaluate(() => crawlspace.webgl2);
    if (!webgl2) assert.match(await page.textContent('#notice'), /WebGL 2/);
    const grid = await cells(page, await canvasShot(page), 48, 27);
    const lightest = Math.max(...grid.map((c) => c[0] + c[1] + c[2]));
    const darkest = Math.min(...grid.map((c) => c[0] + c[1] + c[2]));
    assert.ok(lightest - darkest > 0.1, `the canvas is one colour (${darkest} to ${lightest})`);
});

// The built-in recording replayed in the page to a frame, drawn, against the native
// runner's screenshot of the same frame: the start-up canvas's text (with the Chinese
// of the fallback font) and the first level's corridor under its lights, fog and dither.
for (const frame of [130, 300]) {
    test(`frame ${frame} of the built-in recording looks as the native renderer draws it`, async (t) => {
        const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'crawlspace-frame-'));
        try {
            const file = path.join(folder, 'native.png');
            try {
                execFileSync(process.env.CRAWLSPACE_NATIVE, ['--screenshot', `${frame}:${file}`, '--frames', String(frame + 1)],
                    { stdio: 'ignore' });
            } catch (e) { /* the run stops short of the end screen: its status says so, the picture is there */ }
            const page = await open(session, `?replay=&hold=${frame}`);
            await page.waitForFunction((n) => Module.ccall('crawlspace_replay_frames', 'number', [], []) >= n, frame,
                { timeout: 120000, polling: 100 });
            await frames(page, 3);
            const web = await cells(page, await canvasShot(page), 48, 27);
            const native = await cells(page, fs.readFileSync(file).toString('base64'), 48, 27);
            let sum = 0, worst = 0;
            for (let i = 0; i < web.length; ++i)
                for (let k = 0; k < 3; ++k) {
                    const d = Math.abs(web[i][k] - native[i][k]);
                    sum += d;
                    worst = Math.max(worst, d);
                }
            const mean = sum / (3 * web.length);
            t.diagnostic(`cells differ by ${mean.toFixed(4)} on average, ${worst.toFixed(3)} at most`);
            // The canvas is a quarter of the picture's size (nearest texels), so the cells' means differ a little.
            assert.ok(mean < 0.01, `the cells differ from the native picture by ${mean.toFixed(4)} on average`);
            assert.ok(worst < 0.1, `a cell differs from the native picture by ${worst.toFixed(3)}`);
        } finally {
            fs.rmSync(folder, { recursive: true, force: true });
        }
    });
}

test('the built-in recording replayed in the page has the native runner\'s timeline and frame hashes', async (t) => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'crawlspace-hashes-'));
    try {
        const hashesFile = path.join(folder, 'native.hashes');
        const native = execFileSync(process.env.CRAWLSPACE_NATIVE, ['--hashes', hashesFile],
            { encoding: 'utf8', maxBuffer: 64 << 20 });
        const page = await open(session, '?replay=&draw=0');
        await page.waitForFunction(() => Module.ccall('crawlspace_replay_timeline', 'string', [], []) !== '', null,
            { timeout: 300000, polling: 500 });
        const web = await page.evaluate(() => Module.ccall('crawlspace_replay_timeline', 'string', [], []));
        const webHashes = await page.evaluate(() => FS.readFile('/replay.hashes', { encoding: 'utf8' }));
        const h = fs.readFileSync(hashesFile, 'utf8').trimEnd().split('\n'), w = webHashes.trimEnd().split('\n');
        const firstHash = h.findIndex((line, i) => line !== w[i]);
        t.diagnostic(firstHash < 0 ? `all ${h.length} frame hashes agree`
            : `frame hashes agree for ${firstHash} of ${h.length} frames`);
        const a = native.trimEnd().split('\n'), b = web.trimEnd().split('\n');
        const first = a.findIndex((line, i) => line !== b[i]);
        assert.strictEqual(first, -1, `first difference at line ${first + 1}:\n native: ${a[first]}\n web:    ${b[first]}`);
        assert.strictEqual(b.length, a.length);
        assert.match(web, /end screen: the run is over/);
        assert.strictEqual(firstHash, -1, `the frame hashes differ from frame ${firstHash}: ${h[firstHash]} against ${w[firstHash]}`);
        assert.strictEqual(w.length, h.length);
    } finally {
        fs.rmSync(folder, { recursive: true, force: true });
    }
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

test('held keys walk the player, as in the desktop player', async () => {
    const page = await open(session, '?scene=Level1');
    await page.waitForFunction(() => Module.ccall('crawlspace_probe', 'string', ['string'], ['Knob']) !== '{}',
        null, { timeout: 30000 });
    await frames(page, 30);
    await closeOverlays(page);
    const before = (await probe(page, 'Player')).world;
    await page.keyboard.down('KeyW');
    await frames(page, 60);
    await page.keyboard.up('KeyW');
    await frames(page, 5);
    const after = (await probe(page, 'Player')).world;
    const moved = Math.hypot(after[0] - before[0], after[2] - before[2]);
    assert.ok(moved > 0.5, `the player moved ${moved} m`);
});

// The centre of an interface element in the page's CSS pixels (the game's origin is bottom left).
async function pageCentre(page, name) {
    const [x, y, w, h] = (await probe(page, name)).screen;
    const box = await page.locator('#canvas').boundingBox();
    const scale = await page.evaluate(() => window.devicePixelRatio || 1);
    return [box.x + (x + w / 2) / scale, box.y + box.height - (y + h / 2) / scale];
}
const shown = (page, name) => page.waitForFunction((n) => {
    const p = JSON.parse(Module.ccall('crawlspace_probe', 'string', ['string'], [n]));
    return p.screen !== undefined;
}, name, { timeout: 30000 });

test('a click presses an on-screen button, and Esc opens the pause menu and closes it again', async () => {
    const page = await open(session);
    await shown(page, 'StartButton');
    await frames(page, 10);
    await closeOverlays(page);
    const [x, y] = await pageCentre(page, 'StartButton');
    await page.mouse.click(x, y);
    await shown(page, 'PlayButton');   // the framework's canvas has started the game: its title

    const level = await open(session, '?scene=Level1');
    await shown(level, 'Knob');
    await frames(level, 30);
    await closeOverlays(level);
    await level.keyboard.press('Escape');
    await shown(level, 'Resume');
    await closeOverlays(level);
    await level.keyboard.press('Escape');
    await level.waitForFunction(() => Module.ccall('crawlspace_probe', 'string', ['string'], ['Resume']) === '{}',
        null, { timeout: 10000 });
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
    const page = await open(session, '?idle');   // loaded, not started
    await page.evaluate(() => {
        FS.unlink('/content/sounds/menu_music.wav');
        Module.ccall('crawlspace_start', null, ['number', 'number', 'number', 'number', 'string'],
            [480, 270, 480, 270, 'Title']);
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

test('the download carries no path of the machine that built it', () => {
    const tree = path.resolve(__dirname, '../..');
    for (const file of fs.readdirSync(process.env.CRAWLSPACE_SITE)) {
        const data = fs.readFileSync(path.join(process.env.CRAWLSPACE_SITE, file));
        assert.strictEqual(data.indexOf(tree), -1, `${file} names ${tree}`);
    }
});
