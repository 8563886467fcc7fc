// The browser build's figures, in headless Chromium (run by scripts/bench):
//   node bench/web_bench.mjs SITE_DIR
// Prints "web NAME VALUE" lines: the time from navigation to the first drawn frame and to the
// menu's first frame (which comes after the start-up screen's five seconds), on a first visit
// and with the offline cache, and what a menu frame costs to draw in the page (the calls alone,
// and with the canvas rasterising each frame), at 450 x 800 pixels (the window's size, as the
// native benchmark draws it) and at a phone's 1080 x 2400 (360 x 800 at ratio 3).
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

const server = await serve(site, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await Browser.launch();
try {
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
} finally {
  await browser.close();
  server.close();
}
