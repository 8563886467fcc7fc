// The page's side of the browser build: the canvas, the fonts, the drawing calls, Web Audio, the
// pointer, touch and keys, the offline cache, and window.BibleGames for tests and tools.
(function () {
  "use strict";
  // --- the page's start-up screen (index.html) and the parts it waits for ---
  var loading = document.getElementById("loading");
  var fill = loading.querySelector(".fill"), bar = loading.querySelector(".bar");
  var WEIGHTS = { wasm: 0.7, data: 0.15, fonts: 0.15 }, parts = { wasm: 0, data: 0, fonts: 0 };
  function progress(part, f) {
    parts[part] = Math.max(parts[part], Math.min(1, f || 0));
    var sum = 0;
    for (var p in parts) sum += WEIGHTS[p] * parts[p];
    fill.style.width = (100 * sum).toFixed(1) + "%";
    bar.setAttribute("aria-valuenow", Math.round(100 * sum));
  }

  // The program is compiled while it streams in, from the first byte; its bytes move the bar.
  var wasmBytes = Number(loading.dataset.wasmBytes) || 0;
  function counted(response) {
    if (!response.body || !window.TransformStream || !wasmBytes) return response;
    var got = 0;
    var body = response.body.pipeThrough(new TransformStream({
      transform: function (chunk, out) { got += chunk.length; progress("wasm", got / wasmBytes); out.enqueue(chunk); }
    }));
    return new Response(body, { headers: { "Content-Type": "application/wasm" } });
  }
  var wasm = fetch("biblegames.wasm", { credentials: "same-origin" }).then(function (r) {
    if (!r.ok) throw new Error("biblegames.wasm: " + r.status);
    if (WebAssembly.compileStreaming) {
      return WebAssembly.compileStreaming(counted(r.clone())).catch(function (e) {
        console.warn("the program is compiled once it is in (" + e + ")");
        return r.arrayBuffer().then(WebAssembly.compile);
      });
    }
    return r.arrayBuffer().then(WebAssembly.compile);
  }).then(function (m) { progress("wasm", 1); return m; });

  var canvas = document.getElementById("screen");
  var keys = document.getElementById("keys");
  var ctx = canvas.getContext("2d", { alpha: false });
  var started = false;
  var resolveReady, resolveFirstFrame, resolveMenuFrame;
  var ready = new Promise(function (r) { resolveReady = r; });
  var firstFrame = new Promise(function (r) { resolveFirstFrame = r; });
  var menuFrame = new Promise(function (r) { resolveMenuFrame = r; });

  // The canvas has as many pixels as the screen shows, so that text and edges stay sharp.
  function fit() {
    var dpr = window.devicePixelRatio || 1;
    var r = canvas.getBoundingClientRect();
    var w = Math.max(1, Math.round(r.width * dpr)), h = Math.max(1, Math.round(r.height * dpr));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
      fillNow = fontNow = null;   // a canvas given a new size has a fresh context state
    }
    if (started) Module._bg_resize(w, h);
  }
  fit();

  // The shipped faces, declared with @font-face in the page: the game starts once both are in.
  var faceIn = function (p) { return p.then(function (v) { progress("fonts", parts.fonts + 0.5); return v; }); };
  var fonts = document.fonts ? Promise.all([faceIn(document.fonts.load('400 32px "DejaVu Sans"')),
                                            faceIn(document.fonts.load('700 32px "DejaVu Sans"'))])
                             : Promise.resolve();

  // --- drawing (canvas_render.cpp) ---
  var styles = new Map(), faces = new Map();
  function style(c) {
    var s = styles.get(c);
    if (s === undefined) {
      s = "rgba(" + (c >>> 24) + "," + ((c >>> 16) & 255) + "," + ((c >>> 8) & 255) + "," + ((c & 255) / 255) + ")";
      styles.set(c, s);
    }
    return s;
  }
  function face(px, bold) {
    var k = bold ? -px : px, f = faces.get(k);
    if (f === undefined) {
      f = (bold ? "700 " : "400 ") + px + 'px "DejaVu Sans"';
      faces.set(k, f);
    }
    return f;
  }
  function roundRect(x0, y0, x1, y1, r) {
    var w = x1 - x0, h = y1 - y0;
    r = Math.max(0, Math.min(r, w / 2, h / 2));
    if (r < 0.5) { ctx.rect(x0, y0, w, h); return; }
    ctx.moveTo(x0 + r, y0);
    ctx.arcTo(x1, y0, x1, y1, r);
    ctx.arcTo(x1, y1, x0, y1, r);
    ctx.arcTo(x0, y1, x0, y0, r);
    ctx.arcTo(x0, y0, x1, y0, r);
    ctx.closePath();
  }
  // The fill and the font last given to the context: setting either costs a parse, so a frame of
  // many cells in the same colours sets them only where they change. A clip's save and restore
  // brings the context's own back, and so the remembered ones too.
  var fillNow = null, fontNow = null, kept = [];
  function fillWith(s) { if (s !== fillNow) { ctx.fillStyle = s; fillNow = s; } }
  function fontOf(px, bold) { var f = face(px, bold); if (f !== fontNow) { ctx.font = f; fontNow = f; } }
  var draw = {
    begin: function (w, h, bars) {
      if (canvas.width !== w || canvas.height !== h) { canvas.width = w; canvas.height = h; }
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.textBaseline = "alphabetic";
      ctx.fillStyle = fillNow = style(bars);
      ctx.font = fontNow = face(32, false);
      kept.length = 0;
      ctx.fillRect(0, 0, w, h);
    },
    rect: function (x, y, w, h, c) {
      if ((c & 255) === 0) return;
      fillWith(style(c));
      ctx.fillRect(x, y, w, h);
    },
    // A rounded rectangle; with `ring`, only a border that wide; with `soft`, a soft edge that
    // wide (a shadow).
    shape: function (x0, y0, x1, y1, r, c, ring, soft) {
      if ((c & 255) === 0 || x1 <= x0 || y1 <= y0) return;
      fillWith(style(c));
      ctx.beginPath();
      if (soft > 1) {
        // A shadow: its core, and a fainter rim round it.
        var a = c & 255, rim = (c & ~255) | Math.round(a * 0.45);
        fillWith(style(rim >>> 0));
        roundRect(x0, y0, x1, y1, r);
        ctx.fill();
        ctx.beginPath();
        fillWith(style(c));
        var k = soft / 2;
        roundRect(x0 + k, y0 + k, x1 - k, y1 - k, Math.max(0, r - k));
        ctx.fill();
        return;
      }
      roundRect(x0, y0, x1, y1, r);
      if (ring > 0 && ring * 2 < Math.min(x1 - x0, y1 - y0)) {
        roundRect(x0 + ring, y0 + ring, x1 - ring, y1 - ring, Math.max(0, r - ring));
        ctx.fill("evenodd");
      } else {
        ctx.fill();
      }
    },
    clip: function (x, y, w, h) {
      kept.push(fillNow, fontNow);
      ctx.save();
      ctx.beginPath();
      ctx.rect(x, y, w, h);
      ctx.clip();
    },
    unclip: function () {
      ctx.restore();
      fontNow = kept.pop();
      fillNow = kept.pop();
    },
    measure: function (text, px, bold) {
      fontOf(px, bold);
      return ctx.measureText(text).width;
    },
    text: function (text, x, y, scale, px, bold, c, outline, oc) {
      fontOf(px, bold);
      if (scale !== 1) ctx.setTransform(scale, 0, 0, scale, x, y);
      var ox = scale !== 1 ? 0 : x, oy = scale !== 1 ? 0 : y;
      if (outline > 0) {
        ctx.lineJoin = "round";
        ctx.lineWidth = 2 * outline;
        ctx.strokeStyle = style(oc);
        ctx.strokeText(text, ox, oy);
      }
      fillWith(style(c));
      ctx.fillText(text, ox, oy);
      if (scale !== 1) ctx.setTransform(1, 0, 0, 1, 0, 0);
    },
    finish: function () { ctx.getImageData(0, 0, 1, 1); },
    particle: function (cx, cy, hw, hh, angle, c) {
      var co = Math.cos(angle), si = Math.sin(angle);
      ctx.setTransform(co, si, -si, co, cx, cy);
      fillWith(style(c));
      ctx.fillRect(-hw, -hh, 2 * hw, 2 * hh);
      ctx.setTransform(1, 0, 0, 1, 0, 0);
    }
  };
  ctx.textBaseline = "alphabetic";

  // --- sound (web_audio.cpp) ---
  var AC = window.AudioContext || window.webkitAudioContext;
  var audio = {
    ctx: null, data: {}, buffers: {}, gains: [], playing: [], loops: [], muted: [],
    volume: function (ch) { return this.muted[ch] ? 0 : ch === 0 ? 0.55 : 1; },
    add: function (name, data, rate) {
      this.data[name] = { data: data, rate: rate };
      if (this.ctx) this.buffer(name);
      this.startLoops();
    },
    buffer: function (name) {
      var d = this.data[name];
      if (!d || this.buffers[name]) return this.buffers[name];
      var b = this.ctx.createBuffer(1, d.data.length, d.rate);
      b.getChannelData(0).set(d.data);
      return (this.buffers[name] = b);
    },
    // On the player's first touch or key: browsers start sound only then.
    unlock: function () {
      if (!AC) return;
      if (!this.ctx) {
        try { this.ctx = new AC(); } catch (e) { return; }
        for (var ch = 0; ch < 8; ++ch) {
          var g = this.ctx.createGain();
          g.gain.value = this.volume(ch);
          g.connect(this.ctx.destination);
          this.gains[ch] = g;
        }
        for (var n in this.data) this.buffer(n);
      }
      if (this.ctx.state !== "running") this.ctx.resume();
      this.startLoops();
    },
    startLoops: function () {
      if (!this.ctx) return;
      for (var ch = 0; ch < 8; ++ch)
        if (this.loops[ch] && !this.playing[ch]) this.start(ch, this.loops[ch], true);
    },
    start: function (ch, name, loop) {
      var b = this.buffer(name);
      if (!b) return;
      var s = this.ctx.createBufferSource();
      s.buffer = b;
      s.loop = loop;
      s.connect(this.gains[ch]);
      var self = this;
      s.onended = function () { if (self.playing[ch] === s) self.playing[ch] = null; };
      s.start();
      this.playing[ch] = s;
    },
    play: function (ch, name, loop) {
      // A play cuts short whatever the channel played.
      this.loops[ch] = loop ? name : null;
      var old = this.playing[ch];
      this.playing[ch] = null;
      if (old) { try { old.stop(); } catch (e) {} }
      if (this.ctx && this.ctx.state === "running") this.start(ch, name, loop);
      else if (this.ctx && loop) this.startLoops();
    },
    mute: function (ch, m) {
      this.muted[ch] = m;
      if (this.gains[ch]) this.gains[ch].gain.value = this.volume(ch);
    }
  };

  // --- text: the general category of a character (unicode_browser.cpp) ---
  var CATEGORIES = [/^\p{L}$/u, /^\p{M}$/u, /^\p{N}$/u, /^\p{Zs}$/u, /^[\p{Zl}\p{Zp}]$/u, /^\p{Cc}$/u];
  function category(c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 6;
    var s = String.fromCodePoint(c);
    for (var i = 0; i < CATEGORIES.length; ++i)
      if (CATEGORIES[i].test(s)) return i;
    return 6;
  }

  var MARKS = /\p{M}/gu;
  function fold(s) { return s.normalize("NFD").replace(MARKS, "").toUpperCase().toLowerCase().normalize("NFC"); }

  // --- the program ---
  var Module = window.Module = {
    bgCategory: category,
    bgFold: fold,
    canvas: canvas,
    bgDraw: draw,
    bgAudio: audio,
    preRun: [function () {
      Module.addRunDependency("fonts");
      fonts.then(function () { Module.removeRunDependency("fonts"); },
                 function () { console.warn("the fonts did not load; text shows in another face");
                               Module.removeRunDependency("fonts"); });
    }],
    instantiateWasm: function (imports, receive) {
      wasm.then(function (m) {
        return WebAssembly.instantiate(m, imports).then(function (instance) { receive(instance, m); });
      }).catch(function (e) {
        console.warn("the program did not start: " + e);
        showNote("O jogo não pôde ser carregado. Toque para tentar de novo.");
      });
      return {};
    },
    // The content's download: "Downloading data... (loaded/total)".
    setStatus: function (t) {
      var m = /\((\d+)\/(\d+)\)/.exec(t || "");
      if (m && +m[2] > 0) progress("data", m[1] / m[2]);
    },
    print: function (t) { console.log(t); },
    printErr: function (t) { console.warn(t); },
    bgStarted: function () { started = true; listen(); fit(); resolveReady(); },
    bgFirstFrame: function () {
      progress("data", 1);
      loading.classList.add("done");
      setTimeout(function () { loading.style.display = "none"; }, 300);
      resolveFirstFrame(performance.now());
      offline();
    },
    bgMenuFrame: function () { resolveMenuFrame(performance.now()); },
    // No text field of the game has the focus any more: the phone's keyboard goes away.
    bgKeyboardDone: function () { if (document.activeElement === keys) keys.blur(); },
    // The game asked to quit: leave the page where there is somewhere to go back to, else say
    // goodbye (a tap starts it again).
    bgQuit: function () {
      window.removeEventListener("popstate", onBack);
      if (history.length > 2) history.go(-2);
      showNote("Até logo! Toque para jogar de novo.");
    }
  };
  // A line over the screen; a tap starts the game again.
  function showNote(text) {
    var note = document.getElementById("note");
    note.textContent = text;
    note.style.display = "flex";
    note.addEventListener("click", function () { location.reload(); });
  }

  // --- input ---
  var KEYS = { Escape: "back", GoBack: "back", BrowserBack: "back", Backspace: "backspace", Enter: "enter",
               ArrowUp: "up", ArrowDown: "down", ArrowLeft: "left", ArrowRight: "right" };
  function toCanvas(e) {
    var r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) * (canvas.width / r.width), (e.clientY - r.top) * (canvas.height / r.height)];
  }
  function send(kind, e) {
    var touch = e.pointerType === "touch" || e.pointerType === "pen";
    var p = toCanvas(e);
    return Module._bg_pointer(kind, e.pointerId | 0, p[0], p[1], touch ? 1 : 0);
  }
  function text(s) {
    var n = Module.lengthBytesUTF8(s) + 1, m = Module._malloc(n);
    Module.stringToUTF8(s, m, n);
    return m;
  }
  function call(fn, s) { var m = text(s); try { fn(m); } finally { Module._free(m); } }
  function onBack() {
    history.pushState({ game: true }, "");
    call(Module._bg_key, "back");
  }
  function listen() {
    canvas.addEventListener("pointerdown", function (e) {
      if (e.pointerType === "mouse" && e.button !== 0) return;
      audio.unlock();
      try { canvas.setPointerCapture(e.pointerId); } catch (x) {}
      e.preventDefault();
      // A press on a text field opens the keyboard, within the touch, as phones require.
      if (send(0, e)) keys.focus({ preventScroll: true });
      else if (document.activeElement === keys) keys.blur();
    });
    canvas.addEventListener("pointermove", function (e) { send(1, e); });
    // A touch counts as the gesture that may start sound only when the finger lifts (a mouse
    // already on the press); a release that leaves a text field focused (a card that opens the
    // name screen) opens the phone's keyboard now, within the touch.
    canvas.addEventListener("pointerup", function (e) {
      audio.unlock();
      if (send(2, e)) keys.focus({ preventScroll: true });
    });
    canvas.addEventListener("pointercancel", function (e) { send(3, e); });
    canvas.addEventListener("contextmenu", function (e) { e.preventDefault(); });
    window.addEventListener("keydown", function (e) {
      audio.unlock();
      if (e.isComposing || e.ctrlKey || e.metaKey || e.altKey) return;
      var name = KEYS[e.key];
      // Tab moves the page's own focus through the mirror's elements (access.js), which the game's
      // focus ring follows; Enter and Space on one of them press it, as a click.
      var mirror = window.BibleAccess && window.BibleAccess.isMirror(e.target) && e.target !== keys;
      if (e.key === "Tab" || (mirror && (e.key === "Enter" || e.key === " "))) return;
      // In the keyboard's field, typing and erasing come as changes of its text (below); its arrows
      // move its caret.
      if (e.target === keys && (!name || name === "backspace" || name === "left" || name === "right" ||
                                name === "up" || name === "down")) return;
      if (name) {
        e.preventDefault();
        call(Module._bg_key, name);
      } else if (e.key && [...e.key].length === 1) {
        e.preventDefault();
        call(Module._bg_text, e.key);
      }
    });
    // The keyboard's field. Whatever a keyboard does to its text (a key typed, a phone's
    // composition growing "J", "Jo", "Joã" and committed, an erase, a suggestion taken) is told to
    // the game as the difference from what it was told last: erases back to the first character
    // that differs, then the characters that follow. The field holds a little text of its own, so a
    // phone's keyboard always has something to erase; once nothing is being composed it goes back
    // to just that.
    var PAD = "  ", told = PAD, composing = false;
    var reset = function () { keys.value = PAD; keys.setSelectionRange(PAD.length, PAD.length); told = PAD; };
    var sync = function () {
      var now = [...keys.value.normalize("NFC")], was = [...told.normalize("NFC")], same = 0;
      while (same < now.length && same < was.length && now[same] === was[same]) ++same;
      for (var k = was.length; k > same; --k) call(Module._bg_key, "backspace");
      if (now.length > same) call(Module._bg_text, now.slice(same).join(""));
      told = keys.value;
      if (!composing) reset();
    };
    keys.addEventListener("focus", reset);
    keys.addEventListener("compositionstart", function () { composing = true; });
    keys.addEventListener("compositionend", function () { composing = false; sync(); });
    keys.addEventListener("beforeinput", function (e) {
      if (e.inputType === "insertLineBreak" || e.inputType === "insertParagraph") {
        e.preventDefault();
        call(Module._bg_key, "enter");
      }
    });
    keys.addEventListener("input", sync);
    window.addEventListener("resize", fit);
    // The system's wish for less motion, now and as it changes.
    if (window.matchMedia) {
      var still = window.matchMedia("(prefers-reduced-motion: reduce)");
      Module._bg_reduced_motion(still.matches ? 1 : 0);
      var changed = function () { Module._bg_reduced_motion(still.matches ? 1 : 0); };
      if (still.addEventListener) still.addEventListener("change", changed);
    }
    document.addEventListener("visibilitychange", function () {
      var shown = document.visibilityState === "visible";
      Module._bg_visible(shown ? 1 : 0);
      if (audio.ctx) shown ? audio.ctx.resume() : audio.ctx.suspend();
    });
    window.addEventListener("pagehide", function () { Module._bg_visible(0); });
    // The phone's back key goes to the game (it leaves the page when the game asks to quit): the
    // page keeps one entry of its own above the one it was opened at, and a reload, which keeps
    // the entry it is on, adds none.
    if (!(history.state && history.state.game)) {
      history.replaceState({ opened: true }, "");
      history.pushState({ game: true }, "");
    }
    window.addEventListener("popstate", onBack);
    if (document.fonts) document.fonts.addEventListener("loadingdone", function () { Module._bg_fonts_changed(); });
  }

  // --- storage: the saves are one entry (browser_prefs.cpp); another tab's write is taken in by the
  // next frame, which merges it with this tab's changes ---
  window.addEventListener("storage", function (e) {
    if (e.key !== null && e.key !== "JogosBiblicos") return;
    Module.bgStorageChanged = true;
    if (Module._bg_storage_changed) Module._bg_storage_changed();   // the loop may be asleep
  });

  // --- offline: every file is kept by the service worker after the first visit ---
  // It is registered once the first frame is up, when the page has everything it needs: it takes
  // those files from the browser's own cache, downloading only what the page did not (sw.js).
  function offline() {
    if (!("serviceWorker" in navigator) || location.protocol === "file:") return;
    navigator.serviceWorker.register("sw.js").catch(function (e) { console.warn("no offline cache: " + e); });
  }

  // The program itself, now that the page is ready for it.
  var program = document.createElement("script");
  program.src = "biblegames.js";
  program.onerror = function () { showNote("O jogo não pôde ser carregado. Toque para tentar de novo."); };
  document.body.appendChild(program);

  // --- for tests and tools ---
  var runs = 0;
  window.BibleGames = {
    ready: ready,
    // When the first frame, and the menu's first frame, were drawn (ms since the navigation began).
    firstFrame: firstFrame,
    menuFrame: menuFrame,
    // Draws the screen n times; ms a frame (with `finish`, each frame rasterised before the next).
    timeDraws: function (n, finish) { return Module.ccall("bg_time_draws", "number", ["number", "number"], [n, finish ? 1 : 0]); },
    // Runs a script headless in the page, as `biblegames --headless --seed S --content DIR
    // --script FILE` does; `files` maps the content files' names to their text (the shipped
    // content when absent). Returns {code, output}.
    runScript: function (script, seed, files) {
      var dir = "/assets/content";
      if (files) {
        dir = "/runs/" + (++runs);
        Module.FS.mkdirTree(dir);
        for (var name in files) Module.FS.writeFile(dir + "/" + name, files[name]);
      }
      var r = Module.ccall("bg_run_script", "string", ["string", "number", "string"], [script, seed || 0, dir]);
      var nl = r.indexOf("\n");
      return { code: parseInt(r.substring(0, nl), 10), output: r.substring(nl + 1) };
    },
    // One script command against the game being played (scene, state, dump PATH, text PATH, prefs).
    inspect: function (line) { return Module.ccall("bg_inspect", "string", ["string"], [line]); },
    // A point of the logical screen (720 x 1280, y down) in the page's CSS pixels.
    toPage: function (x, y) {
      var b = Module.ccall("bg_letterbox", "string", [], []).split(" ").map(Number);
      var r = canvas.getBoundingClientRect(), k = r.width / canvas.width;
      return { x: r.left + (b[1] + x * b[0]) * k, y: r.top + (b[2] + y * b[0]) * k };
    }
  };
})();
