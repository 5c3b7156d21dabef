// The tune's clock for the browser: each message goes to the synthesiser on its sample and
// the samples between are rendered, as the game's own player does natively
// (src/platform/dmusic/song_player.cpp), with the same limiter after it.

const CEILING = Math.fround(0.98);
const RELEASE_SECONDS = 0.25;

const bits = new Float32Array(1);
const bitsAsInt = new Uint32Array(bits.buffer);
// The next float towards zero from a positive one.
function nextDown(x) {
  bits[0] = x;
  bitsAsInt[0] -= 1;
  return bits[0];
}

// Keeps the output below full scale: the gain drops at once to what keeps a frame's louder
// channel at the ceiling and climbs back over a quarter of a second. Music that stays below
// passes sample for sample. In single-precision steps, as natively.
export class PeakLimiter {
  constructor(sampleRate) {
    this.release = Math.fround(1 - Math.exp(-1 / (RELEASE_SECONDS * Math.max(sampleRate, 1))));
    this.gain = 1;
  }
  reset() {
    this.gain = 1;
  }
  process(left, right, from, to) {
    for (let i = from; i < to; ++i) {
      const l = left[i];
      const r = right[i];
      if (!Number.isFinite(l) || !Number.isFinite(r)) {
        left[i] = right[i] = 0; // would poison the gain for good
        continue;
      }
      const loudest = Math.max(Math.abs(l), Math.abs(r));
      if (Math.fround(loudest * this.gain) > CEILING) {
        this.gain = Math.fround(CEILING / loudest);
        while (Math.fround(loudest * this.gain) > CEILING) this.gain = nextDown(this.gain);
      }
      if (this.gain < 1) {
        left[i] = Math.fround(l * this.gain);
        right[i] = Math.fround(r * this.gain);
        this.gain = Math.min(1, Math.fround(this.gain + Math.fround(Math.fround(1 - this.gain) * this.release)));
      }
    }
  }
}

// Plays one tune (from readStandardMidiFile) on a synthesiser with js-synthesizer's methods.
export class TunePlayer {
  constructor(synth, sampleRate) {
    this.synth = synth;
    this.sampleRate = sampleRate;
    this.limiter = new PeakLimiter(sampleRate);
    this.song = null;
    this.playing = false;
    this.loop = false;
    this.nextEvent = 0;
    this.frame = 0;
  }

  // From the beginning, replacing whatever played. A looping tune starts again at its end,
  // its last notes ringing into the new start; one that does not loop plays once.
  start(song, { loop = false } = {}) {
    this.synth.midiAllSoundsOff();
    this.synth.midiSystemReset();
    this.song = song;
    this.playing = song !== null;
    this.loop = loop;
    this.nextEvent = 0;
    this.frame = 0;
    this.limiter.reset();
  }

  // All music stops at once.
  stop() {
    this.synth.midiAllSoundsOff();
    this.song = null;
    this.playing = false;
  }

  eventFrame(index) {
    return framesAt(this.song.events[index].timeUs, this.sampleRate);
  }

  send(event) {
    const s = this.synth;
    const channel = event.status & 0x0f;
    switch (event.status & 0xf0) {
      case 0x80:
        s.midiNoteOff(channel, event.data1);
        break;
      case 0x90: // velocity 0 is a note-off, which FluidSynth knows
        s.midiNoteOn(channel, event.data1, event.data2);
        break;
      case 0xa0:
        s.midiKeyPressure(channel, event.data1, event.data2);
        break;
      case 0xb0:
        s.midiControl(channel, event.data1, event.data2);
        break;
      case 0xc0:
        s.midiProgramChange(channel, event.data1);
        break;
      case 0xd0:
        s.midiChannelPressure(channel, event.data1);
        break;
      case 0xe0:
        s.midiPitchBend(channel, event.data1 | (event.data2 << 7));
        break;
      case 0xf0: {
        // js-synthesizer takes the body without F0 and F7, as FluidSynth does.
        const body = this.song.sysEx[event.sysEx];
        if (body) s.midiSysEx(body);
        break;
      }
      default:
        break;
    }
  }

  // Planar stereo into left and right, `frames` long; advances the tune.
  render(left, right, frames = left.length) {
    let at = 0;
    while (at < frames) {
      let chunk = frames - at;
      if (this.playing) {
        const events = this.song.events;
        while (this.nextEvent < events.length && this.eventFrame(this.nextEvent) <= this.frame)
          this.send(events[this.nextEvent++]);
        const eventsLeft = this.nextEvent < events.length;
        const until = eventsLeft ? this.eventFrame(this.nextEvent) : framesAt(this.song.lengthUs, this.sampleRate);
        if (!eventsLeft && until <= this.frame) {
          if (this.loop && this.song.lengthUs > 0) {
            this.nextEvent = 0;
            this.frame = 0;
            continue;
          }
          this.playing = false; // played once; the last notes ring out on their own
        } else {
          chunk = Math.min(chunk, until - this.frame);
        }
      }
      this.synth.render([left.subarray(at, at + chunk), right.subarray(at, at + chunk)]);
      at += chunk;
      if (this.playing) this.frame += chunk;
    }
    this.limiter.process(left, right, 0, frames);
  }
}

// A time in microseconds as whole frames, rounded down as natively.
export function framesAt(us, sampleRate) {
  return Number((BigInt(us) * BigInt(sampleRate)) / 1000000n);
}
