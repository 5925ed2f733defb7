// The game compiled for the web, run headless under node: the same timeline as
// the native runner, line by line.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('child_process');

test('the headless playthrough under node matches the native runner\'s timeline', () => {
    const run = (file, args) => execFileSync(file, args, { encoding: 'utf8', maxBuffer: 64 << 20 });
    const native = run(process.env.CRAWLSPACE_NATIVE, []).trimEnd().split('\n');
    // Node 20's fetch cannot read the wasm file by path; Emscripten then reads it from disk.
    const web = run(process.execPath, ['--no-experimental-fetch', process.env.CRAWLSPACE_NODE_RUNNER]).trimEnd().split('\n');
    const first = native.findIndex((line, i) => line !== web[i]);
    assert.strictEqual(first, -1, `first difference at line ${first + 1}:\n native: ${native[first]}\n web:    ${web[first]}`);
    assert.strictEqual(web.length, native.length);
    assert.match(web.join('\n'), /end screen: the run is over/);
});
