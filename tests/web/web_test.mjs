// The browser build's tests, in headless Chromium (run by scripts/test):
//   node tests/web/web_test.mjs --native build/biblegames --site build-web/site [--shots DIR]
// 1. The table of scripts (tests/web/scripts/*.script) runs natively headless and in the page, on
//    the same seed and content, and both print the same output and end with the same code.
// 2. Screenshots of every scene at a phone's size (360 x 800, pixel ratio 3) land in --shots.
// 3. The quiz card's touch opens the phone's keyboard; compositions (IME), typed text and erases
//    reach the name field exactly; Enter starts the quiz and lets the keyboard go.
// 4. The idle menu runs no frames and a touch wakes it. Real touches through the level list into a
//    crossword level, a word tapped on its keys and the rest of the level typed; the saves are in the page's storage and back after a reload.
// 5. The store: a damaged saved value is logged and reads as missing; full storage keeps the game
//    going in memory and saves once it takes writes again.
// 6. Two tabs on one storage: both play at once, each earns coins and enters the ranking, and
//    neither loses what the other won; each shows what the other won. The old layout of the saves
//    (one entry a key) is read and moved into the one entry; full storage never tears the ranking.
// 7. Offline: with the server stopped, a reload starts the game from the offline cache.
// 8. A first visit on a slow network: the page's loading screen is what the first paint shows;
//    the offline cache is filled without downloading any file a second time.
// 9. The fonts cut for the page hold every character of every content file and scene text.
// 10. The manifest's icons are there, at the sizes it says; reloads add no history entries.
// 11. Frames that paint only what changed show exactly what a whole drawing shows: in the word
//     search dragged, the level list scrolled, the quiz's prize ladder.
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { openGame, sleep, until } from "./game_page.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const args = process.argv.slice(2);
const opt = (name, def) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : def; };
const native = path.resolve(root, opt("--native", "build/biblegames"));
const site = path.resolve(root, opt("--site", "build-web/site"));
const shots = path.resolve(root, opt("--shots", "build-web/shots"));

// The characters a TrueType font maps (its Windows Unicode cmap, format 4 or 12).
function fontCharacters(file) {
  const b = fs.readFileSync(file), n = b.readUInt16BE(4);
  let cmap = -1;
  for (let i = 0; i < n; ++i) if (b.toString("latin1", 12 + 16 * i, 16 + 16 * i) === "cmap") cmap = b.readUInt32BE(20 + 16 * i);
  if (cmap < 0) throw new Error(`${file}: no cmap`);
  const tables = [];
  for (let i = 0; i < b.readUInt16BE(cmap + 2); ++i) {
    const at = cmap + 4 + 8 * i;
    tables.push({ platform: b.readUInt16BE(at), encoding: b.readUInt16BE(at + 2), offset: cmap + b.readUInt32BE(at + 4) });
  }
  const chars = new Set();
  for (const t of tables.filter((t) => t.platform === 3 && (t.encoding === 1 || t.encoding === 10))) {
    const o = t.offset, format = b.readUInt16BE(o);
    if (format === 4) {
      const segs = b.readUInt16BE(o + 6) / 2, ends = o + 14, starts = ends + 2 * segs + 2, deltas = starts + 2 * segs,
            ranges = deltas + 2 * segs;
      for (let s = 0; s < segs; ++s) {
        const end = b.readUInt16BE(ends + 2 * s), start = b.readUInt16BE(starts + 2 * s);
        const delta = b.readInt16BE(deltas + 2 * s), range = b.readUInt16BE(ranges + 2 * s);
        for (let c = start; c <= end && c !== 0xFFFF; ++c) {
          const glyph = range === 0 ? (c + delta) & 0xFFFF
                                    : b.readUInt16BE(ranges + 2 * s + range + 2 * (c - start));
          if (glyph !== 0) chars.add(c);
        }
      }
    } else if (format === 12) {
      for (let g = 0; g < b.readUInt32BE(o + 12); ++g) {
        const at = o + 16 + 12 * g;
        for (let c = b.readUInt32BE(at); c <= b.readUInt32BE(at + 4); ++c) chars.add(c);
      }
    }
  }
  return chars;
}

let failures = 0;
function check(ok, what, detail = "") {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}${ok || !detail ? "" : "\n" + detail}`);
  if (!ok) ++failures;
}

// The first line where two outputs part, with a little of each.
function firstDifference(a, b) {
  const x = a.split("\n"), y = b.split("\n");
  let i = 0;
  while (i < x.length && i < y.length && x[i] === y[i]) ++i;
  return `  line ${i + 1}\n  native: ${JSON.stringify(x[i])}\n  page:   ${JSON.stringify(y[i])}`;
}

function scriptHeader(text, key) {
  const m = text.match(new RegExp(`^# ${key}: (.*)$`, "m"));
  if (!m) throw new Error(`a script without its "# ${key}:" line`);
  return m[1].trim();
}

const { server, url, browser, page, inspect, scene } = await openGame(site);
try {
  // The centre of a node in the page's CSS pixels, from its dump's rect=.
  const centre = async (p) => {
    const line = (await inspect(`dump ${p}`)).split("\n")[0];
    const m = line.match(/rect=([-\d.]+),([-\d.]+),([-\d.]+),([-\d.]+)/);
    if (!m || line.includes(" hidden")) throw new Error(`no shown node at ${p}: ${line}`);
    const [x, y, w, h] = m.slice(1).map(Number);
    return page.eval(`BibleGames.toPage(${x + w / 2}, ${y + h / 2})`);
  };
  const touch = async (p) => { const c = await centre(p); await page.tap(c.x, c.y); await sleep(120); };
  // The saves are one entry: {"saves": 2, "writes": [...], "values": {key: "type:value"}}.
  const storedIn = (p, key) => p.eval(`(JSON.parse(localStorage.getItem("JogosBiblicos") || "{}").values || {})[${JSON.stringify(key)}] ?? null`);
  const stored = (key) => storedIn(page, key);
  const storeValues = (values) => page.eval(`localStorage.setItem("JogosBiblicos", ${JSON.stringify(JSON.stringify({ saves: 2, writes: [], values }))}); 1`);

  // --- 1. the table of scripts, natively and in the page ---
  const dir = path.join(root, "tests/web/scripts");
  for (const name of fs.readdirSync(dir).filter((f) => f.endsWith(".script")).sort()) {
    const text = fs.readFileSync(path.join(dir, name), "utf8");
    const content = scriptHeader(text, "content"), seed = Number(scriptHeader(text, "seed"));
    const contentDir = path.join(root, content);
    const run = spawnSync(native, ["--headless", "--seed", String(seed), "--content", contentDir, "--script", "-"],
                          { input: text, encoding: "utf8", cwd: "/" });
    const files = {};
    for (const f of fs.readdirSync(contentDir).filter((f) => f.endsWith(".json")))
      files[f] = fs.readFileSync(path.join(contentDir, f), "utf8");
    const web = await page.eval(`BibleGames.runScript(${JSON.stringify(text)}, ${seed}, ${JSON.stringify(files)})`);
    check(run.status === 0 && web.code === 0, `${name}: runs to the end without errors (native ${run.status}, page ${web.code})`,
          run.stdout.split("\n").filter((l) => /^(error|expect failed)/.test(l)).join("\n"));
    check(run.stdout === web.output, `${name}: the page prints what the native run prints (${run.stdout.split("\n").length} lines)`,
          firstDifference(run.stdout, web.output));
  }

  // --- 7. a first visit on a slow network: the loading screen first, the cache filled from what came ---
  {
    const requests = new Map();
    const count = (req) => { const p = new URL(req.url, "http://x").pathname; requests.set(p, (requests.get(p) || 0) + 1); };
    server.on("request", count);
    const first = await browser.newPage(true);
    await first.phone(360, 800, 3);
    await first.send("Network.enable");
    await first.send("Network.emulateNetworkConditions",
                     { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 });
    await first.send("Page.navigate", { url });
    const paint = await first.until(`performance.getEntriesByName("first-contentful-paint")[0]?.startTime`, 30000);
    const atPaint = await first.eval(`({ shown: getComputedStyle(document.getElementById("loading")).display !== "none" &&
        !document.getElementById("loading").classList.contains("done"),
      text: document.getElementById("loading").innerText,
      drawn: window.BibleGames ? Promise.race([BibleGames.firstFrame.then(() => true), new Promise((r) => setTimeout(r, 0, false))]) : false })`);
    const firstFrameAt = await first.until("window.BibleGames && BibleGames.firstFrame", 60000);
    check(atPaint.shown && /Jogos Bíblicos/.test(atPaint.text) && /Carregando/.test(atPaint.text) && !atPaint.drawn &&
          paint < firstFrameAt,
          `first visit: the first paint (${Math.round(paint)} ms) shows the page's loading screen, before the game's first frame (${Math.round(firstFrameAt)} ms)`,
          JSON.stringify(atPaint));
    check(await first.eval(`getComputedStyle(document.getElementById("loading")).opacity === "0" || document.getElementById("loading").style.display === "none"`) ||
          (await sleep(400), await first.eval(`document.getElementById("loading").style.display === "none"`)),
          "the loading screen goes once the game draws");
    await first.until("navigator.serviceWorker.controller !== null", 60000);
    const files = JSON.parse(/var FILES = (\[[\s\S]*?\]);\n/.exec(fs.readFileSync(path.join(site, "sw.js"), "utf8"))[1]);
    const kept = await first.eval(`caches.keys().then((k) => caches.open(k.find((n) => n.startsWith("jogos-biblicos-"))))
                                   .then((c) => c.keys()).then((r) => r.map((q) => new URL(q.url).pathname))`);
    server.off("request", count);
    const twice = [...requests].filter(([, n]) => n > 1).map(([p, n]) => `${p} x${n}`);
    check(kept.length === files.length && twice.length === 0,
          `first visit: the offline cache holds all ${files.length} files, and no file was downloaded twice (${[...requests.values()].reduce((a, b) => a + b, 0)} requests)`,
          `  kept ${kept.length}; twice: ${twice.join(", ")}`);
    await browser.send("Target.closeTarget", { targetId: first.targetId });
  }

  // --- 8. the page's fonts hold every character the game shows ---
  {
    const wanted = new Map();   // character -> where it comes from
    const want = (text, from) => {
      for (const form of [text.normalize("NFC"), text.normalize("NFC").toUpperCase(), text.normalize("NFC").toLowerCase()])
        for (const ch of form) if (!/\p{C}/u.test(ch) && !wanted.has(ch)) wanted.set(ch, from);
    };
    const strings = (v, from) => {
      if (typeof v === "string") want(v, from);
      else if (v && typeof v === "object") for (const x of Object.values(v)) strings(x, from);
    };
    const contentDir = path.join(root, "assets/content");
    for (const f of fs.readdirSync(contentDir).filter((f) => f.endsWith(".json")))
      strings(JSON.parse(fs.readFileSync(path.join(contentDir, f), "utf8")), `assets/content/${f}`);
    // The scene texts: every string literal of the games' sources.
    const walk = (d) => fs.readdirSync(d, { withFileTypes: true }).flatMap((e) =>
      e.isDirectory() ? walk(path.join(d, e.name)) : /\.[ch]pp$/.test(e.name) ? [path.join(d, e.name)] : []);
    for (const f of walk(path.join(root, "src/games")))
      for (const m of fs.readFileSync(f, "utf8").matchAll(/"((?:[^"\\\n]|\\.)*)"/g)) want(m[1], path.relative(root, f));
    for (const face of ["DejaVuSans.ttf", "DejaVuSans-Bold.ttf"]) {
      const has = fontCharacters(path.join(site, "fonts", face));
      const missing = [...wanted].filter(([ch]) => !has.has(ch.codePointAt(0)));
      const whole = fs.statSync(path.join(root, "assets/fonts", face)).size, cut = fs.statSync(path.join(site, "fonts", face)).size;
      check(missing.length === 0 && cut < whole / 4,
            `fonts/${face}: cut to ${Math.round(cut / 1024)} KiB (from ${Math.round(whole / 1024)}), it holds all ${wanted.size} characters of the content and the scene texts`,
            missing.slice(0, 20).map(([ch, from]) => `  U+${ch.codePointAt(0).toString(16).toUpperCase().padStart(4, "0")} ${ch} (${from})`).join("\n"));
    }
  }

  // --- 2. every scene at a phone's size ---
  // Each from a fresh start; the script commands run the start-up's frames at once.
  fs.mkdirSync(shots, { recursive: true });
  const fresh = async () => {
    await page.eval("localStorage.clear()");
    await page.reload();
    await page.eval("BibleGames.firstFrame");
  };
  await fresh();
  await sleep(300);
  await page.screenshot(path.join(shots, "intro.png"));
  for (const [name, steps] of [
    ["menu", []],
    ["quiz", ["tap SetPanel(2)", "wait 0.5", "type nome Ana", "tap JogarQuiz", "wait 4"]],
    ["crossword", ["tap SelectGame(1)", "wait 1", "tap grid/0", "wait 0.5"]],
    ["wordsearch", ["tap CarregaCena(WordSearch)", "wait 1", "tap Jogar", "wait 0.5"]],
    ["complete", ["tap SelectGame(3)", "wait 1", "tap grid/0", "wait 0.5"]],
    ["typeshift", ["tap SelectGame(0)", "wait 1", "tap grid/0", "wait 0.5"]],
  ]) {
    if (name !== "menu") await fresh();
    for (const s of ["wait 5.5", ...steps]) await inspect(s);
    await sleep(600);
    await page.screenshot(path.join(shots, `${name}.png`));
  }
  check(true, `screenshots of every scene at 360x800, ratio 3, in ${path.relative(root, shots)}/`);

  // --- 3. the phone's keyboard: the quiz card's touch opens it; compositions, typing and erasing
  // reach the name field exactly; Enter starts the quiz and closes it ---
  const keysFocused = () => page.eval("document.activeElement === document.getElementById('keys')");
  const nameField = async () => (await inspect("dump nome")).split("\n")[0].match(/text="([^"]*)"/)?.[1];
  const backspace = async () => {
    for (const type of ["rawKeyDown", "keyUp"])
      await page.send("Input.dispatchKeyEvent", { type, key: "Backspace", code: "Backspace", windowsVirtualKeyCode: 8 });
  };
  const compose = async (steps, commit) => {
    for (const t of steps)
      await page.send("Input.imeSetComposition", { text: t, selectionStart: [...t].length, selectionEnd: [...t].length });
    if (commit !== undefined) await page.send("Input.insertText", { text: commit });
    await sleep(150);
  };
  await fresh();
  await inspect("wait 5.5");
  await touch("SetPanel(2)");
  check(await keysFocused(), "the quiz card's touch gives the page's keyboard field the focus (a phone keyboard comes up)");
  await until("the name panel", async () => /params=\{Open=true/.test(await inspect("dump NomePanel")), 5000).catch(() => {});
  await sleep(700);
  await touch("nome");
  check(await keysFocused(), "a touch on the name field keeps the keyboard's focus");
  for (const [what, act, want] of [
    ["a composition growing J, Jo, Joã, João and committed", () => compose(["J", "Jo", "Joã", "João"], "João"), "João"],
    ["an erase inside a composition (Sá back to S)", () => compose(["S", "Sá", "S"], "S"), "JoãoS"],
    ["a composition replaced by a suggestion", () => compose(["Li", "Lia"], "Lia"), "JoãoSLia"],
    ["Backspace on the keyboard", async () => { for (let k = 0; k < 4; ++k) await backspace(); await sleep(150); }, "João"],
    ["text inserted whole, then an erase", async () => { await page.send("Input.insertText", { text: " é" }); await backspace(); await sleep(150); }, "João "],
    ["more erases than the keyboard's field holds", async () => { for (let k = 0; k < 6; ++k) await backspace(); await sleep(150); }, ""],
    ["a composition after the field was emptied", () => compose(["A", "An", "Ana"], "Ana"), "Ana"],
  ]) {
    await act();
    const got = await nameField();
    check(got === want, `keyboard: ${what} leaves "${want}" in the name field`, `  got "${got}"`);
  }
  await page.key("Enter");
  await until("the quiz", async () => (await scene()) === "Quiz", 5000).catch(() => {});
  check((await scene()) === "Quiz" && !(await keysFocused()),
        "Enter on the name starts the quiz and the keyboard's field lets go (the phone keyboard closes)");

  // --- 10. painting only what changed leaves the pixels a whole drawing gives ---
  {
    const counts = async () => (await page.eval(`Module.ccall("bg_frame_counts", "string", [], [])`)).split(" ").map(Number);
    // The canvas's pixels, then drawn whole (the game is not stepped between) and compared. While
    // things move, a frame painted in parts may differ only by the canvas's own rounding where a
    // shape's soft edge meets the cut (some edge pixels, by less than a third); a part left
    // unpainted or painted where it no longer is differs by far more, over many pixels. Once all
    // stands still the canvas is painted whole: the same pixels exactly.
    const sameAsWhole = (still = false) => page.eval(`(() => {
      const c = document.getElementById("screen"), g = c.getContext("2d");
      const pixels = () => g.getImageData(0, 0, c.width, c.height).data;
      const a = pixels().slice(); BibleGames.timeDraws(1, false); const b = pixels();
      let off = 0;
      for (let i = 0; i < a.length; ++i) {
        const d = Math.abs(a[i] - b[i]);
        if (d > (${still} ? 0 : 80)) return false;
        if (d > 6) ++off;
      }
      return off < a.length / 4 / 5000; })()`);
    const finger = (type, p) => page.send("Input.dispatchTouchEvent", { type, touchPoints: p ? [{ x: p.x, y: p.y, id: 1 }] : [] });
    // A drag in steps, the pixels compared after some of them; the screens' worth painted a frame.
    const dragChecked = async (from, to, steps) => {
      const [, d0, s0] = await counts();
      let differ = 0;
      await finger("touchStart", from);
      for (let k = 1; k <= steps; ++k) {
        await finger("touchMove", { x: from.x + ((to.x - from.x) * k) / steps, y: from.y + ((to.y - from.y) * k) / steps });
        await sleep(40);
        if (k % 4 === 0 && !(await sameAsWhole())) ++differ;
      }
      await finger("touchEnd");
      await until("the page at rest", async () => {
        const before = (await counts())[0];
        await sleep(300);
        return (await counts())[0] === before;
      }, 8000);
      const still = await sameAsWhole(true);
      const [, d1, s1] = await counts();
      return { differ, still, share: (s1 - s0) / Math.max(1, d1 - d0) };
    };
    for (const [name, steps, from, to] of [
      ["the word search dragged along a row", ["tap CarregaCena(WordSearch)", "wait 1", "tap Jogar", "wait 1"], "grid/0", "grid/11"],
      ["the level list scrolled", ["tap SelectGame(3)", "wait 1"], "grid/0", null],
    ]) {
      await fresh();
      for (const st of ["wait 5.5", ...steps]) await inspect(st);
      await sleep(800);
      const a = await centre(from), b = to ? await centre(to) : { x: a.x, y: a.y - 250 };
      const { differ, still, share } = await dragChecked(a, b, 24);
      check(differ === 0, `${name}: every frame checked while it moves shows what a whole drawing shows`, `  ${differ} frames differ`);
      check(still, `${name}: once it stands still the canvas is exactly a whole drawing`);
      if (name.startsWith("the word search"))
        check(share < 0.5, `${name}: the frames paint ${Math.round(share * 100)} % of the screen on average, not all of it`);
    }
    await fresh();
    for (const st of ["wait 5.5", "tap SetPanel(2)", "wait 0.5", "type nome Ana", "tap JogarQuiz"]) await inspect(st);
    let differ = 0;
    for (let k = 0; k < 8; ++k) { await sleep(350); if (!(await sameAsWhole())) ++differ; }
    check(differ === 0, "the quiz's prize ladder: every frame checked shows what a whole drawing shows", `  ${differ} of 8 differ`);
    await sleep(1500);
    check(await sameAsWhole(true), "the quiz's question waiting: the canvas is exactly a whole drawing");
  }

  // --- 4. touches into a crossword level; the saves survive a reload ---
  await fresh();
  await until("the menu", async () => (await scene()) === "Menu", 10000);
  // The menu left alone: once its entrance is over (on a first visit the welcome's notice and its
  // coins counting up too) the page runs no frames at all; a touch wakes it.
  const counts = async () => (await page.eval(`Module.ccall("bg_frame_counts", "string", [], [])`)).split(" ").map(Number);
  await sleep(4500);
  const [run0, drawn0] = await counts();
  await sleep(1000);
  const [run1, drawn1] = await counts();
  check(run1 === run0 && drawn1 === drawn0, `the idle menu runs no frames (${run1 - run0} run, ${drawn1 - drawn0} drawn in a second)`);
  await touch("SelectGame(1)");
  const [run2, drawn2] = await counts();
  check(run2 > run1 && drawn2 > drawn1, `a touch wakes the page: ${run2 - run1} frames run, ${drawn2 - drawn1} drawn`);
  await sleep(900);   // the level list opens half a second after the card
  await touch("grid/0");
  await until("the crossword", async () => (await scene()) === "Crossword", 5000);
  check(true, "touches on the menu card and the first level open the crossword");
  // A first run starts with the welcome's coins; the level pays its 30 on top.
  const coinsAtStart = Number((await inspect("state")).match(/^moedas (\d+)$/m)[1]);
  const coinsWon = coinsAtStart + 30;
  // A first run: the crossword's how-to-play guide opens over the level; "Entendi" closes it.
  await sleep(700);
  await touch("ComoJogar/card/ComoJogar(false)");
  await sleep(500);
  const level = JSON.parse(fs.readFileSync(path.join(root, "assets/content/crossword.json"), "utf8")).niveis[0];
  const answerOf = async () => {
    const clue = (await inspect("text DicaTxt")).trim();
    const w = level.Letter.find((l) => l.dica.normalize("NFC") === clue.normalize("NFC"));
    if (!w) throw new Error(`no word of level 1 has the clue ${clue}`);
    return { word: w.word, index: level.Letter.indexOf(w) };
  };
  await sleep(500);
  // The first word on the letter keys, by touch: each letter's first key still free.
  const first = await answerOf();
  for (const letter of [...first.word]) {
    const lines = (await inspect("dump gridLetras")).split("\n");
    let key = -1;
    for (let i = 1; i + 1 < lines.length && key < 0; ++i) {
      const m = lines[i].match(/^  #(\d+) /);
      if (m && !/ (disabled|hidden)/.test(lines[i]) && lines[i + 1].includes(`text="${letter}"`)) key = Number(m[1]);
    }
    if (key < 0) throw new Error(`no free key ${letter} on the board`);
    await touch(`gridLetras/#${key}`);
  }
  const solvedKey = `Level 0 Palavra ${first.index}`;
  await until("the solved word saved", async () => (await stored(solvedKey)) === `int:${first.index}`, 5000);
  check(true, `the word ${first.word} tapped on its keys is saved as "${solvedKey}"`);
  // The rest of the level on the keyboard.
  let clue = (await inspect("text DicaTxt")).trim();
  for (let n = 1; n < level.Letter.length; ++n) {
    // The right word's effect, then the next word's clue.
    await until("the next word", async () => (await inspect("text DicaTxt")).trim() !== clue, 8000);
    clue = (await inspect("text DicaTxt")).trim();
    const { word } = await answerOf();
    for (const ch of [...word]) await page.key(ch, ch);
  }
  await until("the open-level key", async () => (await stored("Crossword1")) === "int:1", 8000);
  check(true, 'the level solved: the open-level key "Crossword1" is in the page\'s storage');
  // The level's bonus is the player's as the level is won, and saved at once.
  await until("the coins counted and saved", async () => (await stored("Moedas")) === `int:${coinsWon}`, 8000);
  const before = (await inspect("prefs")).trim();
  await page.reload();
  await page.eval("BibleGames.firstFrame");
  const state = await inspect("state");
  check(new RegExp(`^moedas ${coinsWon}$`, "m").test(state), "after a reload the coins are back", state);
  check((await inspect("prefs")).trim() === before, "after a reload every saved key is back");

  // --- 5. the store's faults ---
  await storeValues({ Moedas: "int:12x", Mudo: "float" });
  await page.reload();
  await page.eval("BibleGames.firstFrame");
  let log = await inspect("log");
  check(/"Moedas" is damaged/.test(log) && /"Mudo" is damaged/.test(log) && /^moedas 0$/m.test(await inspect("state")),
        "damaged saved values are logged and read as missing", log);
  await until("the menu", async () => (await scene()) === "Menu", 10000);
  await page.eval(`Storage.prototype.bgSetItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function () { throw new DOMException("the quota is used up", "QuotaExceededError"); }; 1`);
  await touch("Mutar");
  log = await until("the refused write", async () => {
    const l = await inspect("log");
    return /cannot save/.test(l) ? l : (log += l, false);
  }, 4000).catch(() => log);
  check(/cannot save \(QuotaExceededError/.test(log) && /^mute true$/m.test(await inspect("state")),
        "full storage: the game goes on with the values in memory and says so", log);
  await page.eval("Storage.prototype.setItem = Storage.prototype.bgSetItem; 1");
  await until("the retried write", async () => (await stored("Mudo")) === "int:1", 4000);
  check(/saving again/.test(await inspect("log")), "once the storage takes writes, the waiting values are saved");
  // Storage that refuses to be read at start and opens later: what it holds comes back, and only
  // what the player changed meanwhile is written over it.
  await storeValues({ Moedas: "int:40", Mudo: "int:0" });
  const { identifier } = await page.send("Page.addScriptToEvaluateOnNewDocument", { source: `
    (() => { const real = window.localStorage;
      Object.defineProperty(window, "localStorage", { configurable: true, get() {
        if (!window.bgStorageOpen) throw new DOMException("storage is off", "SecurityError");
        return real; } }); })();` });
  await page.reload();
  await page.eval("BibleGames.firstFrame");
  await until("the menu", async () => (await scene()) === "Menu", 10000);
  check(/^moedas 0$/m.test(await inspect("state")) && /refused/.test(await inspect("log")),
        "storage refused at start: the game plays from memory");
  await touch("Mutar");   // the player's own change while the storage is off: sound off
  await page.eval("window.bgStorageOpen = true; 1");
  await until("the storage read late", async () => /^moedas 40$/m.test(await inspect("state")), 4000).catch(() => false);
  const lateState = await inspect("state");
  check(/^moedas 40$/m.test(lateState) && /^mute true$/m.test(lateState) && (await stored("Moedas")) === "int:40" &&
        (await stored("Mudo")) === "int:1",
        "storage read late: the stored coins come back, the press made meanwhile is saved over the old setting", lateState);
  await page.send("Page.removeScriptToEvaluateOnNewDocument", { identifier });

  // --- 6. two tabs on one storage ---
  {
    const quiz = JSON.parse(fs.readFileSync(path.join(root, "assets/content/quiz.json"), "utf8")).question;
    const nfc = (t) => t.normalize("NFC").trim();
    const run = (p, line) => p.eval(`BibleGames.inspect(${JSON.stringify(line)})`);
    const runAll = async (p, lines) => { let out = ""; for (const l of lines) out += await run(p, l); return out; };
    // A game's how-to-play guide, shown on its first visit, closed.
    const closeGuide = async (p) => {
      if ((await run(p, "expect shown ComoJogar/card")) === "") await runAll(p, ["tap ComoJogar/card/ComoJogar(false)", "wait 0.6"]);
    };
    // A verse level won (+15 coins), in the tab's own game.
    const verse = async (p, level, answer) => {
      await runAll(p, ["tap SelectGame(3)", "wait 0.6", `tap grid/${level}`, "wait 1"]);   // the guide fully open
      await closeGuide(p);
      return runAll(p, [...[...answer].map((c) => `key ${c}`), "wait 3.5", "tap Proximo", "wait 1.2", "tap TopBar/Voltar", "wait 0.5"]);
    };
    // A quiz round: `rungs` right answers (found by the question's text), then the stop.
    const round = async (p, name, rungs) => {
      await runAll(p, ["tap SetPanel(2)", "wait 0.5", `type nome ${name}`, "tap JogarQuiz", "wait 1.2"]);
      await closeGuide(p);
      await run(p, "wait 4");
      for (let r = 0; r < rungs; ++r) {
        const asked = nfc(await run(p, "text PerguntaTxt"));
        const q = quiz.find((x) => nfc(x.pergunta) === asked);
        if (!q) throw new Error(`a question not in the bank: ${JSON.stringify(asked)} in ${await run(p, "scene")}`);
        const right = nfc(q["resp" + q.correta]);
        let letter = null;
        for (const l of "ABCD") if (nfc(await run(p, `text Alternativas/${l}`)) === right) letter = l;
        await runAll(p, [`tap Alternativas/${letter}`, "wait 3", "tap ProximoQuestao", "wait 4"]);
      }
      return runAll(p, ["tap Desistir", "wait 0.3", "tap painelParar/card/Desistir", "wait 3", "tap ProximoQuestao", "wait 1", "tap Fechar", "wait 1", "scene"]);
    };
    const names = async (p) => {
      let out = "";
      for (let i = 0; i < 5; ++i) out += ((await storedIn(p, "NomeRank" + i)) || "") + " ";
      return out;
    };
    // Saves of an older version of the game: one entry a key.
    await page.eval(`localStorage.clear(); localStorage.setItem("JogosBiblicos:Moedas", "int:100");
      localStorage.setItem("JogosBiblicos:NivelComplete1", "int:1"); 1`);
    await page.reload();
    await page.eval("BibleGames.firstFrame");
    const other = await browser.newPage();
    await other.phone(360, 800, 3);
    await other.goto(url);
    await other.eval("BibleGames.firstFrame");
    await Promise.all([run(page, "wait 5.5"), run(other, "wait 5.5")]);
    check(/^moedas 100$/m.test(await run(page, "state")) && /^moedas 100$/m.test(await run(other, "state")),
          "saves of the older layout (one entry a key) are read by both tabs");
    // Both tabs at once: a verse level each, then a quiz round each.
    await Promise.all([verse(page, 0, "DEUS"), verse(other, 1, "AMOU")]);
    const rounds = await Promise.all([round(page, "ANA", 2), round(other, "BIA", 3)]);
    await sleep(300);
    await Promise.all([run(page, "frames 2"), run(other, "frames 2")]);
    const both = [await run(page, "state"), await run(other, "state")];
    check(both.every((st) => /^moedas 130$/m.test(st)) && (await stored("Moedas")) === "int:130",
          "two tabs each winning a verse level at once: 100 + 15 + 15 = 130 in storage and in both tabs",
          both.join("\n") + `stored ${await stored("Moedas")}`);
    const ranked = await names(page);
    check(/ANA/.test(ranked) && /BIA/.test(ranked) && (await names(other)) === ranked,
          "two tabs each entering the ranking at once: both names are kept, and both tabs read them", ranked + rounds.join(""));
    check((await run(other, "text moedasTxt")).trim() === "130" && (await run(page, "text moedasTxt")).trim() === "130",
          "each tab's coin label shows what the other won");
    check(await page.eval(`Object.keys(localStorage).filter((k) => k.startsWith("JogosBiblicos:")).length === 0`),
          "the older layout's entries are gone once the one entry holds them");
    // Two writes in the same moment: the other tab's, made without seeing this tab's, covers it
    // over; this tab finds its write missing from the entry and makes it again on top.
    const seenBefore = JSON.parse(await page.eval(`localStorage.getItem("JogosBiblicos")`));
    await run(page, "tap Mutar");
    const mutedNow = /^mute true$/m.test(await run(page, "state")) ? "int:1" : "int:0";
    seenBefore.values.Moedas = "int:145";
    seenBefore.writes.push("other-tab-1");
    await other.eval(`localStorage.setItem("JogosBiblicos", ${JSON.stringify(JSON.stringify(seenBefore))}); 1`);
    await sleep(300);
    await run(page, "frames 2");
    const healed = [await stored("Mudo"), await stored("Moedas"), (await run(page, "state")).match(/moedas \d+/)?.[0]].join(" ");
    check(healed === `${mutedNow} int:145 moedas 145`,
          "a write another tab covered over in the same moment is made again on top of the other tab's", healed);
    await other.send("Page.close").catch(() => {});
    // Full storage: a ranking entered while nothing more fits leaves the stored entry whole.
    await storeValues({ NomeRank0: "string:VELHO", ScoreRank0: "float:500", NomeRank1: "string:B", ScoreRank1: "float:400" });
    await page.reload();
    await page.eval("BibleGames.firstFrame");
    await run(page, "wait 5.5");
    const entryBefore = await page.eval(`localStorage.getItem("JogosBiblicos")`);
    await page.eval(`(() => { const used = () => { let n = 0; for (let i = 0; i < localStorage.length; ++i) {
        const k = localStorage.key(i); n += k.length + localStorage.getItem(k).length; } return n; };
      const quota = used() + 8;
      Storage.prototype.bgSetItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function (k, v) {
        const old = this.getItem(k);
        if (used() - (old === null ? 0 : k.length + old.length) + k.length + String(v).length > quota)
          throw new DOMException("the quota is used up", "QuotaExceededError");
        return this.bgSetItem(k, v); }; })(); 1`);
    await round(page, "NOVO", 2);
    await run(page, "frames 2");
    check((await page.eval(`localStorage.getItem("JogosBiblicos")`)) === entryBefore,
          "full storage: a ranking entered meanwhile leaves the stored entry as it was (no torn ranking)");
    await page.eval("Storage.prototype.setItem = Storage.prototype.bgSetItem; 1");
    await sleep(1200);
    await run(page, "frames 2");
    const after = [await stored("NomeRank0"), await stored("ScoreRank0"), await stored("NomeRank1"), await stored("ScoreRank1"),
                   await stored("NomeRank2"), await stored("ScoreRank2")].join(" ");
    check(after === "string:NOVO float:1000 string:VELHO float:500 string:B float:400",
          "once the storage takes writes again, the whole ranking is saved at once", after);
  }

  // --- 10. installing: the manifest's icons and screenshot; one history entry whatever the reloads ---
  {
    const pngSize = (b) => (b.length > 24 && b.toString("latin1", 1, 4) === "PNG" ? `${b.readUInt32BE(16)}x${b.readUInt32BE(20)}` : "not a PNG");
    const manifest = JSON.parse(fs.readFileSync(path.join(site, "manifest.webmanifest"), "utf8"));
    const served = async (src) => {
      const r = await fetch(new URL(src, url));
      return r.ok ? Buffer.from(await r.arrayBuffer()) : Buffer.alloc(0);
    };
    const wrong = [];
    for (const entry of [...manifest.icons, ...(manifest.screenshots || [])]) {
      if (entry.type !== "image/png") continue;
      const size = pngSize(await served(entry.src));
      if (size !== entry.sizes) wrong.push(`${entry.src}: ${size}, the manifest says ${entry.sizes}`);
    }
    const has = (sizes, purpose) => manifest.icons.some((i) => i.sizes === sizes && i.type === "image/png" && (i.purpose || "any").split(" ").includes(purpose));
    check(wrong.length === 0 && has("192x192", "any") && has("512x512", "any") && manifest.icons.some((i) => /maskable/.test(i.purpose || "")) &&
          manifest.id && manifest.description && manifest.screenshots?.length > 0,
          "the manifest: an id, a description, a screenshot, PNG icons of 192 and 512 pixels and a maskable one, each as large as it says",
          wrong.join("\n"));
    const entries = await page.eval("history.length");
    for (let k = 0; k < 3; ++k) { await page.reload(); await page.eval("BibleGames.firstFrame"); }
    check((await page.eval("history.length")) === entries, `three reloads keep the page's history at ${entries} entries`);
    await until("the menu", async () => (await scene()) === "Menu", 10000).catch(() => {});
    await inspect("tap Exit(true)");
    await inspect("wait 0.6");
    await inspect("tap Sair");
    const left = await until("the page left", () => page.eval("location.href").then((h) => !h.startsWith(url) ? h : null).catch(() => null), 5000).catch(() => null);
    check(left !== null, `"Sair" after reloads leaves the game's page (for ${left}), not for an older entry of its own`);
    await page.goto(url);
    await page.eval("BibleGames.firstFrame");
  }

  // --- 7. offline ---
  await until("the offline cache", () => page.eval("navigator.serviceWorker.controller !== null"), 10000);
  server.closeAllConnections();
  await new Promise((r) => server.close(r));
  await page.reload();
  await page.eval("BibleGames.firstFrame");
  await until("the menu", async () => (await scene()) === "Menu", 10000);
  check(true, "with the server stopped, a reload starts the game and reaches the menu");

  const errors = page.console.filter((l) => /^exception:|Aborted|RuntimeError/.test(l));
  check(errors.length === 0, "the page logged no errors", errors.join("\n"));
} catch (e) {
  check(false, "the browser tests ran to the end", String(e.stack || e));
} finally {
  await browser.close();
  server.closeAllConnections?.();
  server.close();
}
process.exit(failures ? 1 : 0);
