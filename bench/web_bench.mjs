// The browser build's figures, in headless Chromium (run by scripts/bench):
//   node bench/web_bench.mjs SITE_DIR
// Prints "web NAME VALUE" lines: the time from navigation to the first drawn frame and to the
// menu's first frame (which comes after the start-up screen's five seconds), on a first visit
// and with the offline cache, and what a menu frame costs to draw in the page (the calls alone,
// and with the canvas rasterising each frame), at 450 x 800 pixels (the window's size, as the
// native benchmark draws it) and at a phone's 1080 x 2400 (360 x 800 at ratio 3).
// Then a phone on a slow mobile network (1.6 Mbps, 150 ms latency, CPU 4x slower), first visit:
// the first contentful paint (the loading screen), the menu usable (a player tapping the start-up
// screen every quarter second until the menu shows), what moved (bytes, requests); the frames of
// the busiest scenes at 4x and 6x CPU (the level list dragged, the word search dragged, the quiz's
// prize ladder): median and 95th percentile of the time between frames, and the share of frames
// dropped (missing the 16.7 ms budget); and the CPU the idle menu costs against a blank page.
//   BG_BENCH_ONLY=slow|frames|idle runs only that part.
import { Browser } from "../tests/web/cdp.mjs";
import { serve } from "../tools/web/serve.mjs";

const site = process.argv[2];
if (!site) {
  console.error("usage: node bench/web_bench.mjs SITE_DIR");
  process.exit(2);
}
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const out = (name, value) => console.log(`web ${name} ${Number(value).toFixed(3)}`);

const only = process.env.BG_BENCH_ONLY || "";
const part = (name) => !only || only.split(",").includes(name);
const server = await serve(site, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await Browser.launch();
try {
  if (!only) await fastFigures();
  if (part("slow")) await slowStart();
  if (part("frames")) await sceneFrames();
  if (part("idle")) await idleCpu();
} finally {
  await browser.close();
  server.close();
}

async function fastFigures() {
  // First visits, each in a context of its own; then visits served by the offline cache.
  const cold = [], coldMenu = [], warm = [];
  for (let i = 0; i < 5; ++i) {
    const page = await browser.newPage(true);
    await page.phone(360, 800, 3);
    await page.goto(url);
    cold.push(await page.eval("BibleGames.firstFrame"));
    coldMenu.push(await page.eval("BibleGames.menuFrame"));
    if (i === 0) {
      await page.until("navigator.serviceWorker.controller !== null");
      for (let k = 0; k < 5; ++k) {
        await page.reload();
        warm.push(await page.eval("BibleGames.firstFrame"));
      }
    }
    await browser.send("Target.closeTarget", { targetId: page.targetId });
  }
  out("first-frame-ms", median(cold));
  out("menu-frame-ms", median(coldMenu));
  out("first-frame-cached-ms", median(warm));

  // Menu frames: the main menu, and (as the native render benchmark draws it) complete-the-verse's
  // full level list with every level open.
  const page = await browser.newPage(true);
  for (const [w, h, ratio, name] of [[450, 800, 1, "450x800"], [360, 800, 3, "1080x2400"]]) {
    await page.send("Emulation.setDeviceMetricsOverride", { width: w, height: h, deviceScaleFactor: ratio, mobile: ratio > 1 });
    await page.goto(url);
    await page.eval(`for (let k = 1; k < 90; ++k) localStorage.setItem("JogosBiblicos:NivelComplete" + k, "int:" + k); 1`);
    await page.reload();
    await page.eval("BibleGames.ready");
    await page.eval("BibleGames.inspect('wait 5.5')");
    for (const [state, steps] of [["menu", []], ["levels", ["tap SelectGame(3)", "wait 1"]]]) {
      for (const s of steps) await page.eval(`BibleGames.inspect(${JSON.stringify(s)})`);
      await sleep(500);
      await page.eval("BibleGames.timeDraws(30, true)");   // warm the caches
      out(`${state}-draw-ms-${name}`, await page.eval("BibleGames.timeDraws(300, false)"));
      out(`${state}-frame-ms-${name}`, await page.eval("BibleGames.timeDraws(300, true)"));
    }
  }
  await browser.send("Target.closeTarget", { targetId: page.targetId });
}

// A phone's first visit on a slow mobile network.
async function slowStart() {
  const fcp = [], menu = [], bytes = [], requests = [];
  for (let i = 0; i < Number(process.env.BG_BENCH_SLOW_RUNS || 3); ++i) {
    const page = await browser.newPage(true);
    await page.phone(360, 800, 3);
    await page.send("Network.enable");
    await page.send("Network.emulateNetworkConditions",
                    { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 });
    await page.send("Emulation.setCPUThrottlingRate", { rate: 4 });
    let moved = 0, count = 0;
    const off = browser.listen((msg) => {
      if (msg.sessionId !== page.sessionId) return;
      if (msg.method === "Network.requestWillBeSent") ++count;
      if (msg.method === "Network.loadingFinished") moved += msg.params.encodedDataLength;
    });
    await page.send("Page.navigate", { url });
    // The player taps the start-up screen until the menu shows.
    let shownAt;
    const end = Date.now() + 60000;
    while (Date.now() < end) {
      shownAt = await page.eval("window.BibleGames && Promise.race([BibleGames.menuFrame, new Promise((r) => setTimeout(r, 10, 0))])")
        .catch(() => undefined);
      if (shownAt) break;
      await page.tap(180, 215).catch(() => {});   // the title, on the start-up screen and on the menu
      await sleep(250);
    }
    fcp.push(await page.eval(`new Promise((r) => { const f = () => { const e = performance.getEntriesByName("first-contentful-paint")[0];
                                                                      e ? r(e.startTime) : setTimeout(f, 50); }; f(); })`));
    menu.push(shownAt || NaN);
    await sleep(500);
    off();
    bytes.push(moved);
    requests.push(count);
    await browser.send("Target.closeTarget", { targetId: page.targetId });
  }
  out("slow-first-paint-ms", median(fcp));
  out("slow-menu-usable-ms", median(menu));
  out("slow-bytes", median(bytes));
  out("slow-requests", median(requests));
}

// The frames of the busiest scenes at a CPU `rate` times slower. Each scene is set up with the
// script commands (which run the game's frames at once), then played for a few seconds with touches
// while the page's frames are recorded.
async function sceneFrames() {
  const page = await browser.newPage(true);
  await page.phone(360, 800, 3);
  await page.goto(url);
  await page.eval(`for (let k = 1; k < 90; ++k) localStorage.setItem("JogosBiblicos:NivelComplete" + k, "int:" + k); 1`);
  const inspect = (line) => page.eval(`BibleGames.inspect(${JSON.stringify(line)})`);
  const centre = async (p) => {
    const m = (await inspect(`dump ${p}`)).split("\n")[0].match(/rect=([-\d.]+),([-\d.]+),([-\d.]+),([-\d.]+)/);
    const [x, y, w, h] = m.slice(1).map(Number);
    return page.eval(`BibleGames.toPage(${x + w / 2}, ${y + h / 2})`);
  };
  const drag = async (from, to, steps) => {
    await page.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: from.x, y: from.y, id: 1 }] });
    for (let k = 1; k <= steps; ++k) {
      const f = k / steps;
      await page.send("Input.dispatchTouchEvent",
                      { type: "touchMove", touchPoints: [{ x: from.x + (to.x - from.x) * f, y: from.y + (to.y - from.y) * f, id: 1 }] });
      await sleep(16);
    }
    await page.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  };
  const scenes = [
    ["levels", ["tap SelectGame(3)", "wait 1"], async () => {
      for (let k = 0; k < 3; ++k) {
        await drag({ x: 180, y: 650 }, { x: 180, y: 250 }, 40);
        await drag({ x: 180, y: 250 }, { x: 180, y: 650 }, 40);
      }
    }],
    ["wordsearch", ["tap CarregaCena(WordSearch)", "wait 1", "tap Jogar", "wait 1"], async () => {
      const a = await centre("grid/0"), b = await centre("grid/11");
      for (let k = 0; k < 3; ++k) { await drag(a, b, 40); await drag(b, a, 40); }
    }],
    ["ladder", ["tap SetPanel(2)", "wait 0.5", "type nome Ana", "tap JogarQuiz"], async () => { await sleep(3800); }],
  ];
  for (const rate of [4, 6]) {
    for (const [name, steps, play] of scenes) {
      await page.send("Emulation.setCPUThrottlingRate", { rate: 1 });
      await page.reload();
      await page.eval("BibleGames.ready");
      await inspect("wait 5.5");
      for (const s of steps) await inspect(s);
      await sleep(300);
      await page.send("Emulation.setCPUThrottlingRate", { rate });
      await sleep(300);
      await page.eval(`window.bgBenchFrames = []; window.bgBenchOn = true;
        (function f(t) { bgBenchFrames.push(t); if (bgBenchOn) requestAnimationFrame(f); })(performance.now()); 1`);
      await play();
      const t = await page.eval("bgBenchOn = false; bgBenchFrames");
      const gaps = t.slice(2).map((v, k) => v - t[k + 1]);
      const frame = 1000 / 60;
      const dropped = gaps.reduce((n, g) => n + Math.max(0, Math.round(g / frame) - 1), 0);
      const sorted = [...gaps].sort((a, b) => a - b);
      out(`frames-${name}-${rate}x-median-ms`, median(gaps));
      out(`frames-${name}-${rate}x-p95-ms`, sorted[Math.floor(sorted.length * 0.95)]);
      out(`frames-${name}-${rate}x-dropped-pct`, (100 * dropped) / (gaps.length + dropped));
    }
  }
  await page.send("Emulation.setCPUThrottlingRate", { rate: 1 });
  await browser.send("Target.closeTarget", { targetId: page.targetId });
}

// The main thread's busy time over 10 s: the menu left alone, and a blank page.
async function idleCpu() {
  const page = await browser.newPage(true);
  await page.phone(360, 800, 3);
  await page.send("Performance.enable");
  const busy = async () => {
    const before = (await page.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
    await sleep(10000);
    const after = (await page.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
    return (after - before) * 1000;
  };
  await page.goto(url);
  await page.eval("BibleGames.menuFrame");
  await sleep(1000);
  out("idle-menu-cpu-ms-per-10s", await busy());
  await page.goto("data:text/html,<title>blank</title>");
  await sleep(500);
  out("idle-blank-cpu-ms-per-10s", await busy());
  await browser.send("Target.closeTarget", { targetId: page.targetId });
}
