// draw.js - draws a top-level window and its descendants on one canvas: each window's
// display list (which holds the frame the layer draws: border, caption with its close box,
// scroll bar) at the window's place, with the layer's font at the positions the layer
// computed.
//
// Display list operations (frames.h), coordinates relative to the window's rectangle:
//   [0, rect, clip, colour]                                      fill
//   [1, rect, clip, colour]                                      one-pixel frame inside rect
//   [2, clip, x, y, font, colour, background|null, text, offsets] text; offsets: x of each
//                                                                character and the width
//   [3, rect, clip, bitmap, sourceX, sourceY]                    bitmap copy
//   [4, rect, clip]                                              invert
//   [5, rect, clip]                                              dotted focus frame
"use strict";

const W16Draw = (() => {
  const colour = (c) => "#" + [c & 255, (c >> 8) & 255, (c >> 16) & 255].map((v) => v.toString(16).padStart(2, "0")).join("");

  function fontCss(face) {
    return `${face.italic ? "italic " : ""}${face.bold ? "bold " : ""}${face.size}px W16Sans`;
  }

  function clipTo(ctx, [l, t, r, b]) {
    ctx.beginPath();
    ctx.rect(l, t, r - l, b - t);
    ctx.clip();
  }

  function drawText(ctx, op, fonts) {
    const [, , x, y, fontIndex, fg, bg, text, offsets] = op;
    const face = fonts.get(fontIndex) || { size: 13, ascent: 12, descent: 3 };
    const width = offsets.length ? offsets[offsets.length - 1] : 0;
    if (bg !== null) {
      ctx.fillStyle = colour(bg);
      ctx.fillRect(x, y, width, face.ascent + face.descent);
    }
    ctx.font = fontCss(face);
    ctx.fillStyle = colour(fg);
    ctx.textBaseline = "alphabetic";
    const chars = Array.from(text);
    for (let i = 0; i < chars.length; i++) ctx.fillText(chars[i], x + (offsets[i] || 0), y + face.ascent);
    if (face.underline) ctx.fillRect(x, y + face.ascent + 1, width, 1);
  }

  function drawFocus(ctx, [l, t, r, b]) {
    ctx.fillStyle = "#000";
    for (let x = l; x < r; x += 2) {
      ctx.fillRect(x, t, 1, 1);
      ctx.fillRect(x, b - 1, 1, 1);
    }
    for (let y = t; y < b; y += 2) {
      ctx.fillRect(l, y, 1, 1);
      ctx.fillRect(r - 1, y, 1, 1);
    }
  }

  function drawOp(ctx, op, fonts, bitmaps) {
    const kind = op[0];
    ctx.save();
    clipTo(ctx, kind === 2 ? op[1] : op[2]);
    if (kind === 0) {
      const [l, t, r, b] = op[1];
      ctx.fillStyle = colour(op[3]);
      ctx.fillRect(l, t, r - l, b - t);
    } else if (kind === 1) {
      const [l, t, r, b] = op[1];
      ctx.fillStyle = colour(op[3]);
      ctx.fillRect(l, t, r - l, 1);
      ctx.fillRect(l, b - 1, r - l, 1);
      ctx.fillRect(l, t, 1, b - t);
      ctx.fillRect(r - 1, t, 1, b - t);
    } else if (kind === 2) {
      drawText(ctx, op, fonts);
    } else if (kind === 3) {
      const image = bitmaps.get(op[3]);
      const [l, t, r, b] = op[1];
      if (image) ctx.drawImage(image, op[4], op[5], r - l, b - t, l, t, r - l, b - t);
    } else if (kind === 4) {
      const [l, t, r, b] = op[1];
      ctx.globalCompositeOperation = "difference";
      ctx.fillStyle = "#fff";
      ctx.fillRect(l, t, r - l, b - t);
    } else if (kind === 5) {
      drawFocus(ctx, op[1]);
    }
    ctx.restore();
  }

  const overlaps = (a, b) => a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];

  // Draws the top-level window `top` and the windows of `family` (itself and its
  // descendants, bottom to top) on canvas; with `regions` (screen rectangles) only what
  // lies in them, which is all that changed.
  function drawWindow(canvas, top, family, fonts, bitmaps, regions = null) {
    const ratio = window.devicePixelRatio || 1;
    const w = top.r[2] - top.r[0], h = top.r[3] - top.r[1];
    if (canvas.width !== Math.round(w * ratio) || canvas.height !== Math.round(h * ratio)) {
      canvas.width = Math.round(w * ratio);
      canvas.height = Math.round(h * ratio);
      canvas.style.width = w + "px";
      canvas.style.height = h + "px";
      regions = null;
    }
    const ctx = canvas.getContext("2d");
    ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
    for (const region of regions || [top.r]) {
      ctx.save();
      clipTo(ctx, [region[0] - top.r[0], region[1] - top.r[1], region[2] - top.r[0], region[3] - top.r[1]]);
      ctx.fillStyle = "#c0c0c0";
      ctx.fillRect(0, 0, w, h);
      for (const view of family) {
        if (!overlaps(view.r, region)) continue;
        ctx.save();
        ctx.translate(view.r[0] - top.r[0], view.r[1] - top.r[1]);
        for (const op of view.ops) drawOp(ctx, op, fonts, bitmaps);
        ctx.restore();
      }
      ctx.restore();
    }
  }

  // A bitmap of a frame ({id, width, height, rgba}) as something drawImage takes.
  function makeBitmap(bitmap) {
    const canvas = document.createElement("canvas");
    canvas.width = bitmap.width;
    canvas.height = bitmap.height;
    const bytes = Uint8ClampedArray.from(atob(bitmap.rgba), (c) => c.charCodeAt(0));
    if (bitmap.width > 0 && bitmap.height > 0)
      canvas.getContext("2d").putImageData(new ImageData(bytes, bitmap.width, bitmap.height), 0, 0);
    return canvas;
  }

  return { drawWindow, makeBitmap };
})();
