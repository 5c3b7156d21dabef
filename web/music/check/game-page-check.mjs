// The game's own page in Debian's headless Chromium: the game starts its music as it does
// natively (init, the title tune, play), and the page's player stays silent, its tune held at
// the beginning, until the first click or key; then the AudioWorklet's output moves, until Esc
// ends the session and the music with it. Every file comes from the page's own folder, served
// here on 127.0.0.1; what it took is summed up, as sent and as a server's gzip would send it.
// Each gesture gets a fresh page.
//   node game-page-check.mjs WEB_BUILD_DIR
import { createServer } from "node:http";
import { existsSync, readFileSync, statSync } from "node:fs";
import { extname, join, normalize } from "node:path";
import { gzipSync } from "node:zlib";
import puppeteer from "puppeteer-core";

const [folder] = process.argv.slice(2);
const CHROMIUM = process.env.ORVO_CHROMIUM ?? "/usr/bin/chromium";
const HELD_MS = 1500; // how long the page runs before the gesture, to see that nothing moves
const GESTURES = [
  { name: "click", give: (page) => page.mouse.click(512, 384) },
  { name: "key", give: (page) => page.keyboard.press("KeyM") },
];

const TYPES = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };
let served = new Map(); // path: [bytes, gzipped], for the page loaded last
const server = createServer((request, response) => {
  const path = new URL(request.url, "http://localhost").pathname;
  const file = join(folder, normalize(path === "/" ? "/index.html" : path));
  if (!existsSync(file) || !statSync(file).isFile()) {
    response.writeHead(404).end();
    return;
  }
  const body = readFileSync(file);
  served.set(path, [body.length, gzipSync(body, { level: 6 }).length]);
  response.writeHead(200, { "Content-Type": TYPES[extname(file)] ?? "application/octet-stream" }).end(body);
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const address = `http://127.0.0.1:${server.address().port}/`;

const browser = await puppeteer.launch({
  executablePath: CHROMIUM,
  headless: true,
  args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
});

// One load of the page: what failed (null when nothing did), what the page said, the figures.
async function playAfter(gesture) {
  let failed = null;
  const fail = (why) => (failed ??= why);
  const said = [];
  const page = await browser.newPage();
  try {
    await page.setViewport({ width: 1024, height: 768 });
    const origin = new URL(address).origin;
    const elsewhere = [];
    served = new Map();
    page.on("request", (r) => {
      const url = r.url();
      if (!url.startsWith(origin) && !url.startsWith("data:") && !url.startsWith("blob:")) elsewhere.push(url);
    });
    page.on("console", (message) => said.push(message.text()));
    page.on("pageerror", (error) => fail(`page error: ${error.message}`));
    // Puppeteer's own evaluate runs as a user gesture, which would let sound start before any
    // click; the page is asked through the protocol's plain evaluate instead.
    const cdp = await page.createCDPSession();
    const ask = async (expression) => {
      const { result, exceptionDetails } = await cdp.send("Runtime.evaluate", {
        expression,
        returnByValue: true,
        awaitPromise: true,
      });
      if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.text}`);
      return result.value;
    };
    const until = async (expression, timeoutMs) => {
      for (const end = Date.now() + timeoutMs; !(await ask(expression)); ) {
        if (Date.now() > end) throw new Error(`waited ${timeoutMs} ms for ${expression}`);
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
    };
    const status = "Module.music.player.status()";
    // The turns of the game's loop the page has counted (at the display's blank, and at once).
    const turns = "((globalThis.Module?.loopTurns?.[0] ?? 0) + (globalThis.Module?.loopTurns?.[1] ?? 0))";
    await page.goto(address, { waitUntil: "load" });
    await until(`${turns} > 0`, 60000);
    // The game made its player and asked for its tune; no gesture has come.
    await until("!!globalThis.Module?.music?.player", 10000);
    if (!(await ask("Module.music.player.ready"))) fail("the page's synthesiser or soundfont did not load");
    await new Promise((resolve) => setTimeout(resolve, HELD_MS));
    const before = await ask(status);
    if (before.audio === "running") fail("the sound started before any click or key");
    if (before.frame !== 0 || before.peak !== 0) fail(`the tune moved before the gesture (${JSON.stringify(before)})`);
    if (!before.playing) fail("the game did not ask for its tune");
    const framesBefore = await ask(turns);

    await gesture.give(page);
    await until(`${status}.audio === "running"`, 5000);
    await until(`${status}.frame > 2 * ${status}.sampleRate`, 15000);
    const after = await ask(status);
    if (!(after.peak > 0.01)) fail(`the tune is silent after the ${gesture.name} (peak ${after.peak})`);
    // The game kept drawing while its music loaded and started.
    const framesAfter = await ask(turns);
    if (!(framesAfter > framesBefore)) fail("the game stopped drawing");
    if (said.some((line) => /without music/.test(line))) fail("the game went without music");
    // Esc ends the session: the game stops and unloads its tune and closes its music, and the
    // page's player and its audio go with it.
    await ask("globalThis.checkedPlayer = Module.music.player, true");
    await page.keyboard.press("Escape");
    try {
      await until("!Module.music.player && checkedPlayer.status().audio === 'closed'", 5000);
    } catch {
      fail(`the music outlived the session (${JSON.stringify(await ask("checkedPlayer.status()"))})`);
    }
    if (elsewhere.length) fail(`the page fetched from elsewhere: ${elsewhere.join(" ")}`);
    const download = { files: Object.fromEntries(served), bytes: 0, gzipped: 0 };
    for (const [bytes, gzipped] of served.values()) {
      download.bytes += bytes;
      download.gzipped += gzipped;
    }
    const figures = {
      gesture: gesture.name,
      before: { audio: before.audio, frame: before.frame, peak: before.peak },
      after: { audio: after.audio, seconds: +(after.frame / after.sampleRate).toFixed(2), peak: +after.peak.toFixed(3) },
      gameFrames: framesAfter,
      download,
    };
    return { failed, said, figures };
  } catch (error) {
    return { failed: fail(error.message), said, figures: null };
  } finally {
    await page.close();
  }
}

let failures = 0;
try {
  console.log(`game-page-check: ${await browser.version()}`);
  for (const gesture of GESTURES) {
    const { failed, said, figures } = await playAfter(gesture);
    if (!failed) {
      console.log(JSON.stringify(figures));
      continue;
    }
    ++failures;
    console.error(`game-page-check: after a ${gesture.name}: ${failed}`);
    for (const line of said) console.error(`  page: ${line}`);
  }
} finally {
  await browser.close();
  server.close();
}
process.exit(failures ? 1 : 0);
