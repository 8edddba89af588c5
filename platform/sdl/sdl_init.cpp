// SDL subsystem guards and the content folder lookup.
#include "platform/sdl/sdl_init.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace tinto {
namespace {

// Starts and stops SDL subsystems for guard objects and probes folders for the game's content. A
// guard turns its kind into SDL flags once and uses the same flags to start and to stop. The
// content lookup takes the first candidate that has an assets/fonts folder, and falls back to the
// relative path "content".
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

// flags_ is declared before ok_, so it is set by the time SDL_InitSubSystem reads it.
SdlSubsystem::SdlSubsystem(Kind kind) : flags_(SdlFlags(kind)), ok_(SDL_InitSubSystem(flags_) == 0) {}

SdlSubsystem::~SdlSubsystem() {
  // A failed start holds no count to give back.
  if (ok_) SDL_QuitSubSystem(flags_);
}

std::string SdlSubsystem::LastError() { return SDL_GetError(); }

std::string FindContentDir() {
  if (char* base = SDL_GetBasePath()) {
    const std::filesystem::path folder(base);
    SDL_free(base);
    const std::filesystem::path beside = folder / "content";
    if (HasFonts(beside)) return beside.string();
#ifdef TINTO_INSTALLED_CONTENT
    const std::filesystem::path installed = (folder / TINTO_INSTALLED_CONTENT).lexically_normal();
    if (HasFonts(installed)) return installed.string();
#endif
  }
#ifdef TINTO_CONTENT_DIR
  if (HasFonts(TINTO_CONTENT_DIR)) return TINTO_CONTENT_DIR;
#endif
  return "content";
}

}  // namespace tinto
