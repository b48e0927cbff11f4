// help.js - the help beside the windows: a help request of the program shows its topic
// here; links between topics are followed in the page. A topic's body is text: paragraphs
// separated by an empty line, paragraphs whose lines start with two blanks are code, and
// a line "see: ID, ID" links other topics. Everything is put in as text, never as markup.
"use strict";

const W16Help = (() => {
  const panel = document.getElementById("help");
  const title = document.getElementById("help-title");
  const body = document.getElementById("help-body");
  const back = document.getElementById("help-back");
  const history = [];
  let current = null;

  function link(id) {
    const a = document.createElement("a");
    a.href = "#";
    a.textContent = id;
    a.addEventListener("click", (e) => {
      e.preventDefault();
      open(id);
    });
    return a;
  }

  function render(topic) {
    current = topic;
    panel.hidden = false;
    panel.dataset.topic = topic.id;
    title.textContent = topic.title;
    body.replaceChildren();
    for (const block of topic.body.split(/\n\s*\n/)) {
      const lines = block.split("\n").filter((line) => line.trim() !== "");
      if (!lines.length) continue;
      if (lines.every((line) => line.startsWith("  "))) {
        const pre = document.createElement("pre");
        pre.textContent = lines.map((line) => line.slice(2)).join("\n");
        body.appendChild(pre);
        continue;
      }
      const p = document.createElement("p");
      for (const line of lines) {
        const see = /^see:\s*(.*)$/.exec(line);
        if (!see) {
          if (p.childNodes.length) p.appendChild(document.createTextNode(" "));
          p.appendChild(document.createTextNode(line));
          continue;
        }
        p.appendChild(document.createTextNode("See also: "));
        see[1].split(",").map((id) => id.trim()).filter(Boolean).forEach((id, i) => {
          if (i) p.appendChild(document.createTextNode(", "));
          p.appendChild(link(id));
        });
      }
      body.appendChild(p);
    }
    back.hidden = history.length === 0;
    panel.scrollTop = 0;
  }

  async function open(id) {
    const answer = await fetch("/help/" + encodeURIComponent(id));
    if (!answer.ok) return;
    if (current) history.push(current);
    render(await answer.json());
  }

  // A topic that the program asked for, or null when it closed its help.
  function show(topic) {
    history.length = 0;
    if (!topic) {
      panel.hidden = true;
      current = null;
      return;
    }
    render(topic);
  }

  back.addEventListener("click", () => {
    if (history.length) render(history.pop());
  });
  document.getElementById("help-close").addEventListener("click", () => {
    panel.hidden = true;
  });

  return { show };
})();
