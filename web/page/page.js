// The page around the game: the canvas, input, stored settings, loading, and the
// host activity that the game calls by method name and that answers through
// crawlspace_host_answer(object, method, value).
'use strict';

(function () {
    const canvas = document.getElementById('canvas');
    const loadingText = document.getElementById('loading-text');
    const barFill = document.getElementById('bar-fill');
    const notice = document.getElementById('notice');
    const log = [];   // what the page did, for the tests and for a curious player's console

    function say(text) {
        notice.textContent = notice.hidden ? text : notice.textContent + ' ' + text;
        notice.hidden = false;
    }

    // Checked before the game starts, so a browser without it says so in words.
    const webgl2 = !!document.createElement('canvas').getContext('webgl2');
    if (!webgl2) say('This browser has no WebGL 2, which the game needs to draw its pictures.');

    // --- the host activity -------------------------------------------------------------
    const overlay = document.getElementById('overlay');
    const overlayTitle = document.getElementById('overlay-title');
    const overlayText = document.getElementById('overlay-text');
    // One overlay at a time; calls that come while one is shown wait their turn, so none
    // loses its answer.
    const waiting = [];
    let closeOverlay = null;
    function showNext() {
        const next = waiting.shift();
        if (!next) { overlay.hidden = true; return; }
        overlayTitle.textContent = next.title;   // text only: what the game sends is never markup
        overlayText.textContent = next.text;
        overlay.hidden = false;
        closeOverlay = next.onClose;
    }
    document.getElementById('overlay-close').addEventListener('click', () => {
        const done = closeOverlay;
        closeOverlay = null;
        if (done) done();
        showNext();
    });
    function showOverlay(title, text, onClose) {
        waiting.push({ title, text, onClose });
        if (overlay.hidden) showNext();
    }

    function answer(object, method, value) {
        log.push({ answer: [object, method, value] });
        Module.ccall('crawlspace_host_answer', null, ['string', 'string', 'string'], [object, method, value]);
    }

    // Every call is a placement or a service page. One with a callback (object, method,
    // value) wants an answer: a reward, or a service's value, which the page has none of
    // but the one it was given; it is answered when the player closes the overlay.
    const host = {
        calls: [],
        autoClose: false,   // the tests close the placements at once
        invoke(method, args) {
            host.calls.push({ method, args });
            log.push({ call: method, args });
            const wantsAnswer = args.length === 3;
            const finish = wantsAnswer ? () => answer(args[0], args[1], args[2]) : null;
            if (host.autoClose) {
                if (finish) setTimeout(finish, 0);
            } else {
                showOverlay(method, wantsAnswer ? '' : args.join(' '), finish);
            }
            return 1;
        },
        answer,
    };

    // --- stored settings: IndexedDB behind the settings file -------------------------
    const PERSIST = '/persist';
    let syncing = false;
    function persist() {
        if (syncing || !Module.FS) return;
        syncing = true;
        FS.syncfs(false, (err) => {
            syncing = false;
            if (err) console.error('crawlspace: the settings could not be stored: ' + err);
        });
    }

    // --- input ---------------------------------------------------------------------------
    // The page hands the game its events in CSS pixels from the canvas's top left; the
    // desktop player's mapping (app/ControlMapping) turns them into the game's touches and keys.
    let width = 1, height = 1, started = false;
    const call = (name, types, args) => Module.ccall(name, null, types, args);
    function resize() {
        const dpr = window.devicePixelRatio || 1;
        width = Math.max(1, Math.round(canvas.clientWidth * dpr));
        height = Math.max(1, Math.round(canvas.clientHeight * dpr));
        canvas.width = width;
        canvas.height = height;
        if (started) call('crawlspace_resize', ['number', 'number', 'number', 'number'],
            [canvas.clientWidth, canvas.clientHeight, width, height]);
    }
    window.addEventListener('resize', resize);

    function place(clientX, clientY) {
        const r = canvas.getBoundingClientRect();
        return [clientX - r.left, clientY - r.top];
    }

    const PHASE = { touchstart: 0, touchmove: 1, touchend: 2, touchcancel: 3 };
    function onTouch(e) {
        e.preventDefault();
        startSound();
        if (!started) return;
        for (const t of e.changedTouches)
            call('crawlspace_finger', ['number', 'number', 'number', 'number'],
                [t.identifier, PHASE[e.type], ...place(t.clientX, t.clientY)]);
    }
    for (const type of Object.keys(PHASE)) canvas.addEventListener(type, onTouch, { passive: false });

    // The mapping's mouse look holds the pointer; the browser lets it go on Esc, which it
    // keeps from the page, so losing the lock counts as that Esc.
    let lockWanted = false;
    function relativeMouse(on) {
        lockWanted = on;
        if (on && canvas.requestPointerLock) canvas.requestPointerLock();
        else if (!on && document.pointerLockElement && document.exitPointerLock) document.exitPointerLock();
    }
    document.addEventListener('pointerlockchange', () => {
        if (document.pointerLockElement || !lockWanted || !started) return;
        call('crawlspace_key', ['number', 'number'], [27, 1]);
        call('crawlspace_key', ['number', 'number'], [27, 0]);
    });

    function onMouse(e) {
        if (e.pointerType === 'touch') return;   // touches come as touch events
        startSound();
        if (!started) return;
        if (document.pointerLockElement === canvas) {
            if (e.type === 'pointermove') call('crawlspace_mouse_motion', ['number', 'number'], [e.movementX, e.movementY]);
            return;
        }
        const [x, y] = place(e.clientX, e.clientY);
        if (e.type === 'pointermove') call('crawlspace_mouse_move', ['number', 'number'], [x, y]);
        else call('crawlspace_mouse_button', ['number', 'number', 'number', 'number'],
            [e.button, e.type === 'pointerdown' ? 1 : 0, x, y]);
    }
    for (const type of ['pointerdown', 'pointermove', 'pointerup']) canvas.addEventListener(type, onMouse);
    canvas.addEventListener('wheel', (e) => {
        e.preventDefault();
        if (started) call('crawlspace_scroll', ['number', 'number'], [-Math.sign(e.deltaX), -Math.sign(e.deltaY)]);
    }, { passive: false });

    // KeyboardEvent.code (the key's place, whatever the layout) to the engine's key codes.
    function keyCode(code) {
        let m = /^Key([A-Z])$/.exec(code);
        if (m) return m[1].toLowerCase().charCodeAt(0);
        m = /^Digit([0-9])$/.exec(code);
        if (m) return m[1].charCodeAt(0);
        return {
            Space: 32, Enter: 13, Escape: 27, Backspace: 8, Tab: 9,
            ArrowUp: 273, ArrowDown: 274, ArrowRight: 275, ArrowLeft: 276,
            ShiftLeft: 304, ShiftRight: 305, ControlLeft: 306, ControlRight: 307, AltLeft: 308, AltRight: 309,
        }[code] || 0;
    }
    function onKey(e) {
        if (!started || e.repeat) return;
        if (e.code === 'F11') {
            e.preventDefault();
            if (e.type === 'keydown') call('crawlspace_fullscreen_key', [], []);
            return;
        }
        const key = keyCode(e.code);
        if (!key) return;
        e.preventDefault();
        call('crawlspace_key', ['number', 'number'], [key, e.type === 'keydown' ? 1 : 0]);
    }
    window.addEventListener('keydown', onKey);
    window.addEventListener('keyup', onKey);
    window.addEventListener('blur', () => { if (started) call('crawlspace_release_all', [], []); });

    // Browsers let a page make sound only after the player touched or clicked it.
    let audio = null, playAt = 0;
    const sound = { blocks: 0, peak: 0 };
    function startSound() {
        if (audio || !window.AudioContext) return;
        audio = new AudioContext();
        audio.resume();
        if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(() => {});
    }
    // Any touch, click or key on the page counts, an overlay's too.
    for (const type of ['pointerdown', 'touchstart', 'keydown'])
        window.addEventListener(type, startSound, { capture: true, passive: true });

    // Each frame's mixed block plays right after the one before; after a gap the queue
    // starts again a little ahead, so a late frame costs a click and not a growing delay.
    function play(stereo, frames, rate) {
        if (!audio || audio.state !== 'running' || frames <= 0) return;
        const buffer = audio.createBuffer(2, frames, rate);
        const left = buffer.getChannelData(0), right = buffer.getChannelData(1);
        for (let i = 0; i < frames; ++i) {
            left[i] = stereo[2 * i];
            right[i] = stereo[2 * i + 1];
            sound.peak = Math.max(sound.peak, Math.abs(left[i]), Math.abs(right[i]));
        }
        const source = audio.createBufferSource();
        source.buffer = buffer;
        source.connect(audio.destination);
        const now = audio.currentTime;
        if (playAt < now || playAt > now + 0.5) playAt = now + 0.05;
        source.start(playAt);
        playAt += frames / rate;
        ++sound.blocks;
    }

    // --- loading ------------------------------------------------------------------------
    window.Module = {
        canvas,
        crawlspaceHost: host,
        crawlspaceLog: log,
        print: (text) => console.log(text),
        printErr: (text) => console.warn(text),
        setStatus(text) {
            // The file packager reports "Downloading data... (loaded/total)".
            const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
            if (m) barFill.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + '%';
            if (text) loadingText.textContent = text.replace(/\s*\(.*\)$/, '…');
        },
        preRun: [() => {
            FS.mkdir(PERSIST);
            FS.mount(IDBFS, {}, PERSIST);
            addRunDependency('crawlspace-settings');
            FS.syncfs(true, (err) => {
                if (err) say('The stored settings could not be read; this visit starts fresh.');
                removeRunDependency('crawlspace-settings');
            });
        }],
        onRuntimeInitialized() {
            document.getElementById('loading').hidden = true;
            resize();
            const params = new URLSearchParams(location.search);
            if (params.has('idle')) return;   // loaded, not started: the tests start it
            if (params.has('replay')) {
                // A recording played back (a file of the packaged content, else the built-in track).
                Module.ccall('crawlspace_replay', 'number', ['string', 'number', 'number'],
                    [params.get('replay'), params.get('draw') === '0' ? 0 : 1, Number(params.get('hold')) || 0]);
                return;
            }
            started = true;
            Module.ccall('crawlspace_start', null, ['number', 'number', 'number', 'number', 'string'],
                [canvas.clientWidth, canvas.clientHeight, width, height, params.get('scene') || '']);
            // A changed setting is written to the settings file at once; IndexedDB follows shortly.
            setInterval(persist, 1000);
            window.addEventListener('pagehide', persist);
            document.addEventListener('visibilitychange', () => { if (document.hidden) persist(); });
        },
        onAbort(what) { say('The game stopped: ' + what); },
        crawlspacePlay: play,
        crawlspaceRelativeMouse: relativeMouse,
        crawlspaceFullscreen() {
            if (document.fullscreenElement) document.exitFullscreen();
            else document.documentElement.requestFullscreen().catch(() => {});
        },
        crawlspaceContentMissing(text) { say('A content file did not load (' + text + ').'); },
    };
    // Once loaded, the game also plays without a network.
    if ('serviceWorker' in navigator)
        navigator.serviceWorker.register('sw.js').catch((err) => console.warn('crawlspace: no offline copy: ' + err));

    window.crawlspace = { host, log, persist, webgl2, sound, started: () => started };
})();
