// The page around the game: scales the canvas to the window, starts the program once its
// files are in, and says what went wrong when something does.
'use strict';

const canvas = document.getElementById('canvas');
const status = document.getElementById('status');
const kWidth = 800;
const kHeight = 600;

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

// The arguments the program starts with; later pages add a recording or a data folder.
function programArguments() {
  return ['--window'];
}

var Module = {
  canvas,
  noInitialRun: true,
  // The game reads its data from its own folder, which is the working one here.
  preRun: [() => FS.chdir('/game')],
  onRuntimeInitialized() {
    status.remove();
    canvas.focus();
    Module.callMain(programArguments());
  },
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  setStatus: (text) => { if (text && status.isConnected) status.textContent = text; },
  onAbort: (what) => { status.textContent = `The game stopped: ${what}`; document.body.append(status); },
};
// The music: the game's DirectMusic calls reach web/music's player, served from music/ beside
// the page and loaded when the game starts its music (src/platform/dmusic/performance_browser.js).
Module.music = { load: () => import('./music/orvo-music.js'), soundfont: 'music/Title.sf2pack' };
// SDL resizes the canvas's drawing buffer to the window it makes; the CSS size stays ours.
new ResizeObserver(fitCanvas).observe(canvas);
