// The web build's static server: the output folder only, on 127.0.0.1 only.
//   node web/serve.js FOLDER [PORT]    (PORT 0 or absent: any free port)
// Prints the address on its first line once it listens.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.css': 'text/css; charset=utf-8',
    '.json': 'application/json', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

function resolveInside(root, urlPath) {
    let decoded;
    try { decoded = decodeURIComponent(urlPath); } catch { return null; }
    if (decoded.includes('\0')) return null;
    const full = path.resolve(root, '.' + path.posix.normalize('/' + decoded));
    if (full !== root && !full.startsWith(root + path.sep)) return null;
    return full;
}

function serve(root, port, onListening) {
    root = fs.realpathSync(path.resolve(root));
    const server = http.createServer((req, res) => {
        const fail = (code, text) => { res.writeHead(code, { 'Content-Type': 'text/plain' }); res.end(text + '\n'); };
        if (req.method !== 'GET' && req.method !== 'HEAD') return fail(405, 'method not allowed');
        let urlPath = (req.url || '/').split('?')[0];
        if (urlPath.endsWith('/')) urlPath += 'index.html';
        const wanted = resolveInside(root, urlPath);
        if (!wanted) return fail(400, 'bad path');
        fs.realpath(wanted, (err, real) => {
            // A link inside the folder may not lead out of it.
            if (err || (real !== root && !real.startsWith(root + path.sep))) return fail(404, 'not found');
            fs.stat(real, (err2, st) => {
                if (err2 || !st.isFile()) return fail(404, 'not found');
                res.writeHead(200, {
                    'Content-Type': TYPES[path.extname(real)] || 'application/octet-stream',
                    'Content-Length': st.size, 'Cache-Control': 'no-cache',
                });
                if (req.method === 'HEAD') return res.end();
                fs.createReadStream(real).pipe(res);
            });
        });
    });
    server.listen(port, '127.0.0.1', () => onListening(server));
    return server;
}

module.exports = { serve, resolveInside };

if (require.main === module) {
    const [folder, portText] = process.argv.slice(2);
    const port = portText === undefined ? 8080 : Number(portText);
    if (!folder || !Number.isInteger(port) || port < 0 || port > 65535) {
        console.error('usage: node serve.js FOLDER [PORT]');
        process.exit(2);
    }
    serve(folder, port, (server) => console.log(`http://127.0.0.1:${server.address().port}/`));
}
