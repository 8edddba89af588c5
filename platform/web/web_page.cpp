// What the page around the game calls in.
#include <SDL.h>
#include <emscripten.h>

// The browser's or the phone's back button: the game's Escape, with every
// way back Escape has on the desktop.
extern "C" EMSCRIPTEN_KEEPALIVE void tinto_web_back() {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
  event.key.keysym.sym = SDLK_AC_BACK;
  SDL_PushEvent(&event);
}
