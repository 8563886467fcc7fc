// What a screen reader and the keyboard alone get of the page, in headless Chromium (run by
// scripts/test --web):
//   node tests/web/access_test.mjs --site build-web/site
// 1. The menu's accessibility tree lists the five games as buttons; the canvas is not in it and
//    the page's text field has its name.
// 2. A quiz question: the question and its four answers are in the tree; the right answer's
//    button, pressed through the DOM, answers it, and the page says the result.
//    The rest of the round through the tree alone, to the top prize; a verse level by its letter
//    buttons, the verse read with its blank as "lacuna".
// 3. A crossword level from the menu with the keyboard alone: Tab and Enter to the game and its
//    level, the words typed, the level passed.
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { openGame, sleep, until as waitFor } from "./game_page.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const args = process.argv.slice(2);
const opt = (name, def) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : def; };
const site = path.resolve(root, opt("--site", "build-web/site"));
const content = (f) => JSON.parse(fs.readFileSync(path.join(root, "assets/content", f), "utf8"));

let failures = 0;
function check(ok, what, detail = "") {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}${ok || !detail ? "" : "\n" + detail}`);
  if (!ok) ++failures;
}

// The accessibility tree's nodes that a screen reader reads: role and name.
async function axNodes(page) {
  const { nodes } = await page.send("Accessibility.getFullAXTree");
  return nodes.filter((n) => !n.ignored).map((n) => ({ role: n.role?.value ?? "", name: n.name?.value ?? "" }));
}
const buttons = (nodes) => nodes.filter((n) => n.role === "button").map((n) => n.name);

const { server, browser, page, inspect, scene } = await openGame(site);
try {
  await page.send("Accessibility.enable");
  const until = (what, fn, ms = 15000) => waitFor(what, fn, ms, { retry: true });
  const fresh = async () => {
    // A new player who has seen each game's how-to-play guide (and the welcome) already: the guides
    // have tests of their own, and here each game starts at once.
    await page.eval(`localStorage.clear();
      for (const s of ["Quiz", "Crossword", "WordSearch", "Complete", "TypeShift"])
        localStorage.setItem("JogosBiblicos:ComoJogar" + s, "int:1");
      localStorage.setItem("JogosBiblicos:BoasVindas", "int:1"); 1`);
    await page.reload();
    await page.eval("BibleGames.firstFrame");
    await until("the menu", async () => (await scene()) === "Menu");
    await sleep(500);
  };
  // Real key presses, as a keyboard sends them to the page.
  const CODES = { Enter: 13, Tab: 9, " ": 32, ArrowUp: 38, ArrowDown: 40, ArrowLeft: 37, ArrowRight: 39 };
  const press = async (key, text) => {
    const code = CODES[key] ?? key.toUpperCase().charCodeAt(0);
    const base = { key, windowsVirtualKeyCode: code, nativeVirtualKeyCode: code };
    await page.send("Input.dispatchKeyEvent", { type: "keyDown", ...base, text: key === "Enter" ? "\r" : text });
    await page.send("Input.dispatchKeyEvent", { type: "keyUp", ...base });
    await sleep(60);
  };
  const tabTo = async (name, most = 60) => {
    for (let i = 0; i < most; ++i) {
      await press("Tab");
      const at = await page.eval("document.activeElement && document.activeElement.textContent");
      if (at && at.startsWith(name)) return true;
    }
    return false;
  };

  // --- 1. the menu ---
  await fresh();
  let nodes = await until("the menu's buttons", async () => { const n = await axNodes(page); return buttons(n).length >= 5 && n; });
  const games = ["Quiz Bíblico", "Palavras Cruzadas", "Caça-Palavras", "Complete o Versículo", "Letras em Colunas"];
  const names = buttons(nodes);
  check(games.every((g) => names.some((n) => n.startsWith(g))), "the menu's tree lists the five games as buttons",
        names.join(" | "));
  check(names.includes("Som ligado") && names.includes("Sair do jogo"), "the icon buttons have names", names.join(" | "));
  check(!nodes.some((n) => n.role === "textbox" && !n.name), "no unnamed text box in the tree",
        JSON.stringify(nodes.filter((n) => n.role === "textbox")));

  // --- 2. a quiz question answered through its button ---
  for (const s of ["tap SetPanel(2)", "wait 0.5", "type nome Ana", "tap JogarQuiz", "wait 4"]) await inspect(s);
  await until("the quiz", async () => (await scene()) === "Quiz");
  const bank = content("quiz.json").question;
  const question = await until("a question", async () => {
    const t = (await inspect("text PerguntaTxt")).trim();
    return t && bank.find((q) => q.pergunta === t);
  });
  nodes = await until("the question in the tree", async () => {
    const n = await axNodes(page);
    return n.some((x) => x.name === question.pergunta) && n;
  });
  // The options come in a new order each time: each answer under some letter.
  const shownAs = (text) => (b) => /^[ABCD]: /.test(b) && b.slice(3) === text;
  const answers = ["A", "B", "C", "D"].map((l) => question["resp" + l]);
  check(answers.every((a) => buttons(nodes).some(shownAs(a))), "the question and its four answers are in the tree",
        buttons(nodes).join(" | "));
  // The right answer's button, whatever letter it is shown under, pressed through the DOM.
  const clickAnswer = (q) => page.eval(`(() => { const t = ${JSON.stringify(q["resp" + q.correta])};
    const b = [...document.querySelectorAll("#access button")].find((e) => /^[ABCD]: /.test(e.textContent) &&
      e.textContent.slice(3) === t && e.getAttribute("aria-disabled") !== "true");
    if (b) b.click(); return !!b; })()`);
  await clickAnswer(question);
  const said = await until("the result said", async () => {
    const t = await page.eval(`document.getElementById("said").textContent + " " + document.getElementById("alert").textContent`);
    return /Acertou/.test(t) && t;
  }, 8000).catch(() => "");
  check(/Acertou/.test(said), "pressing the right answer's button answers it; the live region says so", said);
  check(/Acertou/.test(await inspect("text InfoTxt")), "the game took the answer");

  // The rest of the round through the tree alone: each question read from it, its right answer's
  // button clicked, then the answer panel's "Próxima pergunta", up to the end of the round.
  const click = (name) => page.eval(`(() => { const b = [...document.querySelectorAll("#access button")]
    .find((e) => e.textContent === ${JSON.stringify(name)} && e.getAttribute("aria-disabled") !== "true");
    if (b) b.click(); return !!b; })()`);
  let answered = 1, last = question.pergunta;
  for (let q = 2; q <= 15; ++q) {
    // "Próxima pergunta" once the answer panel takes presses; then the next question in the tree.
    const next = await until(`question ${q} in the tree`, async () => {
      await click("Próxima pergunta");
      const n = await axNodes(page);
      const shown = bank.find((x) => x.pergunta !== last && n.some((y) => y.name === x.pergunta));
      return shown && buttons(n).some((b) => b.startsWith("A: ")) && shown;
    }, 15000).catch(() => null);
    if (!next) break;
    last = next.pergunta;
    if (!await until("the right answer", () => clickAnswer(next), 8000).catch(() => false)) break;
    ++answered;
  }
  const end = await until("the end of the round", async () => {
    await click("Conferir prêmio");
    return buttons(await axNodes(page)).includes("Jogar de novo");
  }, 15000)
    .catch(() => false);
  check(answered === 15 && end, `a whole quiz round through the tree alone (${answered} questions answered)`,
        buttons(await axNodes(page)).join(" | ") + "\n" + (await inspect("access")));
  const prize = await inspect("text Premio");
  check(/1\.000\.000|MILH/.test(prize), "the round ends with the top prize", prize);

  // --- a verse level through the tree: the letter buttons of the answer clicked in turn ---
  await fresh();
  for (const s of ["tap SelectGame(3)", "wait 1", "tap 0", "wait 2"]) await inspect(s);
  await until("the verse game", async () => (await scene()) === "Complete");
  // The page's mirror follows the scene on its next frame.
  const verseTree = await until("the verse in the tree", async () => {
    const n = await axNodes(page);
    return n.some((x) => /lacuna/.test(x.name)) && n;
  }, 5000).catch(async () => axNodes(page));
  check(verseTree.some((n) => /lacuna/.test(n.name)), "the verse is read with its blank as lacuna",
        verseTree.filter((n) => n.role === "paragraph" || n.role === "StaticText").map((n) => n.name).join(" | "));
  const answer = content("verses.json").palavraDoNivel[0].toUpperCase();
  let typed = true;
  for (const ch of answer) {
    typed = typed && await until(`the key ${ch}`, () => click(`letra ${ch}`), 3000).catch(() => false);
    await sleep(150);
  }
  const won = await until("the verse level passed", async () => /Win=true/.test(await inspect("dump painelAcertou")), 8000)
    .catch(() => false);
  check(typed && won, "a verse level solved by pressing its letter buttons in the tree");

  // --- 3. a crossword level by the keyboard alone ---
  await fresh();
  await page.eval("document.activeElement && document.activeElement.blur()");
  check(await tabTo("Palavras Cruzadas, Descubra"), "Tab reaches the crossword's card");
  await press("Enter");
  await until("the level list", async () => /Nível 1, aberto/.test(await page.eval("document.getElementById('access').textContent")));
  check(await tabTo("Nível 1,"), "Tab reaches the first level");
  await press("Enter");
  await until("the crossword", async () => (await scene()) === "Crossword");
  await sleep(800);
  const level = content("crossword.json").niveis[0].Letter;
  for (let w = 0; w < level.length && (await scene()) === "Crossword"; ++w) {
    const clue = (await inspect("text DicaTxt")).trim();
    const word = level.find((l) => l.dica === clue);
    if (!word) break;
    for (const ch of word.word) await press(ch, ch);
    await sleep(2500);
  }
  const passed = await until("the level passed", async () => /Win=true/.test(await inspect("dump painelPassou")), 8000)
    .catch(() => false);
  check(passed, "the crossword's first level is solved by the keyboard alone");
  const tree = await axNodes(page);
  check(buttons(tree).includes("Continuar"), "the level-passed panel's controls are what the tree offers",
        buttons(tree).join(" | "));
} finally {
  await browser.close();
  server.close();
}
console.log(failures ? `${failures} failed` : "all passed");
process.exit(failures ? 1 : 0);
