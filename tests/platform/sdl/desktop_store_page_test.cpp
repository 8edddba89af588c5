// Which addresses the desktop store page hands to the browser.
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/desktop_store_page.h"

namespace tinto {
namespace {

TEST(DesktopStorePage, OpensOnlyPlainWebAddresses) {
  struct Case {
    const char* url;
    bool openable;
  };
  // The scheme matches in any letter case, and a bracketed IPv6 host with a port passes. A host is
  // required and may not start with a dash or follow a user name; a space or line break refuses
  // the whole address.
  const Case cases[] = {
      {"http://example.com/tinto", true},
      {"https://play.google.com/store/apps/details?id=com.tinto", true},
      {"HTTPS://Example.com", true},
      {"http://[::1]:8080/", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"-http://example.com", false},
      {"--help", false},
      {"http://-example.com", false},
      {"http://", false},
      {"https:///path-without-host", false},
      {"http://user@evil.example/", false},
      {"http://example.com/a b", false},
      {"http://example.com/\nsecond line", false},
      {"mailto:someone@example.com", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsOpenableWebAddress(c.url), c.openable) << c.url;
  // Length alone refuses this one: 19 + 3000 = 3019 characters, while the same host with a short
  // path passes above.
  EXPECT_FALSE(IsOpenableWebAddress("http://example.com/" + std::string(3000, 'a')));
}

TEST(DesktopStorePage, OpensTheGamesPageInTheSoftwareCenter) {
  EXPECT_TRUE(IsSoftwareCenterAddress("appstream://io.github.tinto.Tinto"));
  // The last entry is the accepted address without its two slashes, so the id alone is not enough.
  for (const char* bad : {"appstream://", "appstream://-x", "appstream://a/b", "appstream://a b",
                          "appstream://a;rm", "APPSTREAM:x", "appstream:io.github.tinto.Tinto"}) {
    EXPECT_FALSE(IsSoftwareCenterAddress(bad)) << bad;
  }
}

}  // namespace
}  // namespace tinto
