// input.js - the page's mouse and keyboard as the window layer's input (W16INPUTEVENT):
// mouse down, up, move, double click and right double click at screen pixels, and the
// wheel; keys as the platform's virtual keys. The layer's keyboard is the United States
// layout, whose TranslateMessage makes the characters: a character that layout types is
// sent as the key (and Shift) that types it there, whatever the user's layout; any other
// character (é, €) as WM_CHAR in code page 1252. Ctrl+C and Ctrl+X also put the selected
// text of the focused edit on the browser's clipboard, and Ctrl+V pastes the browser's
// clipboard, where the browser lets the page use it; otherwise the layer's own clipboard
// serves. Input is posted in order, one request at a time; moves are merged.
"use strict";

(() => {
  const WM_MOUSEMOVE = 0x200, WM_LBUTTONDOWN = 0x201, WM_LBUTTONUP = 0x202, WM_LBUTTONDBLCLK = 0x203;
  const WM_RBUTTONDOWN = 0x204, WM_RBUTTONUP = 0x205, WM_RBUTTONDBLCLK = 0x206, WM_MOUSEWHEEL = 0x20a;
  const WM_KEYDOWN = 0x100, WM_KEYUP = 0x101, WM_CHAR = 0x102;
  const MK_LBUTTON = 1, MK_RBUTTON = 2, MK_SHIFT = 4, MK_CONTROL = 8, ALT = 0x2000;

  const namedKeys = {
    Backspace: 0x08, Tab: 0x09, Enter: 0x0d, Shift: 0x10, Control: 0x11, Alt: 0x12, Pause: 0x13, CapsLock: 0x14,
    Escape: 0x1b, PageUp: 0x21, PageDown: 0x22, End: 0x23, Home: 0x24, ArrowLeft: 0x25, ArrowUp: 0x26,
    ArrowRight: 0x27, ArrowDown: 0x28, Insert: 0x2d, Delete: 0x2e,
  };
  // The characters of the United States layout: character -> [virtual key, Shift].
  const usLayout = new Map();
  for (let i = 0; i < 26; i++) {
    usLayout.set(String.fromCharCode(0x61 + i), [0x41 + i, false]);
    usLayout.set(String.fromCharCode(0x41 + i), [0x41 + i, true]);
  }
  Array.from("0123456789").forEach((c, i) => usLayout.set(c, [0x30 + i, false]));
  Array.from(")!@#$%^&*(").forEach((c, i) => usLayout.set(c, [0x30 + i, true]));
  const punctuation = [0x20, 0xbd, 0xbb, 0xdb, 0xdd, 0xdc, 0xba, 0xde, 0xc0, 0xbc, 0xbe, 0xbf];
  Array.from(" -=[]\\;'`,./").forEach((c, i) => usLayout.set(c, [punctuation[i], false]));
  Array.from(" _+{}|:\"~<>?").forEach((c, i) => { if (i) usLayout.set(c, [punctuation[i], true]); });
  const cp1252High = [0x20ac, 0x81, 0x201a, 0x192, 0x201e, 0x2026, 0x2020, 0x2021, 0x2c6, 0x2030, 0x160, 0x2039, 0x152, 0x8d,
    0x17d, 0x8f, 0x90, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014, 0x2dc, 0x2122, 0x161, 0x203a, 0x153, 0x9d,
    0x17e, 0x178];

  let queue = [];
  let pending = null;      // {clipboard} to go with the next request
  let sending = false;
  let buttons = 0;
  let heldPaste = null;    // the key press of a Ctrl+V waiting for the browser's paste event

  function post(body) {
    const text = JSON.stringify(body);
    W16.state.stats.inputBytes += text.length;
    return fetch("/input", { method: "POST", headers: { "Content-Type": "application/json" }, body: text });
  }

  function flush() {
    if (sending || (!queue.length && !pending) || !W16.state.page) return;
    const body = Object.assign({ page: W16.state.page, events: queue }, pending || {});
    queue = [];
    pending = null;
    sending = true;
    post(body).catch(() => {}).finally(() => {
      sending = false;
      flush();
    });
  }

  function send(message, x, y, key, keyState) {
    const last = queue[queue.length - 1];
    if (message === WM_MOUSEMOVE && last && last[0] === WM_MOUSEMOVE) queue.pop();
    queue.push([message, x | 0, y | 0, key | 0, keyState | 0]);
    flush();
  }

  function point(e) {
    const box = W16.desktop.getBoundingClientRect();
    return [Math.floor(e.clientX - box.left), Math.floor(e.clientY - box.top)];
  }

  function mouseState(e) {
    return buttons | (e.shiftKey ? MK_SHIFT : 0) | (e.ctrlKey ? MK_CONTROL : 0);
  }

  function onWindow(e) {
    return !!e.target.closest(".w16-window");
  }

  W16.desktop.addEventListener("pointerdown", (e) => {
    if (!onWindow(e) || (e.button !== 0 && e.button !== 2)) return;
    e.preventDefault();
    W16.desktop.focus({ preventScroll: true });
    W16.desktop.setPointerCapture(e.pointerId);
    const left = e.button === 0;
    buttons |= left ? MK_LBUTTON : MK_RBUTTON;
    // The second press of a double click is the double click, as the platform posts it.
    const double = e.detail % 2 === 0 && e.detail > 0;
    const message = left ? (double ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : double ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN;
    send(message, ...point(e), 0, mouseState(e));
  });
  W16.desktop.addEventListener("pointerup", (e) => {
    if (e.button !== 0 && e.button !== 2) return;
    const bit = e.button === 0 ? MK_LBUTTON : MK_RBUTTON;
    if (!(buttons & bit)) return;
    buttons &= ~bit;
    send(e.button === 0 ? WM_LBUTTONUP : WM_RBUTTONUP, ...point(e), 0, mouseState(e));
  });
  W16.desktop.addEventListener("pointermove", (e) => {
    if (buttons || onWindow(e)) send(WM_MOUSEMOVE, ...point(e), 0, mouseState(e));
  });
  W16.desktop.addEventListener("contextmenu", (e) => e.preventDefault());
  W16.desktop.addEventListener("wheel", (e) => {
    if (!onWindow(e)) return;
    e.preventDefault();
    const notches = Math.sign(e.deltaY) * Math.max(1, Math.round(Math.abs(e.deltaY) / 100));
    send(WM_MOUSEWHEEL, ...point(e), -120 * notches, mouseState(e));
  }, { passive: false });

  // ---- keys --------------------------------------------------------------------------------

  // The key of a key press that is no plain character: named keys, F1 to F12, and the
  // letters and digits with Ctrl or Alt (Alt+letter: a mnemonic; Ctrl+C: copy).
  function virtualKey(e) {
    if (e.key in namedKeys) return namedKeys[e.key];
    if (/^F([1-9]|1[0-2])$/.test(e.key)) return 0x6f + Number(e.key.slice(1));
    if (/^Key[A-Z]$/.test(e.code)) return e.code.charCodeAt(3);
    if (/^Digit[0-9]$/.test(e.code)) return e.code.charCodeAt(5);
    if (e.code === "Space") return 0x20;
    return 0;
  }

  function cp1252(codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xa0 && codePoint <= 0xff)) return codePoint;
    const i = cp1252High.indexOf(codePoint);
    return i < 0 ? -1 : 0x80 + i;
  }

  function keyState(e) {
    return (e.shiftKey ? MK_SHIFT : 0) | (e.ctrlKey ? MK_CONTROL : 0) | (e.altKey ? ALT : 0);
  }

  function forLayer(e) {
    return !e.target.closest || !e.target.closest("#help");
  }

  const keysDown = new Map();  // e.code -> [virtual key, key state] sent for its key press

  // Sends a key press; true when the page should not act on it itself.
  function pressKey(e) {
    const chars = Array.from(e.key);
    // AltGr (reported as Ctrl+Alt on some systems) types characters too: € on a German layout.
    const altGraph = e.getModifierState("AltGraph") || (e.ctrlKey && e.altKey);
    const plain = chars.length === 1 && !e.metaKey && (altGraph || (!e.ctrlKey && !e.altKey));
    if (plain && !usLayout.has(e.key)) {
      const c = cp1252(chars[0].codePointAt(0));
      if (c >= 0) send(WM_CHAR, 0, 0, c, 0);
      return true;
    }
    let key = plain ? usLayout.get(e.key) : null;
    const vk = key ? key[0] : virtualKey(e);
    if (!vk) return false;
    const state = key ? (key[1] ? MK_SHIFT : 0) : keyState(e);
    keysDown.set(e.code, [vk, state]);
    send(WM_KEYDOWN, 0, 0, vk, state);
    return true;
  }

  document.addEventListener("keydown", (e) => {
    if (!forLayer(e) || !W16.state.driving) return;
    const ctrlOnly = e.ctrlKey && !e.altKey && !e.shiftKey && !e.metaKey;
    if (ctrlOnly && (e.code === "KeyC" || e.code === "KeyX")) {  // the browser's copy event follows
      pressKey(e);
      return;
    }
    if (ctrlOnly && e.code === "KeyV") {  // wait for the browser's clipboard
      heldPaste = e;
      setTimeout(() => {
        if (heldPaste === e) {
          heldPaste = null;
          pressKey(e);
        }
      }, 150);
      return;
    }
    if (pressKey(e)) e.preventDefault();
  });
  document.addEventListener("keyup", (e) => {
    const down = keysDown.get(e.code);
    if (!down) return;
    keysDown.delete(e.code);
    e.preventDefault();
    send(WM_KEYUP, 0, 0, down[0], down[1]);
  });

  function selectedText() {
    const view = W16.focusedWindow();
    if (!view || !view.sel) return "";
    const [start, end] = view.sel;
    return Array.from(view.text).slice(Math.min(start, end), Math.max(start, end)).join("");
  }
  for (const kind of ["copy", "cut"])
    document.addEventListener(kind, (e) => {
      if (!forLayer(e)) return;
      const text = selectedText();
      if (!text) return;
      e.clipboardData.setData("text/plain", text);
      e.preventDefault();
    });
  document.addEventListener("paste", (e) => {
    if (!forLayer(e) || !heldPaste) return;
    e.preventDefault();
    const key = heldPaste;
    heldPaste = null;
    pending = { clipboard: e.clipboardData.getData("text/plain") };
    pressKey(key);
  });

})();
