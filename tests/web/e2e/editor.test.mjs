// editor.test.mjs - the Formula Editor in headless Chromium through zef edit: building a
// formula with the mouse, the error dialog, the Values window, ranges, deleting, help,
// correction mode, reloading, Ctrl+C, and every request the display refuses.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createServer, request } from "node:http";
import {
  editorWindow, examples, launchBrowser, openEditor, option, scratchFolder, scrollTo, startEdit, topWindow, valuesWindow,
  waitAttribute, zef,
} from "./zef_edit.mjs";

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser.close();
});

const orders = `${examples}/orders.csv`;

// zef edit in a scratch folder (removed after the test; `prepare` fills it first) with the
// editor open in a page.
async function editorSession(t, args, prepare = () => {}) {
  const scratch = scratchFolder();
  t.after(scratch.remove);
  prepare(scratch);
  const zefEdit = await startEdit(args, scratch.folder);
  const page = await openEditor(browser, zefEdit.url);
  t.after(() => page.close());
  return { scratch, zefEdit, page, editor: editorWindow(page) };
}

async function press(window, id) {
  await window.locator(`[data-id="${id}"]`).first().click();
}

// Puts a new text into an edit: the whole text selected from its end, then typed over.
async function typeInto(page, window, id, text) {
  await window.locator(`[data-id="${id}"]`).click();
  await page.keyboard.press("End");
  await page.keyboard.press("Control+Shift+Home");
  if (text) await page.keyboard.type(text);
  else await page.keyboard.press("Delete");
  await waitAttribute(window.locator(`[data-id="${id}"]`), "data-text", text);
}

test("a formula built with the mouse is saved, named, and found by zef show", async (t) => {
  const { scratch, zefEdit, page, editor } = await editorSession(t, [orders, "--save", "built.zefc"]);
  await option(editor, 106, "Qty").dblclick();
  await press(editor, 110);  // " * "
  await option(editor, 106, "Price").dblclick();
  await waitAttribute(editor.locator('[data-id="100"]'), "data-text", "Qty * Price");
  await typeInto(page, editor, 101, "Amount");
  await press(editor, 1);  // OK
  const ended = await zefEdit.ended;
  assert.equal(ended.status, 0, ended.err);
  assert.match(ended.out, /Amount\s+Number\s+Qty \* Price/);
  assert.match(ended.out, /280\.08/);  // the first order: 24 at 11.67
  const shown = zef(["show", "built.zefc"], scratch.folder);
  assert.equal(shown.status, 0, shown.err);
  assert.match(shown.out, /Amount/);
  assert.match(shown.out, /Qty \* Price/);
});

test("a syntax error shows the error dialog with its span selected", async (t) => {
  const { zefEdit, page, editor } = await editorSession(t, [orders]);
  await typeInto(page, editor, 100, "Qty * Pricex + 1");
  await press(editor, 1);
  const dialog = topWindow(page, "Formula Information");
  await dialog.locator('[data-id="201"]').waitFor();
  assert.equal(await dialog.locator('[data-id="201"]').getAttribute("data-text"), "ERR_VAR: Unknown input item.");
  await waitAttribute(dialog.locator('[data-id="200"]'), "data-sel", "6,12");
  assert.equal(await dialog.locator('[data-id="200"]').getAttribute("data-text"), "Qty * Pricex + 1");
  // The editor behind it is disabled while it is open.
  assert.equal(await page.locator(".w16-window.unreachable").count(), 1);
  await press(dialog, 202);  // OK
  await dialog.waitFor({ state: "detached" });
  await waitAttribute(editor.locator('[data-id="100"]'), "data-sel", "6,12");
  await press(editor, 2);  // Cancel
  assert.equal((await zefEdit.ended).status, 0);
});

test("the Values window inserts a quoted value", async (t) => {
  const { zefEdit, page, editor } = await editorSession(t, [orders]);
  await option(editor, 106, "Customer").click();
  await waitAttribute(editor.locator('[data-id="133"]'), "aria-disabled", "false");
  await press(editor, 133);
  const values = valuesWindow(page);
  await waitAttribute(values.locator(".w16-top"), "data-text", "Customer - Values");
  await option(values, 100, "Abbott Supplies").dblclick();
  await waitAttribute(editor.locator('[data-id="100"]'), "data-text", "'Abbott Supplies'");
  // A String value with a quote in it has the quote doubled.
  await typeInto(page, editor, 100, "");
  await option(editor, 106, "Product").click();
  await waitAttribute(values.locator(".w16-top"), "data-text", "Product - Values");
  const quoted = values.locator('[data-id="100"] [role="option"][data-text^="Biscuits"]');
  await quoted.dblclick();
  await waitAttribute(editor.locator('[data-id="100"]'), "data-text", `'Biscuits "Classic" 3kg'`);
  await press(editor, 2);
  await zefEdit.ended;
});

test("the Values window lists 500 values at a time and says when more remain", async (t) => {
  const rows = ["Code,Name"];
  for (let i = 599; i >= 0; i--) rows.push(`${i},n${i % 7}`);
  const { zefEdit, page, editor } = await editorSession(t, ["codes.csv"], (folder) => folder.write("codes.csv", rows.join("\n") + "\n"));
  const values = valuesWindow(page);
  const more = editor.locator('[data-id="133"]');
  await option(editor, 106, "Code").click();
  await press(editor, 133);
  await waitAttribute(values.locator(".w16-top"), "data-text", "Code - Values");
  await waitAttribute(values.locator('[data-id="100"] [role="option"]').first(), "data-text", "0");
  await waitAttribute(more, "aria-disabled", "false");  // 500 of 600: more remain
  await press(editor, 133);
  await waitAttribute(values.locator('[data-id="100"] [role="option"]').first(), "data-text", "500");
  await waitAttribute(more, "aria-disabled", "true");  // the last 100
  // Seven distinct names fit one listing: nothing more to list.
  await option(editor, 106, "Name").click();
  await waitAttribute(values.locator(".w16-top"), "data-text", "Name - Values");
  await waitAttribute(values.locator('[data-id="100"] [role="option"]').first(), "data-text", "n0");
  await waitAttribute(more, "aria-disabled", "true");
  await press(editor, 2);
  await zefEdit.ended;
});

test("a new range fills both Expression words", async (t) => {
  const { zefEdit, page, editor } = await editorSession(t, [orders]);
  await press(editor, 135);  // Range
  const text = editor.locator('[data-id="100"]');
  await waitAttribute(text, "data-text", "Expression AND Expression");
  await waitAttribute(text, "data-sel", "0,10");
  await option(editor, 106, "Qty").dblclick();
  await waitAttribute(text, "data-text", "Qty AND Expression");
  await waitAttribute(text, "data-sel", "8,18");
  await option(editor, 106, "Price").dblclick();
  await waitAttribute(text, "data-text", "Qty AND Price");
  await typeInto(page, editor, 101, "Between");
  await press(editor, 1);
  const ended = await zefEdit.ended;
  assert.match(ended.out, /Between\s+range of Number\s+Qty AND Price/);
});

test("Delete asks and removes", async (t) => {
  const { scratch, zefEdit, page, editor } = await editorSession(t,
    [orders, "--formulas", "start.formulas", "--save", "after.zefc"],
    (folder) => folder.write("start.formulas", "Amount = Qty * Price\nTwice = Qty * 2\nShare = Qty / SUM(Qty)\n"));
  await option(editor, 114, "Twice").click();
  await waitAttribute(editor.locator('[data-id="116"]'), "aria-disabled", "false");
  await press(editor, 116);
  const ask = topWindow(page, "Formula Delete");
  await ask.locator('[data-id="6"]').waitFor();
  assert.match(await ask.locator(".w16-el[data-text^='Are you sure']").getAttribute("data-text"),
    /Are you sure you want to delete selected Formula/);
  await press(ask, 6);  // Yes
  await option(editor, 114, "Twice").waitFor({ state: "detached" });
  await press(editor, 2);
  const ended = await zefEdit.ended;
  assert.doesNotMatch(ended.out, /Twice/);
  // The first rows as zef run computes them, the aggregate over the whole file.
  assert.match(ended.out, /\nThe first 5 of 1,000 rows\nAmount,Share\n280\.08,0\.002183803457688808007279\n43\.6,/);
  assert.doesNotMatch(zef(["show", "after.zefc"], scratch.folder).out, /Twice/);
});

test("F1 on a selected function opens its help beside the editor; the list scrolls by mouse and wheel", async (t) => {
  const { zefEdit, page, editor } = await editorSession(t, [orders]);
  // The list's scroll bar takes the mouse: its down arrow scrolls one entry.
  const functions = editor.locator('[data-id="107"]');
  const box = await functions.boundingBox();
  await waitAttribute(functions.locator('[role="option"]').first(), "data-text", "@NOW");
  await page.mouse.click(box.x + box.width - 5, box.y + box.height - 5);
  await waitAttribute(functions.locator('[role="option"]').first(), "data-text", "@PI");
  await (await scrollTo(page, editor, 107, "StrLeft")).click();
  await page.keyboard.press("F1");
  const help = page.locator("#help");
  await help.waitFor({ state: "visible" });
  assert.equal(await help.getAttribute("data-topic"), "StrLeft");
  assert.match(await help.textContent(), /the first n characters of the text/);
  if (process.env.ZEF_SCREENSHOT) {  // the README's picture: the editor with a formula, and its help
    await option(editor, 106, "Qty").dblclick();
    await editor.locator('[data-id="110"]').click();
    await option(editor, 106, "Price").dblclick();
    await waitAttribute(editor.locator('[data-id="100"]'), "data-text", "Qty * Price");
    const helpBox = await help.boundingBox();
    const editorBox = await editor.boundingBox();
    await page.screenshot({ path: process.env.ZEF_SCREENSHOT,
      clip: { x: 0, y: 0, width: helpBox.x + helpBox.width + 12, height: editorBox.y + editorBox.height + 16 } });
  }
  // Elsewhere F1 shows the editor's own topic (the modes are offered: context 401).
  await editor.locator('[data-id="100"]').click();
  await page.keyboard.press("F1");
  await waitAttribute(help, "data-topic", "modes");
  await press(editor, 2);
  await zefEdit.ended;
});

test("a damaged block opens correction mode and loading goes on", async (t) => {
  const { scratch, zefEdit, page } = await editorSession(t, ["renamed.csv", "--load", "old.zefc", "--save", "fixed.zefc"],
    (folder) => {
      const saved = zef(["run", orders, "-f", "Amount = Qty * Price", "-f", "Label = StrUpper(Region)", "--save", "old.zefc",
        "--out", "x.csv"], folder.folder);
      assert.equal(saved.status, 0, saved.err);
      folder.write("renamed.csv", readFileSync(orders, "utf8").replace(",Qty,", ",Quantity,"));
    });
  const editor = topWindow(page, "Formula Editor - Amount");
  await waitAttribute(editor.locator('[data-id="100"]'), "data-text", "Qty * Price");
  const loadError = topWindow(page, "Formula Information");
  await loadError.locator('[data-id="201"]').waitFor();  // after a second
  assert.equal(await loadError.locator('[data-id="201"]').getAttribute("data-text"), "ERR_VAR: Unknown input item.");
  await press(loadError, 202);  // OK
  await typeInto(page, editor, 100, "Quantity * Price");
  await press(editor, 1);
  // Loading goes on; then the editor opens as asked, with the corrected formula listed.
  const next = topWindow(page, "Formula Editor - [ New");
  await option(next, 114, "Amount").waitFor();
  await press(next, 2);
  const ended = await zefEdit.ended;
  assert.equal(ended.status, 0, ended.err);
  assert.match(ended.out, /Amount\s+Number\s+Quantity \* Price/);
  assert.match(ended.out, /Label\s+String\s+StrUpper\(Region\)/);
  assert.match(zef(["show", "fixed.zefc"], scratch.folder).out, /Quantity \* Price/);
});

test("a reloaded page shows the present state and drives", async (t) => {
  const session = await editorSession(t, [orders]);
  const { zefEdit, page } = session;
  let { editor } = session;
  await editor.locator('[data-id="100"]').click();
  await page.keyboard.type("Qty");
  await waitAttribute(editor.locator('[data-id="100"]'), "data-text", "Qty");
  await page.reload();
  editor = editorWindow(page);
  await waitAttribute(editor.locator('[data-id="100"]'), "data-text", "Qty");
  await page.keyboard.type(" + 1");
  await waitAttribute(editor.locator('[data-id="100"]'), "data-text", "Qty + 1");
  // A second page shows the same and drives from now on; the first only watches and is
  // told so, until the second goes.
  const second = await browser.newPage();
  await second.goto(zefEdit.url);
  await waitAttribute(editorWindow(second).locator('[data-id="100"]'), "data-text", "Qty + 1");
  await page.locator("#status").waitFor({ state: "visible" });
  assert.match(await page.locator("#status").textContent(), /Another page drives these windows/);
  await second.close();
  await page.locator("#status").waitFor({ state: "hidden", timeout: 15000 });
  zefEdit.child.kill("SIGINT");  // Ctrl+C in the terminal ends the editor as cancelled
  const ended = await zefEdit.ended;
  assert.equal(ended.status, 0, ended.err);
  assert.match(ended.err, /the editor was cancelled/);
});

test("Ctrl+C and Ctrl+V go through the browser's clipboard; other layouts' characters arrive", async (t) => {
  const { zefEdit, page, editor } = await editorSession(t, [orders]);
  await page.context().grantPermissions(["clipboard-read", "clipboard-write"]);
  await typeInto(page, editor, 100, "Qty * Price");
  await page.keyboard.press("Shift+Home");
  await waitAttribute(editor.locator('[data-id="100"]'), "data-sel", "0,11");
  await page.keyboard.press("Control+C");
  await page.waitForFunction(async () => (await navigator.clipboard.readText()) === "Qty * Price");
  // Text copied elsewhere in the browser is what Ctrl+V pastes.
  await page.evaluate(() => navigator.clipboard.writeText("Net"));
  await editor.locator('[data-id="101"]').click();
  await page.keyboard.press("End");
  await page.keyboard.press("Control+Shift+Home");
  await page.keyboard.press("Control+V");
  await waitAttribute(editor.locator('[data-id="101"]'), "data-text", "Net");
  // Keys of other layouts that the layer's United States layout has not: é on a French
  // keyboard, € with AltGr on a German one; they arrive as characters of code page 1252.
  await editor.locator('[data-id="100"]').click();
  await page.keyboard.press("End");
  await page.keyboard.type(" || 'Caf");
  await page.evaluate(() => {
    document.dispatchEvent(new KeyboardEvent("keydown", { key: "é", code: "Digit2", bubbles: true }));
    document.dispatchEvent(new KeyboardEvent("keydown", { key: "€", code: "KeyE", ctrlKey: true, altKey: true, bubbles: true }));
  });
  await page.keyboard.type("'");
  await waitAttribute(editor.locator('[data-id="100"]'), "data-text", "Qty * Price || 'Café€'");
  await press(editor, 2);
  await zefEdit.ended;
});

// A request to the display as any program on the machine could make it.
function raw(port, { method = "GET", path = "/", headers = {}, body = "" }) {
  return new Promise((resolve, reject) => {
    const req = request({ host: "127.0.0.1", port, method, path, headers }, (res) => {
      res.resume();
      res.on("end", () => resolve(res.statusCode));
    });
    req.on("error", reject);
    req.end(body);
  });
}

test("the display refuses every request that does not come from its page with its token", async (t) => {
  const { zefEdit, page, editor } = await editorSession(t, [orders]);
  const { port, token } = zefEdit;
  const own = `http://127.0.0.1:${port}`;
  const cookie = `w16web-${port}=${token}`;
  const input = JSON.stringify({ page: "x", events: [[258, 0, 0, 65, 0]] });
  const json = { "Content-Type": "application/json" };
  const refused = [
    ["no token", { path: "/" }, 401],
    ["a wrong token", { path: "/?token=" + "0".repeat(64) }, 403],
    ["a wrong cookie", { path: "/events", headers: { Cookie: `w16web-${port}=${"1".repeat(64)}` } }, 403],
    ["a foreign Host", { path: "/", headers: { Cookie: cookie, Host: `rebound.example:${port}` } }, 421],
    ["a foreign Origin", { method: "POST", path: "/input", headers: { ...json, Cookie: cookie, Origin: "http://rebound.example" }, body: input }, 403],
    ["no Origin", { method: "POST", path: "/input", headers: { ...json, Cookie: cookie }, body: input }, 403],
    ["malformed", { method: "POST", path: "/input", headers: { ...json, Cookie: cookie, Origin: own }, body: "{" }, 400],
    ["oversized", { method: "POST", path: "/input", headers: { ...json, Cookie: cookie, Origin: own }, body: " ".repeat(70000) }, 413],
    ["not the driving page", { method: "POST", path: "/input", headers: { ...json, Cookie: cookie, Origin: own }, body: input }, 409],
  ];
  for (const [what, req, status] of refused) assert.equal(await raw(port, req), status, what);

  // A page of another site cannot post input either: its request carries neither the
  // cookie (SameSite=Strict) nor the display's origin.
  const site = createServer((req, res) => {
    res.setHeader("Content-Type", "text/html");
    res.end(`<script>fetch("${own}/input", {method: "POST", mode: "no-cors", credentials: "include",
      headers: {"Content-Type": "text/plain"}, body: ${JSON.stringify(input)}}).finally(() => document.title = "sent");</script>`);
  });
  await new Promise((r) => site.listen(0, "127.0.0.1", r));
  const foreign = await browser.newPage();
  await foreign.goto(`http://localhost:${site.address().port}/`);
  await foreign.waitForFunction(() => document.title === "sent");
  await foreign.close();
  site.close();

  assert.equal(await editor.locator('[data-id="100"]').getAttribute("data-text"), "");
  await press(editor, 2);
  await zefEdit.ended;
});
