// The browser side of the web build's platform layer (linked with --js-library): the canvas,
// WebAudio, fetch, the page's functions, and the files (content in memory, saves on IndexedDB).
// The C++ side is backends/web/; every function here is declared in backends/web/js_calls.hpp.

var EscapeLibrary = {
  $escape__deps: ["$FS"],
  // The library's values are written out as text; the tables are made when the module runs.
  $escape__postset: "escape.textures = new Map(); escape.clips = new Map(); escape.decoded = new Map(); " +
                    "escape.fetches = new Map(); escape.missing = new Set(); escape.pending = new Set();",
  $escape: {
    textures: null,        // id -> {canvas, tints: Map("r,g,b" -> canvas)}
    capture: null,         // canvas that off-screen frames are drawn into
    audio: null,           // AudioContext, made on the first sound
    audioPaused: false,    // by the game (its sound switch, the host's game_pause_status)
    pagePaused: false,     // by the page (hidden, or a phone held upright)
    clips: null,           // id -> AudioBuffer, or a promise of one (null: it cannot be decoded)
    decoded: null,         // sound file path -> the page's promise of its decoded AudioBuffer
    voices: [],            // by player slot: {source, gain, playing}
    fetches: null,         // client pointer -> Set of AbortControllers
    syncBusy: false,
    syncAgain: false,
    missing: null,         // page functions already reported absent
    pending: null,         // content paths of packs still on their way

    // A function the page provides: the game's own window first, then a same-origin parent.
    pageFunction: function(name) {
      if (typeof window[name] === "function") return window[name].bind(window);
      try {
        if (window.parent !== window && typeof window.parent[name] === "function")
          return window.parent[name].bind(window.parent);
      } catch (e) {
        // A parent of another origin cannot be reached.
      }
      if (!escape.missing.has(name)) {
        escape.missing.add(name);
        console.info("escape: the page has no function " + name);
      }
      return null;
    },

    // Writes the in-memory save folder to IndexedDB; requests made while a write runs become
    // one more write after it.
    flush: function() {
      if (escape.syncBusy) {
        escape.syncAgain = true;
        return;
      }
      escape.syncBusy = true;
      FS.syncfs(false, function(err) {
        escape.syncBusy = false;
        if (err) console.warn("escape: saving to IndexedDB failed: " + err);
        if (escape.syncAgain) {
          escape.syncAgain = false;
          escape.flush();
        }
      });
    },

    // A WAV without samples in place of a sound the page decodes: the game finds its sound file,
    // and the sound plays from the page's copy (the format here is never used).
    soundStub: function() {
      var channels = 1, rate = 44100;
      var view = new DataView(new ArrayBuffer(44));
      var tag = function(at, text) {
        for (var i = 0; i < 4; ++i) view.setUint8(at + i, text.charCodeAt(i));
      };
      tag(0, "RIFF");
      view.setUint32(4, 36, true);
      tag(8, "WAVE");
      tag(12, "fmt ");
      view.setUint32(16, 16, true);
      view.setUint16(20, 1, true);  // PCM
      view.setUint16(22, channels, true);
      view.setUint32(24, rate, true);
      view.setUint32(28, rate * channels * 2, true);
      view.setUint16(32, channels * 2, true);
      view.setUint16(34, 16, true);
      tag(36, "data");
      view.setUint32(40, 0, true);
      return new Uint8Array(view.buffer);
    },

    // The context's clock runs only while neither the game nor the page holds the sound.
    applyAudioPause: function() {
      if (!escape.audio) return;
      if (escape.audioPaused || escape.pagePaused) escape.audio.suspend();
      else escape.audio.resume();
    },

    tinted: function(texture, r, g, b) {
      var key = r + "," + g + "," + b;
      var canvas = texture.tints.get(key);
      if (canvas) {
        // Most recently used last, so the oldest is the first to go.
        texture.tints.delete(key);
        texture.tints.set(key, canvas);
        return canvas;
      }
      var src = texture.canvas;
      canvas = document.createElement("canvas");
      canvas.width = src.width;
      canvas.height = src.height;
      var ctx = canvas.getContext("2d");
      ctx.drawImage(src, 0, 0);
      ctx.globalCompositeOperation = "multiply";
      ctx.fillStyle = "rgb(" + key + ")";
      ctx.fillRect(0, 0, canvas.width, canvas.height);
      ctx.globalCompositeOperation = "destination-in";
      ctx.drawImage(src, 0, 0);
      if (texture.tints.size >= 4) texture.tints.delete(texture.tints.keys().next().value);
      texture.tints.set(key, canvas);
      return canvas;
    },

    // One picture through the item's matrix m (local units -> output pixels): the quad's source
    // rectangle mapped onto its local rectangle, mirrored where the corners say so.
    drawQuad: function(ctx, picture, m, q) {
      var du = q[6] - q[4], dv = q[7] - q[5];
      if (du === 0 || dv === 0) return;
      var sx = (q[2] - q[0]) / du, sy = (q[1] - q[3]) / dv;
      var qx = q[0] - q[4] * sx, qy = q[3] - q[5] * sy;
      ctx.setTransform(m[0] * sx, m[1] * sx, m[2] * sy, m[3] * sy,
                       m[0] * qx + m[2] * qy + m[4], m[1] * qx + m[3] * qy + m[5]);
      var u = Math.min(q[4], q[6]), v = Math.min(q[5], q[7]);
      ctx.drawImage(picture, u, v, Math.abs(du), Math.abs(dv), u, v, Math.abs(du), Math.abs(dv));
    },
  },

  // ---- canvas ---------------------------------------------------------------------------

  escape_js_canvas_fit__deps: ["$escape"],
  escape_js_canvas_fit: function(width_out, height_out) {
    var canvas = Module["canvas"];
    // Beyond twice the CSS size a phone's frame rate halves and nobody sees the difference.
    var ratio = Math.min(window.devicePixelRatio || 1, 2);
    var w = Math.max(1, Math.round(canvas.clientWidth * ratio));
    var h = Math.max(1, Math.round(canvas.clientHeight * ratio));
    if (canvas.width !== w) canvas.width = w;
    if (canvas.height !== h) canvas.height = h;
    HEAP32[width_out >> 2] = w;
    HEAP32[height_out >> 2] = h;
  },

  escape_js_texture_create__deps: ["$escape"],
  escape_js_texture_create: function(id, width, height, rgba) {
    var canvas = document.createElement("canvas");
    canvas.width = width;
    canvas.height = height;
    var pixels = new ImageData(new Uint8ClampedArray(HEAPU8.subarray(rgba, rgba + width * height * 4)), width, height);
    canvas.getContext("2d").putImageData(pixels, 0, 0);
    escape.textures.set(id, {canvas: canvas, tints: new Map()});
  },

  escape_js_texture_drop__deps: ["$escape"],
  escape_js_texture_drop: function(id) { escape.textures.delete(id); },

  // Draws one frame's commands (see backends/web/canvas_backend.cpp) into the page's canvas
  // (target 0) or the capture canvas sized width x height (target 1).
  escape_js_canvas_draw__deps: ["$escape"],
  escape_js_canvas_draw: function(target, commands, count, width, height) {
    var canvas = Module["canvas"];
    if (target === 1) {
      if (!escape.capture) escape.capture = document.createElement("canvas");
      canvas = escape.capture;
      if (canvas.width !== width) canvas.width = width;
      if (canvas.height !== height) canvas.height = height;
    }
    var ctx = canvas.getContext("2d");
    var f = HEAPF32.subarray(commands >> 2, (commands >> 2) + count);
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = "#000";
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    ctx.save();
    ctx.beginPath();
    ctx.rect(f[0], f[1], f[2], f[3]);
    ctx.clip();
    ctx.imageSmoothingEnabled = true;
    var at = 4;
    while (at < count) {
      var texture = escape.textures.get(f[at]);
      var r = Math.round(f[at + 1] * 255), g = Math.round(f[at + 2] * 255), b = Math.round(f[at + 3] * 255);
      var alpha = f[at + 4];
      var m = f.subarray(at + 5, at + 11);
      var quads = f[at + 11], points = f[at + 12];
      var first = at + 13, fan = first + quads * 8;
      at = fan + points * 2;
      if (!texture) continue;
      var picture = r === 255 && g === 255 && b === 255 ? texture.canvas : escape.tinted(texture, r, g, b);
      ctx.globalAlpha = Math.min(1, Math.max(0, alpha));
      if (points === 0) {
        for (var i = 0; i < quads; ++i) escape.drawQuad(ctx, picture, m, f.subarray(first + i * 8, first + i * 8 + 8));
      } else if (quads > 0) {
        // A radial fill: the quad clipped to the fan polygon.
        ctx.save();
        ctx.setTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
        ctx.beginPath();
        ctx.moveTo(f[fan], f[fan + 1]);
        for (var p = 1; p < points; ++p) ctx.lineTo(f[fan + p * 2], f[fan + p * 2 + 1]);
        ctx.closePath();
        ctx.clip();
        escape.drawQuad(ctx, picture, m, f.subarray(first, first + 8));
        ctx.restore();
      }
    }
    ctx.restore();
  },

  escape_js_capture_read__deps: ["$escape"],
  escape_js_capture_read: function(rgba, width, height) {
    var pixels = escape.capture.getContext("2d").getImageData(0, 0, width, height).data;
    HEAPU8.set(pixels, rgba);
  },

  // ---- sound ----------------------------------------------------------------------------

  escape_js_audio_clip__deps: ["$escape"],
  escape_js_audio_clip: function(id, name, rate, channels, frames, samples) {
    if (!escape.audio) {
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      escape.audio = new Context();
      escape.applyAudioPause();
      // Browsers start sound only after the player has done something on the page.
      var wake = function() {
        if (escape.audio.state === "suspended") escape.applyAudioPause();
      };
      ["pointerdown", "keydown", "touchend"].forEach(function(type) { window.addEventListener(type, wake, true); });
    }
    var decoded = escape.decoded.get(UTF8ToString(name));
    if (decoded) {
      escape.clips.set(id, decoded);
      return;
    }
    var buffer = escape.audio.createBuffer(channels, Math.max(frames, 1), rate);
    var pcm = HEAP16.subarray(samples >> 1, (samples >> 1) + frames * channels);
    for (var c = 0; c < channels; ++c) {
      var out = buffer.getChannelData(c);
      for (var i = 0; i < frames; ++i) out[i] = pcm[i * channels + c] / 32768;
    }
    escape.clips.set(id, buffer);
  },

  escape_js_audio_clip_drop__deps: ["$escape"],
  escape_js_audio_clip_drop: function(id) { escape.clips.delete(id); },

  escape_js_audio_stop__deps: ["$escape"],
  escape_js_audio_stop: function(slot) {
    var voice = escape.voices[slot];
    if (!voice) return;
    escape.voices[slot] = null;
    voice.playing = false;
    if (!voice.source) return;  // its sound was still being decoded
    voice.source.onended = null;
    voice.source.stop();
    voice.source.disconnect();
    voice.gain.disconnect();
  },

  escape_js_audio_start__deps: ["$escape", "escape_js_audio_stop"],
  escape_js_audio_start: function(slot, clip, volume, pitch, loop) {
    _escape_js_audio_stop(slot);
    var clipBuffer = escape.clips.get(clip);
    if (!escape.audio || !clipBuffer) return;
    var voice = {source: null, gain: null, playing: true};
    var ended = function() {
      voice.playing = false;
      if (escape.voices[slot] === voice) escape.voices[slot] = null;
    };
    var play = function(buffer) {
      if (escape.voices[slot] !== voice) return;  // stopped or replaced meanwhile
      if (!buffer) return ended();
      var source = escape.audio.createBufferSource();
      source.buffer = buffer;
      source.loop = !!loop;
      source.playbackRate.value = pitch;
      var gain = escape.audio.createGain();
      gain.gain.value = volume;
      source.connect(gain);
      gain.connect(escape.audio.destination);
      voice.source = source;
      voice.gain = gain;
      source.onended = ended;
      source.start();
    };
    escape.voices[slot] = voice;
    // A sound the page is still decoding starts once it is ready.
    if (clipBuffer instanceof AudioBuffer) play(clipBuffer);
    else clipBuffer.then(play);
  },

  escape_js_audio_playing__deps: ["$escape"],
  escape_js_audio_playing: function(slot) {
    var voice = escape.voices[slot];
    return voice && voice.playing ? 1 : 0;
  },

  // The pause stops the context's clock, so every sound holds its place.
  escape_js_audio_pause__deps: ["$escape"],
  escape_js_audio_pause: function(paused) {
    escape.audioPaused = !!paused;
    escape.applyAudioPause();
  },

  escape_js_audio_page_pause__deps: ["$escape"],
  escape_js_audio_page_pause: function(paused) {
    escape.pagePaused = !!paused;
    escape.applyAudioPause();
  },

  // ---- web requests ---------------------------------------------------------------------

  escape_js_fetch__deps: ["$escape"],
  escape_js_fetch: function(client, id, url, timeout_ms, max_body) {
    var controller = new AbortController();
    var mine = escape.fetches.get(client);
    if (!mine) escape.fetches.set(client, mine = new Set());
    mine.add(controller);
    var timedOut = false;
    var timer = setTimeout(function() { timedOut = true; controller.abort(); }, timeout_ms);
    var finish = function(status, ok, body, error) {
      clearTimeout(timer);
      if (!mine.delete(controller)) return;  // cancelled: the game no longer waits for it
      var bytes = body || new Uint8Array(0);
      var ptr = _malloc(Math.max(bytes.length, 1));
      HEAPU8.set(bytes, ptr);
      var errorPtr = allocateUTF8(error);
      _escape_fetch_done(client, id, status, ok, ptr, bytes.length, errorPtr);
      _free(errorPtr);
      _free(ptr);
    };
    var tooLarge = function() { finish(0, 0, null, "body too large"); controller.abort(); };
    fetch(UTF8ToString(url), {signal: controller.signal, credentials: "omit", redirect: "follow"})
      .then(function(response) {
        if (Number(response.headers.get("Content-Length")) > max_body) return tooLarge();
        var ok = response.status >= 200 && response.status < 300;
        var arrived = function(body) { finish(response.status, ok ? 1 : 0, body, ok ? "" : "HTTP " + response.status); };
        if (!response.body) return arrived(null);
        var reader = response.body.getReader(), parts = [], size = 0;
        var pump = function() {
          return reader.read().then(function(part) {
            if (part.done) {
              var body = new Uint8Array(size), at = 0;
              parts.forEach(function(p) { body.set(p, at); at += p.length; });
              return arrived(body);
            }
            size += part.value.length;
            if (size > max_body) return tooLarge();
            parts.push(part.value);
            return pump();
          });
        };
        return pump();
      })
      .catch(function(err) { finish(0, 0, null, timedOut ? "timeout" : String(err && err.message || err)); });
  },

  escape_js_fetch_cancel__deps: ["$escape"],
  escape_js_fetch_cancel: function(client) {
    var mine = escape.fetches.get(client);
    if (!mine) return;
    escape.fetches.delete(client);
    var controllers = Array.from(mine);
    mine.clear();
    controllers.forEach(function(controller) { controller.abort(); });
  },

  // ---- the page -------------------------------------------------------------------------

  // Calls a page function with up to three texts.
  escape_js_page_call__deps: ["$escape"],
  escape_js_page_call: function(name, argc, a, b, c) {
    var fn = escape.pageFunction(UTF8ToString(name));
    if (!fn) return;
    var args = [a, b, c].slice(0, argc).map(function(p) { return UTF8ToString(p); });
    try {
      fn.apply(null, args);
    } catch (e) {
      console.warn("escape: page function " + UTF8ToString(name) + " failed: " + e);
    }
  },

  // After a save: our own flush to IndexedDB, then the page's SyncFiles when it has one (a
  // portal that keeps files of its own).
  escape_js_sync_files__deps: ["$escape"],
  escape_js_sync_files: function() {
    escape.flush();
    var fn = escape.pageFunction("SyncFiles");
    if (!fn) return;
    try {
      fn();
    } catch (e) {
      console.warn("escape: page function SyncFiles failed: " + e);
    }
  },

  escape_js_eval: function(script) {
    try {
      (0, eval)(UTF8ToString(script));
    } catch (e) {
      console.warn("escape: page script failed: " + e);
    }
  },

  // The clipboard needs the page's permission (and a secure page); where it is refused, the text
  // stays on the game's screen for copying by hand, and a read asks the player to paste it.
  escape_js_clipboard_write: function(text) {
    var copy = UTF8ToString(text);
    if (!navigator.clipboard) return;
    navigator.clipboard.writeText(copy).catch(function(e) { console.warn("escape: clipboard write refused: " + e); });
  },

  escape_js_clipboard_read: function() {
    var answer = function(text) {
      if (text === null || text === undefined || text === "") return Module.ccall("escape_clipboard_text", null, ["string"], [null]);
      Module.ccall("escape_clipboard_text", null, ["string"], [String(text)]);
    };
    var ask = function() { answer(window.prompt("Paste your progress text:", "")); };
    if (!navigator.clipboard || !navigator.clipboard.readText) return ask();
    navigator.clipboard.readText().then(function(text) { text ? answer(text) : ask(); }, ask);
  },

  escape_js_ready: function() {
    performance.mark("escape:ready");
    if (Module["onGameReady"]) Module["onGameReady"]();
  },

  escape_js_screen_objects: function(list) {
    if (Module["onScreenObjects"]) Module["onScreenObjects"](JSON.parse(UTF8ToString(list)));
  },

  escape_js_announce: function(label) {
    if (Module["onAnnounce"]) Module["onAnnounce"](UTF8ToString(label));
  },

  escape_js_content_pending: function(path) {
    return escape.pending.has(UTF8ToString(path)) ? 1 : 0;
  },

  escape_js_fail: function(why) {
    if (Module["onGameError"]) Module["onGameError"](UTF8ToString(why));
  },

  // Before the game starts: the saves from IndexedDB into `save_dir`, the content files the page
  // fetched (Module.content) into `content_dir`; then escape_start(). A failure is shown on the page.
  escape_js_prepare__deps: ["$escape", "$FS", "$IDBFS"],
  escape_js_prepare: function(content_dir, save_dir) {
    performance.mark("escape:runtime");
    var content = UTF8ToString(content_dir), saves = UTF8ToString(save_dir);
    var fail = function(why) {
      if (Module["onGameError"]) Module["onGameError"](why);
    };
    FS.mkdirTree(saves);
    FS.mount(IDBFS, {}, saves);
    var loadSaves = new Promise(function(resolve) {
      FS.syncfs(true, function(err) {
        if (err) console.warn("escape: reading saves from IndexedDB failed (" + err + "); starting without them");
        resolve();
      });
    });
    // The page has fetched the files already (escape_page.js); sounds come as promises of
    // their decoded form.
    var place = function(path) {
      var full = content + "/" + path;
      FS.mkdirTree(full.substring(0, full.lastIndexOf("/")));
      return full;
    };
    var write = function(file) {
      var full = place(file.path);
      if (file.bytes) return FS.writeFile(full, file.bytes);
      escape.decoded.set(full, file.sound);
      FS.writeFile(full, escape.soundStub());
    };
    var loadContent = Module["content"].then(function(files) { files.forEach(write); });
    // The packs still coming: their pictures are pending, each a one-pixel stand-in PNG until its
    // pack lands (the scene's checks find a picture; the game shows nothing for it until then),
    // their sounds are there at once and play once their pack has brought and decoded them.
    var standIn = Uint8Array.from(atob("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg=="),
                                  function(c) { return c.charCodeAt(0); });
    var landed = [];
    var streamLater = (Module["later"] || Promise.resolve([])).then(function(packs) {
      packs.forEach(function(pack) {
        var arrived = pack.files.then(function(files) {
          files.forEach(function(file) { if (file.bytes) write(file); });
          return files;
        }, function(err) {
          console.error("escape: a content pack did not arrive (" + (err && err.message || err) + ")");
          return [];
        });
        pack.paths.forEach(function(path) {
          if (!/\.ogg$/.test(path)) {
            escape.pending.add(path);
            return FS.writeFile(place(path), standIn);
          }
          var wav = path.replace(/\.ogg$/, ".wav");
          escape.decoded.set(place(wav), arrived.then(function(files) {
            var sound = files.find(function(file) { return file.path === wav; });
            return sound ? sound.sound : null;
          }));
          FS.writeFile(content + "/" + wav, escape.soundStub());
        });
        landed.push(arrived.then(function() { pack.paths.forEach(function(path) { escape.pending.delete(path); }); }));
      });
    });
    // Every pack in the files (or given up on).
    Module["landed"] = streamLater.then(function() { return Promise.all(landed); });
    Promise.all([loadSaves, loadContent, streamLater])
      .then(function() {
        var flushNow = function() { escape.flush(); };
        window.addEventListener("pagehide", flushNow);
        document.addEventListener("visibilitychange", function() {
          if (document.visibilityState === "hidden") flushNow();
        });
        performance.mark("escape:content");
        _escape_start();
      })
      .catch(function(err) { fail(String(err && err.message || err)); });
  },
};

autoAddDeps(EscapeLibrary, "$escape");
mergeInto(LibraryManager.library, EscapeLibrary);
