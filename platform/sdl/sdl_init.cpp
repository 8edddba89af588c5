// SDL subsystem guards and the content folder lookup.
#include "platform/sdl/sdl_init.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace tinto {
namespace {

// Maps kinds to SDL init flags once per guard, so the destructor quits exactly the flags that were
// started, and only if the start succeeded. The rest builds candidate content folders from the
// executable's own folder and returns the first that holds assets/fonts.
uint32_t SdlFlags(SdlSubsystem::Kind kind) {
  uint32_t flags = 0;
  if (kind & SdlSubsystem::Audio) flags |= SDL_INIT_AUDIO;
  if (kind & SdlSubsystem::Video) flags |= SDL_INIT_VIDEO;
  if (kind & SdlSubsystem::Events) flags |= SDL_INIT_EVENTS;
  return flags;
}

bool HasFonts(const std::filesystem::path& dir) {
  std::error_code ec;
  return std::filesystem::is_directory(dir / "assets" / "fonts", ec);
}

}  // namespace

// flags_ is declared before ok_, so it is already set when the start reads it.
SdlSubsystem::SdlSubsystem(Kind kind) : flags_(SdlFlags(kind)), ok_(SDL_InitSubSystem(flags_) == 0) {}

SdlSubsystem::~SdlSubsystem() {
  if (ok_) SDL_QuitSubSystem(flags_);
}

std::string SdlSubsystem::LastError() { return SDL_GetError(); }

std::vector<std::string> ContentDirCandidates() {
  std::vector<std::string> places;
  if (char* base = SDL_GetBasePath()) {
    const std::filesystem::path folder(base);
    // SDL's string is ours to free, and folder already holds a copy.
    SDL_free(base);
    places.push_back((folder / "content").string());
#ifdef TINTO_INSTALLED_CONTENT
    places.push_back((folder / TINTO_INSTALLED_CONTENT).lexically_normal().string());
#endif
  }
  return places;
}

std::string FindContentDir() {
  for (const std::string& place : ContentDirCandidates()) {
    if (HasFonts(place)) return place;
  }
  return {};
}

}  // namespace tinto
