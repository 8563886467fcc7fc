// What the page tests share: the site served on a free port, headless Chromium with one page of
// the game at a phone's size (360 x 800, ratio 3) that has started, the page's script inspector,
// and a wait for a condition.
import { Browser } from "./cdp.mjs";
import { serve } from "../../tools/web/serve.mjs";

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The served site, the browser and its first page of the game; `inspect` runs one script line in
// the page and gives its output; `scene` is the active scene's name.
export async function openGame(site) {
  const server = await serve(site, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await Browser.launch();
  const page = await browser.newPage();
  await page.phone(360, 800, 3);
  await page.goto(url);
  await page.eval("BibleGames.ready");
  const inspect = (line) => page.eval(`BibleGames.inspect(${JSON.stringify(line)})`);
  const scene = async () => (await inspect("scene")).trim();
  return { server, url, browser, page, inspect, scene };
}

// Waits until fn() gives a true value and returns it; throws "timed out waiting for WHAT" after ms.
// With `retry`, a rejected fn() counts as not yet (the page may be between scenes).
export async function until(what, fn, ms = 20000, { retry = false } = {}) {
  const end = Date.now() + ms;
  for (;;) {
    const v = retry ? await fn().catch(() => undefined) : await fn();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(50);
  }
}
