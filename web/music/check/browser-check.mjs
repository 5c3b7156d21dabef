// The music module in a real browser: Debian's Chromium, headless, driven by puppeteer-core,
// loads a page of the title tune from a server on 127.0.0.1, and the tune is heard only after
// a click; every file comes from that server. Then the page renders the tune's first seconds
// offline with the same synthesiser and player, to compare with the native render.
//   node browser-check.mjs STAGED_DIR TUNE.mid NATIVE.f32 SECONDS
import { createServer } from "node:http";
import { existsSync, readFileSync, statSync } from "node:fs";
import { extname, join, normalize } from "node:path";
import puppeteer from "puppeteer-core";

const [staged, tunePath, nativePath, secondsText] = process.argv.slice(2);
const MIN_DB = 90; // as under node: FluidSynth 2.3 agrees with Debian's to within rounding
const CHROMIUM = "/usr/bin/chromium";
if (!existsSync(CHROMIUM)) {
  console.log("browser-check: skipped, needs Debian's chromium");
  process.exit(77);
}
const here = new URL(".", import.meta.url).pathname;
const synthesizer = join(here, "..", "node_modules", "js-synthesizer");
const special = {
  "/": join(here, "music-page.html"),
  "/Title.MID": tunePath,
  "/native.f32": nativePath,
  // For the offline render only: the synthesiser's build for a page's own thread.
  "/offline/js-synthesizer.min.js": join(synthesizer, "dist", "js-synthesizer.min.js"),
};
const files = (name) => special[name] ?? join(staged, normalize(name));
const types = { ".html": "text/html", ".js": "text/javascript", ".mid": "audio/midi", ".MID": "audio/midi" };
const served = [];
const server = createServer((request, response) => {
  const path = files(new URL(request.url, "http://localhost").pathname);
  if (!existsSync(path) || !statSync(path).isFile()) {
    response.writeHead(404).end();
    return;
  }
  const body = readFileSync(path);
  served.push({ url: request.url, bytes: body.length });
  response.writeHead(200, { "Content-Type": types[extname(path)] ?? "application/octet-stream" }).end(body);
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args: ["--no-sandbox"] });
let failed = null;
const fail = (why) => (failed ??= why);
try {
  const page = await browser.newPage();
  const elsewhere = [];
  page.on("request", (r) => {
    if (!r.url().startsWith(origin) && !r.url().startsWith("data:") && !r.url().startsWith("blob:")) elsewhere.push(r.url());
  });
  page.on("pageerror", (e) => fail(`page error: ${e.message}`));
  const started = Date.now();
  await page.goto(`${origin}/`);
  await page.waitForFunction("window.musicReady !== undefined", { timeout: 30000 });
  const readyMs = Date.now() - started;
  if (!(await page.evaluate("window.musicReady"))) fail("the synthesiser or the soundfont did not load");
  const before = await page.evaluate("window.music.status()");
  if (before.audio === "running") fail("the sound started before any gesture");
  await new Promise((r) => setTimeout(r, 500));
  const stillBefore = await page.evaluate("window.music.status()");
  if (stillBefore.frame !== 0) fail("the tune moved on before it could be heard");

  await page.mouse.click(100, 100);
  await page.waitForFunction("window.music.status().audio === 'running'", { timeout: 5000 });
  await page.waitForFunction("window.music.status().frame > 2 * window.music.status().sampleRate", {
    timeout: 10000,
  });
  const playing = await page.evaluate("window.music.status()");
  if (!(playing.peak > 0.01)) fail(`the tune is silent (peak ${playing.peak})`);
  await page.evaluate("window.music.stop()");
  const stopped = await page.evaluate("window.music.status()");
  if (stopped.playing) fail("stop left the tune playing");
  if (elsewhere.length) fail(`the page fetched from elsewhere: ${elsewhere.join(" ")}`);
  if ((await page.evaluate("JSON.stringify(Module)")) !== JSON.stringify({ page: "the game's" }))
    fail("loading the music touched the page's Module");
  await page.evaluate("window.music.close()");

  // The same synthesiser and player rendering offline in the page, against the native render.
  const compared = await page.evaluate(async (seconds) => {
    for (const src of ["libfluidsynth-2.3.0.js", "offline/js-synthesizer.min.js"])
      await new Promise((resolve, reject) => {
        const script = Object.assign(document.createElement("script"), { src, onload: resolve, onerror: reject });
        document.head.append(script);
      });
    await JSSynth.waitForReady();
    JSSynth.disableLogging();
    const { TunePlayer } = await import("./tune-player.js");
    const { readStandardMidiFile } = await import("./midi-file.js");
    const { unpackSoundFont } = await import("./soundfont-pack.js");
    const { NATIVE_GAIN, SAMPLE_RATE } = await import("./synth-settings.js");
    const synth = new JSSynth.Synthesizer();
    synth.init(SAMPLE_RATE, { initialGain: NATIVE_GAIN });
    await synth.loadSFont(await unpackSoundFont(await (await fetch("Title.sf2pack")).arrayBuffer()));
    const song = readStandardMidiFile(await (await fetch("Title.MID")).arrayBuffer());
    const native = new Float32Array(await (await fetch("native.f32")).arrayBuffer());
    const frames = Math.round(seconds * SAMPLE_RATE);
    const left = new Float32Array(frames);
    const right = new Float32Array(frames);
    const player = new TunePlayer(synth, SAMPLE_RATE);
    player.start(song);
    for (let at = 0; at < frames; at += 2048)
      player.render(left.subarray(at, Math.min(frames, at + 2048)), right.subarray(at, Math.min(frames, at + 2048)));
    synth.close();
    let equal = 0;
    let sumDifference = 0;
    let sumNative = 0;
    for (let f = 0; f < frames; ++f) {
      for (const [c, ours] of [[0, left[f]], [1, right[f]]]) {
        const d = ours - native[2 * f + c];
        if (d === 0) ++equal;
        sumDifference += d * d;
        sumNative += native[2 * f + c] ** 2;
      }
    }
    return { frames, nativeFrames: native.length / 2, equal, sumDifference, sumNative };
  }, Number(secondsText));
  if (compared.nativeFrames !== compared.frames) fail("the native render is of another length");
  const belowDb =
    compared.sumDifference > 0 ? 10 * Math.log10(compared.sumNative / compared.sumDifference) : Infinity;
  if (!(belowDb >= MIN_DB)) fail(`the page's render is only ${belowDb.toFixed(1)} dB from the native one`);

  console.log(
    JSON.stringify(
      {
        browser: await browser.version(),
        readyMs,
        beforeGesture: before.audio,
        afterClick: playing.audio,
        sampleRate: playing.sampleRate,
        secondsPlayed: +(playing.frame / playing.sampleRate).toFixed(2),
        peak: +playing.peak.toFixed(3),
        offlineRender: {
          seconds: compared.frames / 44100,
          equalSamples: compared.equal,
          samples: 2 * compared.frames,
          differenceBelowSignalDb: Number.isFinite(belowDb) ? +belowDb.toFixed(1) : "inf",
        },
        served,
      },
      null,
      2,
    ),
  );
} finally {
  await browser.close();
  server.close();
}
if (failed) {
  console.error(`browser-check: ${failed}`);
  process.exit(1);
}
