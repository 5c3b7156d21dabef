// The page around the game: scales the canvas to the window, runs one session of the program
// after another (play, recorded; a replay; on the built-in data or on the player's own files),
// shows the start screen between them with what the session ended on, shares a recording as a
// link, and says what went wrong when something does.
'use strict';

const canvas = document.getElementById('canvas');
const status = document.getElementById('status');
const kWidth = 800;
const kHeight = 600;
const byId = (id) => document.getElementById(id);

// What the page tells others (the tune's synthesiser, the browser tests): 'sessionstart' and
// 'sessionend' around each run of the program (detail: the run), 'firstinput' at the first
// key or click, after which a browser lets a page make sound.
const pageEvents = new EventTarget();
for (const kind of ['keydown', 'pointerdown']) {
  window.addEventListener(kind, function first() {
    window.removeEventListener(kind, first, true);
    if (!pageEvents.inputSeen) {
      pageEvents.inputSeen = true;
      pageEvents.dispatchEvent(new Event('firstinput'));
    }
  }, true);
}

// ---- the canvas -------------------------------------------------------------------------

// The largest whole factor that fits, else the largest size with the picture's aspect.
function fitCanvas() {
  const ratio = window.devicePixelRatio || 1;
  const room = Math.min(window.innerWidth * ratio / kWidth, window.innerHeight * ratio / kHeight);
  const factor = room >= 1 ? Math.floor(room) : room;
  canvas.style.width = `${(kWidth * factor) / ratio}px`;
  canvas.style.height = `${(kHeight * factor) / ratio}px`;
}
window.addEventListener('resize', fitCanvas);
fitCanvas();

// Alt+Enter asks the browser to fill the screen with the canvas (the game keeps its picture's
// size; the page scales it). The game never sees the key: its own switch is for a desktop.
window.addEventListener('keydown', (event) => {
  if (event.key !== 'Enter' || !event.altKey)
    return;
  event.preventDefault();
  event.stopImmediatePropagation();
  if (document.fullscreenElement)
    document.exitFullscreen();
  else
    canvas.requestFullscreen?.().catch(() => {});
}, true);

// ---- the program ------------------------------------------------------------------------

// The run in progress: what it printed on stdout and stderr, line by line.
let currentRun = null;

function printLine(stream, text) {
  (stream === 'out' ? console.log : console.warn)(text);
  if (currentRun)
    currentRun[stream].push(text);
}

// One run of the program with these arguments, as a command line would start it: resolves
// to { args, status, out, err } once main has returned (the session's end has run: the
// recording written, the end line printed).
function runProgram(args) {
  if (currentRun)
    return Promise.reject(new Error('a session is already running'));
  const run = { args, status: null, out: [], err: [] };
  currentRun = run;
  const argv = ['OrvoNew', ...args];
  const strings = argv.map((text) => Module.allocateUTF8(text));
  const pointer = Module._malloc(4 * (argv.length + 1));
  strings.forEach((string, i) => Module.setValue(pointer + 4 * i, string, 'i32'));
  Module.setValue(pointer + 4 * argv.length, 0, 'i32');
  pageEvents.dispatchEvent(new CustomEvent('sessionstart', { detail: run }));
  // An abort (a fault in the program) ends the run as well: nothing of it can go on.
  const aborted = new Promise((resolve, reject) => { run.abort = reject; });
  let ended;
  try {
    ended = Promise.race([Module.ccall('main', 'number', ['number', 'number'], [argv.length, pointer], { async: true }), aborted]);
  } catch (error) {
    ended = Promise.reject(error);
  }
  return ended.then((code) => { run.status = code; }, (error) => {
    run.status = -1;
    run.err.push(`The page stopped the game: ${error}`);
  }).then(() => {
    strings.forEach((string) => Module._free(string));
    Module._free(pointer);
    currentRun = null;
    pageEvents.dispatchEvent(new CustomEvent('sessionend', { detail: run }));
    return run;
  });
}

// ---- files in the program's file system -------------------------------------------------

function makeFolder(path) {
  let here = '';
  for (const part of path.split('/').filter(Boolean)) {
    here += `/${part}`;
    if (!Module.FS.analyzePath(here).exists)
      Module.FS.mkdir(here);
  }
}

function writeFile(path, bytes) {
  makeFolder(path.slice(0, path.lastIndexOf('/')));
  Module.FS.writeFile(path, bytes);
}

function readFile(path) {
  return Module.FS.analyzePath(path).exists ? Module.FS.readFile(path) : null;
}

function listFolder(path) {
  if (!Module.FS.analyzePath(path).exists)
    return [];
  return Module.FS.readdir(path).filter((name) => name !== '.' && name !== '..').sort();
}

function emptyFolder(path) {
  for (const name of listFolder(path))
    Module.FS.unlink(`${path}/${name}`);
}

// ---- the player's own data --------------------------------------------------------------

const kDataFolder = '/data';
// The files opened, by name: what --data plays on while there are any.
const dataFiles = new Map();

function useDataFiles(files, replace) {
  if (replace) {
    dataFiles.clear();
    emptyFolder(kDataFolder);
  }
  for (const [name, bytes] of files) {
    dataFiles.set(name, bytes);
    writeFile(`${kDataFolder}/${name}`, bytes);
  }
}

function dataArguments() {
  return dataFiles.size ? ['--data', kDataFolder] : [];
}

async function readPicked(fileList) {
  const files = [];
  for (const file of fileList) {
    // A folder's own subfolders are not the game's: it reads the folder's files only.
    const path = file.webkitRelativePath || file.name;
    if (path.split('/').length > 2)
      continue;
    files.push([file.name, new Uint8Array(await file.arrayBuffer())]);
  }
  return files;
}

// ---- recordings and links ---------------------------------------------------------------

const kSessionFolder = '/session';
const kPlayedRecording = `${kSessionFolder}/played.orvorec`;
const kWatchedRecording = `${kSessionFolder}/watched.orvorec`;

function isRecording(bytes) {
  return bytes.length >= 6 && String.fromCharCode(...bytes.subarray(0, 4)) === 'OvRc';
}

// The data files a recording names (docs/recording-format.md): name, size and FNV-1a hash
// of each; a first-version file has the map's and the archive's sizes only.
function recordedDataFiles(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  if (!isRecording(bytes))
    return [];
  const version = view.getUint16(4, true);
  if (version === 1 && bytes.length >= 26)
    return [{ name: 'Parola.HMp', size: view.getUint32(6, true) }, { name: 'Byul.Dat', size: view.getUint32(10, true) }];
  if (version !== 2 || bytes.length < 23)
    return [];
  const files = [];
  let at = 23;
  for (let i = 0; i < bytes[22] && at < bytes.length; ++i) {
    const length = bytes[at];
    if (at + 1 + length + 12 > bytes.length)
      break;
    const name = String.fromCharCode(...bytes.subarray(at + 1, at + 1 + length));
    at += 1 + length;
    files.push({ name, size: view.getUint32(at, true), hash: view.getBigUint64(at + 4, true) });
    at += 12;
  }
  return files;
}

function fnv1a64(bytes) {
  let hash = 0xcbf29ce484222325n;
  for (const byte of bytes)
    hash = ((hash ^ BigInt(byte)) * 0x100000001b3n) & 0xffffffffffffffffn;
  return hash;
}

// The opened file the game would take for a recorded name: letter case aside, and a sheet or
// the background as .BMP or .DAT.
function openedFileFor(recordedName) {
  const wanted = recordedName.toLowerCase();
  for (const [name, bytes] of dataFiles) {
    const lower = name.toLowerCase();
    if (lower === wanted || lower === `${wanted}.bmp` || lower === `${wanted}.dat`)
      return { name, bytes };
  }
  return null;
}

function base64url(bytes) {
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000)
    text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function fromBase64url(text) {
  const plain = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  return Uint8Array.from(plain, (c) => c.charCodeAt(0));
}

function replayLink(bytes) {
  const url = new URL(window.location.href);
  url.hash = `replay=${base64url(bytes)}`;
  return url.href;
}

// A recording carried in the address's fragment (#replay=...), or null.
function recordingInLink() {
  const match = /(?:^#|&)replay=([A-Za-z0-9_-]+)/.exec(window.location.hash);
  if (!match)
    return null;
  try {
    const bytes = fromBase64url(match[1]);
    return isRecording(bytes) ? bytes : null;
  } catch {
    return null;
  }
}

// ---- sessions ---------------------------------------------------------------------------

// The recording of the last session played here, and the one watched last.
let lastPlayed = null;
let lastWatched = null;

const kStatusMeaning = {
  1: 'the game could not use its input',
  2: 'the command line was wrong',
  3: 'the replay came out other than its recording',
};

async function play() {
  const run = await startSession(['--window', '--record', kPlayedRecording, ...dataArguments()]);
  lastPlayed = run.status === 0 ? readFile(kPlayedRecording) : null;
  showStart(run, { played: true });
}

async function watch(bytes) {
  lastWatched = bytes;
  writeFile(kWatchedRecording, bytes);
  const run = await startSession(['--window', '--replay', kWatchedRecording, ...dataArguments()]);
  showStart(run, { watched: bytes });
}

function startSession(args) {
  makeFolder(kSessionFolder);
  byId('start').hidden = true;
  canvas.focus();
  return runProgram(args);
}

// ---- the start screen -------------------------------------------------------------------

function showStart(run, { played = false, watched = null } = {}) {
  const outcome = byId('outcome');
  const problem = byId('problem');
  const needs = byId('needs');
  outcome.textContent = '';
  problem.hidden = true;
  needs.hidden = true;
  if (run) {
    const lines = run.out.filter((line) => line.startsWith('frame '));
    const what = played ? 'The session ended' : 'The replay ended';
    if (lines.length)
      outcome.textContent = `${what}: ${lines[lines.length - 1]}`;
    else if (run.status === 0)
      outcome.textContent = `${what}.`;
    if (run.status !== 0) {
      const told = run.err.filter((line) => line.trim()).map((line) => line.replace(/^OrvoNew: /, ''));
      const meaning = kStatusMeaning[run.status];
      problem.textContent = `${told.length ? told.join('\n') : 'The game stopped.'} (exit status ${run.status}${meaning ? `: ${meaning}` : ''})`;
      problem.hidden = false;
    }
    // A replay refused for its data: which files it was made on, and which of them are open.
    if (watched && run.status === 1 && said(run, /differs|data/i))
      showNeeds(watched);
  }
  byId('copy-link').hidden = !lastPlayed;
  byId('watch-again').hidden = !(played ? lastPlayed : lastWatched);
  byId('watch-again').onclick = () => watch(played ? lastPlayed : lastWatched);
  byId('link-note').hidden = true;
  byId('built-in').hidden = dataFiles.size === 0;
  byId('data').textContent = dataFiles.size
    ? `Playing on your own files: ${[...dataFiles.keys()].join(', ')} (the rest built in).`
    : 'Playing on the built-in town.';
  byId('start').hidden = false;
  byId('play').focus();
}

function said(run, pattern) {
  return run.err.some((line) => pattern.test(line));
}

function showNeeds(bytes) {
  const list = byId('needs-list');
  list.replaceChildren();
  for (const file of recordedDataFiles(bytes)) {
    const item = document.createElement('li');
    const opened = openedFileFor(file.name);
    const same = opened && opened.bytes.length === file.size && (file.hash === undefined || fnv1a64(opened.bytes) === file.hash);
    item.textContent = `${file.name}: ${file.size} bytes${same ? ` (open: ${opened.name})` : ''}`;
    item.className = same ? 'have' : '';
    list.append(item);
  }
  byId('needs').hidden = false;
}

async function copyLink() {
  const link = replayLink(lastPlayed);
  const note = byId('link-note');
  try {
    await navigator.clipboard.writeText(link);
    note.textContent = `The link is copied (${(link.length / 1024).toFixed(1)} KB)`;
  } catch {
    note.textContent = `Copy this link (${(link.length / 1024).toFixed(1)} KB): ${link}`;
  }
  if (dataFiles.size)
    note.textContent += `; it was played on your own files, which travel beside it: ${[...dataFiles.keys()].join(', ')}`;
  note.hidden = false;
}

// What was opened: one recording is watched; anything else is data to play on (a replay
// refused for its data is tried again with the files just opened).
async function opened(files, replaceData) {
  if (currentRun)
    return;
  if (files.length === 1 && isRecording(files[0][1])) {
    await watch(files[0][1]);
    return;
  }
  const recordings = files.filter(([, bytes]) => isRecording(bytes));
  useDataFiles(files.filter(([, bytes]) => !isRecording(bytes)), replaceData);
  if (recordings.length)
    await watch(recordings[0][1]);
  else if (!byId('needs').hidden && lastWatched)
    await watch(lastWatched);
  else
    showStart(null);
}

function wireStartScreen() {
  byId('play').onclick = () => play();
  byId('copy-link').onclick = () => copyLink();
  byId('built-in').onclick = () => { useDataFiles([], true); showStart(null); };
  for (const [id, replace] of [['open-recording', false], ['open-folder', true], ['open-files', false]]) {
    const input = byId(id);
    input.onchange = async () => {
      const files = await readPicked(input.files);
      input.value = '';
      if (files.length)
        await opened(files, replace);
    };
  }
  // Dropped files and folders (a folder's own files, not its subfolders').
  window.addEventListener('dragover', (event) => {
    event.preventDefault();
    document.body.classList.add('dragging');
  });
  window.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
  window.addEventListener('drop', async (event) => {
    event.preventDefault();
    document.body.classList.remove('dragging');
    const entries = [...event.dataTransfer.items].map((item) => item.webkitGetAsEntry?.()).filter(Boolean);
    const files = [];
    let folder = false;
    for (const entry of entries) {
      if (entry.isDirectory) {
        folder = true;
        const children = await new Promise((resolve, reject) => entry.createReader().readEntries(resolve, reject));
        for (const child of children.filter((c) => c.isFile))
          files.push(await new Promise((resolve, reject) => child.file(resolve, reject)));
      } else {
        files.push(await new Promise((resolve, reject) => entry.file(resolve, reject)));
      }
    }
    if (!entries.length)
      files.push(...event.dataTransfer.files);
    const picked = await Promise.all(files.map(async (file) => [file.name, new Uint8Array(await file.arrayBuffer())]));
    if (picked.length)
      await opened(picked, folder);
  });
}

// ---- the start of the page --------------------------------------------------------------

// ?start=none leaves the page waiting, for a test that runs the program itself.
function firstSession() {
  const start = new URLSearchParams(window.location.search).get('start');
  if (start === 'none')
    return;
  const linked = recordingInLink();
  if (linked)
    watch(linked);
  else
    play();
}

// A replay link pasted into the address bar of this page changes only the fragment: the page
// watches it once the session running now has ended (Esc).
window.addEventListener('hashchange', () => {
  const linked = recordingInLink();
  if (linked && !currentRun)
    watch(linked);
  else if (linked)
    pageEvents.addEventListener('sessionend', () => setTimeout(() => watch(linked)), { once: true });
});

var Module = {
  canvas,
  noInitialRun: true,
  // The game reads its data from its own folder, which is the working one here.
  preRun: [() => FS.chdir('/game')],
  onRuntimeInitialized() {
    status.remove();
    wireStartScreen();
    orvoPage.resolveReady();
    firstSession();
  },
  print: (text) => printLine('out', text),
  printErr: (text) => printLine('err', text),
  setStatus: (text) => { if (text && status.isConnected) status.textContent = text; },
  onAbort: (what) => {
    currentRun?.abort(what);
    status.textContent = `The game stopped: ${what}`;
    document.body.append(status);
  },
};
// SDL resizes the canvas's drawing buffer to the window it makes; the CSS size stays ours.
new ResizeObserver(fitCanvas).observe(canvas);

// What a test (or the console) reaches: the program, its files, the page's events.
const orvoPage = {
  events: pageEvents,
  run: runProgram,
  writeFile,
  readFile,
  listFolder,
  useDataFiles,
  replayLink,
  lastPlayed: () => lastPlayed,
  running: () => currentRun !== null,
};
orvoPage.ready = new Promise((resolve) => { orvoPage.resolveReady = resolve; });
window.orvoPage = orvoPage;
