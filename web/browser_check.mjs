// Loads the page in the system's headless Chromium, lets the game run, then takes a
// screenshot and measures the frames a second the page draws.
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
let failed = false;
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  const problems = [];
  page.on('console', (message) => console.log(`page: ${message.text()}`));
  page.on('pageerror', (error) => problems.push(error.message));
  const started = Date.now();
  await page.goto(address, { waitUntil: 'load' });
  // The first frame: the main loop has run once.
  await page.waitForFunction(() => globalThis.Browser?.mainLoop?.currentFrameNumber > 0, { timeout: 60000 });
  console.log(`first frame: ${Date.now() - started} ms after the page started loading`);
  const count = () => page.evaluate(() => [globalThis.Browser.mainLoop.currentFrameNumber, performance.now()]);
  const [frames0, time0] = await count();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const [frames1, time1] = await count();
  console.log(`frames a second: ${((frames1 - frames0) * 1000 / (time1 - time0)).toFixed(1)}`);
  await page.screenshot({ path: shot });
  console.log(`screenshot: ${shot}`);
  for (const problem of problems) {
    console.error(`page error: ${problem}`);
    failed = true;
  }
} finally {
  await browser.close();
}
process.exit(failed ? 1 : 0);
