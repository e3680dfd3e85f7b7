// The page shell around the game: fetches the code and the content (streamed in packs), starts
// the module on the canvas once the first pack is in, forwards pointer and key events, and
// offers the game to the page as window.escapeGame = { ready, call, state, time, landed, play,
// decodeAll, memory }.
(function () {
  "use strict";
  var canvas = document.getElementById("game");
  var loading = document.getElementById("loading");
  var statusLine = document.getElementById("status");
  var module = null;
  var started = false;
  var failed = false;
  var settle;
  var ready = new Promise(function (resolve, reject) { settle = {resolve: resolve, reject: reject}; });
  // A rejection nobody waits for is not an error of its own.
  ready.catch(function () {});

  // Bytes arrived of every file the game waits for, against the sizes manifest.json gives.
  var progress = {loaded: 0, total: 0};
  function showProgress() {
    if (failed) return;
    var share = progress.total > 0 ? Math.min(1, progress.loaded / progress.total) : 0;
    var percent = Math.floor(share * 100);
    document.getElementById("bar-fill").style.width = percent + "%";
    document.getElementById("bar").setAttribute("aria-valuenow", String(percent));
    var mb = function (n) { return (n / 1048576).toFixed(1); };
    statusLine.textContent = progress.total > 0
      ? "Loading… " + mb(Math.min(progress.loaded, progress.total)) + " of " + mb(progress.total) + " MB"
      : "Loading…";
  }
  function arrived(bytes) {
    progress.loaded += bytes;
    showProgress();
  }

  // The same response, its body counted as it streams in (as the page gets it, decompressed).
  function counted(response) {
    if (!response.body || !window.ReadableStream) {
      return response.arrayBuffer().then(function (bytes) {
        arrived(bytes.byteLength);
        return new Response(bytes, {status: response.status, headers: response.headers});
      });
    }
    var reader = response.body.getReader();
    var body = new ReadableStream({
      pull: function (into) {
        return reader.read().then(function (part) {
          if (part.done) return into.close();
          arrived(part.value.byteLength);
          into.enqueue(part.value);
        });
      },
      cancel: function (why) { return reader.cancel(why); },
    });
    return new Response(body, {status: response.status, headers: response.headers});
  }

  // manifest.json names every file by the name it was built under (see tools/publish_web.mjs).
  var manifest = fetch("manifest.json").then(function (response) {
    if (!response.ok) throw new Error("manifest.json: HTTP " + response.status);
    return response.json();
  });
  function entry(files, name) {
    var found = files[name];
    if (!found) throw new Error(name + ": not in manifest.json");
    return found;
  }
  // A file of the build by its own name, counted in the progress.
  function download(files, name) {
    var found = entry(files, name);
    progress.total += found.size;
    showProgress();
    return fetch(found.url).then(function (response) {
      if (!response.ok) throw new Error(name + ": HTTP " + response.status);
      return counted(response);
    }, function (err) { throw new Error(name + ": " + (err && err.message || err)); });
  }

  // Asked for before escape.js has arrived: the code compiles while it streams in, and the
  // content arrives and its sounds decode meanwhile.
  var code = manifest.then(function (m) {
    progress.total += entry(m.files, "escape.js").size;
    return download(m.files, "escape.wasm");
  }).then(function (response) {
    // Streaming needs the server to say application/wasm; otherwise the bytes are compiled.
    if (WebAssembly.compileStreaming && /^application\/wasm\b/.test(response.headers.get("Content-Type")))
      return WebAssembly.compileStreaming(response);
    return response.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
  });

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

  // The content as the manifest's layout lays it out. Most files come in packs (each part a path
  // and its size, in the pack's order): one request instead of hundreds; the rest are served on
  // their own as content/PATH. The game starts with the files on their own and the first pack
  // (`content`: {path, bytes} each or, for a sound, {path, sound}); the other packs follow one
  // after the other in their order, unhurried by the start (`later`: for each pack its paths
  // and a promise of its files).
  function unpack(pack, all) {
    var end = 0;
    return pack.parts.map(function (part) {
      var bytes = new Uint8Array(all, end, part[1]);
      end += part[1];
      return file(part[0], bytes);
    });
  }
  function file(path, bytes) {
    if (path === "settings.json") named(bytes);
    // The decoder takes the bytes over, so it gets a copy of its own.
    return /\.ogg$/.test(path) ? decodeSound(path, bytes.slice().buffer) : {path: path, bytes: bytes};
  }
  var layout = manifest.then(function (m) {
    var packed = new Set();
    m.content.packs.forEach(function (pack) { pack.parts.forEach(function (part) { packed.add(part[0]); }); });
    var alone = m.content.files.filter(function (path) { return path.indexOf("..") < 0 && !packed.has(path); });
    var packs = m.content.packs.filter(function (pack) {
      return pack.parts.every(function (part) { return part[0].indexOf("..") < 0; });
    });
    return {m: m, alone: alone, packs: packs};
  });
  var content = layout.then(function (l) {
    var first = l.packs.length === 0 ? Promise.resolve([])
      : download(l.m.files, l.packs[0].file).then(function (r) { return r.arrayBuffer(); })
          .then(function (all) { return unpack(l.packs[0], all); });
    var single = Promise.all(l.alone.map(function (path) {
      return download(l.m.files, "content/" + path).then(function (r) { return r.arrayBuffer(); })
        .then(function (all) { return file(path, new Uint8Array(all)); });
    }));
    return Promise.all([single, first]).then(function (both) { return both[0].concat(both[1]); });
  });
  var later = layout.then(function (l) {
    var previous = content;
    return l.packs.slice(1).map(function (pack) {
      var files = previous.then(function () {
        var found = entry(l.m.files, pack.file);
        return fetch(found.url).then(function (response) {
          if (!response.ok) throw new Error(pack.file + ": HTTP " + response.status);
          return response.arrayBuffer();
        }).then(function (all) { return unpack(pack, all); });
      });
      // A pack that fails leaves its files missing (the game reports them); the next still comes.
      previous = files.catch(function () {});
      return {paths: pack.parts.map(function (part) { return part[0]; }), files: files};
    });
  });

  // The page and the canvas take the game's title from its settings.
  function named(settings) {
    var title;
    try {
      title = JSON.parse(new TextDecoder().decode(settings)).game_title;
    } catch (err) {
      return;  // the game itself reports a broken settings file
    }
    if (typeof title !== "string" || !title) return;
    document.title = title;
    document.getElementById("heading").textContent = title;
    canvas.setAttribute("aria-label", title);
  }

  // For the player a plain message and a way to try again; the reason below it for whoever
  // reports the fault.
  function showError(err) {
    if (failed) return;
    var why = typeof err === "string" ? err : String(err && err.message || err);
    failed = true;
    console.error("escape: the game could not load: " + why);
    statusLine.textContent = "The game could not load. Check your connection.";
    document.getElementById("reason").textContent = why;
    document.getElementById("retry").hidden = false;
    loading.hidden = false;
    settle.reject(new Error(why));
  }
  code.catch(showError);
  content.catch(showError);
  later.catch(showError);
  // Files that did arrive come from the browser's cache the second time.
  document.getElementById("retry").addEventListener("click", function () { window.location.reload(); });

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

  // The numbers follow the game's key list; Tab with Shift is a key of its own there.
  var keys = {Escape: 0, ArrowLeft: 1, ArrowRight: 2, ArrowUp: 3, ArrowDown: 4, Tab: 5, Enter: 7, " ": 8,
              PageUp: 9, PageDown: 10};
  var backTab = 6;
  function key(down) {
    return function (e) {
      if (!started || !(e.key in keys)) return;
      // The page's own controls keep their keys.
      if (e.target && e.target.closest && e.target.closest("button, input, textarea, select, a")) return;
      e.preventDefault();
      if (down && e.repeat) return;
      if (e.key === "Tab" && !down) {
        module._escape_key(keys.Tab, 0);
        module._escape_key(backTab, 0);
        return;
      }
      module._escape_key(e.key === "Tab" && e.shiftKey ? backTab : keys[e.key], down ? 1 : 0);
    };
  }

  canvas.addEventListener("pointerdown", pointer(1));
  canvas.addEventListener("pointermove", pointer(0));
  canvas.addEventListener("pointerup", pointer(2));
  canvas.addEventListener("pointercancel", pointer(2));
  canvas.addEventListener("contextmenu", function (e) { e.preventDefault(); });
  window.addEventListener("keydown", key(true));
  window.addEventListener("keyup", key(false));

  // Keys go to the game without a click first: at its start, and whenever the host hands it
  // back (the end of an ad, its way back to the game).
  function takeFocus() { canvas.focus({preventScroll: true}); }
  function handsBack(method, arg) {
    return method === "back_to_game" || (method === "game_pause_status" && Number(arg) === 1);
  }

  // A hidden page is silent and its game stands still, as is a game on a phone held upright (a
  // touch screen taller than wide), under an overlay asking to turn it. pageshow brings a page
  // back from the browser's history cache.
  var upright = document.getElementById("upright");
  var hiddenNow = false;
  function updatePause() {
    var standing = navigator.maxTouchPoints > 0 && window.innerHeight > window.innerWidth;
    upright.hidden = !standing;
    if (started) module._escape_page_pause(hiddenNow || document.visibilityState === "hidden" || standing ? 1 : 0);
  }
  document.addEventListener("visibilitychange", function () {
    hiddenNow = false;
    updatePause();
  });
  window.addEventListener("pagehide", function () {
    hiddenNow = true;
    updatePause();
  });
  window.addEventListener("pageshow", function () {
    hiddenNow = false;
    updatePause();
  });
  window.addEventListener("resize", updatePause);
  updatePause();

  // The screen's labelled objects, kept by the game as a list of buttons that press them: a
  // screen reader reads the room out and presses what its player picks.
  // A player on the list stays on it: on the same object when the new list has it, else on
  // the first (a new screen is read from its top).
  var objectList = document.getElementById("objects");
  function listObjects(objects) {
    var was = objectList.contains(document.activeElement) ? document.activeElement.dataset.path : null;
    var items = objects.map(function (object) {
      var button = document.createElement("button");
      button.type = "button";
      button.textContent = object.label;
      button.dataset.path = object.path;
      button.addEventListener("click", function () {
        if (started) module.ccall("escape_press_object", "number", ["string"], [object.path]);
      });
      var item = document.createElement("li");
      item.appendChild(button);
      return item;
    });
    objectList.replaceChildren.apply(objectList, items);
    if (was === null || items.length === 0) return;
    var same = items.find(function (item) { return item.firstChild.dataset.path === was; });
    (same || items[0]).firstChild.focus({preventScroll: true});
  }

  window.escapeGame = {
    // Resolves once the title is drawn and input is accepted.
    ready: ready,
    // A call by name on a scene object, as the headless `call` command makes it.
    call: function (path, method, arg) {
      if (!started) return false;
      var text = arg === undefined || arg === null ? null : String(arg);
      var done = module.ccall("escape_call", "number", ["string", "string", "string"], [path, method, text]) === 1;
      if (done && handsBack(method, arg)) takeFocus();
      return done;
    },
    // The game's clock in seconds; it stands still while the page is hidden.
    time: function () {
      return started ? module._escape_time() : 0;
    },
    // The game's state as one JSON line, as the headless `state` command prints it.
    state: function () {
      return started ? module.UTF8ToString(module._escape_state()) : "{}";
    },
    // Resolves once every content pack is in (or was given up on).
    landed: function () {
      return ready.then(function () { return module.landed; });
    },
    // Plays a headless script's text on the game at once, frame by frame (the page waits
    // meanwhile): {code, output} as the headless run's exit code and what it printed.
    play: function (text) {
      if (!started) return {code: 2, output: "the game has not started"};
      var result = module.ccall("escape_play_script", "string", ["string"], [String(text)]);
      var end = result.indexOf("\n");
      return {code: Number(result.slice(0, end)), output: result.slice(end + 1)};
    },
    // Every content picture decoded once by the game's own decoder (on the page's thread), for
    // measurements: {pictures, pixels, ms}.
    decodeAll: function () {
      return started ? JSON.parse(module.ccall("escape_decode_pictures", "string", [], [])) : null;
    },
    // Bytes of the game's WebAssembly memory now (it never shrinks: the most it has used).
    memory: function () {
      return started ? module._escape_memory_bytes() : 0;
    },
  };

  window.startEscape = function () {
    manifest.then(function (m) { arrived(entry(m.files, "escape.js").size); }, function () {});
    // The object handed in becomes the module itself.
    module = {
      canvas: canvas,
      arguments: gameArguments(),
      content: content,
      later: later,
      instantiateWasm: function (imports, receive) {
        code.then(function (compiled) {
          return WebAssembly.instantiate(compiled, imports).then(function (instance) { receive(instance, compiled); });
        }).catch(showError);
        return {};
      },
      print: function (text) { console.log(text); },
      printErr: function (text) { console.info(text); },
      onGameReady: function () {
        started = true;
        loading.hidden = true;
        updatePause();
        takeFocus();
        settle.resolve();
      },
      onGameError: showError,
      onScreenObjects: listObjects,
      // What keyboard focus is on, for the screen reader to say.
      onAnnounce: function (label) { document.getElementById("announce").textContent = label; },
    };
    createEscapeModule(module).catch(showError);
  };
  window.escapeLoadFailed = function () { showError("escape.js did not load"); };
})();
