// The game's music in the browser: FluidSynth in WebAssembly (js-synthesizer) playing a tune
// with the browser's tune player on an AudioWorklet, behind the few calls the game's
// DirectMusic stand-in makes (load a tune, play it, stop, let everything go).
import { readStandardMidiFile } from "./midi-file.js";
import { unpackSoundFont } from "./soundfont-pack.js";
import { NATIVE_GAIN, SAMPLE_RATE } from "./synth-settings.js";

// Served beside this module (web/music/stage.sh puts them there), loaded into the audio
// thread's scope in this order. FluidSynth 2.3 is the build whose output matches Debian's 2.3
// under the native game to within rounding.
const WORKLET_SCRIPTS = ["libfluidsynth-2.3.0.js", "js-synthesizer.worklet.min.js", "orvo-music-worklet.js"];
// The events a browser counts as the user's gesture that may start sound.
const GESTURES = ["pointerdown", "keydown", "touchend"];

async function fetchSoundFont(url) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: ${response.status}`);
  const bytes = await response.arrayBuffer();
  return new URL(url, location.href).pathname.endsWith(".sf2pack") ? unpackSoundFont(bytes) : bytes;
}

// Everything loads in the background; calls made meanwhile are remembered, so a tune played
// before the soundfont is there starts from its beginning when it is. Nothing is heard until
// the page's first click or key (resumeOnUserGesture), as browsers require.
//
//   soundfontUrl  the General MIDI subset the build cuts for the tune: packed (Title.sf2pack,
//                 about 3.2 MB against 5.5) or as a plain soundfont
//   scriptBase    where the synthesiser's scripts are served; beside this module by default
//   sampleRate    asked of the audio context; the native rate by default
export function createOrvoMusic({ soundfontUrl, scriptBase = import.meta.url, sampleRate = SAMPLE_RATE } = {}) {
  let context = null;
  try {
    context = new AudioContext({ sampleRate });
  } catch {
    context = new AudioContext(); // a browser that will not run at that rate picks its own
  }
  let node = null;
  let song = null;
  let closed = false;
  let last = { playing: false, frame: 0, peak: 0 }; // as the audio thread last told
  const removeGestures = [];

  const ready = (async () => {
    const font = fetchSoundFont(soundfontUrl);
    for (const name of WORKLET_SCRIPTS) await context.audioWorklet.addModule(new URL(name, scriptBase).href);
    node = new AudioWorkletNode(context, "orvo-music", {
      numberOfInputs: 0,
      numberOfOutputs: 1,
      outputChannelCount: [2],
      processorOptions: { gain: NATIVE_GAIN },
    });
    node.connect(context.destination);
    const loaded = new Promise((resolve, reject) => {
      node.port.onmessage = (e) => {
        const message = e.data;
        if (message.type === "ready") resolve();
        else if (message.type === "failed") reject(new Error(message.message));
        else if (message.type === "status") last = message;
      };
    });
    const bytes = await font;
    node.port.postMessage({ type: "font", bytes }, [bytes]);
    await loaded;
    return !closed;
  })().catch((error) => {
    console.warn(`music: ${error.message}; the game plays on without it`);
    return false;
  });

  // Messages wait for the node; the audio thread keeps a play that comes before the soundfont.
  const pending = [];
  const send = (message) => (node ? node.port.postMessage(message) : pending.push(message));
  ready.then(() => {
    while (node && pending.length) node.port.postMessage(pending.shift());
  });

  return {
    // Resolves true once the synthesiser and the soundfont are loaded, false if they cannot be.
    ready,

    // Stops whatever plays and holds the standard MIDI file in `bytes` (an ArrayBuffer or
    // Uint8Array); false, holding no tune, when it is not one.
    loadMidi(bytes) {
      this.stop();
      song = readStandardMidiFile(bytes);
      return song !== null;
    },

    // The tune held, from its beginning: once, as the game plays it, or over and over.
    play({ loop = false } = {}) {
      if (!song || closed) return false;
      pending.length = 0; // a play replaces whatever was asked before it
      last = { playing: true, frame: 0, peak: 0 };
      send({ type: "play", song, loop });
      return true;
    },

    stop() {
      pending.length = 0;
      last = { ...last, playing: false };
      send({ type: "stop" });
    },

    // Decibels against the game's native level: 0 plays as loud as the native build, -6 half.
    setVolume(dB) {
      send({ type: "gain", value: NATIVE_GAIN * Math.pow(10, dB / 20) });
    },

    // Starts the page's sound at the first click, tap or key on `target` (the window by
    // default). Until then the audio context is held and renders nothing: a tune played
    // before it waits at its beginning, and starts there with the sound.
    resumeOnUserGesture(target = globalThis) {
      const forget = () => {
        while (removeGestures.length) removeGestures.pop()();
      };
      const resume = () => context.resume().then(() => context.state === "running" && forget());
      for (const type of GESTURES) {
        target.addEventListener(type, resume, { capture: true });
        removeGestures.push(() => target.removeEventListener(type, resume, { capture: true }));
      }
      if (context.state === "running") forget();
    },

    // Everything given back: the synthesiser, the audio node, the context.
    close() {
      closed = true;
      while (removeGestures.length) removeGestures.pop()();
      if (node) {
        node.port.postMessage({ type: "close" });
        node.disconnect();
      }
      node = null;
      return context.close();
    },

    // For the page's checks: how the audio stands, and where the tune is (as the audio thread
    // last said, about every tenth of a second).
    status() {
      return { audio: context.state, sampleRate: context.sampleRate, ...last };
    },
  };
}
