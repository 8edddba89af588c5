// The desktop program: picks a subcommand or reads the options, opens the
// window (or the headless surface), builds the scene and runs frames until
// the window closes, the game asks to quit, or a scripted or headless run
// ends.
#include "platform/sdl/sdl_app.h"

#include <SDL.h>

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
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
#include "platform/sdl/desktop_instance_door.h"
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
constexpr const char* kAppName = "Tinto";
// The file in the data folder that keeps the window's last size ("WxH").
constexpr const char* kWindowSizeFileName = "window.txt";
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

// The window's own keys are the window's business; the rest goes to the game.
void HandleWindowKeys(SdlWindow& window, const std::vector<InputEvent>& events) {
  for (const InputEvent& e : events) {
    if (e.type == InputEvent::Type::Key && e.key == "Fullscreen") window.ToggleFullscreen();
  }
}

// The game's icon, shown by the window system for the window.
void SetWindowIcon(SdlWindow& window, const std::string& contentDir) {
  if (window.headless()) return;
  SdlImageCodec codec;
  const ImageDecodeResult icon = codec.DecodeFile(contentDir + "/assets/icons/app_icon.png");
  if (!icon) {
    Log::Warning("no window icon: ", icon.message);
    return;
  }
  // Our textures keep the bottom row first; the window system wants the top.
  const Texture& t = *icon.texture;
  std::vector<uint32_t> rows(size_t(t.width()) * size_t(t.height()));
  for (int row = 0; row < t.height(); ++row) {
    std::copy_n(t.pixels() + size_t(t.height() - 1 - row) * size_t(t.width()), size_t(t.width()),
                rows.data() + size_t(row) * size_t(t.width()));
  }
  window.SetIcon(rows, t.width(), t.height());
}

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

// What the program wrote on its standard output must have arrived there: a
// full disk or a closed pipe under --help is a failure, not a success.
static int CheckedOutput(int exitCode) {
  std::cout.flush();
  if (std::cout.fail()) {
    std::cerr << "tinto: cannot write to the standard output: " << std::strerror(errno) << "\n";
    return exitCode == kExitOk ? kExitFailure : exitCode;
  }
  return exitCode;
}

int SdlApp::Main(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);

  // A first word that is no option is a command, or else a picture file to
  // open (what a file manager's "Open with" passes).
  if (!args.empty() && !args[0].empty() && args[0][0] != '-') {
    for (const SubcommandEntry& entry : subcommands) {
      if (entry.name == args[0]) return CheckedOutput(entry.run(std::span(args).subspan(1)));
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(args[0], ec)) {
      std::cerr << "tinto: unknown command '" << args[0] << "' and no such picture file (see --help)\n";
      return kExitUsage;
    }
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
    return CheckedOutput(kExitOk);
  }
  if (options.version) {
    std::cout << "tinto " << version << "\n";
    return CheckedOutput(kExitOk);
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
  // The game is no video player: the screen saver and the screen lock stay
  // as the desktop has them. The desktop, the sound server and any inhibit
  // see the game by its own name.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_APP_NAME, kAppName);
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, kAppName);
  SDL_SetHint(SDL_HINT_SCREENSAVER_INHIBIT_ACTIVITY_NAME, kAppName);
  // The window class names the desktop entry, so the window finds its icon
  // and its menu entry (an outside setting wins).
  ::setenv("SDL_VIDEO_X11_WMCLASS", kAppId, 0);
  ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", kAppId, 0);

  // Without the content there is no game to show: one line that says where
  // it was looked for, before anything is opened or written.
  const std::string contentDir = FindContentDir();
  if (contentDir.empty()) {
    std::cerr << "tinto: the game's content is missing; looked in";
    const char* separator = " ";
    for (const std::string& place : ContentDirCandidates()) {
      std::cerr << separator << place;
      separator = ", ";
    }
    std::cerr << "\n";
    return kExitFailure;
  }
  // A window run needs a display; without one nothing would show while the
  // game played and saved unseen. Runs without a window say so.
  if (!headless) {
    const SdlSubsystem video(SdlSubsystem::Video);
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!video.ok() || driver == nullptr || std::string_view(driver) == "dummy" ||
        std::string_view(driver) == "offscreen") {
      std::cerr << "tinto: no display to open the window on"
                << (video.ok() ? "" : std::string(" (") + SdlSubsystem::LastError() + ")")
                << "; set DISPLAY or WAYLAND_DISPLAY, or run without a window with --headless or --screenshot\n";
      return kExitFailure;
    }
  }
  DataFolder dataFolder(options.dataDir.empty() ? DefaultDataDir() : options.dataDir);
  if (!dataFolder.ok()) Log::Error("data folder ", dataFolder.Path(), ": ", dataFolder.error());
  // Two games on one folder would overwrite each other's saves: the second
  // one leaves before it reads or writes anything there. A folder where no
  // lock can be taken (unwritable, full) is played without one.
  const FileLock lock(dataFolder.File(kLockFileName));
  if (lock.state() == FileLock::State::Busy) {
    // A second start of the game in a window brings the running one's window
    // forward: what the player wanted was the game.
    std::string why;
    if (!headless && InstanceDoor::AskToRaise(dataFolder.Path(), why)) {
      std::cerr << "tinto: Tinto is already running on the data folder " << dataFolder.Path().string()
                << "; its window was brought to the front\n";
      return kExitOk;
    }
    std::cerr << "tinto: another Tinto game is already running on the data folder "
              << dataFolder.Path().string() << (why.empty() ? "" : " (" + why + ")")
              << "; close it first, or start with --data-dir\n";
    return kExitFailure;
  }
  if (lock.state() == FileLock::State::NotRegular) {
    std::cerr << "tinto: the lock file " << lock.error() << "; without it a second game on this data "
              << "folder would go unnoticed. Remove it, or start with --data-dir\n";
    return kExitFailure;
  }
  // The running game answers a second launch on its folder.
  std::unique_ptr<InstanceDoor> door;
  if (lock.state() == FileLock::State::Held) door = std::make_unique<InstanceDoor>(dataFolder.Path());
  if (lock.state() == FileLock::State::Unusable) {
    Log::Warning("data folder not locked (", lock.error(), "); another game on it would not be noticed");
  }

  // A window nobody sized opens at the size the player last left it.
  const std::filesystem::path windowSizeFile = dataFolder.File(kWindowSizeFileName);
  windowOptions.sizeGiven = headless || options.sizeGiven;
  if (!windowOptions.sizeGiven) {
    const FileData remembered = ReadWholeFile(windowSizeFile, 64);
    std::string_view text = remembered.bytes;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    if (remembered && ParseSize(text, windowOptions.width, windowOptions.height)) windowOptions.sizeGiven = true;
  }
  SdlWindow window;
  std::string error;
  if (!window.Open(windowOptions, error)) {
    std::cerr << "tinto: " << error << "\n";
    return kExitFailure;
  }
  int openedWidth = 0;
  int openedHeight = 0;
  window.RestorableSize(openedWidth, openedHeight);
  // The canvas takes the shape of what the window draws into: a phone's
  // taller screen gets a taller canvas, not bars.
  const auto canvasHeightNow = [&window] {
    int width = 0;
    int height = 0;
    window.OutputSize(width, height);
    return CanvasHeightFor(width, height);
  };
  window.SetCanvasHeight(canvasHeightNow());
  const Vec2 canvasSize{kCanvasUnitsAcross, window.canvasHeight()};
  SetWindowIcon(window, contentDir);
  Prefs prefs(dataFolder.File(Prefs::kFileName));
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
  // A reminder opened while the game runs, or a second launch, brings its
  // window forward, minimized or not.
  const auto bringForward = [&window] {
    if (SDL_Window* w = window.window()) {
      SDL_RestoreWindow(w);
      SDL_RaiseWindow(w);
    }
  };
  device->SetBringForward(bringForward);
  SdlRenderer renderer(window.renderer(), window.surface());
  SdlInput input(&window);
  ScriptPlayer player(std::move(script), kScriptFrameSeconds, canvasSize.y);
  ScriptPlayer::Actions actions;
  std::vector<InputEvent> scriptEvents;

  int exitCode = kExitOk;
  {
    Host host(clock, canvasSize);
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
    houseVideo.canvasSize = canvasSize;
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
      if (door && door->Poll(!headless)) bringForward();
      if (paceFrames) {
        WaitForNextFrame(pacer.NextWait(), frameStart, /*mayIdle=*/!scripted || player.finished());
        frameStart = SDL_GetPerformanceCounter();
      }
      // A window (or a page) that changed shape: the canvas follows, and the
      // screens anchored in it with it.
      if (const float height = canvasHeightNow(); height != window.canvasHeight()) {
        window.SetCanvasHeight(height);
        const Vec2 size{kCanvasUnitsAcross, height};
        host.SetCanvasSize(size);
        houseVideo.canvasSize = size;
        if (videoHost != nullptr) videoHost->SetCanvasSize(size);
        player.SetCanvasHeight(height);
        renderer.Invalidate();
      }
      const Letterbox box = window.CurrentLetterbox();
      host.scaleFactor = box.scale;
      host.mouseInput = input.usingMouse();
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
      HandleWindowKeys(window, input.mapper().events());
      HandleWindowKeys(window, scriptEvents);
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
  // The size the player gave the window is the size it opens at next time.
  int width = 0;
  int height = 0;
  if (window.RestorableSize(width, height) && (width != openedWidth || height != openedHeight)) {
    const FileStatus saved = WriteFileAtomic(windowSizeFile, std::to_string(width) + "x" + std::to_string(height) + "\n");
    if (!saved) Log::Warning("window size not kept: ", saved.error);
  }
  return exitCode;
}

}  // namespace tinto
