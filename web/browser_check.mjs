// Loads the page in the system's headless Chromium and measures it: the time from the page's
// start of loading to the game's first frame, the frames a second of the session the page
// starts (paced on the browser's animation frames), and of the whole frame unpaced
// (--no-vsync, the same scene for 600 frames); then leaves a screenshot of the town.
//   node web/browser_check.mjs <page address> <screenshot.png> [seconds]
import puppeteer from 'puppeteer-core';

const [address, shot, secondsText] = process.argv.slice(2);
if (!address || !shot) {
  console.error('usage: node web/browser_check.mjs <page address> <screenshot.png> [seconds]');
  process.exit(2);
}
const seconds = Number(secondsText ?? 5);
const browser = await puppeteer.launch({
  executablePath: process.env.ORVO_CHROMIUM ?? '/usr/bin/chromium',
  headless: true,
  // A container has no user namespaces for the sandbox; WebGL goes through SwiftShader.
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});
const problems = [];
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  page.on('console', (message) => console.log(`page: ${message.text()}`));
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(address, { waitUntil: 'load' });
  // The first frame: the loop's first turn, on the page's clock (0 when it started loading).
  await page.waitForFunction(() => globalThis.Module?.firstTurnAt !== undefined, { timeout: 60000 });
  const firstFrame = await page.evaluate(() => globalThis.Module.firstTurnAt);
  console.log(`first frame: ${firstFrame.toFixed(0)} ms after the page started loading`);

  const turns = () => page.evaluate(() => [globalThis.Module.loopTurns[0] + globalThis.Module.loopTurns[1], performance.now()]);
  const [frames0, time0] = await turns();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const [frames1, time1] = await turns();
  console.log(`paced: ${((frames1 - frames0) * 1000 / (time1 - time0)).toFixed(1)} frames/s`);
  await page.screenshot({ path: shot });
  console.log(`screenshot: ${shot}`);

  // Esc ends the session; then the same scene unpaced, as `--frames 600 --no-vsync --stats`
  // natively.
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => !globalThis.orvoPage.running(), { timeout: 10000 });
  const run = await page.evaluate(() => globalThis.orvoPage.run(['--window', '--no-vsync', '--frames', '600', '--stats']));
  const stats = run.out.find((line) => / frames\/s /.test(line));
  const rate = stats && / ([0-9.]+) frames\/s /.exec(stats)[1];
  if (run.status !== 0 || !rate)
    problems.push(`the unpaced run ended with status ${run.status}: ${run.err.join(' | ')}`);
  else
    console.log(`unpaced: ${rate} frames/s`);
} finally {
  await browser.close();
}
for (const problem of problems)
  console.error(`page error: ${problem}`);
process.exit(problems.length ? 1 : 0);
