// Figures of the browser build: what a first visit downloads (gzipped and as served), the time
// from navigation to the first drawn frame (cold, then from the offline cache), and the time of
// each frame during an Easy run. Needs scripts/web and dibo-records built; uses the browser tests'
// harness and its node_modules (npm ci --prefix tests/web):  node bench/web/measure.js
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const h = require("../../tests/web/harness");

const FIRST_VISIT = ["index.html", "style.css", "dibo.js", "dibo.wasm", "dibo.data", "manifest.webmanifest",
  "icon-32.png", "icon-192.png"];
const RUNS = Number(process.env.DIBO_BENCH_RUNS || 5);

function sizes() {
  let raw = 0, gz = 0;
  const files = {};
  for (const f of FIRST_VISIT) {
    const data = fs.readFileSync(path.join(h.WEB_ROOT, f));
    const g = zlib.gzipSync(data, { level: 9 }).length;
    files[f] = { bytes: data.length, gzipped: g };
    raw += data.length;
    gz += g;
  }
  return { files, totalBytes: raw, totalGzipped: gz };
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const pct = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * p))];

async function firstFrames(records) {
  const cold = [], cached = [];
  for (let i = 0; i < RUNS; i++) {
    const context = await h.launchPhone(h.tempDir("bench"));
    const page = await context.newPage();
    for (const list of [cold, cached]) {
      await page.goto(records.url);
      await page.waitForFunction(() => window.diboStats.firstFrameMs > 0, null, { timeout: 30000 });
      list.push(await page.evaluate(() => diboStats.firstFrameMs));
      // The second visit starts from the service worker's cache.
      await page.waitForFunction(() => navigator.serviceWorker.controller || navigator.serviceWorker.ready, null, { timeout: 30000 });
      await page.evaluate(() => navigator.serviceWorker.ready);
    }
    await context.close();
  }
  return { coldMs: { median: median(cold), max: Math.max(...cold) }, cachedMs: { median: median(cached), max: Math.max(...cached) } };
}

async function playFrames(records) {
  const context = await h.launchPhone(h.tempDir("bench"));
  const game = await h.Game.open(context, records.url);
  await h.sleep(1500);
  await game.tap(0.5, -46); // start
  await h.sleep(1500);
  await game.tap(0.5, -54); // settings: the tutorial off, saved
  await h.sleep(1500);
  await game.tap(0.5, -28);
  await game.tap(0.5, -66);
  await h.sleep(1500);
  await game.tap(0.5, 10); // play, Easy
  await h.sleep(1500);
  const since = game.mark();
  await game.tap(-7, 72);
  await game.waitForTrace("play", (e) => e.event === "scene_state" && e.name === "Normal", since, 30000);
  await game.page.evaluate(() => Object.assign(diboStats, { recent: [], frames: 0, slowFrames: 0, longestMs: 0 }));
  const start = await game.page.evaluate(() => performance.now());
  // Walk and dig about the board for a while, left and right and up.
  const pad = [-67.5 + 49, -120 + 49];
  for (let i = 0; i < 24; i++) {
    const [dx, dy] = [[-32, 0], [32, 0], [0, 32], [32, 0], [-32, 0], [0, 32]][i % 6];
    await game.tap(pad[0] + dx, pad[1] + dy, true);
    await h.sleep(120);
  }
  const s = await game.page.evaluate(() => ({ ...diboStats, now: performance.now() }));
  await context.close();
  const seconds = (s.now - start) / 1000;
  return {
    frames: s.frames,
    framesPerSecond: s.frames / seconds,
    frameMs: { median: median(s.recent), p99: pct(s.recent, 0.99), max: s.longestMs },
    framesOver16ms: s.slowFrames,
  };
}

(async () => {
  const records = await h.startRecords();
  try {
    const result = { download: sizes(), firstFrame: await firstFrames(records), play: await playFrames(records) };
    console.log(JSON.stringify(result, null, 2));
  } finally {
    await records.stop();
    h.removeTempDirs();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
