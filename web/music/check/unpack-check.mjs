// The page's unpacking of the packed soundfont gives back the soundfont byte for byte.
//   node unpack-check.mjs FONT.sf2pack FONT.sf2
import { readFileSync } from "node:fs";
import { unpackSoundFont } from "../soundfont-pack.js";

const [packPath, fontPath] = process.argv.slice(2);
const started = performance.now();
const unpacked = Buffer.from(await unpackSoundFont(readFileSync(packPath)));
const ms = Math.round(performance.now() - started);
const expected = readFileSync(fontPath);
if (!unpacked.equals(expected)) {
  console.error(`unpack-check: ${packPath} unpacks to ${unpacked.length} bytes unlike ${fontPath}`);
  process.exit(1);
}
console.log(`unpack-check: ${packPath} unpacks to ${fontPath} byte for byte in ${ms} ms`);
