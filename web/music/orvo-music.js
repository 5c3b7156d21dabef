// The game's music in the browser: FluidSynth in WebAssembly (js-synthesizer) playing a tune
// with the browser's tune player through the page's audio, behind the few calls the game's
// DirectMusic stand-in makes (load a tune, play it, stop, let everything go).
import { readStandardMidiFile } from "./midi-file.js";
import { unpackSoundFont } from "./soundfont-pack.js";
import { NATIVE_GAIN, SAMPLE_RATE } from "./synth-settings.js";
import { TunePlayer } from "./tune-player.js";

// Served beside this module (web/music/stage.sh puts them there). FluidSynth 2.3 is the build
// whose output matches Debian's 2.3 under the native game to within rounding.
const SYNTH_SCRIPTS = ["libfluidsynth-2.3.0.js", "js-synthesizer.min.js"];
// Frames per audio callback: about 46 ms at 44.1 kHz, short enough for a stop to be heard at
// once, long enough that a busy frame of the game does not starve it.
const BLOCK_FRAMES = 2048;
// The events a browser counts as the user's gesture that may start sound.
const GESTURES = ["pointerdown", "keydown", "touchend"];

function loadScript(url) {
  return new Promise((resolve, reject) => {
    const script = document.createElement("script");
    script.src = url;
    script.async = false; // in order: js-synthesizer binds to the FluidSynth build loaded first
    script.onload = resolve;
    script.onerror = () => reject(new Error(`${url} could not be loaded`));
    document.head.appendChild(script);
  });
}

async function loadSynthesizer(base) {
  if (!globalThis.JSSynth) await Promise.all(SYNTH_SCRIPTS.map((name) => loadScript(new URL(name, base).href)));
  await globalThis.JSSynth.waitForReady();
  // The music says what is wrong in its own words; FluidSynth would fill the console too
  // (a soundfont cut for one tune lacks the presets a reset asks for).
  globalThis.JSSynth.disableLogging();
  return globalThis.JSSynth;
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
  let synth = null;
  let player = null;
  let node = null;
  let song = null;
  let wanted = null; // { loop } while a play waits for the synthesiser
  let gain = NATIVE_GAIN;
  let closed = false;
  const removeGestures = [];

  const ready = (async () => {
    const [JSSynth, font] = await Promise.all([
      loadSynthesizer(scriptBase),
      fetch(soundfontUrl).then((r) => {
        if (!r.ok) throw new Error(`${soundfontUrl}: ${r.status}`);
        return r.arrayBuffer();
      }).then((bytes) => (new URL(soundfontUrl, location.href).pathname.endsWith(".sf2pack") ? unpackSoundFont(bytes) : bytes)),
    ]);
    if (closed) return false;
    synth = new JSSynth.Synthesizer();
    synth.init(context.sampleRate, { initialGain: gain });
    await synth.loadSFont(font);
    player = new TunePlayer(synth, context.sampleRate);
    node = context.createScriptProcessor(BLOCK_FRAMES, 0, 2);
    node.onaudioprocess = (e) => player.render(e.outputBuffer.getChannelData(0), e.outputBuffer.getChannelData(1));
    node.connect(context.destination);
    if (wanted && song) player.start(song, wanted);
    wanted = null;
    return true;
  })().catch((error) => {
    console.warn(`music: ${error.message}; the game plays on without it`);
    return false;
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
      if (player) player.start(song, { loop });
      else wanted = { loop };
      return true;
    },

    stop() {
      wanted = null;
      if (player) player.stop();
    },

    // Decibels against the game's native level: 0 plays as loud as the native build, -6 half.
    setVolume(dB) {
      gain = NATIVE_GAIN * Math.pow(10, dB / 20);
      if (synth) synth.setGain(gain);
    },

    // Starts the page's sound at the first click, tap or key on `target` (the window by
    // default). Until then the audio context is held and renders nothing: a tune played
    // before it waits at its beginning, and starts there with the sound.
    resumeOnUserGesture(target = globalThis) {
      const resume = () => {
        context.resume().then(() => {
          if (context.state !== "running") return;
          while (removeGestures.length) removeGestures.pop()();
        });
      };
      for (const type of GESTURES) {
        target.addEventListener(type, resume, { capture: true });
        removeGestures.push(() => target.removeEventListener(type, resume, { capture: true }));
      }
      if (context.state === "running") while (removeGestures.length) removeGestures.pop()();
    },

    // Everything given back: the audio node, the synthesiser, the context.
    close() {
      closed = true;
      wanted = null;
      while (removeGestures.length) removeGestures.pop()();
      if (node) node.disconnect();
      if (synth) synth.close();
      node = synth = player = null;
      return context.close();
    },

    // For the page's checks: how the audio stands, and where the tune is.
    status() {
      return {
        audio: context.state,
        sampleRate: context.sampleRate,
        loaded: synth !== null,
        playing: player ? player.playing : wanted !== null,
        frame: player ? player.frame : 0,
      };
    },
  };
}
