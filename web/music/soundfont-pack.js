// Unpacks the soundfont the build packs for the page (tools/sf2subset/sample_pack.h): the
// browser's own gzip, then each sample point rebuilt from the two before it and what is left.

function fourCC(bytes, at) {
  return String.fromCharCode(bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]);
}

// The body of the first chunk `id` among the chunks from `from` to `to`, inside LIST `list`
// where one is named; [start, size] or null.
function findChunk(bytes, view, from, to, id, list = null) {
  for (let at = from; at + 8 <= to; ) {
    const size = view.getUint32(at + 4, true);
    const body = at + 8;
    if (body + size > to) return null;
    const name = fourCC(bytes, at);
    if (list && name === "LIST" && size >= 4 && fourCC(bytes, body) === list)
      return findChunk(bytes, view, body + 4, body + size, id);
    if (!list && name === id) return [body, size];
    at = body + size + (size & 1);
  }
  return null;
}

export async function unpackSoundFont(pack) {
  const stream = new Blob([pack]).stream().pipeThrough(new DecompressionStream("gzip"));
  const file = new Uint8Array(await new Response(stream).arrayBuffer());
  const view = new DataView(file.buffer);
  if (file.length < 12 || fourCC(file, 0) !== "RIFF" || fourCC(file, 8) !== "sfpk")
    throw new Error("not a packed soundfont");
  const smpl = findChunk(file, view, 12, file.length, "smpl", "sdta");
  if (!smpl) throw new Error("the packed soundfont has no sample data");
  const [at, size] = smpl;
  const points = size >> 1;
  const coded = file.slice(at, at + 2 * points);
  let a = 0;
  let b = 0; // the two points before
  for (let i = 0; i < points; ++i) {
    const x = (2 * a - b + (coded[i] | (coded[points + i] << 8))) & 0xffff;
    view.setUint16(at + 2 * i, x, true);
    b = a;
    a = x;
  }
  file.set([0x73, 0x66, 0x62, 0x6b], 8); // "sfbk": a soundfont again
  return file.buffer;
}
