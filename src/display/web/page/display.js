// display.js - the page of the web display: receives the frames of the window layer over
// server-sent events, keeps every visible window, and shows each top-level window as a
// floating window (a canvas with what the layer drew, its caption and close box included;
// the layer's frame takes the clicks on them) with an element per window laid over it
// that carries the window's identity and state: data-hwnd, data-id, data-class,
// data-text, aria-disabled, data-focus, data-sel, aria-checked, and a list box's visible
// entries as role="option" children with aria-selected.
"use strict";

const W16 = (() => {
  const state = {
    page: "",                 // this page's key, from the hello event
    driving: false,
    screen: [1024, 768],
    windows: new Map(),       // hwnd -> window of the frames
    order: [],
    fonts: new Map(),
    bitmaps: new Map(),
    ended: false,
    // What came and went, for measurements: frames received and their bytes, input bytes sent.
    stats: { frames: 0, frameBytes: 0, inputBytes: 0, firstFrameBytes: 0 },
  };
  const desktop = document.getElementById("desktop");
  const status = document.getElementById("status");
  const tops = new Map();     // hwnd of a top-level window -> its floating window's parts
  const frameListeners = [];

  function showStatus(text) {
    status.hidden = !text;
    status.textContent = text || "";
  }

  function topOf(view) {
    let v = view;
    while (v && v.p) v = state.windows.get(v.p);
    return v;
  }

  // ---- the elements laid over the windows ------------------------------------------------

  function roleOf(view) {
    const type = view.style & 0x0f;
    if (view.base === "EDIT") return "textbox";
    if (view.base === "LISTBOX") return "listbox";
    if (view.base === "COMBOBOX") return "combobox";
    if (view.base === "DIALOG" || !view.p) return "dialog";
    if (view.base === "BUTTON") {
      if (view.check !== undefined && (type === 2 || type === 3 || type === 5 || type === 6)) return "checkbox";
      if (view.check !== undefined) return "radio";
      return type === 7 ? "group" : "button";
    }
    return null;
  }

  function setAttr(el, name, value) {
    if (value === null || value === undefined) {
      if (el.hasAttribute(name)) el.removeAttribute(name);
    } else if (el.getAttribute(name) !== String(value)) {
      el.setAttribute(name, value);
    }
  }

  function place(el, [l, t, r, b], origin) {
    el.style.left = l - origin[0] + "px";
    el.style.top = t - origin[1] + "px";
    el.style.width = Math.max(0, r - l) + "px";
    el.style.height = Math.max(0, b - t) + "px";
  }

  function describe(el, view) {
    setAttr(el, "data-hwnd", view.h);
    setAttr(el, "data-id", view.id);
    setAttr(el, "data-class", view.cls);
    setAttr(el, "data-base", view.base || null);
    setAttr(el, "data-text", view.text);
    setAttr(el, "aria-disabled", view.en ? "false" : "true");
    setAttr(el, "data-focus", view.focus ? "" : null);
    setAttr(el, "data-sel", view.sel ? view.sel.join(",") : null);
    setAttr(el, "aria-checked", view.check === undefined ? null : view.check === 1 ? "true" : view.check === 2 ? "mixed" : "false");
    const role = roleOf(view);
    setAttr(el, "role", role);
    setAttr(el, "aria-label", role && view.text ? view.text.replace(/&(.)/g, "$1") : null);
    setAttr(el, "aria-multiline", view.base === "EDIT" ? (view.style & 4 ? "true" : "false") : null);
    setAttr(el, "aria-modal", !view.p && view.modal ? "true" : null);
  }

  function describeEntries(el, view) {
    const entries = view.list ? view.list.entries : [];
    while (el.children.length > entries.length) el.lastChild.remove();
    while (el.children.length < entries.length) el.appendChild(document.createElement("div"));
    entries.forEach(([index, text, selected, rect], i) => {
      const option = el.children[i];
      setAttr(option, "role", "option");
      setAttr(option, "data-index", index);
      setAttr(option, "data-text", text);
      setAttr(option, "aria-label", text);
      setAttr(option, "aria-selected", selected ? "true" : "false");
      place(option, rect, view.r);
    });
  }

  // ---- the floating windows ----------------------------------------------------------------

  function makeTop(view) {
    const frame = document.createElement("div");
    frame.className = "w16-window";
    const canvas = document.createElement("canvas");
    const layer = document.createElement("div");
    const caret = document.createElement("div");
    caret.className = "w16-caret";
    caret.hidden = true;
    frame.append(canvas, layer, caret);
    desktop.appendChild(frame);
    return { frame, canvas, layer, caret, elements: new Map(), caretKey: "" };
  }

  // Draws a top-level window and its descendants; `regions`: the screen rectangles of the
  // windows that changed (and where they were), or null to draw it whole.
  function renderTop(view, family, z, regions) {
    let parts = tops.get(view.h);
    if (!parts) {
      parts = makeTop(view);
      tops.set(view.h, parts);
      regions = null;
    }
    const { frame, canvas, layer, caret, elements } = parts;
    place(frame, view.r, [0, 0]);
    frame.style.zIndex = String(z);
    frame.classList.toggle("unreachable", !view.reach);
    W16Draw.drawWindow(canvas, view, family, state.fonts, state.bitmaps, regions);

    const present = new Set();
    family.forEach((member, i) => {
      let el = elements.get(member.h);
      if (!el) {
        el = document.createElement("div");
        el.className = "w16-el";
        elements.set(member.h, el);
      }
      if (layer.children[i] !== el) layer.insertBefore(el, layer.children[i] || null);
      el.classList.toggle("w16-top", member === view);
      describe(el, member);
      place(el, member.r, view.r);
      describeEntries(el, member);
      present.add(member.h);
    });
    for (const [hwnd, el] of elements)
      if (!present.has(hwnd)) {
        el.remove();
        elements.delete(hwnd);
      }

    const withCaret = family.find((member) => member.caret);
    caret.hidden = !withCaret;
    if (withCaret) {
      place(caret, withCaret.caret, view.r);
      const key = withCaret.caret.join(",") + ":" + withCaret.text;
      if (key !== parts.caretKey) {  // a moved caret shows at once, then blinks again
        caret.style.animation = "none";
        void caret.offsetWidth;
        caret.style.animation = "";
        parts.caretKey = key;
      }
    }
  }

  // The desktop is the part of the screen that the windows take (at most the whole screen),
  // so that the help stands beside them.
  function sizeDesktop(families) {
    let right = 0, bottom = 0;
    for (const hwnd of families.keys()) {
      const view = state.windows.get(hwnd);
      right = Math.max(right, view.r[2]);
      bottom = Math.max(bottom, view.r[3]);
    }
    desktop.style.width = Math.min(state.screen[0], right + 8) + "px";
    desktop.style.height = Math.min(state.screen[1], bottom + 8) + "px";
  }

  // changedTops: top-level hwnd -> the screen rectangles that changed in it, or null
  // (everything changed) for the top-level's entry or for the whole map.
  function render(changedTops) {
    const families = new Map();
    for (const hwnd of state.order) {
      const view = state.windows.get(hwnd);
      const top = view && topOf(view);
      if (!top) continue;
      if (!families.has(top.h)) families.set(top.h, []);
      families.get(top.h).push(view);
    }
    sizeDesktop(families);
    let z = 1;
    for (const [hwnd, family] of families) {
      const top = state.windows.get(hwnd);
      if (changedTops === null || changedTops.has(hwnd) || !tops.has(hwnd))
        renderTop(top, family, z, changedTops === null ? null : changedTops.get(hwnd) || null);
      else tops.get(hwnd).frame.style.zIndex = String(z);
      z++;
    }
    for (const [hwnd, parts] of tops)
      if (!families.has(hwnd)) {
        parts.frame.remove();
        tops.delete(hwnd);
      }
    const active = [...families.keys()].map((h) => state.windows.get(h)).find((v) => v.active);
    if (active) document.title = active.text;
  }

  // ---- frames ------------------------------------------------------------------------------

  function applyFrame(frame) {
    const changed = new Map();  // top-level hwnd -> the screen rectangles that changed, or null
    const note = (top, rect) => {
      if (!changed.has(top)) changed.set(top, []);
      const regions = changed.get(top);
      if (regions && rect) regions.push(rect);
      else changed.set(top, null);
    };
    if (frame.screen) state.screen = frame.screen;
    if (frame.fonts) for (const [index, face] of Object.entries(frame.fonts)) state.fonts.set(Number(index), face);
    if (frame.bitmaps) for (const bitmap of frame.bitmaps) state.bitmaps.set(bitmap.id, W16Draw.makeBitmap(bitmap));
    // A changed child is drawn again where it is and where it was; anything else that
    // changes a top-level window (itself, a window that went, the z-order) draws it whole.
    if (frame.gone) for (const hwnd of frame.gone) {
      const view = state.windows.get(hwnd);
      const top = view && topOf(view);
      if (top && top !== view) note(top.h, null);
      state.windows.delete(hwnd);
    }
    if (frame.windows) for (const view of frame.windows) {
      const before = state.windows.get(view.h);
      state.windows.set(view.h, view);
      const top = topOf(view);
      if (!top || top === view || !before) note(top ? top.h : view.h, null);
      else {
        note(top.h, view.r);
        note(top.h, before.r);
      }
    }
    if (frame.order) {
      state.order = frame.order;
      for (const hwnd of changed.keys()) changed.set(hwnd, null);
    }
    render(frame.bitmaps || frame.fonts || frame.order ? null : changed);  // new pixels or places: draw all again
    if ("help" in frame) W16Help.show(frame.help);
    for (const listener of frameListeners) listener(frame);
  }

  function connect() {
    const source = new EventSource("/events");
    source.addEventListener("hello", (e) => {
      state.page = JSON.parse(e.data).page;
      state.windows.clear();
      state.order = [];
      showStatus("");
    });
    source.addEventListener("role", (e) => {
      state.driving = JSON.parse(e.data) === "drive";
      showStatus(state.driving ? "" : "Another page drives these windows; this one only shows them. Reload it to drive from here.");
    });
    source.addEventListener("frame", (e) => {
      if (!state.stats.frames++) state.stats.firstFrameBytes = e.data.length;  // the whole screen
      state.stats.frameBytes += e.data.length;
      applyFrame(JSON.parse(e.data));
    });
    source.addEventListener("end", () => {
      state.ended = true;
      source.close();
      showStatus("The program has closed its windows. You may close this page.");
      for (const parts of tops.values()) parts.frame.remove();
      tops.clear();
    });
    source.onerror = () => {
      if (!state.ended) showStatus("The connection to the program was lost; trying again\u2026");
    };
  }

  // ---- what input.js reads ---------------------------------------------------------------

  function focusedWindow() {
    for (const view of state.windows.values()) if (view.focus) return view;
    return null;
  }

  document.fonts.load("13px W16Sans").finally(() => {
    document.fonts.load("bold 13px W16Sans").finally(connect);
  });

  return {
    state,
    desktop,
    focusedWindow,
    onFrame: (listener) => frameListeners.push(listener),
  };
})();
