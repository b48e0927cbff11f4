// input.js - the page's mouse and keyboard as the window layer's input (W16INPUTEVENT):
// mouse down, up, move, double click and right double click at screen pixels, the wheel,
// keys as the platform's virtual keys and characters as WM_CHAR (code page 1252), as the
// platform's TranslateMessage makes them. Ctrl+C and Ctrl+X also put the selected text
// of the focused edit on the browser's clipboard, and Ctrl+V pastes the browser's
// clipboard, where the browser lets the page use it; otherwise the layer's own clipboard
// serves. Input is posted in order, one request at a time; moves are merged.
"use strict";

(() => {
  const WM_MOUSEMOVE = 0x200, WM_LBUTTONDOWN = 0x201, WM_LBUTTONUP = 0x202, WM_LBUTTONDBLCLK = 0x203;
  const WM_RBUTTONDOWN = 0x204, WM_RBUTTONUP = 0x205, WM_RBUTTONDBLCLK = 0x206, WM_MOUSEWHEEL = 0x20a;
  const WM_KEYDOWN = 0x100, WM_KEYUP = 0x101, WM_CHAR = 0x102, WM_SYSKEYDOWN = 0x104, WM_SYSKEYUP = 0x105, WM_SYSCHAR = 0x106;
  const MK_LBUTTON = 1, MK_RBUTTON = 2, MK_SHIFT = 4, MK_CONTROL = 8, ALT = 0x2000;

  const namedKeys = {
    Backspace: 0x08, Tab: 0x09, Enter: 0x0d, Shift: 0x10, Control: 0x11, Alt: 0x12, Pause: 0x13, CapsLock: 0x14,
    Escape: 0x1b, " ": 0x20, PageUp: 0x21, PageDown: 0x22, End: 0x23, Home: 0x24, ArrowLeft: 0x25, ArrowUp: 0x26,
    ArrowRight: 0x27, ArrowDown: 0x28, Insert: 0x2d, Delete: 0x2e,
  };
  const codeKeys = { Minus: 0xbd, Equal: 0xbb, BracketLeft: 0xdb, BracketRight: 0xdd, Backslash: 0xdc, Semicolon: 0xba,
    Quote: 0xde, Backquote: 0xc0, Comma: 0xbc, Period: 0xbe, Slash: 0xbf, NumpadMultiply: 0x6a, NumpadAdd: 0x6b,
    NumpadSubtract: 0x6d, NumpadDecimal: 0x6e, NumpadDivide: 0x6f };
  // Characters that the keys themselves make, as the platform's keyboard driver does.
  const keyChars = { Backspace: 8, Tab: 9, Enter: 13, Escape: 27 };
  const cp1252High = [0x20ac, 0x81, 0x201a, 0x192, 0x201e, 0x2026, 0x2020, 0x2021, 0x2c6, 0x2030, 0x160, 0x2039, 0x152, 0x8d,
    0x17d, 0x8f, 0x90, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014, 0x2dc, 0x2122, 0x161, 0x203a, 0x153, 0x9d,
    0x17e, 0x178];

  let queue = [];
  let pending = null;      // {clipboard} to go with the next request
  let sending = false;
  let buttons = 0;
  let heldPaste = null;    // a Ctrl+V waiting for the browser's paste event

  function post(body) {
    return fetch("/input", { method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify(body) });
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

  function virtualKey(e) {
    if (e.key in namedKeys) return namedKeys[e.key];
    if (/^F([1-9]|1[0-2])$/.test(e.key)) return 0x6f + Number(e.key.slice(1));
    if (/^Key[A-Z]$/.test(e.code)) return e.code.charCodeAt(3);
    if (/^Digit[0-9]$/.test(e.code)) return e.code.charCodeAt(5);
    if (/^Numpad[0-9]$/.test(e.code)) return 0x60 + Number(e.code.slice(6));
    return codeKeys[e.code] || 0;
  }

  function cp1252(codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xa0 && codePoint <= 0xff)) return codePoint;
    const i = cp1252High.indexOf(codePoint);
    return i < 0 ? -1 : 0x80 + i;
  }

  function keyState(e) {
    return (e.shiftKey ? MK_SHIFT : 0) | (e.ctrlKey ? MK_CONTROL : 0) | (e.altKey ? ALT : 0);
  }

  // The character a key makes, or -1.
  function character(e) {
    if (e.key in keyChars) return keyChars[e.key];
    if (e.ctrlKey && !e.altKey && /^Key[A-Z]$/.test(e.code)) return e.code.charCodeAt(3) - 0x40;
    const chars = Array.from(e.key);
    if (chars.length !== 1 || e.metaKey || (e.ctrlKey && !e.altKey)) return -1;
    return cp1252(chars[0].codePointAt(0));
  }

  function forLayer(e) {
    return !e.target.closest || !e.target.closest("#help");
  }

  function pressKey(e, vk) {
    const alt = e.altKey && !e.ctrlKey;
    send(alt ? WM_SYSKEYDOWN : WM_KEYDOWN, 0, 0, vk, keyState(e));
    const c = character(e);
    if (c >= 0) send(alt ? WM_SYSCHAR : WM_CHAR, 0, 0, c, keyState(e));
  }

  document.addEventListener("keydown", (e) => {
    if (!forLayer(e) || !W16.state.driving) return;
    const vk = virtualKey(e);
    if (!vk) return;
    const ctrlOnly = e.ctrlKey && !e.altKey && !e.shiftKey;
    if (ctrlOnly && (vk === 0x43 || vk === 0x58)) {  // Ctrl+C, Ctrl+X: the copy event follows
      pressKey(e, vk);
      return;
    }
    if (ctrlOnly && vk === 0x56) {  // Ctrl+V: wait for the browser's clipboard
      heldPaste = { e, vk };
      setTimeout(() => {
        if (heldPaste && heldPaste.e === e) {
          heldPaste = null;
          pressKey(e, vk);
        }
      }, 150);
      return;
    }
    e.preventDefault();
    pressKey(e, vk);
  });
  document.addEventListener("keyup", (e) => {
    if (!forLayer(e) || !W16.state.driving) return;
    const vk = virtualKey(e);
    if (!vk) return;
    e.preventDefault();
    send(e.altKey && !e.ctrlKey ? WM_SYSKEYUP : WM_KEYUP, 0, 0, vk, keyState(e));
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
    const { e: key, vk } = heldPaste;
    heldPaste = null;
    pending = { clipboard: e.clipboardData.getData("text/plain") };
    pressKey(key, vk);
  });

})();
