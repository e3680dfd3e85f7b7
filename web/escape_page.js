// The page shell around the game: starts the module on the canvas, forwards pointer and key
// events, and offers the game to the page as window.escapeGame = { ready, call, state }.
(function () {
  "use strict";
  var canvas = document.getElementById("game");
  var loading = document.getElementById("loading");
  var module = null;
  var started = false;
  var settle;
  var ready = new Promise(function (resolve, reject) { settle = {resolve: resolve, reject: reject}; });
  // A rejection nobody waits for is not an error of its own.
  ready.catch(function () {});

  function showError(why) {
    loading.textContent = "The game could not start: " + why;
    loading.style.display = "flex";
    settle.reject(new Error(why));
  }

  // The game's flags from the address: ?package_build=1 runs it as a portal's package build.
  function gameArguments() {
    var query = new URLSearchParams(window.location.search);
    var args = [];
    if (query.get("package_build") === "1") args.push("--set", "package_build=1");
    var level = query.get("log");
    if (level) args.push("--log-level", level);
    return args;
  }

  // Canvas pixels of a pointer event (the canvas has device pixels behind its CSS size).
  function canvasPoint(e) {
    var r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) * canvas.width / Math.max(r.width, 1),
            (e.clientY - r.top) * canvas.height / Math.max(r.height, 1)];
  }

  function pointer(action) {
    return function (e) {
      if (!started || !e.isPrimary) return;
      if (action === 1 && e.button !== 0) return;
      if (action === 1) {
        canvas.setPointerCapture(e.pointerId);
        canvas.focus();
      }
      var p = canvasPoint(e);
      module._escape_pointer(action, p[0], p[1]);
      e.preventDefault();
    };
  }

  var keys = {Escape: 0, ArrowLeft: 1, ArrowRight: 2, ArrowUp: 3, ArrowDown: 4};
  function key(down) {
    return function (e) {
      if (!started || !(e.key in keys)) return;
      e.preventDefault();
      if (down && e.repeat) return;
      module._escape_key(keys[e.key], down ? 1 : 0);
    };
  }

  canvas.addEventListener("pointerdown", pointer(1));
  canvas.addEventListener("pointermove", pointer(0));
  canvas.addEventListener("pointerup", pointer(2));
  canvas.addEventListener("pointercancel", pointer(2));
  canvas.addEventListener("contextmenu", function (e) { e.preventDefault(); });
  window.addEventListener("keydown", key(true));
  window.addEventListener("keyup", key(false));

  window.escapeGame = {
    // Resolves once the title is drawn and input is accepted.
    ready: ready,
    // A call by name on a scene object, as the headless `call` command makes it.
    call: function (path, method, arg) {
      if (!started) return false;
      var text = arg === undefined || arg === null ? null : String(arg);
      return module.ccall("escape_call", "number", ["string", "string", "string"], [path, method, text]) === 1;
    },
    // The game's state as one JSON line, as the headless `state` command prints it.
    state: function () {
      return started ? module.UTF8ToString(module._escape_state()) : "{}";
    },
  };

  window.startEscape = function () {
    // The object handed in becomes the module itself.
    module = {
      canvas: canvas,
      arguments: gameArguments(),
      print: function (text) { console.log(text); },
      printErr: function (text) { console.info(text); },
      onGameReady: function () {
        started = true;
        loading.style.display = "none";
        settle.resolve();
      },
      onGameError: showError,
    };
    createEscapeModule(module).catch(function (err) { showError(String(err)); });
  };
  window.escapeLoadFailed = function () { showError("escape.js did not load"); };
})();
