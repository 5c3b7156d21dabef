// The game's own page in Debian's headless Chromium: the game starts its music as it does
// natively (init, the title tune, play), and the page's player stays silent, its tune held at
// the beginning, until the first click; then the AudioWorklet's output moves. Every file comes
// from the page's own server.
//   node game-page-check.mjs PAGE_ADDRESS
import puppeteer from "puppeteer-core";

const [address] = process.argv.slice(2);
const CHROMIUM = process.env.ORVO_CHROMIUM ?? "/usr/bin/chromium";
const HELD_MS = 1500; // how long the page runs before the click, to see that nothing moves

const browser = await puppeteer.launch({
  executablePath: CHROMIUM,
  headless: true,
  args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
});
let failed = null;
const fail = (why) => (failed ??= why);
const said = [];
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  const origin = new URL(address).origin;
  const elsewhere = [];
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
  await page.goto(address, { waitUntil: "load" });
  await until("globalThis.Browser?.mainLoop?.currentFrameNumber > 0", 60000);
  // The game made its player and asked for its tune; no gesture has come.
  await until("!!globalThis.Module?.music?.player", 10000);
  if (!(await ask("Module.music.player.ready"))) fail("the page's synthesiser or soundfont did not load");
  await new Promise((resolve) => setTimeout(resolve, HELD_MS));
  const before = await ask(status);
  if (before.audio === "running") fail("the sound started before any click or key");
  if (before.frame !== 0 || before.peak !== 0) fail(`the tune moved before the click (${JSON.stringify(before)})`);
  if (!before.playing) fail("the game did not ask for its tune");
  const framesBefore = await ask("Browser.mainLoop.currentFrameNumber");

  await page.mouse.click(512, 384);
  await until(`${status}.audio === "running"`, 5000);
  await until(`${status}.frame > 2 * ${status}.sampleRate`, 15000);
  const after = await ask(status);
  if (!(after.peak > 0.01)) fail(`the tune is silent after the click (peak ${after.peak})`);
  // The game kept drawing while its music loaded and started.
  const framesAfter = await ask("Browser.mainLoop.currentFrameNumber");
  if (!(framesAfter > framesBefore)) fail("the game stopped drawing");
  const musicLines = said.filter((line) => /music/i.test(line));
  if (musicLines.some((line) => /without music/.test(line))) fail(`the game went without music: ${musicLines.join(" | ")}`);
  if (elsewhere.length) fail(`the page fetched from elsewhere: ${elsewhere.join(" ")}`);
  console.log(
    JSON.stringify({
      browser: await browser.version(),
      beforeClick: { audio: before.audio, frame: before.frame, peak: before.peak },
      afterClick: { audio: after.audio, seconds: +(after.frame / after.sampleRate).toFixed(2), peak: +after.peak.toFixed(3) },
      gameFrames: framesAfter,
    }),
  );
} finally {
  await browser.close();
}
if (failed) {
  console.error(`game-page-check: ${failed}`);
  for (const line of said) console.error(`  page: ${line}`);
  process.exit(1);
}
