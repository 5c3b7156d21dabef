// The music's audio thread: an AudioWorklet processor holding FluidSynth (js-synthesizer's
// worklet build, loaded into this scope before this module) and the browser's tune player.
// Off the page's main thread, which the game keeps busy, and out of the reach of the game's
// own WebAssembly module, whose global name FluidSynth's build would otherwise share.
import { TunePlayer } from "./tune-player.js";

// How often the processor tells the page where the tune is: about every 0.1 s at 44.1 kHz.
const STATUS_EVERY_BLOCKS = 32;

class OrvoMusicProcessor extends AudioWorkletProcessor {
  constructor(options) {
    super();
    this.gain = options.processorOptions.gain;
    this.synth = null;
    this.player = null;
    this.pending = null; // a play that came before the soundfont
    this.peak = 0;
    this.blocks = 0;
    this.spare = new Float32Array(128);
    this.port.onmessage = (e) => this.receive(e.data);
  }

  async load(font) {
    try {
      await JSSynth.Synthesizer.waitForWasmInitialized();
      // The music says what is wrong in its own words; FluidSynth would fill the console too
      // (a soundfont cut for one tune lacks the presets a reset asks for).
      JSSynth.disableLogging();
      const synth = new JSSynth.Synthesizer();
      synth.init(sampleRate, { initialGain: this.gain });
      await synth.loadSFont(font);
      this.synth = synth;
      this.player = new TunePlayer(synth, sampleRate);
      if (this.pending) this.player.start(this.pending.song, this.pending);
      this.pending = null;
      this.port.postMessage({ type: "ready" });
    } catch (error) {
      this.port.postMessage({ type: "failed", message: String(error && error.message) });
    }
  }

  receive(message) {
    switch (message.type) {
      case "font":
        this.load(message.bytes);
        break;
      case "play":
        this.peak = 0;
        if (this.player) this.player.start(message.song, message);
        else this.pending = message;
        break;
      case "stop":
        this.pending = null;
        if (this.player) this.player.stop();
        break;
      case "gain":
        this.gain = message.value;
        if (this.synth) this.synth.setGain(message.value);
        break;
      case "close":
        if (this.synth) this.synth.close();
        this.synth = this.player = null;
        this.closed = true;
        break;
      default:
        break;
    }
  }

  process(inputs, outputs) {
    if (this.closed) return false;
    const out = outputs[0];
    if (!this.player || out.length === 0) return true;
    const left = out[0];
    const right = out[1] ?? this.spare.subarray(0, left.length);
    this.player.render(left, right);
    for (let i = 0; i < left.length; ++i) this.peak = Math.max(this.peak, Math.abs(left[i]), Math.abs(right[i]));
    if (++this.blocks % STATUS_EVERY_BLOCKS === 0)
      this.port.postMessage({ type: "status", playing: this.player.playing, frame: this.player.frame, peak: this.peak });
    return true;
  }
}

registerProcessor("orvo-music", OrvoMusicProcessor);
