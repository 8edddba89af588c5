// The desktop program: picks a subcommand or reads the options, opens the
// window (or the headless surface), builds the scene and runs frames until
// the window closes, the game asks to quit, or a scripted or headless run
// ends.
#include "platform/sdl/sdl_app.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "platform/audio/audio_device.h"
#include "platform/audio/virtual_audio_device.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/demo/demo_scene.h"
#include "platform/loop/host.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/sdl/app_devices.h"
#include "platform/sdl/desktop_house_video.h"
#include "platform/sdl/frame_pacer.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_font.h"
#include "platform/sdl/sdl_image_codec.h"
#include "platform/sdl/sdl_init.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_window.h"
#include "platform/store/data_folder.h"
#include "platform/store/files.h"
#include "platform/store/prefs.h"

namespace tinto {
namespace {

// The file in the data folder a running game holds its lock on.
constexpr const char* kLockFileName = "tinto.lock";
constexpr float kScriptFrameSeconds = 1.0f / 60.0f;
// A real-time frame longer than this counts as this long, so a debugger
// stop or a dragged window does not fast-forward the game.
constexpr double kLongestFrameSeconds = 0.1;


// The screen's pixels as a PNG file; our textures keep the bottom row first.
bool WriteScreenshot(const SdlWindow& window, ImageCodec& codec, const std::string& path) {
  std::vector<uint32_t> pixels;
  int width = 0;
  int height = 0;
  if (!window.ReadPixels(pixels, width, height)) return false;
  Texture image(width, height);
  uint32_t* out = image.mutablePixels();
  for (int row = 0; row < height; ++row) {
    std::copy_n(pixels.data() + size_t(height - 1 - row) * size_t(width), size_t(width),
                out + size_t(row) * size_t(width));
  }
  const ImageEncodeResult result = codec.EncodePngFile(image, path);
  if (!result) {
    Log::Error("cannot write the screenshot ", path, ": ", result.message);
    return false;
  }
  Log::Info("screenshot written to ", path);
  return true;
}

// Wall-clock time for the game, frame time that moves only when told: what
// scripted and headless runs use so every run is the same.
class FixedStepClock final : public Clock {
 public:
  explicit FixedStepClock(const std::optional<LocalDateTime>& start) {
    const double utc = real_.UtcMilliseconds();
    const int64_t localMs = real_.LocalNow().ToEpochMilliseconds();
    manual_.SetUtcMilliseconds(utc);
    manual_.SetUtcOffsetMinutes(int(std::lround((double(localMs) - utc) / 60000.0)));
    if (start) manual_.SetLocal(*start);
  }
  double UtcMilliseconds() const override { return manual_.UtcMilliseconds(); }
  LocalDateTime LocalNow() const override { return manual_.LocalNow(); }
  double MonotonicSeconds() const override { return manual_.MonotonicSeconds(); }
  void Advance(double seconds) { manual_.Advance(seconds); }
  // Moves the wall clock only: frame time does not jump.
  void AdvanceWall(double seconds) {
    manual_.SetUtcMilliseconds(manual_.UtcMilliseconds() + seconds * 1000.0);
  }

 private:
  RealClock real_;
  ManualClock manual_;
};

// A real clock whose frame counter skips long stalls, its wall time shifted
// to start at --now when given.
class DesktopClock final : public Clock {
 public:
  explicit DesktopClock(const std::optional<LocalDateTime>& start) {
    if (start) offsetMs_ = start->ToEpochMilliseconds() - real_.LocalNow().ToEpochMilliseconds();
  }
  double UtcMilliseconds() const override { return real_.UtcMilliseconds() + double(offsetMs_); }
  LocalDateTime LocalNow() const override {
    return offsetMs_ == 0 ? real_.LocalNow()
                          : LocalDateTime::FromEpochMilliseconds(
                                real_.LocalNow().ToEpochMilliseconds() + offsetMs_);
  }
  double MonotonicSeconds() const override {
    const double now = real_.MonotonicSeconds();
    if (last_ >= 0.0) game_ += std::min(now - last_, kLongestFrameSeconds);
    last_ = now;
    return game_;
  }

 private:
  RealClock real_;
  int64_t offsetMs_ = 0;
  mutable double last_ = -1.0;
  mutable double game_ = 0.0;
};

// The refresh rate of the display the window is on; 0 when unknown.
int DisplayRefreshRate(const SdlWindow& window) {
  SDL_DisplayMode mode;
  const int display = window.window() != nullptr ? SDL_GetWindowDisplayIndex(window.window()) : 0;
  if (SDL_GetCurrentDisplayMode(std::max(display, 0), &mode) != 0) return 0;
  return mode.refresh_rate;
}

// Sleeps until the pacer's wait from frameStart is over. A still screen's
// wait ends as soon as an event arrives (SDL wakes for it, no polling).
void WaitForNextFrame(FramePacer::Wait wait, uint64_t frameStart, bool mayIdle) {
  if (!mayIdle && wait.endsOnInput) wait = {0.0, false};
  const double frequency = double(SDL_GetPerformanceFrequency());
  const double target = std::max(wait.seconds, mayIdle ? 0.0 : kScriptFrameSeconds);
  const double spent = double(SDL_GetPerformanceCounter() - frameStart) / frequency;
  if (spent >= target) return;
  const int milliseconds = int((target - spent) * 1000.0);
  if (milliseconds <= 0) return;
  if (wait.endsOnInput) {
    SDL_WaitEventTimeout(nullptr, milliseconds);
  } else {
    SDL_Delay(Uint32(milliseconds));
  }
}

void Deliver(Host& host, const std::vector<InputEvent>& events) {
  for (const InputEvent& e : events) {
    switch (e.type) {
      case InputEvent::Type::PointerDown: host.PointerDown(e.pointerId, e.position); break;
      case InputEvent::Type::PointerMove: host.PointerMove(e.pointerId, e.position); break;
      case InputEvent::Type::PointerUp: host.PointerUp(e.pointerId, e.position); break;
      case InputEvent::Type::PointerCancel: host.PointerCancel(e.pointerId); break;
      case InputEvent::Type::Scroll: host.Scroll(e.position, e.scroll); break;
      case InputEvent::Type::Key: host.KeyDown(e.key); break;
      case InputEvent::Type::Drop: host.FileDropped(e.key); break;
    }
  }
}

}  // namespace

std::string DefaultDataDir() {
  char* path = SDL_GetPrefPath("Tinto", "Tinto");
  if (path == nullptr) {
    Log::Warning("no per-user folder (", SDL_GetError(), "); using ./tinto-data");
    return "tinto-data";
  }
  std::string result(path);
  SDL_free(path);
  return result;
}

int SdlApp::Main(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);

  if (!args.empty() && !args[0].empty() && args[0][0] != '-') {
    for (const SubcommandEntry& entry : subcommands) {
      if (entry.name == args[0]) return entry.run(std::span(args).subspan(1));
    }
    std::cerr << "tinto: unknown command '" << args[0] << "' (see --help)\n";
    return kExitUsage;
  }

  AppOptions options;
  std::string error;
  if (!ParseAppOptions(args, options, error)) {
    std::cerr << "tinto: " << error << " (see --help)\n";
    return kExitUsage;
  }
  if (options.help) {
    std::cout << AppUsage("tinto");
    if (!gameOptionsHelp.empty()) std::cout << "\nGame options:\n" << gameOptionsHelp;
    if (!subcommands.empty()) {
      std::cout << "\nCommands:\n";
      for (const SubcommandEntry& entry : subcommands) {
        std::cout << "  " << entry.name << "  " << entry.summary << "\n";
      }
    }
    return kExitOk;
  }
  if (options.version) {
    std::cout << "tinto " << version << "\n";
    return kExitOk;
  }

  std::vector<ScriptCommand> script;
  if (!options.script.empty()) {
    const FileData file = ReadWholeFile(options.script, 4 * 1024 * 1024);
    if (!file) {
      std::cerr << "tinto: cannot read the script " << options.script << ": " << file.error << "\n";
      return kExitUsage;
    }
    if (!ParseScript(file.bytes, script, error)) {
      std::cerr << "tinto: " << options.script << " " << error << "\n";
      return kExitUsage;
    }
  }
  // A screenshot is only ever written over a file or under a new name; a
  // device or a pipe in its place is a mistake in the command, found now
  // rather than after the run.
  std::vector<std::string> outputs;
  if (!options.screenshot.empty()) outputs.push_back(options.screenshot);
  for (const ScriptCommand& command : script) {
    if (command.kind == ScriptCommand::Kind::Screenshot) outputs.push_back(command.text);
  }
  for (const std::string& output : outputs) {
    if (const FileStatus usable = CheckOutputPath(output); !usable) {
      std::cerr << "tinto: cannot write the screenshot: " << usable.error << "\n";
      return kExitUsage;
    }
    // The screenshot goes into an existing folder, or the data folder the
    // game makes as it starts; any other missing one would only fail the
    // run at its end.
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(output).parent_path();
    auto normal = [](const fs::path& path) {
      std::error_code ec;
      fs::path n = fs::absolute(path, ec).lexically_normal();
      return n.has_filename() ? n : n.parent_path();
    };
    const fs::path dataDir = options.dataDir.empty() ? fs::path(DefaultDataDir()) : fs::path(options.dataDir);
    const bool isDataFolder = !folder.empty() && normal(folder) == normal(dataDir);
    if (!folder.empty() && !isDataFolder && !FolderExists(folder)) {
      std::cerr << "tinto: cannot write the screenshot " << output << ": the folder " << folder.string()
                << " does not exist\n";
      return kExitUsage;
    }
  }
  return Run(options, std::move(script));
}

int SdlApp::Run(const AppOptions& options, std::vector<ScriptCommand> script) {
  const bool headless = options.headless || !options.screenshot.empty();
  const bool scripted = !options.script.empty();
  const bool fixedStep = headless || scripted;

  WindowOptions windowOptions;
  windowOptions.headless = headless;
  windowOptions.fullscreen = options.fullscreen;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  if (headless && !options.sizeGiven) {
    windowOptions.width = 1080;
    windowOptions.height = 1920;
  }
  DataFolder dataFolder(options.dataDir.empty() ? DefaultDataDir() : options.dataDir);
  if (!dataFolder.ok()) Log::Error("data folder ", dataFolder.Path(), ": ", dataFolder.error());
  // Two games on one folder would overwrite each other's saves: the second
  // one leaves before it reads or writes anything there. A folder where no
  // lock can be taken (unwritable, full) is played without one.
  const FileLock lock(dataFolder.File(kLockFileName));
  if (lock.state() == FileLock::State::Busy) {
    std::cerr << "tinto: another Tinto game is already running on the data folder "
              << dataFolder.Path().string() << "; close it first, or start with --data-dir\n";
    return kExitFailure;
  }
  if (lock.state() == FileLock::State::NotRegular) {
    std::cerr << "tinto: the lock file " << lock.error() << "; without it a second game on this data "
              << "folder would go unnoticed. Remove it, or start with --data-dir\n";
    return kExitFailure;
  }
  if (lock.state() == FileLock::State::Unusable) {
    Log::Warning("data folder not locked (", lock.error(), "); another game on it would not be noticed");
  }

  SdlWindow window;
  std::string error;
  if (!window.Open(windowOptions, error)) {
    std::cerr << "tinto: " << error << "\n";
    return kExitFailure;
  }
  Prefs prefs(dataFolder.File(Prefs::kFileName));
  const std::string contentDir = FindContentDir();
  Log::Debug("content from ", contentDir);
  SdlFontLibrary fonts(contentDir);
  SdlImageCodec codec;
  // Game code always has an audio device; a headless run plays silently.
  std::unique_ptr<AudioDevice> audio =
      headless ? std::make_unique<SilentAudioDevice>() : OpenSdlAudioDevice();

  FixedStepClock fixedClock(options.now);
  DesktopClock desktopClock(options.now);
  Clock& clock = fixedStep ? static_cast<Clock&>(fixedClock) : desktopClock;
  // Declared before the Host, whose components use the services until they
  // are destroyed. A scripted run, like a headless one, never waits for a person.
  const std::unique_ptr<AppDevices> device =
      MakeAppDevices({headless || scripted, &clock, dataFolder.Path(), options.fromNotification});
  // A reminder opened while the game runs brings its window forward, minimized or not.
  device->SetBringForward([&window] {
    if (SDL_Window* w = window.window()) {
      SDL_RestoreWindow(w);
      SDL_RaiseWindow(w);
    }
  });
  SdlRenderer renderer(window.renderer(), window.surface());
  SdlInput input(&window);
  ScriptPlayer player(std::move(script), kScriptFrameSeconds);
  ScriptPlayer::Actions actions;
  std::vector<InputEvent> scriptEvents;

  int exitCode = kExitOk;
  {
    Host host(clock);
    host.prefs = &prefs;
    host.fonts = &fonts;
    host.imageCodec = &codec;
    host.audio = audio.get();
    host.device = device->services();
    // A frame like the last one is not drawn, and then not presented either:
    // the window keeps showing it.
    bool drew = false;
    host.drawHook = [&](Host& h) {
      drew = renderer.DrawFrame(*h.root(), window.CurrentLetterbox()) || drew;
    };
    AppContext context{options, dataFolder, contentDir, audio.get()};
    DesktopHouseVideo& houseVideo = device->houseVideo();
    houseVideo.fonts = &fonts;
    houseVideo.imageCodec = &codec;
    if (buildHouseVideo) {
      houseVideo.buildReel = [this, &context](Host& videoHost) { buildHouseVideo(videoHost, context); };
    }
    Host* videoHost = nullptr;
    uint64_t videoFrameStart = 0;
    if (options.demo) {
      BuildDemoScene(host);
    } else if (buildScene) {
      buildScene(host, context);
    }
    ScriptPlayer::Queries queries;
    // "a/b" is the active node b inside the active node a.
    queries.findNode = [&host](std::string_view path, Vec2& center) {
      Node* node = nullptr;
      size_t start = 0;
      while (start <= path.size()) {
        const size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view name = path.substr(start, slash - start);
        node = node ? node->Find(name, /*includeInactive=*/false)
                    : host.world().Find(name, /*includeInactive=*/false);
        if (!node) return false;
        start = slash + 1;
      }
      if (!node || !node->activeInHierarchy()) return false;
      center = node->rect.WorldRect().center();
      return true;
    };
    queries.expect = scriptExpect;
    device->SetQueries({[&window, findNode = queries.findNode](std::string_view name, Vec2& pixel) {
                          Vec2 center;
                          if (!findNode(name, center)) return false;
                          pixel = window.CurrentLetterbox().CanvasToPixel(center);
                          return true;
                        },
                        scriptExpect});
    player.SetQueries(std::move(queries));

    bool running = true;
    bool minimized = false;
    int framesRun = 0;
    // A window keeps to the display's rate, and a still screen waits for
    // input; see frame_pacer.h. A window playing a script keeps to the rate
    // only (its frames are its clock) until the script is over. In a browser
    // the animation frames pace the loop.
    const bool paceFrames = !headless && !device->pacesFrames();
    FramePacer pacer(DisplayRefreshRate(window));
    bool hadInput = false;
    uint64_t frameStart = SDL_GetPerformanceCounter();
    // One pass of the loop; false once the run is over.
    const auto frame = [&]() -> bool {
      if (paceFrames) {
        WaitForNextFrame(pacer.NextWait(), frameStart, /*mayIdle=*/!scripted || player.finished());
        frameStart = SDL_GetPerformanceCounter();
      }
      const Letterbox box = window.CurrentLetterbox();
      host.scaleFactor = box.scale;
      host.SetDragThreshold(input.DragThresholdUnits());
      input.mapper().BeginFrame(fixedStep ? kScriptFrameSeconds : float(host.deltaTime()));

      SDL_Event event;
      while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
          running = false;
        } else if (event.type == SDL_WINDOWEVENT) {
          switch (event.window.event) {
            // A browser tab in the background is hidden rather than minimized.
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
              minimized = true;
              input.mapper().CancelAll();
              host.SetPaused(true);
              if (audio) audio->PauseAll(true);
              break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
              if (minimized) {
                minimized = false;
                host.SetPaused(false);
                if (audio) audio->PauseAll(false);
              }
              break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
              // What the window showed is gone; the next frame draws it all.
              renderer.Invalidate();
              break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: host.SetFocus(true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
              input.mapper().CancelAll();
              host.SetFocus(false);
              break;
            default: break;
          }
        } else if (event.type == SDL_APP_WILLENTERBACKGROUND) {
          host.SetPaused(true);
        } else if (event.type == SDL_APP_DIDENTERFOREGROUND) {
          host.SetPaused(false);
        } else if (!scripted || player.finished()) {
          // While a script plays the real mouse is ignored, so every run is the same.
          input.Handle(event);
        }
      }
      if (!running) return false;

      scriptEvents.clear();
      actions = ScriptPlayer::Actions{};
      if (scripted && !player.finished()) {
        player.Frame(scriptEvents, actions);
        // Scripts play on the fixed-step clock.
        if (actions.advanceSeconds > 0.0) fixedClock.AdvanceWall(actions.advanceSeconds);
        if (actions.pause) host.SetPaused(true);
        if (actions.resume) host.SetPaused(false);
        if (!actions.failure.empty()) {
          std::cerr << "tinto: " << options.script << " " << actions.failure << "\n";
          exitCode = kExitExpectation;
          device->ScriptFinished(false, actions.failure);
          return false;
        }
        if (player.finished()) device->ScriptFinished(true, {});
      }
      // While the house video shows, the game is paused (as when it goes to
      // the background) and the video gets the input and the frames.
      if (houseVideo.showing()) {
        const uint64_t now = SDL_GetPerformanceCounter();
        if (videoHost == nullptr) {
          input.mapper().CancelAll();
          host.SetPaused(true);
          if (audio) audio->PauseAll(true);
          videoHost = houseVideo.videoHost();
          videoHost->drawHook = [&](Host& h) { renderer.DrawFrame(*h.root(), window.CurrentLetterbox()); };
          videoFrameStart = now;
        }
        videoHost->scaleFactor = box.scale;
        Deliver(*videoHost, input.mapper().events());
        input.mapper().ClearEvents();
        Deliver(*videoHost, scriptEvents);
        // A scripted run's video lasts its frames, like everything else in it.
        const double realSeconds =
            std::min(double(now - videoFrameStart) / double(SDL_GetPerformanceFrequency()), 0.25);
        videoFrameStart = now;
        houseVideo.RunFrame(fixedStep ? double(kScriptFrameSeconds) : realSeconds);
        if (houseVideo.showing()) {
          for (const std::string& file : actions.screenshots) {
            if (!WriteScreenshot(window, codec, file)) exitCode = kExitFailure;
          }
          window.Present();
          pacer.FrameDone(/*drew=*/true, /*hadInput=*/true, window.vsync());
          if (actions.quit) running = false;
          if (headless && scripted && player.finished()) running = false;
          return running;
        }
      }
      if (videoHost != nullptr) {
        videoHost = nullptr;
        host.SetPaused(false);
        if (audio) audio->PauseAll(false);
      }
      hadInput = !input.mapper().events().empty() || !scriptEvents.empty();
      Deliver(host, input.mapper().events());
      input.mapper().ClearEvents();
      Deliver(host, scriptEvents);

      if (host.paused() && !fixedStep) {
        if (!device->pacesFrames()) SDL_WaitEventTimeout(nullptr, 100);
        return true;
      }
      // A paused game runs no frames and its clock stands still.
      if (!host.paused()) {
        if (fixedStep) fixedClock.Advance(kScriptFrameSeconds);
        device->Pump();
        host.RunFrame();
        ++framesRun;
      }
      if (!actions.screenshots.empty()) {
        // A presented back buffer may hold anything; a screenshot reads a
        // frame drawn for it.
        renderer.Invalidate();
        drew = renderer.DrawFrame(*host.root(), window.CurrentLetterbox()) || drew;
      }
      for (const std::string& file : actions.screenshots) {
        if (!WriteScreenshot(window, codec, file)) exitCode = kExitFailure;
      }
      if (drew) window.Present();
      // Held pointers count as input: a finger resting on a list may start
      // a drag on the next frame.
      pacer.FrameDone(drew, hadInput || !host.touches().empty(), window.vsync());
      drew = false;

      if (host.quitRequested() || actions.quit) running = false;
      if (headless && !scripted && framesRun >= options.frames) running = false;
      if (headless && scripted && player.finished()) running = false;
      return running;
    };
    device->RunLoop(frame);
    if (!options.screenshot.empty()) {
      renderer.Invalidate();
      renderer.DrawFrame(*host.root(), window.CurrentLetterbox());
    }
    if (!options.screenshot.empty() && !WriteScreenshot(window, codec, options.screenshot)) {
      exitCode = kExitFailure;
    }
    // The video's textures belong to the renderer, which goes before the services.
    houseVideo.Close();
    host.Quit();
  }
  return exitCode;
}

}  // namespace tinto
