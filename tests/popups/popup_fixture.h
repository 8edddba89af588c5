// The popup test fixture: a TestHost with fake device services, a popup
// registry and one registered popup that remembers what it was opened with.
// The level-complete popup's tests build on it too.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/node.h"
#include "platform/testing/fake_device_services.h"
#include "platform/testing/test_host.h"
#include "platform/ui/image.h"
#include "popups/popup.h"
#include "popups/popup_controller.h"

namespace tinto {

// Remembers what it was opened with.
class RecordingPopup : public Popup {
  TINTO_COMPONENT(RecordingPopup)
  void OnShowing(const PopupData& inData) override { shownWith.push_back(inData.size()); }
  std::vector<size_t> shownWith;
};

template <typename T>
T* MakePopup(TestHost& t, const std::string& name) {
  Node* panel = t.root()->CreateChild(name);
  T* popup = panel->AddComponent<T>();
  popup->background = panel->CreateChild("backdrop")->AddComponent<Image>();
  popup->background->color = Color::RGBA8(0, 0, 0);
  popup->backgroundAlpha = 0.6f;
  popup->uiContainer = panel->CreateChild("content");
  panel->SetActive(false);
  return popup;
}

struct Closed {
  int calls = 0;
  bool cancelled = false;
  size_t outItems = 0;
  Popup::PopupClosed Callback() {
    return [this](bool c, const PopupData& out) {
      ++calls;
      cancelled = c;
      outItems = out.size();
    };
  }
};

class PopupTest : public ::testing::Test {
 protected:
  PopupTest() {
    services = fakes.services();
    t.UseDevice(&services);
    popups = t.root()->CreateChild("popups")->AddComponent<PopupController>();
    popup = MakePopup<RecordingPopup>(t, "first");
    popups->popupInfos.push_back({"dialog", popup});
  }

  float BackdropAlpha() const { return popup->background->color.a; }
  float ContentScale() const { return popup->uiContainer->localScale.y; }

  FakeDeviceServices fakes;
  DeviceServices services;
  Closed closed;  // outlives the host: a late callback still has it
  TestHost t;
  PopupController* popups = nullptr;
  RecordingPopup* popup = nullptr;
};

}  // namespace tinto
