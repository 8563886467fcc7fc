// What a screen reader finds in the page: the game's accessibility mirror (engine/access.hpp) kept
// as hidden DOM over the canvas. Each control is a real button (or a slider for a letter column)
// placed over the control it stands for; pressing it (a screen reader's double tap, Enter, Space,
// element.click()) presses that control through the game's pointer device. The texts that carry
// the game follow in reading order; announcements go to one polite live region, the urgent ones to
// an alert. The game sends the mirror only when it changed; the elements are updated in place.
(function () {
  "use strict";
  var layer = document.getElementById("access");
  var polite = document.getElementById("said");
  var urgent = document.getElementById("alert");
  var keys = document.getElementById("keys");
  var canvas = document.getElementById("screen");
  var els = [], items = [], focusIndex = -1, fieldIndex = -1, box = null;
  var TAG = { b: "button", a: "div", t: "p", f: null };

  function Module() { return window.Module; }

  // Where the logical screen lies in the page (CSS pixels).
  function measure() {
    var M = Module();
    if (!M || !M.calledRun) return null;
    var b = M.ccall("bg_letterbox", "string", [], []).split(" ").map(Number);
    var r = canvas.getBoundingClientRect(), k = r.width / (canvas.width || 1);
    return { s: b[0] * k, x: r.left + b[1] * k, y: r.top + b[2] * k };
  }
  function place(el, it) {
    if (!box) return;
    var st = el.style;
    var l = Math.round(box.x + it.x * box.s) + "px", t = Math.round(box.y + it.y * box.s) + "px";
    var w = Math.max(1, Math.round(it.w * box.s)) + "px", h = Math.max(1, Math.round(it.h * box.s)) + "px";
    if (st.left !== l) st.left = l;
    if (st.top !== t) st.top = t;
    if (st.width !== w) st.width = w;
    if (st.height !== h) st.height = h;
  }
  function set(el, name, value) {
    if (value === null || value === undefined) { if (el.hasAttribute(name)) el.removeAttribute(name); }
    else if (el.getAttribute(name) !== String(value)) el.setAttribute(name, value);
  }

  function make(kind, i) {
    var el = document.createElement(TAG[kind]);
    el.className = "mirror";
    el.dataset.kind = kind;
    if (kind === "b") {
      el.type = "button";
      el.addEventListener("click", function (e) {
        e.preventDefault();
        Module()._bg_access_press(+el.dataset.i);
      });
    } else if (kind === "a") {
      el.setAttribute("role", "slider");
      el.tabIndex = 0;
      el.setAttribute("aria-orientation", "vertical");
    }
    if (kind !== "t")
      el.addEventListener("focus", function () { Module()._bg_access_focus(+el.dataset.i); });
    el.dataset.i = i;
    return el;
  }

  function update(mirror) {
    box = measure();
    items = mirror.items;
    fieldIndex = -1;
    var kept = 0;
    for (var i = 0; i < items.length; ++i) {
      var it = items[i];
      if (it.k === "f") { fieldIndex = i; continue; }
      var el = els[kept];
      if (!el || el.dataset.kind !== it.k) {
        var fresh = make(it.k, i);
        if (el) layer.replaceChild(fresh, el);
        else layer.appendChild(fresh);
        els[kept] = el = fresh;
      }
      if (el.dataset.i !== String(i)) el.dataset.i = i;
      if (it.k === "t") {
        if (el.textContent !== it.n) el.textContent = it.n;
      } else if (it.k === "b") {
        if (el.textContent !== it.n) el.textContent = it.n;
        set(el, "aria-disabled", it.d ? "true" : null);
      } else {
        set(el, "aria-label", it.n);
        set(el, "aria-valuetext", it.v || "");
        set(el, "aria-valuenow", 0);
        set(el, "aria-valuemin", 0);
        set(el, "aria-valuemax", 0);
      }
      place(el, it);
      ++kept;
    }
    while (els.length > kept) layer.removeChild(els.pop());
    // The game's text field is the page's own input, labelled and placed over it.
    if (fieldIndex >= 0) {
      set(keys, "aria-hidden", null);
      keys.tabIndex = 0;
      place(keys, items[fieldIndex]);
      keys.classList.add("over");
    } else {
      if (document.activeElement !== keys) set(keys, "aria-hidden", "true");
      keys.tabIndex = -1;
      keys.classList.remove("over");
      keys.style.left = keys.style.top = "";
      keys.style.width = keys.style.height = "";
    }
    focusIndex = mirror.focus;
    follow();
  }

  // The game moved its focus (the arrows on a board): the page's focus goes along, while the
  // player is among the mirror's elements.
  function follow() {
    var a = document.activeElement;
    var inside = a && (a.parentNode === layer || a === keys);
    if (!inside) return;
    // The control it stood for is gone (the screen changed): the page's focus goes back to the top
    // of the mirror, so the next Tab starts there and nothing stale is read.
    if (focusIndex < 0) { if (a !== keys) layer.focus({ preventScroll: true }); return; }
    var target = focusIndex === fieldIndex ? keys : null;
    for (var j = 0; !target && j < els.length; ++j)
      if (els[j].dataset.i === String(focusIndex)) target = els[j];
    if (target && target !== a) target.focus({ preventScroll: true });
  }

  function say(list) {
    var p = "", u = "";
    for (var i = 0; i < list.length; ++i) {
      if (list[i].u) u += (u ? " " : "") + list[i].t;
      else p += (p ? " " : "") + list[i].t;
    }
    // A text set again is said again: the region is emptied first.
    if (p) { polite.textContent = ""; setTimeout(function () { polite.textContent = p; }, 30); }
    if (u) { urgent.textContent = ""; setTimeout(function () { urgent.textContent = u; }, 30); }
  }

  keys.addEventListener("focus", function () {
    if (fieldIndex >= 0 && window.Module && Module()._bg_access_focus) Module()._bg_access_focus(fieldIndex);
  });
  window.addEventListener("resize", function () {
    box = measure();
    var kept = 0;
    for (var i = 0; i < items.length; ++i) {
      if (items[i].k === "f") place(keys, items[i]);
      else if (els[kept]) place(els[kept++], items[i]);
    }
  });

  window.BibleAccess = {
    // From the game (web_front.cpp): the mirror when it changed, and what is to be said.
    update: function (json) { update(JSON.parse(json)); },
    say: function (json) { say(JSON.parse(json)); },
    isMirror: function (el) { return !!el && (el.parentNode === layer || el === keys); },
    // For tests: the last mirror the page was given.
    items: function () { return items; }
  };
})();
