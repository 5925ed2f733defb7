// Starts what a browser test needs and stops it after: the static server on the
// build's site folder and a headless Chromium with a profile folder of its own.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { chromium } = require('playwright-core');
const { serve } = require('../serve.js');

const site = process.env.CRAWLSPACE_SITE;
if (!site || !fs.existsSync(path.join(site, 'crawlspace.wasm')))
    throw new Error('CRAWLSPACE_SITE must name the web build\'s site folder (scripts/test-web sets it)');

function chromiumPath() {
    return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

async function start() {
    const server = await new Promise((resolve) => serve(site, 0, resolve));
    const url = `http://127.0.0.1:${server.address().port}/`;
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'crawlspace-chromium-'));
    const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
    const root = process.getuid && process.getuid() === 0;
    if (root) args.push('--no-sandbox');
    const context = await chromium.launchPersistentContext(profile, {
        executablePath: chromiumPath(), headless: true, chromiumSandbox: !root, args,
        viewport: { width: 480, height: 270 }, hasTouch: true,
    });
    const console = [];
    context.on('console', (m) => console.push(m.text()));
    async function stop() {
        await context.close();
        await new Promise((resolve) => server.close(resolve));
        fs.rmSync(profile, { recursive: true, force: true });
    }
    return { url, context, console, stop };
}

// Opens the page and waits until the game runs (or the page has been told not to start it).
async function open(session, query = '') {
    const page = session.context.pages()[0] || await session.context.newPage();
    await page.goto(session.url + query);
    await page.waitForFunction(() => window.Module && window.Module.calledRun, null, { timeout: 60000 });
    return page;
}

module.exports = { start, open };
