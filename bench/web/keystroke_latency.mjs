// keystroke_latency.mjs - the time from a key event in the browser to the frame that shows
// its character in the Formula Editor, over 200 keystrokes typed one by one into the
// formula text of zef edit on examples/orders.csv, and the bytes that travel per
// keystroke (frames to the page, input to the display). Prints one JSON object.
import { editorWindow, launchBrowser, openEditor, startEdit, scratchFolder } from "./zef_edit.mjs";

const keystrokes = 200;
const scratch = scratchFolder();
const zefEdit = await startEdit([`${process.env.ZEF_EXAMPLES}/orders.csv`], scratch.folder);
const browser = await launchBrowser();
const page = await openEditor(browser, zefEdit.url);
const editor = editorWindow(page);
await editor.locator('[data-id="100"]').click();

// In the page: the time of each key event, and the time at which the frame that brings
// the edit's new text has been drawn; a promise that settles then.
await page.evaluate(() => {
  window.__keys = [];
  window.__waiting = null;
  document.addEventListener("keydown", () => window.__keys.push({ down: performance.now() }), true);
  W16.onFrame(() => {
    const edit = [...W16.state.windows.values()].find((v) => v.id === 100 && v.cls === "KXEdit21");
    const key = window.__keys[window.__keys.length - 1];
    if (!edit || !key || key.shown || edit.text.length !== window.__keys.length) return;
    key.shown = performance.now();
    if (window.__waiting) window.__waiting();
  });
  window.__shown = (n) => new Promise((resolve) => {
    if (window.__keys.length === n && window.__keys[n - 1].shown) return resolve();
    window.__waiting = resolve;
  });
});
const before = await page.evaluate(() => ({ ...W16.state.stats }));
const letters = "QtyPrice";
for (let i = 0; i < keystrokes; i++) {
  const shown = page.evaluate((n) => window.__shown(n), i + 1);
  await page.keyboard.press(letters[i % letters.length]);
  await shown;
}
const measured = await page.evaluate(() => ({ keys: window.__keys, stats: { ...W16.state.stats } }));
const latencies = measured.keys.map((k) => k.shown - k.down).sort((a, b) => a - b);
const at = (q) => latencies[Math.min(latencies.length - 1, Math.floor(q * latencies.length))];
console.log(JSON.stringify({
  keystrokes,
  medianMs: at(0.5),
  p95Ms: at(0.95),
  frameBytesPerKey: (measured.stats.frameBytes - before.frameBytes) / keystrokes,
  framesPerKey: (measured.stats.frames - before.frames) / keystrokes,
  inputBytesPerKey: (measured.stats.inputBytes - before.inputBytes) / keystrokes,
  wholeScreenBytes: measured.stats.firstFrameBytes,
}));
await page.close();
await browser.close();
zefEdit.child.kill("SIGINT");
await zefEdit.ended;
scratch.remove();
