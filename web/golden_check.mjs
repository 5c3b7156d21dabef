// The browser build against the native one, in the system's headless Chromium: every golden
// recording replayed in the page must draw its golden frames pixel for pixel and end on its
// end line; a session played in the page (keys and the mouse through puppeteer) must replay
// natively to the same end line, and through its replay link in the page; a native recording
// must replay in the page to the same end line as natively.
//   node web/golden_check.mjs <page address> <fixtures/replays> <native OrvoNew> <scratch folder>
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const [address, replays, native, scratch] = process.argv.slice(2);
if (!address || !replays || !native || !scratch) {
  console.error('usage: node web/golden_check.mjs <page address> <fixtures/replays> <native OrvoNew> <scratch folder>');
  process.exit(2);
}
// The golden frames are every this many frames and the last (tests/CMakeLists.txt).
// ORVO_GOLDEN_ONLY=walk,throw plays only those.
const kEvery = Number(process.env.ORVO_GOLDEN_EVERY ?? 135);
fs.mkdirSync(scratch, { recursive: true });
// Where a frame that differs is kept for a look (ORVO_GOLDEN_KEEP, else the scratch folder).
const keep = process.env.ORVO_GOLDEN_KEEP ?? scratch;

// ---- PNG pixels -------------------------------------------------------------------------

// The pixels of an 8-bit, non-interlaced PNG (grey, RGB, palette, with or without alpha) as RGBA rows, whatever the encoder chose for its
// filters and compression: two files with equal pixels compare equal here.
function pngPixels(bytes) {
  const signature = [137, 80, 78, 71, 13, 10, 26, 10];
  if (!signature.every((b, i) => bytes[i] === b))
    throw new Error('not a PNG');
  let at = 8;
  let header = null;
  let palette = null;
  let alphas = null;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR')
      header = { width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8], colour: body[9], interlace: body[12] };
    else if (type === 'PLTE')
      palette = body;
    else if (type === 'tRNS')
      alphas = body;
    else if (type === 'IDAT')
      data.push(body);
    else if (type === 'IEND')
      break;
    at += 12 + length;
  }
  const channels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[header?.colour];
  if (!header || header.depth !== 8 || header.interlace !== 0 || !channels || (header.colour === 3 && !palette))
    throw new Error(`a PNG this check does not read (${JSON.stringify(header)})`);
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = header.width * channels;
  const rows = Buffer.alloc(header.height * stride);
  for (let y = 0; y < header.height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? out[x - channels] : 0;
      const b = up[x];
      const c = x >= channels ? up[x - channels] : 0;
      let value = line[x];
      if (filter === 1) value += a;
      else if (filter === 2) value += b;
      else if (filter === 3) value += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a);
        const pb = Math.abs(p - b);
        const pc = Math.abs(p - c);
        value += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      } else if (filter !== 0) throw new Error(`PNG filter ${filter}`);
      out[x] = value & 0xff;
    }
  }
  const rgba = Buffer.alloc(header.width * header.height * 4);
  for (let i = 0; i < header.width * header.height; ++i) {
    if (header.colour === 3) {
      const index = rows[i];
      palette.copy(rgba, i * 4, index * 3, index * 3 + 3);
      rgba[i * 4 + 3] = alphas && index < alphas.length ? alphas[index] : 255;
      continue;
    }
    const px = rows.subarray(i * channels, (i + 1) * channels);
    const grey = channels <= 2;
    rgba[i * 4] = px[0];
    rgba[i * 4 + 1] = grey ? px[0] : px[1];
    rgba[i * 4 + 2] = grey ? px[0] : px[2];
    rgba[i * 4 + 3] = channels === 2 ? px[1] : channels === 4 ? px[3] : 255;
  }
  return { width: header.width, height: header.height, rgba };
}

function samePixels(a, b) {
  if (a.width !== b.width || a.height !== b.height)
    return `${a.width} × ${a.height} against ${b.width} × ${b.height}`;
  let differing = 0;
  let first = null;
  for (let i = 0; i < a.width * a.height; ++i) {
    if (a.rgba.readUInt32BE(i * 4) !== b.rgba.readUInt32BE(i * 4)) {
      first ??= `(${i % a.width}, ${Math.floor(i / a.width)})`;
      ++differing;
    }
  }
  return differing ? `${differing} pixels differ, the first at ${first}` : '';
}

// ---- the page ---------------------------------------------------------------------------

const endLine = (lines) => lines.filter((line) => line.startsWith('frame ')).pop() ?? '(no end line)';

const browser = await puppeteer.launch({
  executablePath: process.env.ORVO_CHROMIUM ?? '/usr/bin/chromium',
  headless: true,
  protocolTimeout: 120000,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});
const failures = [];
const fail = (text) => { failures.push(text); console.error(`FAILED: ${text}`); };
const started = Date.now();
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  page.on('pageerror', (error) => fail(`page error: ${error.message}`));
  const open = async (url) => {
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => globalThis.orvoPage !== undefined);
    await page.evaluate(() => globalThis.orvoPage.ready);
  };
  const pageUrl = (search, hash = '') => { const u = new URL(address); u.search = search; u.hash = hash; return u.href; };

  // Every golden recording, found by listing its folder.
  await open(pageUrl('?start=none'));
  const names = fs.readdirSync(replays).filter((f) => f.endsWith('.orvorec')).map((f) => f.slice(0, -8)).sort().filter((n) => !process.env.ORVO_GOLDEN_ONLY || process.env.ORVO_GOLDEN_ONLY.split(',').includes(n));
  for (const name of names) {
    const recording = fs.readFileSync(path.join(replays, `${name}.orvorec`));
    const result = await page.evaluate(async (name, bytes, every) => {
      const page = globalThis.orvoPage;
      page.writeFile(`/golden/${name}.orvorec`, Uint8Array.from(bytes));
      const run = await page.run(['--no-vsync', '--replay', `/golden/${name}.orvorec`,
                                  '--shots', `/golden/${name}`, '--every', String(every)]);
      const shots = {};
      for (const file of page.listFolder(`/golden/${name}`)) {
        const data = page.readFile(`/golden/${name}/${file}`);
        let text = '';
        for (let i = 0; i < data.length; i += 0x8000)
          text += String.fromCharCode(...data.subarray(i, i + 0x8000));
        shots[file] = btoa(text);
      }
      return { status: run.status, out: run.out, err: run.err, shots };
    }, name, [...recording], kEvery);
    const expected = fs.readFileSync(path.join(replays, `${name}.end`), 'utf8').trim();
    const problems = [];
    if (result.status !== 0)
      problems.push(`exit status ${result.status}: ${result.err.join(' | ')}`);
    if (endLine(result.out) !== expected)
      problems.push(`ended on "${endLine(result.out)}", the recording on "${expected}"`);
    const golden = fs.readdirSync(path.join(replays, name)).filter((f) => f.endsWith('.png')).sort();
    const drawn = Object.keys(result.shots).sort();
    if (drawn.join() !== golden.join())
      problems.push(`drew ${drawn.join(', ') || 'no frames'}, the golden frames are ${golden.join(', ')}`);
    for (const frame of golden.filter((f) => result.shots[f])) {
      const bytes = Buffer.from(result.shots[frame], 'base64');
      const differs = samePixels(pngPixels(bytes), pngPixels(fs.readFileSync(path.join(replays, name, frame))));
      if (differs) {
        fs.mkdirSync(keep, { recursive: true });
        const kept = path.join(keep, `${name}-${frame}`);
        fs.writeFileSync(kept, bytes);
        problems.push(`${frame}: ${differs} (the page's frame: ${kept})`);
      }
    }
    if (problems.length)
      problems.forEach((p) => fail(`${name}: ${p}`));
    else
      console.log(`${name}: ${golden.length} frames as the golden ones, ${expected}`);
  }

  // A session played in the page as a player would: it starts by itself, walks on the arrow
  // keys, goes where the mouse clicks, throws with the right button, and Esc ends it.
  await open(pageUrl(''));
  await page.waitForFunction(() => globalThis.orvoPage.running());
  const box = await (await page.$('#canvas')).boundingBox();
  const at = (x, y) => [box.x + (x * box.width) / 800, box.y + (y * box.height) / 600];
  const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  await page.mouse.move(...at(400, 300));
  await page.keyboard.down('ArrowLeft');
  await pause(400);
  await page.keyboard.up('ArrowLeft');
  await page.mouse.click(...at(520, 380));
  await pause(500);
  await page.mouse.click(...at(300, 250), { button: 'right' });
  await pause(300);
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => !globalThis.orvoPage.running() && !document.getElementById('start').hidden);
  const played = await page.evaluate(() => ({
    recording: [...(globalThis.orvoPage.lastPlayed() ?? [])],
    outcome: document.getElementById('outcome').textContent,
    link: globalThis.orvoPage.lastPlayed() ? globalThis.orvoPage.replayLink(globalThis.orvoPage.lastPlayed()) : '',
  }));
  const pageEnd = played.outcome.replace(/^The session ended: /, '');
  if (!played.recording.length) {
    fail(`the session played in the page left no recording (${played.outcome})`);
  } else {
    const file = path.join(scratch, 'played-in-page.orvorec');
    fs.writeFileSync(file, Buffer.from(played.recording));
    let nativeEnd;
    try {
      nativeEnd = execFileSync(native, ['--replay', file, '--headless'], { encoding: 'utf8', env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' } }).trim();
    } catch (error) {
      nativeEnd = `exit status ${error.status}: ${String(error.stderr).trim()}`;
    }
    if (nativeEnd !== pageEnd)
      fail(`played in the page: ended on "${pageEnd}", its native replay on "${nativeEnd}"`);
    else
      console.log(`played in the page (${played.recording.length} bytes, a link of ${played.link.length} characters): replays natively to ${nativeEnd}`);

    // The same recording through its link: the page watches it by itself (a page of its own:
    // a new fragment alone would not load it again).
    await page.goto('about:blank');
    await open(played.link);
    await page.waitForFunction(() => !globalThis.orvoPage.running() && !document.getElementById('start').hidden, { timeout: 60000 });
    const linked = await page.evaluate(() => document.getElementById('outcome').textContent.replace(/^The replay ended: /, ''));
    if (linked !== pageEnd)
      fail(`the replay link ended on "${linked}", the session on "${pageEnd}"`);
    else
      console.log('its replay link replays in the page to the same end line');
  }

  // A native recording in the page.
  const nativeFile = path.join(scratch, 'native.orvorec');
  const nativeEnd = execFileSync(native, ['--record', nativeFile, '--headless', '--frames', '200'],
                                 { encoding: 'utf8', env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' } }).trim();
  await open(pageUrl('?start=none'));
  const inPage = await page.evaluate(async (bytes) => {
    const page = globalThis.orvoPage;
    page.writeFile('/native.orvorec', Uint8Array.from(bytes));
    const run = await page.run(['--window', '--no-vsync', '--replay', '/native.orvorec']);
    return { status: run.status, out: run.out, err: run.err };
  }, [...fs.readFileSync(nativeFile)]);
  if (inPage.status !== 0 || endLine(inPage.out) !== nativeEnd)
    fail(`a native recording ended on "${nativeEnd}", in the page on "${endLine(inPage.out)}" (exit status ${inPage.status}: ${inPage.err.join(' | ')})`);
  else
    console.log(`a native recording replays in the page to ${nativeEnd}`);
} finally {
  await browser.close();
}
console.log(`browser golden check: ${failures.length ? `${failures.length} failed` : 'passed'} in ${((Date.now() - started) / 1000).toFixed(1)} s`);
process.exit(failures.length ? 1 : 0);
