// zef_edit.mjs - what the browser tests share: zef edit started in a scratch folder, the
// Debian browser driven by playwright-core, and the editor's windows found by the
// identity and state that the web display lays over them.
import { spawn, spawnSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";

export const zefBinary = process.env.ZEF_BINARY;
export const examples = process.env.ZEF_EXAMPLES;
export const chromiumBinary = process.env.CHROMIUM || "/usr/bin/chromium";

export function scratchFolder() {
  const folder = mkdtempSync(join(tmpdir(), "zef-web-"));
  return {
    folder,
    path: (name) => join(folder, name),
    write: (name, text) => writeFileSync(join(folder, name), text),
    read: (name) => readFileSync(join(folder, name), "utf8"),
    remove: () => rmSync(folder, { recursive: true, force: true }),
  };
}

// Runs zef to its end (zef run, zef show, ...).
export function zef(args, cwd) {
  const result = spawnSync(zefBinary, args, { cwd, encoding: "utf8", env: { ...process.env, LC_ALL: "C" } });
  return { status: result.status, out: result.stdout, err: result.stderr };
}

// Starts zef edit; resolves once it has printed its address.
export function startEdit(args, cwd) {
  const env = { ...process.env, LC_ALL: "C" };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  const child = spawn(zefBinary, ["edit", ...args, "--no-open"], { cwd, env });
  let out = "", err = "";
  child.stdout.on("data", (d) => (out += d));
  const ended = new Promise((resolve) => child.on("close", (status, signal) => resolve({ status, signal, out, err })));
  return new Promise((resolve, reject) => {
    child.stderr.on("data", (d) => {
      err += d;
      const found = /http:\/\/127\.0\.0\.1:(\d+)\/\?token=([0-9a-f]+)/.exec(err);
      if (found) resolve({ child, url: found[0], port: Number(found[1]), token: found[2], ended, stderr: () => err });
    });
    child.on("close", () => reject(new Error("zef edit ended before it printed its address:\n" + err)));
  });
}

export async function launchBrowser() {
  const args = process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : [];
  return chromium.launch({ executablePath: chromiumBinary, args });
}

// The floating window whose caption starts with `caption`.
export function topWindow(page, caption) {
  return page.locator(".w16-window", { has: page.locator(`.w16-top[data-text^="${caption}"]`) });
}

// The Formula Editor, whichever mode its caption names.
export function editorWindow(page) {
  return page.locator(".w16-window", { has: page.locator('[data-id="106"][data-class="KXListBox21"]') });
}

// The "Values" window, whichever data item its caption names.
export function valuesWindow(page) {
  return page.locator(".w16-window", { has: page.locator('.w16-top[data-text$=" - Values"]') });
}

export async function openEditor(browser, url) {
  const page = await browser.newPage({ viewport: { width: 1500, height: 900 } });
  await page.goto(url);
  await editorWindow(page).locator('[data-id="100"]').waitFor();
  return page;
}

// Scrolls a list with the wheel until the entry is visible.
export async function scrollTo(page, window, listId, text) {
  const entry = option(window, listId, text);
  for (let turn = 0; turn < 40 && (await entry.count()) === 0; turn++) {
    await window.locator(`[data-id="${listId}"]`).hover();
    await page.mouse.wheel(0, 100);
    await page.waitForTimeout(30);
  }
  return entry;
}

// Waits until the element's attribute has the value (a string, or a test function).
export async function waitAttribute(locator, name, expected, timeout = 5000) {
  const start = Date.now();
  let value;
  for (;;) {
    value = await locator.getAttribute(name, { timeout });
    if (typeof expected === "function" ? expected(value) : value === expected) return value;
    if (Date.now() - start > timeout) throw new Error(`${name} is ${JSON.stringify(value)}, not ${expected}`);
    await new Promise((r) => setTimeout(r, 20));
  }
}

export function option(window, listId, text) {
  return window.locator(`[data-id="${listId}"] [role="option"][data-text="${text}"]`);
}
