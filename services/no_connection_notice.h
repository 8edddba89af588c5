// The no-connection panel: shown while the "not_reachable" popup waits, and
// for a few seconds after a request (a daily picture, a video) finds no
// connection; a later failure keeps it up for its own seconds. One per
// world; the screen configuration puts it beside the panel and hands it to
// the popup registry.
#pragma once

#include "platform/core/wiring_check.h"
#include "platform/scene/routine.h"
#include "platform/scene/singleton_component.h"
#include "popups/connection_notice.h"

namespace tinto {

class NoConnectionNotice : public SingletonComponent<NoConnectionNotice>,
                           public ConnectionNotice,
                           public Wired {
 public:
  // The panel shown.
  Node* panel = nullptr;
  static constexpr double kNoticeSeconds = 3.0;

  void ShowPanel(bool shown) override;
  void ShowNoConnectionNotice() override;

  std::vector<std::string> Validate() const override;
  void RemapReferences(const CloneMap& map) override { map.Remap(panel); }

 protected:
  void Start() override { Validate(); }

 private:
  Routine HideNotice(int notice);
  int notices_ = 0;
};

}  // namespace tinto
