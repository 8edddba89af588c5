// The house video's picture; see house_video_screen.h.
#include "content/screens/house_video_screen.h"

#include <memory>

#include "content/screens/builder.h"
#include "content/screens/style.h"
#include "model/picture_information.h"
#include "platform/core/log.h"
#include "platform/loop/host.h"
#include "platform/scene/node.h"
#include "platform/store/files.h"
#include "platform/ui/raw_image.h"
#include "services/house_video_reel.h"

namespace tinto {
namespace {

using namespace style;

// The picture the video colors: bright, many colors, a clear shape.
constexpr const char* kReelPicture = "pictures/flowers/flowers_hibiscus.csv";

}  // namespace

// Builds the whole video picture in one pass on the video host's root: a name and tagline at the
// top, a square card in the middle and an invitation at the bottom. The card's picture node holds
// both a RawImage and a HouseVideoReel, and the reel draws through the image set as its target.
// That target is set before Play receives the picture read from the content directory.
void BuildHouseVideo(Host& videoHost, const std::filesystem::path& contentDir) {
  ScreenBuilder ui(videoHost, contentDir.string());
  Node* root = videoHost.root();
  Node* screen = ui.Fill(root, "house_video");
  ui.Solid(screen, kAccent);
  ui.Label(ui.Box(screen, "name", kTop, {0.0f, -230.0f}, {900.0f, 200.0f}), "Tinto", 170.0f,
           Color::White(), Weight::Bold);
  ui.Label(ui.Box(screen, "tagline", kTop, {0.0f, -420.0f}, {900.0f, 70.0f}), "color by number",
           kHeaderSize, Color::White().WithAlpha(0.8f));

  Node* card = ui.Box(screen, "card", kCenter, {0.0f, -60.0f}, {860.0f, 860.0f});
  ui.Sliced(card, ui.tile(), kBackground);
  Node* picture = ui.Fill(card, "picture", 50.0f);
  auto* image = picture->AddComponent<RawImage>();
  image->raycastTarget = false;
  auto* reel = picture->AddComponent<HouseVideoReel>();
  reel->target = image;

  ui.Label(ui.Box(screen, "invite", kBottom, {0.0f, 260.0f}, {900.0f, 70.0f}),
           "Pick a picture. Tap a number. Relax.", kBodySize, Color::White(), Weight::Bold);

  // The test stops at a file that could not be read, so Play is not called without bytes. In
  // either failure only the card is hidden; the name, tagline and invitation stay.
  const FileData file = ReadWholeFile(contentDir / kReelPicture);
  if (!file || !reel->Play(std::make_shared<PictureInformation>(file.bytes))) {
    Log::Debug("house video: no picture at ", (contentDir / kReelPicture).string());
    card->SetActive(false);
  }
}

}  // namespace tinto
