// The page shell around the game: fetches the code and the content at once, starts the module
// on the canvas, forwards pointer and key events, and offers the game to the page as
// window.escapeGame = { ready, call, state }.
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

  function fetched(url, as) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ": HTTP " + response.status);
      return response[as]();
    });
  }

  // Asked for before escape.js has arrived: the code compiles while it streams in, and the
  // content arrives and its sounds decode meanwhile.
  var code = fetch("escape.wasm").then(function (response) {
    if (!response.ok) throw new Error("escape.wasm: HTTP " + response.status);
    // Streaming needs the server to say application/wasm; otherwise the bytes are compiled.
    if (WebAssembly.compileStreaming && /^application\/wasm\b/.test(response.headers.get("Content-Type")))
      return WebAssembly.compileStreaming(response);
    return response.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
  });
  code.catch(function () {});

  var lines = function (text) { return text.split("\n").filter(function (line) { return line; }); };

  // Sounds come as Ogg Vorbis and reach the game as a promise of the decoded sound, under the
  // name the scene gives them; the game starts without waiting for them.
  var decoder = window.OfflineAudioContext ? new OfflineAudioContext(1, 1, 44100) : null;
  function decodeSound(path, bytes) {
    var sound = decoder ? decoder.decodeAudioData(bytes) : Promise.reject(new Error("no WebAudio"));
    return {
      path: path.replace(/\.ogg$/, ".wav"),
      sound: sound.catch(function (err) {
        console.warn("escape: cannot decode " + path + " (" + err + "); it stays silent");
        return null;
      }),
    };
  }

  // Every file content/files.txt lists, as {path, bytes} or, for a sound, {path, sound}. Most
  // come in one pack (files.pack; files.pack.txt holds a "SIZE PATH" line for each, in the
  // pack's order): one request instead of hundreds. The rest are fetched one by one.
  var pack = fetched("content/files.pack", "arrayBuffer");
  var content = Promise.all([
    fetched("content/files.txt", "text"),
    fetched("content/files.pack.txt", "text"),
  ]).then(function (texts) {
    var packed = new Map();
    var end = 0;
    lines(texts[1]).forEach(function (line) {
      var space = line.indexOf(" ");
      var size = Number(line.substring(0, space));
      packed.set(line.substring(space + 1), {from: end, size: size});
      end += size;
    });
    var paths = lines(texts[0]).filter(function (path) { return path.indexOf("..") < 0; });
    return Promise.all(paths.map(function (path) {
      var place = packed.get(path);
      var bytes = place ? pack.then(function (all) { return new Uint8Array(all, place.from, place.size); })
                        : fetched("content/" + path, "arrayBuffer").then(function (all) { return new Uint8Array(all); });
      return bytes.then(function (b) {
        // The decoder takes the bytes over, so it gets a copy of its own.
        return /\.ogg$/.test(path) ? decodeSound(path, b.slice().buffer) : {path: path, bytes: b};
      });
    }));
  });
  pack.catch(function () {});
  content.catch(function () {});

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
      content: content,
      instantiateWasm: function (imports, receive) {
        code.then(function (compiled) {
          return WebAssembly.instantiate(compiled, imports).then(function (instance) { receive(instance, compiled); });
        }).catch(function (err) { showError("escape.wasm: " + (err && err.message || err)); });
        return {};
      },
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
