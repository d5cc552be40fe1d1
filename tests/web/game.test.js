// Dibo in a phone's browser, served by a real dibo-records on loopback: the title's version
// check, the start tap, the sliding menu, the settings kept in the browser's storage across a
// closed browser, an Easy run with a dig and two fingers at once, and an offline start.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { PHONE, startRecords, launchPhone, tempDir, removeTempDirs, Game, sleep, waitFor, png } = require("./harness");

// Where the scenes put what the player touches (world units, origin in the middle, y up).
const TITLE_START = [0.5, -46];
const MENU_PLAY = [0.5, 10];
const MENU_SETTING = [0.5, -54];
const SETTING_LETTER_UP0 = [0.5 - 36, 40 + 22];
const SETTING_LETTERS = [0.5, 40 - 2, 96, 22];
const SETTING_TUTORIAL = [0.5, -28];
const SETTING_SAVE = [0.5, -66];
const PLAY_EASY = [-7, 72];
const PAD_X = -67.5 + 49, PAD_Y = -120 + 49; // the D-pad's centre, anchored to the bottom edge
const ARROW_UP = [PAD_X, PAD_Y + 32];
const EYE = [PAD_X + 32, PAD_Y - 32];
const SLIDE_MS = 1500;

let records, profile, context, game;
const state = {};

before(async () => {
  records = await startRecords();
  profile = tempDir("profile");
  context = await launchPhone(profile);
});

after(async () => {
  if (context) await context.close();
  if (records) await records.stop();
  removeTempDirs();
});

test("the page from dibo-records fills the phone screen and the title passes its version check", async () => {
  const answered = new Promise((resolve) =>
    context.on("response", (r) => r.url().includes("/Prod/isCurrentVersion") && resolve(r))
  );
  game = await Game.open(context, records.url);
  const answer = await answered;
  assert.equal(answer.status(), 200);
  assert.deepEqual(await answer.json(), { result: true });
  assert.equal(answer.fromServiceWorker(), false, "the records never come from the offline cache");

  const page = await game.page.evaluate(() => ({
    canvas: [canvas.width, canvas.height],
    scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
    view: [innerWidth, innerHeight],
    viewport: document.querySelector('meta[name="viewport"]').content,
    status: document.getElementById("status").hidden,
  }));
  assert.deepEqual(page.canvas, [PHONE.width * PHONE.deviceScaleFactor, PHONE.height * PHONE.deviceScaleFactor]);
  assert.ok(page.scroll[0] <= page.view[0] && page.scroll[1] <= page.view[1], "nothing to scroll");
  assert.match(page.viewport, /user-scalable=no/);
  assert.equal(page.status, true, "the loading note is gone once the game draws");

  await sleep(1500);
  const title = await game.shot("01-title");
  // The start button shows only after a passed check: a bright face where the status text
  // otherwise stands on the dark backdrop.
  assert.ok(png.brightShare(title, await game.rect(...TITLE_START, 96, 14)) > 0.5);
  assert.deepEqual(game.errors, []);
});

test("a tap on the start button starts the game and its sound", async () => {
  const since = game.mark();
  await game.tap(...TITLE_START);
  await game.waitForTrace("the menu", (e) => e.event === "scene" && e.name === "Menu", since);
  // SDL's audio context may only run after a touch; this one came from the tap.
  const audio = await waitFor("the audio context", () =>
    game.page.evaluate(() => !!(Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === "running"))
  );
  assert.equal(audio, true);
  await sleep(1500);
  state.menu = await game.shot("02-menu");
});

test("the menu slides to the settings, and the entry name and tutorial switch are written through to IndexedDB", async () => {
  const before = await game.storedValues();
  await game.tap(...MENU_SETTING);
  await sleep(120);
  const sliding = await game.shot("03-menu-sliding");
  await sleep(SLIDE_MS);
  const settings = await game.shot("04-settings");
  const middle = { x: 0, y: sliding.height * 0.3, width: sliding.width, height: sliding.height * 0.4 };
  assert.ok(png.changedShare(state.menu, sliding, middle) > 0.05, "the first frames after the tap have moved");
  assert.ok(png.changedShare(sliding, settings, middle) > 0.05, "the slide went on after them");
  assert.ok(png.changedShare(state.menu, settings, middle) > 0.2, "another display stands where the menu was");

  const saves = await game.page.evaluate(() => Module.diboStore.saves);
  await game.tap(...SETTING_LETTER_UP0);
  await game.tap(...SETTING_TUTORIAL);
  await sleep(300);
  state.letters = await game.shot("05-settings-edited");
  state.lettersRect = await game.rect(...SETTING_LETTERS);
  assert.ok(png.changedShare(settings, state.letters, state.lettersRect) > 0.005, "the first letter changed");
  await game.tap(...SETTING_SAVE);
  await waitFor("the store saved to IndexedDB", () => game.page.evaluate((n) => Module.diboStore.saves > n, saves));
  const stored = await waitFor("the saved values", async () => {
    const v = await game.storedValues();
    return v && JSON.stringify(v) !== JSON.stringify(before) && v;
  });
  state.stored = stored;
  assert.notEqual(stored.strings.EntryName, before && before.strings.EntryName, JSON.stringify(stored));
  assert.match(stored.strings.EntryName, /^[A-Z_]{4}$/);
  assert.equal(stored.ints.DisableTutorial, 1, JSON.stringify(stored));
  await sleep(SLIDE_MS);
});

test("an Easy run begins, a dig happens, and the see-through button stays held while an arrow is tapped", async () => {
  let since = game.mark();
  await game.tap(...MENU_PLAY);
  await sleep(SLIDE_MS);
  await game.shot("06-play");
  await game.tap(...PLAY_EASY);
  await game.waitForTrace("the adventure", (e) => e.event === "scene" && e.name === "Adventure", since);
  await game.waitForTrace("play", (e) => e.event === "scene_state" && e.name === "Normal", since, 30000);
  await sleep(300);
  const playing = await game.shot("07-adventure");

  // Finger 1 holds the eye; finger 2 taps the up arrow meanwhile, and Dibo answers it.
  const eye = await game.toPage(...EYE, true);
  const up = await game.toPage(...ARROW_UP, true);
  const holder = { x: eye.x, y: eye.y, id: 1 };
  const tapper = { x: up.x, y: up.y, id: 2 };
  // Each touch event names the finger that changed, as a phone's do.
  const tapUp = async () => {
    await game.touch("touchStart", [tapper]);
    await sleep(80);
    await game.touch("touchEnd", [tapper]);
  };
  await game.touch("touchStart", [holder]);
  await sleep(300);
  const held = await game.shot("08-eye-held");
  since = game.mark();
  await tapUp();
  const answered = await game.waitForTrace("Dibo to answer the arrow", (e) => e.event === "dibo_state", since, 3000);
  await sleep(300);
  const stillHeld = await game.shot("09-arrow-tapped-eye-held");
  await game.touch("touchEnd", [holder]);
  await sleep(400);
  const released = await game.shot("10-eye-released");
  const controls = await game.rect(0, -120 + 49, 135, 98, true);
  assert.ok(png.changedShare(playing, held, controls) > 0.05, "holding the eye changes the controls");
  assert.ok(png.changedShare(playing, stillHeld, controls) > 0.05, "the eye stays held through the other finger's tap");
  assert.ok(png.changedShare(held, released, controls) > 0.05, "letting go brings the controls back");
  assert.ok(["Directing", "Moving", "Digging"].includes(answered.name), answered.name);

  // Up until the tile above is a closed one: then the arrow digs.
  let dig = answered.name === "Digging" ? answered : null;
  for (let i = 0; i < 10 && !dig; i++) {
    since = game.mark();
    await tapUp();
    dig = await game
      .waitForTrace("a dig", (e) => e.event === "dibo_state" && e.name === "Digging", since, 1500)
      .catch(() => null);
  }
  await sleep(500);
  await game.shot("11-after-dig");
  assert.ok(dig, "Dibo dug: " + JSON.stringify(game.trace.slice(-10)));
  assert.deepEqual(game.errors, []);
});

test("the entry name survives closing the browser", async () => {
  const stored = await game.storedValues();
  await context.close();
  context = await launchPhone(profile);
  game = await Game.open(context, records.url);
  assert.deepEqual(await game.storedValues(), stored);
  assert.equal(stored.strings.EntryName, state.stored.strings.EntryName);
  await sleep(1500);
  await game.tap(...TITLE_START);
  await game.waitForTrace("the menu", (e) => e.event === "scene" && e.name === "Menu");
  await sleep(1500);
  await game.tap(...MENU_SETTING);
  await sleep(SLIDE_MS);
  const settings = await game.shot("12-settings-after-restart");
  assert.ok(png.changedShare(state.letters, settings, state.lettersRect) < 0.01, "the same name and switch as saved");
});

test("without the service the game still starts from the offline cache and shows its network popup", async () => {
  await waitFor("the offline cache", () => game.page.evaluate(() => !!navigator.serviceWorker.controller));
  const online = await game.shot("13-before-offline");
  await records.stop();
  const since = game.mark();
  const failed = new Promise((resolve) =>
    game.page.on("requestfailed", (r) => r.url().includes("/Prod/isCurrentVersion") && resolve(r))
  );
  await game.page.reload();
  await game.waitForTrace("the title scene", (e) => e.event === "scene" && e.name === "Title", since);
  await failed;
  await sleep(1500);
  const offline = await game.shot("14-offline-title");
  assert.ok(png.changedShare(online, offline, await game.rect(0, 0, 100, 60)) > 0.1, "the network popup is up");
  // The log line is the desktop client's text for a refused connection.
  assert.ok(game.logs.some((l) => l.includes("Couldn't connect to server")), game.logs.join("\n"));
});

test("when the service wants a newer version, closing its popup ends the game and a tap on the page starts it again", async () => {
  const newer = await startRecords(["--current-version", "999.0"]);
  const phone = await launchPhone(tempDir("profile-update"));
  try {
    const g = await Game.open(phone, newer.url);
    await sleep(1500);
    const popup = await g.shot("15-update-popup");
    // The popup's close button, under its text in the middle of the screen.
    const close = [0, -24];
    assert.ok(png.brightShare(popup, await g.rect(...close, 60, 12)) > 0.5, "the close button is drawn");
    await g.tap(...close);
    const note = await waitFor("the page's note", () =>
      g.page.evaluate(() => !document.getElementById("status").hidden && document.getElementById("status").textContent)
    );
    assert.match(note, /Tap to start it again/);
    assert.ok(g.logs.includes("Quit"), "the game logged its end");
    await g.shot("16-ended");
    const since = g.mark();
    await g.page.tap("#status");
    await g.waitForTrace("the title again", (e) => e.event === "scene" && e.name === "Title", since);
  } finally {
    await phone.close();
    await newer.stop();
  }
});
