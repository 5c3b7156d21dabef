// Renders the first seconds of a tune through js-synthesizer (FluidSynth in WebAssembly) with
// the browser's tune player, offline under node, and compares them with the same seconds as
// the game's native synthesiser played them (tunecapture's raw float stereo).
//
//   node render-check.mjs FONT.sf2 TUNE.mid NATIVE.f32 SECONDS [LIBFLUIDSYNTH.js [MIN_DB]]
//
// Prints the figures as JSON. Fails when the browser's render is silent, or when its
// difference from the native one is not at least MIN_DB (default 10) below the native signal.
import { createRequire } from "node:module";
import { readFileSync } from "node:fs";
import vm from "node:vm";
import { readStandardMidiFile } from "../midi-file.js";
import { unpackSoundFont } from "../soundfont-pack.js";
import { TunePlayer } from "../tune-player.js";
import { NATIVE_GAIN, SAMPLE_RATE } from "../synth-settings.js";

const require = createRequire(import.meta.url);
const [fontPath, tunePath, nativePath, secondsText, libPath, minDbText] = process.argv.slice(2);
if (!nativePath || !secondsText) {
  console.error("usage: node render-check.mjs FONT.sf2 TUNE.mid NATIVE.f32 SECONDS [LIBFLUIDSYNTH.js [MIN_DB]]");
  process.exit(2);
}

const JSSynth = require("js-synthesizer");
const libFile = require.resolve(libPath ?? "js-synthesizer/externals/libfluidsynth-2.4.6.js");
try {
  JSSynth.Synthesizer.initializeWithFluidSynthModule(require(libFile));
} catch {
  // Builds before 2.4.6 know no module system: they are run as a page's script tag runs them,
  // leaving Module and its functions global, where js-synthesizer looks for them.
  vm.runInThisContext(readFileSync(libFile, "utf8"), { filename: libFile });
  JSSynth.Synthesizer.initializeWithFluidSynthModule(undefined);
}
await JSSynth.waitForReady();
JSSynth.disableLogging();

const synth = new JSSynth.Synthesizer();
synth.init(SAMPLE_RATE, { initialGain: NATIVE_GAIN });
const font = readFileSync(fontPath);
const fontBytes = font.buffer.slice(font.byteOffset, font.byteOffset + font.byteLength);
// The page's packed form is unpacked as the page unpacks it.
await synth.loadSFont(fontPath.endsWith(".sf2pack") ? await unpackSoundFont(fontBytes) : fontBytes);
const song = readStandardMidiFile(readFileSync(tunePath));
if (!song) throw new Error(`${tunePath} is not a standard MIDI file`);

const frames = Math.round(Number(secondsText) * SAMPLE_RATE);
const left = new Float32Array(frames);
const right = new Float32Array(frames);
const player = new TunePlayer(synth, SAMPLE_RATE);
player.start(song);
const started = performance.now();
// In the blocks an audio callback would ask for.
for (let at = 0; at < frames; at += 2048) {
  const end = Math.min(frames, at + 2048);
  player.render(left.subarray(at, end), right.subarray(at, end));
}
const renderMs = performance.now() - started;
synth.close();

const raw = readFileSync(nativePath);
const native = new Float32Array(raw.buffer.slice(raw.byteOffset, raw.byteOffset + raw.byteLength));
if (native.length !== frames * 2) throw new Error(`${nativePath} holds ${native.length / 2} frames, not ${frames}`);
let equal = 0;
let firstDifference = -1;
let maxDifference = 0;
let sumDifference = 0;
let sumNative = 0;
let sumOurs = 0;
for (let f = 0; f < frames; ++f) {
  for (const [c, ours] of [
    [0, left[f]],
    [1, right[f]],
  ]) {
    const theirs = native[2 * f + c];
    const d = ours - theirs;
    if (d === 0) ++equal;
    else if (firstDifference < 0) firstDifference = f;
    maxDifference = Math.max(maxDifference, Math.abs(d));
    sumDifference += d * d;
    sumNative += theirs * theirs;
    sumOurs += ours * ours;
  }
}
const rms = (sum) => Math.sqrt(sum / (2 * frames));
const dB = (x) => (20 * Math.log10(x)).toFixed(1);
const report = {
  library: libPath ?? "libfluidsynth-2.4.6.js",
  soundfont: fontPath,
  seconds: frames / SAMPLE_RATE,
  renderMs: Math.round(renderMs),
  identical: equal === 2 * frames,
  equalSamples: equal,
  samples: 2 * frames,
  firstDifferentFrame: firstDifference,
  maxDifference,
  rmsNative: rms(sumNative),
  rmsBrowser: rms(sumOurs),
  rmsDifference: rms(sumDifference),
  differenceBelowSignalDb: sumDifference > 0 ? dB(rms(sumNative) / rms(sumDifference)) : "inf",
};
console.log(JSON.stringify(report, null, 2));
const minDb = Number(minDbText ?? 10);
const belowDb = sumDifference > 0 ? 20 * Math.log10(rms(sumNative) / rms(sumDifference)) : Infinity;
const ok = report.rmsBrowser > 0.1 * report.rmsNative && belowDb >= minDb;
if (!ok) console.error(`render-check: the browser's render is not within ${minDb} dB of the native one`);
process.exit(ok ? 0 : 1);
