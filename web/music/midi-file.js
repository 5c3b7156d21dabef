// Standard MIDI files for the browser's synthesiser: the same reading rules as the game's own
// reader (src/platform/dmusic/midi_file.cpp), so a tune's messages land on the same samples.

const DEFAULT_TEMPO = 500000n; // microseconds per quarter note: 120 bpm
// Longer tunes are refused, as natively: a time in samples stays well inside a double's integers.
export const MAX_SONG_LENGTH_US = 24n * 3600n * 1000000n;

class Cursor {
  constructor(bytes, start = 0, end = bytes.length) {
    this.bytes = bytes;
    this.pos = start;
    this.end = end;
  }
  atEnd() {
    return this.pos >= this.end;
  }
  remaining() {
    return this.end - this.pos;
  }
  peek() {
    return this.atEnd() ? null : this.bytes[this.pos];
  }
  byte() {
    return this.atEnd() ? null : this.bytes[this.pos++];
  }
  be(count) {
    if (this.remaining() < count) return null;
    let value = 0;
    for (let i = 0; i < count; ++i) value = value * 256 + this.bytes[this.pos++];
    return value;
  }
  // A variable-length number of at most four bytes; null, with nothing read, when malformed.
  varLen() {
    let value = 0;
    for (let i = 0; i < 4; ++i) {
      if (this.pos + i >= this.end) return null;
      const b = this.bytes[this.pos + i];
      value = value * 128 + (b & 0x7f);
      if (!(b & 0x80)) {
        this.pos += i + 1;
        return value;
      }
    }
    return null;
  }
  take(count) {
    if (this.remaining() < count) return null;
    const part = new Cursor(this.bytes, this.pos, this.pos + count);
    this.pos += count;
    return part;
  }
  id() {
    if (this.remaining() < 4) return null;
    const text = String.fromCharCode(...this.bytes.subarray(this.pos, this.pos + 4));
    this.pos += 4;
    return text;
  }
}

function dataBytes(status) {
  const kind = status & 0xf0;
  return kind === 0xc0 || kind === 0xd0 ? 1 : 2;
}

function readTrack(track, out) {
  let tick = 0;
  let running = 0;
  while (!track.atEnd()) {
    const delta = track.varLen();
    let status = delta === null ? null : track.peek();
    if (status === null) return false;
    tick += delta;
    if (status & 0x80) track.byte();
    else if (running === 0) return false; // a data byte with no status to repeat
    else status = running;

    if (status < 0xf0) {
      running = status;
      const data = [0, 0];
      for (let i = 0; i < dataBytes(status); ++i) {
        const b = track.byte();
        if (b === null || b & 0x80) return false;
        data[i] = b;
      }
      out.events.push({ tick, status, data1: data[0], data2: data[1], sysEx: 0 });
      continue;
    }
    // System exclusive and meta events cancel running status.
    running = 0;
    if (status === 0xf0 || status === 0xf7) {
      const length = track.varLen();
      const data = length === null ? null : track.take(length);
      if (!data) return false;
      const body = data.bytes.slice(data.pos, data.end);
      // Only whole messages reach the synthesiser; split ones and F7 escapes do not.
      if (status === 0xf0 && body.length > 0 && body[body.length - 1] === 0xf7) {
        out.events.push({ tick, status: 0xf0, data1: 0, data2: 0, sysEx: out.sysEx.length });
        out.sysEx.push(body.subarray(0, body.length - 1));
      }
      continue;
    }
    if (status !== 0xff) return false; // system common and real-time messages have no place in a file
    const type = track.byte();
    const length = type === null ? null : track.varLen();
    const data = length === null ? null : track.take(length);
    if (!data) return false;
    if (type === 0x2f) break; // end of track: anything after it is not part of the tune
    if (type === 0x51) {
      if (length !== 3) return false;
      out.tempos.push({ tick, usPerQuarter: data.be(3) });
    }
  }
  out.endTicks.push(tick);
  return true;
}

// Ticks to microseconds, piecewise by tempo; each piece starts at an exact time (microseconds
// times the division), so a time is rounded once however many tempo changes come before it.
function makeClock(division, tempos) {
  let den;
  const pieces = [];
  if (division & 0x8000) {
    const fps = 256 - (division >> 8);
    const ticksPerFrame = BigInt(division & 0xff);
    if (ticksPerFrame === 0n || ![24, 25, 29, 30].includes(fps)) return null;
    // 29 stands for 30 frames per 1.001 seconds (drop-frame).
    const frameNum = fps === 29 ? 30000n : BigInt(fps);
    const frameDen = fps === 29 ? 1001n : 1n;
    den = frameNum * ticksPerFrame;
    pieces.push({ tick: 0n, exact: 0n, num: 1000000n * frameDen });
  } else {
    if (division === 0) return null;
    den = BigInt(division);
    pieces.push({ tick: 0n, exact: 0n, num: DEFAULT_TEMPO });
  }
  const exactAt = (tick) => {
    let piece = pieces[0];
    for (const p of pieces) if (p.tick <= tick) piece = p;
    const exact = piece.exact + (tick - piece.tick) * piece.num;
    return exact / den > MAX_SONG_LENGTH_US ? null : exact;
  };
  if (!(division & 0x8000)) {
    const sorted = tempos.map((t, i) => ({ ...t, i })).sort((a, b) => a.tick - b.tick || a.i - b.i);
    for (const change of sorted) {
      const tick = BigInt(change.tick);
      const at = exactAt(tick);
      if (at === null) return null;
      if (pieces[pieces.length - 1].tick === tick) pieces.pop(); // the later of two changes at one tick holds
      pieces.push({ tick, exact: at, num: BigInt(change.usPerQuarter) });
    }
  }
  return (tick) => {
    const exact = exactAt(BigInt(tick));
    return exact === null ? null : Number(exact / den);
  };
}

// The tune as one timed list of channel and system exclusive messages, by time, at equal
// times by track and then in file order; null for anything that is not a whole standard
// MIDI file. Formats 0, 1 and 2 (2 played like 1), metrical or SMPTE timing.
export function readStandardMidiFile(input) {
  const bytes = input instanceof Uint8Array ? input : new Uint8Array(input);
  const file = new Cursor(bytes);
  if (file.id() !== "MThd") return null;
  const headerLength = file.be(4);
  const header = headerLength === null || headerLength < 6 ? null : file.take(headerLength);
  if (!header) return null;
  const format = header.be(2);
  const trackCount = header.be(2);
  const division = header.be(2);
  if (format > 2 || trackCount === 0 || (format === 0 && trackCount !== 1)) return null;

  const content = { events: [], sysEx: [], tempos: [], endTicks: [] };
  for (let found = 0; found < trackCount; ) {
    const id = file.id();
    const length = id === null ? null : file.be(4);
    const chunk = length === null ? null : file.take(length);
    if (!chunk) return null;
    if (id !== "MTrk") continue; // chunks of other kinds are there to be skipped
    if (!readTrack(chunk, content)) return null;
    ++found;
  }
  const toUs = makeClock(division, content.tempos);
  if (!toUs) return null;
  // Array sort is stable: tracks read one after another interleave, keeping their order.
  content.events.sort((a, b) => a.tick - b.tick);
  const events = [];
  for (const { tick, ...event } of content.events) {
    const timeUs = toUs(tick);
    if (timeUs === null) return null;
    events.push({ timeUs, ...event });
  }
  let lengthUs = 0;
  for (const end of content.endTicks) {
    const us = toUs(end);
    if (us === null) return null;
    lengthUs = Math.max(lengthUs, us);
  }
  return { events, lengthUs, sysEx: content.sysEx };
}
