// Lighthouse's accessibility audit of the page in headless Chromium, on the screens a player
// reads: the menu, the level list, a quiz question and a crossword level (run by
// scripts/bench --lighthouse, which installs Lighthouse from npm outside the checkout):
//   NODE_PATH=<folder with lighthouse and puppeteer-core> node bench/lighthouse.mjs URL CHROMIUM
// Prints each screen's score and every audit that did not pass; exits 1 when a score is under 100.
import { createRequire } from "node:module";
import path from "node:path";

const [url, chromium] = process.argv.slice(2);
const require = createRequire(path.join(process.env.NODE_PATH ?? ".", "x.js"));
const lighthouse = await import(require.resolve("lighthouse"));
const puppeteer = require("puppeteer-core");
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const browser = await puppeteer.launch({ executablePath: chromium, headless: "new", args: ["--no-sandbox"] });
let worst = 1;
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 360, height: 800, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await page.goto(url, { waitUntil: "load" });
  await page.evaluate(() => BibleGames.menuFrame);
  const inspect = (line) => page.evaluate((l) => BibleGames.inspect(l), line);
  const screens = [
    ["menu", []],
    ["level list", ["tap SelectGame(1)", "wait 1"]],
    ["crossword", ["tap 0", "wait 1"]],
    ["quiz question", ["tap Voltar", "wait 1", "tap SetPanel(0)", "wait 0.5", "tap SetPanel(2)", "wait 0.5",
                       "type nome Ana", "tap JogarQuiz", "wait 4"]],
  ];
  for (const [name, steps] of screens) {
    for (const s of steps) await inspect(s);
    await sleep(700);
    const result = await lighthouse.snapshot(page, { config: { extends: "lighthouse:default",
      settings: { onlyCategories: ["accessibility"] } } });
    const lhr = result.lhr;
    const score = lhr.categories.accessibility.score;
    worst = Math.min(worst, score ?? 0);
    console.log(`lighthouse accessibility ${name}: ${Math.round((score ?? 0) * 100)}`);
    for (const ref of lhr.categories.accessibility.auditRefs) {
      const a = lhr.audits[ref.id];
      if (a.score !== null && a.score < 1)
        console.log(`  ${ref.id}: ${a.title}` +
                    (a.details?.items ?? []).slice(0, 3).map((i) => `\n    ${i.node?.snippet ?? ""}`).join(""));
    }
  }
} finally {
  await browser.close();
}
process.exit(worst < 1 ? 1 : 0);
