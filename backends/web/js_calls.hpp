#pragma once
// The functions of the page's side of the platform layer (web/escape_library.js).
#include <cstdint>

namespace platform {
class HttpClient;
}

extern "C" {
void escape_js_canvas_fit(int* width, int* height);
void escape_js_texture_create(uint32_t id, int width, int height, const uint8_t* rgba);
void escape_js_texture_drop(uint32_t id);
void escape_js_canvas_draw(int target, const float* commands, int count, int width, int height);
void escape_js_capture_read(uint8_t* rgba, int width, int height);

void escape_js_audio_clip(uint32_t id, const char* name, int rate, int channels, int frames, const int16_t* samples);
void escape_js_audio_clip_drop(uint32_t id);
void escape_js_audio_start(int slot, uint32_t clip, float volume, float pitch, int loop);
void escape_js_audio_stop(int slot);
int escape_js_audio_playing(int slot);
void escape_js_audio_pause(int paused);
void escape_js_audio_page_pause(int paused);

void escape_js_fetch(platform::HttpClient* client, double id, const char* url, int timeout_ms, double max_body);
void escape_js_fetch_cancel(platform::HttpClient* client);

void escape_js_page_call(const char* name, int argc, const char* a, const char* b, const char* c);
void escape_js_sync_files();
void escape_js_eval(const char* script);
void escape_js_ready();
// The screen's labelled objects changed: a JSON list of {"label", "path"} (app/screen_objects.hpp).
void escape_js_screen_objects(const char* list_json);
// Keyboard focus moved to an object with this label: the page's aria-live region says it.
void escape_js_announce(const char* label);
// The page's clipboard: a write, and a read answered later through escape_clipboard_text.
void escape_js_clipboard_write(const char* text);
void escape_js_clipboard_read();
void escape_js_fail(const char* why);
void escape_js_prepare(const char* content_dir, const char* save_dir);
// 1 while the content file at `path` (inside the content folder) is in a pack still coming.
int escape_js_content_pending(const char* path);
}
