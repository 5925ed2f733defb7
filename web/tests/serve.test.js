// The static server gives out the site folder and nothing else, and only locally.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const http = require('http');
const { serve } = require('../serve.js');

function get(port, rawPath, method = 'GET') {
    return new Promise((resolve, reject) => {
        const req = http.request({ host: '127.0.0.1', port, path: rawPath, method }, (res) => {
            let body = '';
            res.on('data', (c) => { body += c; });
            res.on('end', () => resolve({ status: res.statusCode, type: res.headers['content-type'], body }));
        });
        req.on('error', reject);
        req.end();
    });
}

test('serves the folder\'s files and no path outside it', async (t) => {
    const top = fs.mkdtempSync(path.join(os.tmpdir(), 'crawlspace-serve-'));
    t.after(() => fs.rmSync(top, { recursive: true, force: true }));
    const site = path.join(top, 'site');
    fs.mkdirSync(site);
    fs.writeFileSync(path.join(site, 'index.html'), '<p>game</p>');
    fs.writeFileSync(path.join(site, 'crawlspace.wasm'), 'wasm');
    fs.writeFileSync(path.join(top, 'secret.txt'), 'secret');
    fs.symlinkSync(path.join(top, 'secret.txt'), path.join(site, 'link.txt'));
    const server = await new Promise((resolve) => serve(site, 0, resolve));
    t.after(() => server.close());
    assert.strictEqual(server.address().address, '127.0.0.1');
    const port = server.address().port;

    const index = await get(port, '/');
    assert.deepStrictEqual([index.status, index.body], [200, '<p>game</p>']);
    assert.strictEqual((await get(port, '/crawlspace.wasm')).type, 'application/wasm');
    for (const bad of ['/../secret.txt', '/%2e%2e/secret.txt', '/..%2fsecret.txt', '/link.txt', '/%00', '/%zz', '/nothing.js']) {
        const r = await get(port, bad);
        assert.ok(r.status === 400 || r.status === 404, `${bad} answered ${r.status}`);
        assert.ok(!r.body.includes('secret'), `${bad} leaked the file outside`);
    }
    assert.strictEqual((await get(port, '/index.html', 'POST')).status, 405);
});
