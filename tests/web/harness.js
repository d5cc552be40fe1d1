// Starts a real dibo-records serving the web build on loopback and Debian's Chromium as a phone,
// and drives the game by touch the way a player does.
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { chromium } = require("playwright-core");
const png = require("./png");

const ROOT = path.resolve(__dirname, "../..");
const WEB_ROOT = process.env.DIBO_WEB_ROOT || path.join(ROOT, "build/web");
const RECORDS_BIN = process.env.DIBO_RECORDS_BIN || path.join(ROOT, "build/server/dibo-records");
const SHOTS = process.env.DIBO_SCREENSHOT_DIR || path.join(ROOT, "build/screenshots/web");
const CHROMIUM = process.env.DIBO_CHROMIUM || "/usr/bin/chromium";

// A common tall phone: 390 x 844 points at three device pixels per point.
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3 };
const CONTENT = { width: 135, height: 240 };

// Browser profiles and databases of this run, for removeTempDirs() once it is over.
const made = [];
function removeTempDirs() {
  for (const d of made.splice(0)) fs.rmSync(d, { recursive: true, force: true });
}

function tempDir(name) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "dibo-web-" + name + "-"));
  made.push(dir);
  return dir;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function waitFor(what, check, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error("timed out waiting for " + what);
    await sleep(50);
  }
}

// dibo-records on 127.0.0.1 with a port of its own choosing and a fresh SQLite file.
async function startRecords(extraArgs = []) {
  for (const f of [RECORDS_BIN, path.join(WEB_ROOT, "index.html")])
    if (!fs.existsSync(f)) throw new Error(f + " is missing: build the service and run scripts/web first");
  const dir = tempDir("records");
  const env = { ...process.env };
  for (const k of Object.keys(env)) if (k.startsWith("DIBO_RECORDS_")) delete env[k];
  const child = spawn(
    RECORDS_BIN,
    ["--listen", "127.0.0.1:0", "--db", "sqlite:" + path.join(dir, "records.sqlite"), "--web-root", WEB_ROOT, "--threads", "8", ...extraArgs],
    { env, stdio: ["ignore", "pipe", "pipe"] }
  );
  let log = "";
  child.stderr.on("data", (d) => (log += d));
  const url = await new Promise((resolve, reject) => {
    let out = "";
    const timer = setTimeout(() => reject(new Error("dibo-records did not start:\n" + log)), 15000);
    child.stdout.on("data", (d) => {
      out += d;
      const m = /listening on (http:\/\/\S+)/.exec(out);
      if (m) {
        clearTimeout(timer);
        resolve(m[1].endsWith("/") ? m[1] : m[1] + "/");
      }
    });
    child.on("exit", (code) => reject(new Error("dibo-records exited with " + code + ":\n" + log)));
  });
  return {
    url,
    log: () => log,
    async stop() {
      if (child.exitCode !== null) return;
      const done = new Promise((resolve) => child.once("exit", resolve));
      child.kill("SIGTERM");
      await done;
    },
  };
}

async function launchPhone(profileDir) {
  const args = [
    "--disable-gpu",
    "--enable-unsafe-swiftshader",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
  ];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return chromium.launchPersistentContext(profileDir, {
    executablePath: CHROMIUM,
    headless: true,
    args,
    viewport: { width: PHONE.width, height: PHONE.height },
    deviceScaleFactor: PHONE.deviceScaleFactor,
    isMobile: true,
    hasTouch: true,
  });
}

// One page of the game, with its trace lines and touch fingers.
class Game {
  constructor(context, page) {
    this.context = context;
    this.page = page;
    this.trace = [];
    this.errors = [];
    this.logs = [];
    page.on("console", (m) => {
      const text = m.text();
      this.logs.push(text);
      if (text.startsWith('{"step":')) {
        try {
          this.trace.push(JSON.parse(text));
        } catch (e) {
          this.errors.push("unreadable trace line: " + text);
        }
      }
    });
    page.on("pageerror", (e) => this.errors.push(String(e)));
  }

  static async open(context, url) {
    const page = context.pages()[0] || (await context.newPage());
    const game = new Game(context, page);
    game.cdp = await context.newCDPSession(page);
    await page.goto(url + "?trace");
    await game.waitForTrace("the title scene", (e) => e.event === "scene" && e.name === "Title");
    await page.waitForFunction(() => window.diboStats.firstFrameMs > 0);
    return game;
  }

  mark() {
    return this.trace.length;
  }

  async waitForTrace(what, match, since = 0, timeoutMs = 20000) {
    return waitFor(what, () => this.trace.slice(since).find(match), timeoutMs);
  }

  // Where a world point of the scene lands on the page, in CSS pixels. World units are content
  // pixels with the origin in the middle; bottomAnchored pieces sit on the screen's lower edge.
  async toPage(wx, wy, bottomAnchored = false) {
    const c = await this.page.evaluate(() => ({ w: canvas.width, h: canvas.height, cw: canvas.clientWidth }));
    const dpr = c.w / c.cw;
    const scale = Math.max(1, Math.min(Math.floor(c.w / CONTENT_W), Math.floor(c.h / CONTENT_H)));
    const tw = Math.ceil(c.w / scale), th = Math.ceil(c.h / scale);
    const ox = Math.floor((tw - CONTENT.width) / 2), oy = Math.floor((th - CONTENT.height) / 2);
    let cy = CONTENT.height / 2 - wy;
    if (bottomAnchored) cy += th / 2 - CONTENT.height / 2;
    const x = (ox + CONTENT.width / 2 + wx) * scale, y = (oy + cy) * scale;
    return { x: x / dpr, y: y / dpr, scale, dpr };
  }

  async touch(type, points) {
    await this.cdp.send("Input.dispatchTouchEvent", {
      type,
      touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 4, radiusY: 4, force: 1 })),
    });
  }

  // A finger down on a world point, held for a few frames, and up again.
  async tap(wx, wy, bottomAnchored = false) {
    const p = await this.toPage(wx, wy, bottomAnchored);
    const finger = { x: p.x, y: p.y, id: 1 };
    await this.touch("touchStart", [finger]);
    await sleep(80);
    await this.touch("touchEnd", [finger]);
    await sleep(80);
  }

  async shot(name) {
    fs.mkdirSync(SHOTS, { recursive: true });
    const buffer = await this.page.screenshot({ path: path.join(SHOTS, name + ".png") });
    return png.decode(buffer);
  }

  // A world rectangle (centre and size in world units) in screenshot pixels.
  async rect(wx, wy, w, h, bottomAnchored = false) {
    const c = await this.toPage(wx, wy, bottomAnchored);
    const k = c.scale;
    return { x: c.x * c.dpr - (w * k) / 2, y: c.y * c.dpr - (h * k) / 2, width: w * k, height: h * k };
  }

  // The store file as the browser's IndexedDB holds it (what a reload will read).
  async storedValues() {
    return this.page.evaluate(
      () =>
        new Promise((resolve, reject) => {
          const open = indexedDB.open("/dibo-data");
          open.onerror = () => reject(open.error);
          open.onsuccess = () => {
            const db = open.result;
            if (!db.objectStoreNames.contains("FILE_DATA")) return resolve(null);
            const get = db.transaction("FILE_DATA").objectStore("FILE_DATA").get("/dibo-data/store.json");
            get.onerror = () => reject(get.error);
            get.onsuccess = () => resolve(get.result ? JSON.parse(new TextDecoder().decode(get.result.contents)) : null);
          };
        })
    );
  }
}

const CONTENT_W = CONTENT.width, CONTENT_H = CONTENT.height;

module.exports = { PHONE, SHOTS, WEB_ROOT, startRecords, launchPhone, tempDir, removeTempDirs, Game, sleep, waitFor, png };
