// The menus' layout and wiring; see menu_screens.h. The main frame first,
// then each menu screen top to bottom, then the tile templates and the
// popup.
#include "content/screens/menu_screens.h"

#include <algorithm>
#include <array>
#include <string>

#include "content/screens/builder.h"
#include "content/screens/daily_screen.h"
#include "content/screens/shapes.h"
#include "content/screens/style.h"
#include "menus/bottom_button_click.h"
#include "menus/category_list_item.h"
#include "menus/daily_countdown.h"
#include "menus/header_carousel.h"
#include "menus/nav_buttons.h"
#include "menus/navigator.h"
#include "menus/picture_choice_popup.h"
#include "menus/picture_list_item.h"
#include "popups/popup_controller.h"
#include "menus/profile_header_controller.h"
#include "menus/screen.h"
#include "menus/screen_transition_controller.h"
#include "menus/settings.h"
#include "menus/ui_controller.h"
#include "model/app_links.h"
#include "model/category_info.h"
#include "game/game_controller.h"
#include "model/texture_controller.h"
#include "model/texture_utilities.h"
#include "platform/device/device_services.h"
#include "platform/loop/host.h"
#include "platform/scene/node.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "services/app_recommendation.h"

namespace tinto {

namespace {

using namespace style;

// Builds the menus' node tree and connects it to the controllers. BuildMenus creates the
// controllers first, then the inactive tile templates, the screens, the bottom bar and the choice
// popup, and registers the screens under their ids. While they run, the builders store nodes in
// UIController, and the buttons they make call back into it and into GameController. Those
// listeners hold references to both controllers and pointers into the category data, so all of
// these must stay alive and in place while the menus exist.
constexpr int kButtonPixels = 192;

// The categories screen: the carousel, then one section per category (its
// tile's header above its row of pictures).
constexpr float kCarouselHeight = 440.0f;
constexpr float kSectionsTop = 540.0f;
constexpr float kSectionHeight = 420.0f;
constexpr float kRowTop = 100.0f;  // from a section's top
constexpr float kRowHeight = 316.0f;
constexpr float kRowTile = 280.0f;
constexpr float kRowGap = 24.0f;

// The library and works grids: three columns.
constexpr float kGridGap = 24.0f;

const std::array<const char*, PictureLists::kRowCount> kLogoPictures = {
    "daily_alarm_clock", "food_apple",          "animals_fox_face",  "fashion_dress",
    "emoji_grin",        "love_heart",          "unicorn_unicorn_face", "flowers_blossom",
    "ice_cream_ice_cream", "people_artist",     "sport_basketball",  "cat_cat",
    "puppy_dog",         "game_game_die"};

// ---- small pieces

Node* TopAnchored(Node* parent, const char* name, float height) {
  // The anchors span the parent's width along its top edge and the pivot lies on that same edge. A
  // change of height therefore moves only the lower end, which lets a list grow later without
  // shifting its start.
  Node* node = parent->CreateChild(name);
  node->rect.anchorMin = {0.0f, 1.0f};
  node->rect.anchorMax = {1.0f, 1.0f};
  node->rect.pivot = {0.5f, 1.0f};
  node->rect.sizeDelta = {0.0f, height};
  return node;
}

// A vertical list area between the header and the bottom bar (top below the
// screen's top edge, bottom above its bottom edge, so a taller screen shows
// more of the list): a masked viewport with its content anchored to the top.
ScrollView* VerticalList(const ScreenBuilder& ui, Node* screen, const char* name, float top,
                         float bottom, Node*& content, const char* contentName) {
  const float height = kCanvasHeight - top - bottom;
  Node* viewport = ui.Span(screen, name, bottom, top);
  ui.Solid(viewport, kBackground)->raycastTarget = true;
  viewport->AddComponent<Mask>()->showMaskGraphic = true;
  ScrollView* scroll = viewport->AddComponent<ScrollView>();
  scroll->horizontal = false;
  content = TopAnchored(viewport, contentName, height);
  scroll->content = content;
  return scroll;
}

Button* RoundButton(const ScreenBuilder& ui, Node* parent, const char* name, const char* icon,
                    Vec2 anchor, Vec2 position, float size = kBackSize) {
  Node* node = ui.Box(parent, name, anchor, position, {size, size});
  ui.Picture(node, ui.IconOnDisc(ui.Icon(icon), kButtonPixels, kSurface, kAccent, 0.5f));
  return ui.MakeButton(node, nullptr);
}

// The label fills the whole pill and is centered in it. There is no handler yet; the caller adds a
// listener to the returned button.
Button* PillButton(const ScreenBuilder& ui, Node* parent, const char* name, const char* label,
                   Vec2 anchor, Vec2 position, Vec2 size, Color fill, Color ink) {
  Node* node = ui.Box(parent, name, anchor, position, size);
  ui.Sliced(node, ui.pill(), fill);
  ui.Label(ui.Fill(node, "label"), label, kBodySize, ink, Weight::Bold);
  return ui.MakeButton(node, nullptr);
}

// The title gives up 300 at the right of the header, which keeps it clear of a round button placed
// there.
Text* HeaderTitle(const ScreenBuilder& ui, Node* header, const char* text, float left) {
  Node* title = ui.Box(header, "title", kLeft, {left, 0.0f}, {kCanvasWidth - left - 300.0f, 90.0f});
  return ui.Label(title, text, kTitleSize, kText, Weight::Bold, TextAlign::MiddleLeft);
}

Node* Header(const ScreenBuilder& ui, Node* screen) {
  Node* header = ui.TopBand(screen, "header", 0.0f, kHeaderHeight);
  ui.Solid(header, kBackground);
  return header;
}

// The opaque background takes touches, so a tap that misses this screen's controls does not fall
// through to what lies beneath. The Screen component added here is the one BuildMenus later
// collects from each panel, so a panel made without it could not be registered.
Node* Panel(const ScreenBuilder& ui, Node* parent, const char* name, const char* id) {
  Node* panel = ui.Fill(parent, name);
  ui.Solid(panel, kBackground)->raycastTarget = true;
  panel->AddComponent<Screen>()->id = id;
  return panel;
}

// A grid of square tiles, three to a row, as the content of a list. The
// controller sizes its cells from its width (one gap is taken off there, so
// the right padding carries the other and both edges keep the margin).
GridLayout* ThreeColumns(Node* content) {
  GridLayout* grid = content->AddComponent<GridLayout>();
  grid->constraint = GridLayout::Constraint::FixedColumnCount;
  grid->constraintCount = 3;
  grid->spacing = {kGridGap, kGridGap};
  grid->padding = {kMargin, kMargin + kGridGap, 16.0f, 48.0f};
  // Three cells, two gaps of 24 and both margins add up to the canvas width, so 48 comes off along
  // with the margins before dividing by three.
  const float side = (kCanvasWidth - kMargin - kMargin - 2.0f * kGridGap) / 3.0f;
  grid->cellSize = {side, side};
  grid->fitHeight = true;
  return grid;
}

// The logo of each category: the finished picture of one of its own emoji.
std::vector<SpritePtr> CategoryLogos(GameController& gc) {
  std::vector<SpritePtr> logos;
  const auto& categories = gc.State().CategoryInfos();
  for (size_t i = 0; i < categories.size() && i < kLogoPictures.size(); ++i) {
    const CategoryInfo& category = categories[i];
    if (category.PictureInfos.empty()) continue;
    PictureInformation* chosen = category.PictureInfos.front();
    for (PictureInformation* p : category.PictureInfos) {
      if (p->Id() == kLogoPictures[i]) chosen = p;
    }
    TexturePtr texture = TextureController::GenerateCompleteTexture(*chosen);
    if (!texture || texture->width() == 0) continue;
    logos.push_back(MakeSprite(texture, category.displayName));
  }
  return logos;
}

// ---- the bottom bar

void BuildBottomBar(const ScreenBuilder& ui, Node* main, UIController& menus, Navigator& nav) {
  Node* fade = ui.Band(main, "bottom_fade", kBottomBarHeight, 10.0f);
  ui.Solid(fade, kShadow);
  Node* bar = ui.Band(main, "bottom_bar", 0.0f, kBottomBarHeight);
  ui.Solid(bar, kBackground)->raycastTarget = true;
  nav.bottomBar.bar = bar;
  nav.bottomBar.fade = fade;
  BottomButtonClick* tabs = bar->AddComponent<BottomButtonClick>();
  nav.bottomBar.tabs = tabs;

  struct Tab {
    const char* name;
    const char* tag;
    const char* icon;
    const char* label;
  };
  const Tab kTabs[] = {{"tab_library", "LibrBtn", "library", "Library"},
                       {"tab_create", "SelfieBtn", "camera", "Create"},
                       {"tab_profile", "ProfBtn", "profile", "Profile"}};
  const float width = kCanvasWidth / 3.0f;
  Button* buttons[3] = {};
  for (int i = 0; i < 3; ++i) {
    Node* tab = ui.Box(bar, kTabs[i].name, kBottomLeft, {width * float(i), 0.0f},
                       {width, kBottomBarHeight});
    tab->tag = kTabs[i].tag;
    ui.Solid(tab, Color::Clear());
    Node* iconNode = ui.Box(tab, "icon", kTop, {0.0f, -28.0f}, {72.0f, 72.0f});
    Image* icon = ui.Picture(iconNode, ui.IconOnPlate(ui.Icon(kTabs[i].icon), 144,
                                                          Color::Clear(), kAccentLight, 1.0f));
    Node* labelNode = ui.Box(tab, "label", kBottom, {0.0f, 26.0f}, {width, 48.0f});
    Text* label = ui.Label(labelNode, kTabs[i].label, kCaptionSize, BottomButtonClick::kUnselectedLabel);
    buttons[i] = ui.MakeButton(tab, nullptr);
    buttons[i]->pressedTint = Color::White();
    PressFeedback* feedback = tab->AddComponent<PressFeedback>();
    feedback->bar = tabs;
    feedback->tab = i;
    if (i == 0) { tabs->Library = icon; tabs->LibraryLabel = label; }
    if (i == 1) { tabs->Selfie = icon; tabs->SelfieLabel = label; }
    if (i == 2) { tabs->Profile = icon; tabs->ProfileLabel = label; }
  }
  nav.bottomBar.libraryButton = buttons[0];
  nav.bottomBar.createButton = buttons[1];
  Button* library = buttons[0];
  library->onClick.AddListener([&nav, tabs, library] {
    tabs->OnButtonPushed(library);
    nav.Go(Place::Categories);
  });
  Button* create = buttons[1];
  create->onClick.AddListener([&nav, tabs, create] {
    tabs->OnButtonPushed(create);
    nav.OpenCreateScreen();
  });
  Button* profile = buttons[2];
  profile->onClick.AddListener([&menus, &nav, tabs, profile] {
    tabs->OnButtonPushed(profile);
    nav.Go(Place::Profile, [&menus] { menus.OnProfileClick(); });
  });
}

// ---- the categories screen

struct CarouselPage {
  Node* page = nullptr;
  RawImage* preview = nullptr;
  Node* texts = nullptr;
};

// Pages lie side by side, so page 2 starts at 2 * kContentWidth. In the card the frame ends at 380
// (40 + 340) and the texts start at 420; the picture's inset of 30 leaves it 280 square.
CarouselPage CarouselCard(const ScreenBuilder& ui, Node* pages, int index, const char* name) {
  CarouselPage out;
  out.page = ui.Box(pages, name, kLeft, {float(index) * kContentWidth, 0.0f},
                    {kContentWidth, kCarouselHeight});
  Node* card = ui.Fill(out.page, "card", 0.0f);
  ui.Sliced(card, ui.popup(), kSurface)->raycastTarget = true;
  Node* frame = ui.Box(card, "frame", kLeft, {40.0f, 0.0f}, {340.0f, 340.0f});
  ui.Sliced(frame, ui.tile(), kBackground);
  Node* picture = ui.Fill(frame, "preview", 30.0f);
  out.preview = picture->AddComponent<RawImage>();
  out.preview->raycastTarget = false;
  out.texts = ui.Box(card, "texts", kLeft, {420.0f, 0.0f}, {540.0f, 340.0f});
  return out;
}

Text* Caption(const ScreenBuilder& ui, Node* texts, const char* name, const std::string& text,
              float y, float size, Color color, Weight weight = Weight::Regular) {
  Node* line = ui.Box(texts, name, kTopLeft, {0.0f, y}, {540.0f, size * 1.5f});
  return ui.Label(line, text, size, color, weight, TextAlign::MiddleLeft);
}

// A null texture is still assigned and simply leaves the image without a picture. Scaling is
// skipped for it, and for a texture of zero width, since there is no shape to fit.
void ShowPreview(RawImage* image, TexturePtr texture) {
  image->texture = texture;
  if (texture && texture->width() > 0) TextureUtilities::ScaleForTexture(*texture, image->node());
}

void BuildCarousel(const ScreenBuilder& ui, Node* list, UIController& menus, GameController& gc) {
  Node* view = ui.Box(list, "carousel", kTop, {0.0f, -20.0f}, {kContentWidth, kCarouselHeight});
  ui.Solid(view, Color::Clear())->raycastTarget = true;
  view->AddComponent<Mask>()->showMaskGraphic = false;
  ScrollView* scroll = view->AddComponent<ScrollView>();
  scroll->vertical = false;
  scroll->inertia = false;
  Node* pages = view->CreateChild("pages");
  pages->rect.anchorMin = {0.0f, 0.0f};
  pages->rect.anchorMax = {0.0f, 1.0f};
  pages->rect.pivot = {0.0f, 0.5f};
  pages->rect.sizeDelta = {3.0f * kContentWidth, 0.0f};
  scroll->content = pages;
  HeaderCarousel* carousel = view->AddComponent<HeaderCarousel>();
  carousel->scroll = scroll;
  carousel->content = pages;
  carousel->pageWidth = kContentWidth;
  carousel->dotOn = kAccent;
  carousel->dotOff = kAccentLight.WithAlpha(0.5f);
  menus.SetCarousel(carousel);
  TextureController* textures = TextureController::Instance(&ui.host().world());
  const auto& categories = gc.State().CategoryInfos();
  int pageCount = 0;

  // The daily picture out last (the daily feed's header), with its own date.
  if (!categories.empty() && !categories[0].PictureInfos.empty()) {
    CarouselPage page = CarouselCard(ui, pages, pageCount++, "daily_page");
    DailyFeed::Card card;
    card.preview = page.preview;
    card.date = Caption(ui, page.texts, "date", "", -10.0f, kCaptionSize, kMutedText);
    card.title = Caption(ui, page.texts, "name", "", -70.0f, kHeaderSize, kText, Weight::Bold);
    Node* countdown = ui.Box(page.texts, "countdown", kTopLeft, {0.0f, -150.0f}, {540.0f, 50.0f});
    DailyCountdown* timer = countdown->AddComponent<DailyCountdown>();
    timer->prefix = "NEW: ";
    timer->label = ui.Label(countdown, "", kCaptionSize, kAccent, Weight::Regular, TextAlign::MiddleLeft);
    card.countdown = countdown;
    Button* play = PillButton(ui, page.texts, "play", "Play", kBottomLeft, {0.0f, 20.0f},
                              {280.0f, 96.0f}, kAccent, Color::White());
    play->onClick.AddListener([&menus] { menus.dailyFeed().PlayCard(); });
    menus.dailyFeed().SetCard(card);
    menus.dailyFeed().UpdateCard();
  }
  // Two featured categories, changing with the day.
  if (categories.size() > 2) {
    const int featuredCount = int(categories.size()) - 1;
    // Days before 1970 count below zero: the remainder is taken non-negative.
    const LocalDateTime& today = menus.dailyFeed().Today();
    const int64_t day = LocalDateTime::DaysFromCivil(today.year, today.month, today.day);
    const int first = 1 + int(((day % featuredCount) + featuredCount) % featuredCount);
    for (int k = 0; k < 2; ++k) {
      const CategoryInfo& category = categories[size_t(1 + (first - 1 + k) % featuredCount)];
      if (category.PictureInfos.empty()) continue;
      CarouselPage page = CarouselCard(ui, pages, pageCount++, k == 0 ? "featured_page" : "featured_page_2");
      PictureInformation* cover = category.PictureInfos.front();
      for (PictureInformation* p : category.PictureInfos) {
        if (p->Id() == kLogoPictures[std::min<size_t>(size_t(&category - &categories[0]), kLogoPictures.size() - 1)]) cover = p;
      }
      if (textures) ShowPreview(page.preview, textures->LoadCompletedTexture(*cover));
      Caption(ui, page.texts, "kind", "FEATURED", -10.0f, kCaptionSize, kMutedText);
      Caption(ui, page.texts, "name", category.displayName, -70.0f, kHeaderSize, kText, Weight::Bold);
      Caption(ui, page.texts, "count", std::to_string(category.PictureInfos.size()) + " pictures",
              -150.0f, kCaptionSize, kAccent);
      Button* open = PillButton(ui, page.texts, "open", "Open", kBottomLeft, {0.0f, 20.0f},
                                {280.0f, 96.0f}, kAccent, Color::White());
      const CategoryInfo* shown = &category;
      open->onClick.AddListener([&menus, shown] {
        Navigator* nav = Navigator::Instance(menus.world());
        if (!nav) return;
        CategoryListItem::OpenLibrary(menus, *nav, *shown, nullptr,
                                      [&menus](const CategoryInfo& c) { menus.OnCategoryListItemClicked(c); });
      });
    }
  }
  carousel->pageCount = pageCount;
  pages->rect.sizeDelta.x = float(std::max(1, pageCount)) * kContentWidth;

  Node* dots = ui.Box(list, "page_dots", kTop, {0.0f, -kCarouselHeight - 44.0f},
                      {float(pageCount) * 40.0f, 24.0f});
  for (int i = 0; i < pageCount; ++i) {
    Node* dot = ui.Box(dots, "dot", kLeft, {float(i) * 40.0f + 8.0f, 0.0f}, {22.0f, 22.0f});
    carousel->dots.push_back(ui.Picture(dot, ui.disc(), kAccentLight));
  }
}

Node* BuildCategoriesScreen(const ScreenBuilder& ui, Node* main, UIController& menus,
                            GameController& gc, ScrollView*& scrollOut) {
  Node* screen = Panel(ui, main, "CategoriesScreen", "categories");
  Node* header = Header(ui, screen);
  HeaderTitle(ui, header, "Tinto", kMargin);
  Button* avatar = RoundButton(ui, header, "profile_button", "profile", kRight, {-kMargin, 0.0f});
  avatar->onClick.AddListener([&menus] {
    const Navigator* nav = Navigator::Instance(menus.world());
    // The same as the profile tab.
    if (Node* bar = nav ? nav->bottomBar.bar : nullptr) {
      if (Node* tab = bar->Find("tab_profile")) tab->GetComponent<Button>()->Press();
    }
  });

  Node* list = nullptr;
  const int rows = PictureLists::kRowCount;
  const float height = kSectionsTop + float(rows) * kSectionHeight + 40.0f;
  scrollOut = VerticalList(ui, screen, "category_scroll", kHeaderHeight, kBottomBarHeight, list,
                           "category_list");
  list->rect.sizeDelta.y = height;
  menus.SetCategoryList(list);

  BuildCarousel(ui, list, menus, gc);

  Node* tiles = ui.Box(list, "category_tiles", kTop, {0.0f, -kSectionsTop},
                       {kCanvasWidth, float(rows) * kSectionHeight});
  GridLayout* column = tiles->AddComponent<GridLayout>();
  column->constraint = GridLayout::Constraint::FixedColumnCount;
  column->constraintCount = 1;
  column->cellSize = {kCanvasWidth, kSectionHeight};
  menus.lists().SetCategoryTiles(tiles);

  for (int r = 0; r < rows; ++r) {
    const std::string name = "row_" + std::to_string(r);
    Node* view = ui.Box(list, name, kTop, {0.0f, -kSectionsTop - float(r) * kSectionHeight - kRowTop},
                        {kCanvasWidth, kRowHeight});
    ui.Solid(view, Color::Clear())->raycastTarget = true;
    view->AddComponent<Mask>()->showMaskGraphic = false;
    ScrollView* scroll = view->AddComponent<ScrollView>();
    scroll->vertical = false;
    Node* content = view->CreateChild(name + "_tiles");
    content->tag = "picturecont";
    content->rect.anchorMin = {0.0f, 0.0f};
    content->rect.anchorMax = {0.0f, 1.0f};
    content->rect.pivot = {0.0f, 0.5f};
    content->rect.sizeDelta = {kCanvasWidth, 0.0f};
    scroll->content = content;
    GridLayout* row = content->AddComponent<GridLayout>();
    row->constraint = GridLayout::Constraint::FixedRowCount;
    row->constraintCount = 1;
    row->cellSize = {kRowTile, kRowTile};
    row->spacing = {kRowGap, 0.0f};
    row->padding = {kMargin, kMargin, 18.0f, 2.0f};
    row->fitWidth = true;
  }

  CategoryCountdown* daily = screen->AddComponent<CategoryCountdown>();
  daily->menus = &menus;
  return screen;
}

// ---- the library

Node* BuildLibraryScreen(const ScreenBuilder& ui, Node* main, UIController& menus,
                         GameController& gc, MenuScreens& out) {
  Node* screen = Panel(ui, main, "LibraryScreen", "library");
  Node* header = Header(ui, screen);
  Button* back = RoundButton(ui, header, "library_back", "back", kLeft, {kMargin, 0.0f});
  Navigator& nav = *out.navigator;
  back->onClick.AddListener([&menus, &nav] {
    nav.Go(Place::Categories);
    menus.OnLibraryBackClick();
  });
  (void)gc;
  Node* titleNode = ui.Box(header, "LibraryName", kLeft, {kMargin + kBackSize + 32.0f, 0.0f},
                           {600.0f, 90.0f});
  Text* title = ui.Label(titleNode, "", kTitleSize, kText, Weight::Bold, TextAlign::MiddleLeft);
  Node* countNode = ui.Box(header, "library_count", kRight, {-kMargin, 0.0f}, {220.0f, 90.0f});
  Text* count = ui.Label(countNode, "0/0", kHeaderSize, kAccent, Weight::Bold, TextAlign::MiddleRight);
  out.libraryHeader = count;

  Node* content = nullptr;
  ScrollView* scroll = VerticalList(ui, screen, "library_scroll", kHeaderHeight, kBottomBarHeight, content,
                                    "library_grid");
  ThreeColumns(content);
  menus.lists().SetLibrary(content, count, title);
  scroll->onValueChanged.AddListener([&menus](Vec2) { menus.lists().OnLibraryScrolled(); });
  out.libraryScroll = scroll;
  return screen;
}

// ---- the profile

// A small dot that says something waits behind a control.
Node* Badge(const ScreenBuilder& ui, Node* parent, Vec2 anchor, Vec2 position) {
  // Made hidden; the returned node is the owner's means of showing it.
  Node* badge = ui.Box(parent, "badge", anchor, position, {26.0f, 26.0f});
  ui.Picture(badge, ui.disc(), kSecret);
  badge->SetActive(false);
  return badge;
}

Node* BuildProfileScreen(const ScreenBuilder& ui, Node* main, UIController& menus,
                         GameController& gc, MenuScreens& out) {
  (void)gc;
  Node* screen = Panel(ui, main, "ProfileScreen", "profile");
  Node* header = Header(ui, screen);
  HeaderTitle(ui, header, "My works", kMargin);
  Button* settings = RoundButton(ui, header, "settings_button", "settings", kRight, {-kMargin, 0.0f});
  Navigator& nav = *out.navigator;
  settings->onClick.AddListener([&nav] { nav.Go(Place::Settings); });

  // The avatar and the two counts.
  Node* card = ui.Box(screen, "profile_card", kTop, {0.0f, -kHeaderHeight - 10.0f}, {kContentWidth, 250.0f});
  ui.Sliced(card, ui.popup(), kSurface);
  Node* avatar = ui.Box(card, "avatar", kLeft, {40.0f, 0.0f}, {170.0f, 170.0f});
  ui.Picture(avatar, ui.IconOnDisc(ui.Icon("profile"), 256, kBackground, kAccent, 0.55f));
  ProfileHeaderController* counts = screen->AddComponent<ProfileHeaderController>();
  auto count = [&](const char* name, const char* label, float x) {
    Node* box = ui.Box(card, name, kLeft, {x, 0.0f}, {240.0f, 170.0f});
    Text* number = ui.Label(ui.Box(box, "number", kTop, {0.0f, -10.0f}, {240.0f, 90.0f}), "0",
                            kTitleSize, kAccent, Weight::Bold);
    ui.Label(ui.Box(box, "label", kBottom, {0.0f, 10.0f}, {240.0f, 56.0f}), label, kCaptionSize,
             kMutedText);
    return number;
  };
  counts->progressed = count("in_progress_count", "In progress", 230.0f);
  counts->done = count("done_count", "Done", 470.0f);
  Text* reached = count("achievements_count", "Achievements", 710.0f);
  out.achievementsCount = reached->node()->parent();

  // The three tabs and their underlines.
  const float tabsTop = kHeaderHeight + 290.0f;
  Node* tabs = ui.Box(screen, "profile_tabs", kTop, {0.0f, -tabsTop}, {kContentWidth, 100.0f});
  struct TabSpec {
    const char* name;
    const char* tag;
    const char* label;
  };
  const TabSpec kTabs[] = {{"tab_achievements", "AchievesButton", "Achievements"},
                           {"tab_in_progress", "InProgrButton", "In progress"},
                           {"tab_done", "DoneBtn", "Done"}};
  const float tabWidth = kContentWidth / 3.0f;
  Button* tabButtons[3] = {};
  Node* underlines[3] = {};
  for (int i = 0; i < 3; ++i) {
    Node* tab = ui.Box(tabs, kTabs[i].name, kLeft, {tabWidth * float(i), 0.0f}, {tabWidth, 100.0f});
    tab->tag = kTabs[i].tag;
    ui.Solid(tab, Color::Clear());
    ui.Label(ui.Fill(tab, "label"), kTabs[i].label, kBodySize, kText, Weight::Bold);
    underlines[i] = ui.Box(tab, "underline", kBottom, {0.0f, 0.0f}, {tabWidth - 60.0f, 8.0f});
    ui.Sliced(underlines[i], ui.pill(), kAccent);
    tabButtons[i] = ui.MakeButton(tab, nullptr);
  }
  counts->down_image_achievements = underlines[0];
  counts->down_image_progress = underlines[1];
  counts->down_image_done = underlines[2];

  // Below the tabs: the achievements (their list arrives with them) or the works.
  const float areaTop = tabsTop + 120.0f;
  const float areaHeight = kCanvasHeight - areaTop - kBottomBarHeight;
  Node* achievementsList = nullptr;
  ScrollView* achievementsScroll = VerticalList(ui, screen, "achievements_scroll", areaTop,
                                                kBottomBarHeight, achievementsList, "AchievementsContainer");
  Node* achievements = achievementsScroll->node();
  // The rows keep the screen's margins; their size comes with them.
  GridLayout* rows = achievementsList->AddComponent<GridLayout>();
  rows->padding = {kMargin, kMargin, 16.0f, 48.0f};
  menus.SetAchievementsList(achievementsList);
  out.achievementsList = achievementsList;
  out.achievementsBadge = Badge(ui, tabButtons[0]->node(), kTopRight, {-8.0f, -14.0f});

  Node* works = nullptr;
  ScrollView* worksScroll = VerticalList(ui, screen, "works_scroll", areaTop, kBottomBarHeight, works,
                                         "in_progress_grid");
  ThreeColumns(works);
  Node* done = TopAnchored(worksScroll->node(), "done_grid", areaHeight);
  ThreeColumns(done);
  menus.lists().SetWorks(worksScroll, works, done);
  worksScroll->node()->SetActive(false);
  // An empty list says what goes there.
  auto emptyNote = [&](const char* name, const char* text) {
    Node* note = ui.Box(screen, name, kTop, {0.0f, -(tabsTop + 260.0f)}, {kContentWidth - 80.0f, 200.0f});
    Text* label = ui.Label(note, text, kBodySize, kText);
    label->overflow = TextOverflow::Wrap;
    note->SetActive(false);
    return note;
  };
  menus.lists().SetEmptyNotes(
      emptyNote("in_progress_empty", "Pictures you have started coloring wait here. Pick one in the Library to begin."),
      emptyNote("done_empty", "The pictures you finish are kept here."));

  Button* achievementsTab = tabButtons[0];
  achievementsTab->onClick.AddListener([counts, achievementsTab, &menus, achievements] {
    counts->submenuButtonPushed(achievementsTab);
    menus.lists().HideWorks(/*withEmptyNotes=*/true);
    achievements->SetActive(true);
  });
  Button* progress = tabButtons[1];
  progress->onClick.AddListener([counts, progress, &menus, achievements] {
    counts->submenuButtonPushed(progress);
    achievements->SetActive(false);
    menus.lists().OnInProgressClick();
  });
  Button* finished = tabButtons[2];
  finished->onClick.AddListener([counts, finished, &menus, achievements] {
    counts->submenuButtonPushed(finished);
    achievements->SetActive(false);
    menus.lists().OnDoneClick();
  });
  // Opening the profile starts on its achievements.
  menus.SetProfileOpened([achievementsTab] { achievementsTab->Press(); });
  return screen;
}

// ---- the settings

Node* SettingsRow(const ScreenBuilder& ui, Node* screen, const char* name, const char* label, float top) {
  // top is a positive distance from the screen's top edge. Rows are 150 tall, so callers that step
  // by 180 get a gap of 30.
  Node* row = ui.Box(screen, name, kTop, {0.0f, -top}, {kContentWidth, 150.0f});
  ui.Sliced(row, ui.popup(), kSurface);
  ui.Label(ui.Box(row, "label", kLeft, {48.0f, 0.0f}, {600.0f, 80.0f}), label, kBodySize, kText,
           Weight::Bold, TextAlign::MiddleLeft);
  return row;
}

// A page that covers the settings from inside the same screen, not a menu screen with an id of its
// own. It starts hidden and comes back with its back button in the reference parameter; the caller
// binds opening and closing. The button's node is named after the page, for example
// "privacy_page_back".
Node* InfoPage(const ScreenBuilder& ui, Node* screen, const char* name, const char* title,
               const char* body, Button*& back) {
  Node* page = ui.Fill(screen, name);
  ui.Solid(page, kBackground)->raycastTarget = true;
  Node* header = Header(ui, page);
  back = RoundButton(ui, header, (std::string(name) + "_back").c_str(), "back", kLeft, {kMargin, 0.0f});
  HeaderTitle(ui, header, title, kMargin + kBackSize + 32.0f);
  Node* textBox = ui.Box(page, "text", kTop, {0.0f, -kHeaderHeight - 20.0f},
                         {kContentWidth, kListHeight - 40.0f});
  Text* text = ui.Label(textBox, body, kBodySize, kText, Weight::Regular, TextAlign::UpperLeft);
  text->overflow = TextOverflow::Wrap;
  text->lineSpacing = 1.15f;
  page->SetActive(false);
  return page;
}

constexpr const char* kPrivacyText =
    "Tinto keeps everything on this device.\n\n"
    "What the game stores: your progress on each picture, your power-ups, the pictures you make "
    "from your photos, your achievements and your settings (sound and vibration). They are kept "
    "in the game's own folder on this device.\n\n"
    "Photos you turn into pictures are read only to make the picture; the photo itself is not kept.\n\n"
    "Nothing is sent anywhere: Tinto has no account, collects no personal data and shares nothing "
    "unless you share a picture yourself. Removing the game removes all of it.";

constexpr const char* kTermsText =
    "Tinto is a game for relaxing: color pictures, make your own and share them if you like.\n\n"
    "The pictures you make from your own photos are yours. The built-in pictures may be colored, "
    "saved and shared for personal use.\n\n"
    "The game is offered as it is. Your progress lives on this device only, so it goes with the "
    "game if you remove it.";

Node* BuildSettingsScreen(const ScreenBuilder& ui, Node* main, UIController& menus,
                          MenuScreens& out) {
  (void)menus;
  Node* screen = Panel(ui, main, "SettingsScreen", "settings");
  Node* header = Header(ui, screen);
  Button* back = RoundButton(ui, header, "settings_back", "back", kLeft, {kMargin, 0.0f});
  Navigator& nav = *out.navigator;
  back->onClick.AddListener([&nav] { nav.Go(Place::Profile); });
  HeaderTitle(ui, header, "Settings", kMargin + kBackSize + 32.0f);

  Settings* settings = screen->AddComponent<Settings>();
  settings->Enabled = shapes::Switch(240, 136, kAccent, kBackground, true);
  settings->Disabled = shapes::Switch(240, 136, kAccentLight.WithAlpha(0.6f), kBackground, false);
  out.settingsSwitches = settings;
  auto toggle = [&](Node* row, const char* name) {
    Node* node = ui.Box(row, name, kRight, {-40.0f, 0.0f}, {150.0f, 85.0f});
    ui.Picture(node, settings->Enabled);
    Button* button = ui.MakeButton(node, nullptr);
    button->pressedTint = Color::White();
    return button;
  };
  float top = kHeaderHeight + 20.0f;
  settings->soundButton = toggle(SettingsRow(ui, screen, "sound_row", "Sound", top), "sound_switch");
  Button* sound = settings->soundButton;
  sound->onClick.AddListener([settings, sound] { settings->SwitcherClick(sound); });
  top += 180.0f;
  settings->vibrationButton =
      toggle(SettingsRow(ui, screen, "vibration_row", "Vibration", top), "vibration_switch");
  Button* vibration = settings->vibrationButton;
  vibration->onClick.AddListener([settings, vibration] { settings->SwitcherClickVibration(vibration); });
  top += 220.0f;

  auto link = [&](const char* name, const char* label) {
    Node* row = SettingsRow(ui, screen, name, label, top);
    Node* arrow = ui.Box(row, "arrow", kRight, {-48.0f, 0.0f}, {60.0f, 80.0f});
    ui.Label(arrow, "\xE2\x80\xBA", kTitleSize, kAccent, Weight::Bold);
    ui.Solid(row->CreateChild("hit"), Color::Clear());
    top += 180.0f;
    return ui.MakeButton(row, nullptr);
  };
  Button* recommend = link("recommend", "Recommend Tinto");
  Host* host = &ui.host();
  recommend->onClick.AddListener([host] { ShareTheApp(host->device, AppLinks::kStorePage); });
  Button* privacy = link("privacy", "Privacy policy");
  Button* terms = link("terms", "Terms of use");
  Button* privacyBack = nullptr;
  Button* termsBack = nullptr;
  Node* privacyPage = InfoPage(ui, screen, "privacy_page", "Privacy", kPrivacyText, privacyBack);
  Node* termsPage = InfoPage(ui, screen, "terms_page", "Terms of use", kTermsText, termsBack);
  privacy->onClick.AddListener([privacyPage] { privacyPage->SetActive(true); });
  terms->onClick.AddListener([termsPage] { termsPage->SetActive(true); });
  privacyBack->onClick.AddListener([privacyPage] { privacyPage->SetActive(false); });
  termsBack->onClick.AddListener([termsPage] { termsPage->SetActive(false); });
  // Hidden where the device has nothing to say about its reminders.
  Node* note = ui.Box(screen, "reminders_note", kTop, {0.0f, -top - 10.0f}, {kContentWidth - 96.0f, 200.0f});
  settings->remindersNote = ui.Label(note, "", kCaptionSize, kText, Weight::Regular, TextAlign::UpperLeft);
  settings->remindersNote->overflow = TextOverflow::Wrap;
  note->SetActive(false);
  return screen;
}

// ---- templates

}  // namespace

Node* PictureTileTemplate(const ScreenBuilder& ui, Node* templates) {
  Node* tile = ui.Box(templates, "picture_tile", kCenter, {0.0f, 0.0f}, {kRowTile, kRowTile});
  ui.Shadow(tile, ui.tile(), /*sliced=*/true);
  Node* border = ui.Fill(tile, "card");
  ui.Sliced(border, ui.tile(), kSurface)->raycastTarget = false;
  ui.Sliced(ui.Fill(border, "plate", 4.0f), ui.tile(), kBackground);
  PictureListItem* item = tile->AddComponent<PictureListItem>();
  ui.Solid(tile, Color::Clear())->raycastTarget = true;
  ui.MakeButton(tile, nullptr);

  Node* preview = ui.Fill(tile, "preview", 34.0f);
  item->textureImage = preview->AddComponent<RawImage>();
  item->textureImage->raycastTarget = false;

  Node* percent = ui.Box(tile, "percent", kBottomRight, {-20.0f, 10.0f}, {34.0f, 44.0f});
  item->percentText = ui.Label(percent, "%", kCaptionSize, kTileText, Weight::Regular, TextAlign::MiddleLeft);
  Node* progress = ui.Box(tile, "progress", kBottomRight, {-54.0f, 10.0f}, {90.0f, 44.0f});
  item->progressText = ui.Label(progress, "0", kCaptionSize, kTileText, Weight::Regular, TextAlign::MiddleRight);
  Node* day = ui.Box(tile, "day", kBottomLeft, {22.0f, 10.0f}, {90.0f, 44.0f});
  item->dayDaily = ui.Label(day, "", kCaptionSize, kTileText, Weight::Bold, TextAlign::MiddleLeft);
  day->SetActive(false);

  Node* completed = ui.Box(tile, "completed", kTopRight, {-14.0f, -14.0f}, {60.0f, 60.0f});
  ui.Picture(completed, ui.IconOnDisc(ui.Icon("check"), 128, kSuccess, Color::White(), 0.6f));
  item->completedIcon = completed;
  completed->SetActive(false);
  Node* secret = ui.Box(tile, "secret", kTopLeft, {14.0f, -14.0f}, {60.0f, 60.0f});
  ui.Picture(secret, ui.IconOnDisc(ui.Icon("star"), 128, kSecret, Color::White(), 0.6f));
  item->secret = secret;
  secret->SetActive(false);
  Node* lock = ui.Box(tile, "lock", kCenter, {0.0f, 0.0f}, {90.0f, 90.0f});
  ui.Picture(lock, ui.IconOnDisc(ui.Icon("lock"), 128, kSurface, kAccent, 0.5f));
  item->lockedIndicator = lock;
  lock->SetActive(false);
  // The peg stands out of the card's top edge, within the row's padding.
  Node* peg = ui.Box(tile, "peg", kTop, {0.0f, 16.0f}, {32.0f, 60.0f});
  ui.Sliced(peg, ui.pill(), kAccentLight);
  item->clothesPeg = peg;
  peg->SetActive(false);

  Node* seeAll = ui.Fill(tile, "see_all");
  ui.Sliced(seeAll, ui.tile(), kAccent.WithAlpha(0.92f));
  ui.Label(ui.Fill(seeAll, "label"), "See all \xE2\x80\xBA", kBodySize, Color::White(), Weight::Bold);
  ui.MakeButton(seeAll, nullptr);
  MenuNavigationButton* seeAllNav = seeAll->AddComponent<MenuNavigationButton>();
  seeAllNav->menuScreenId = UIController::DailyMenuScreenId;
  seeAllNav->SetEnabled(false);
  item->SeeAllPicture = seeAll;
  seeAll->SetActive(false);
  return tile;
}

namespace {

Node* CategoryTileTemplate(const ScreenBuilder& ui, Node* templates, std::vector<SpritePtr> logos) {
  Node* tile = ui.Box(templates, "category_tile", kCenter, {0.0f, 0.0f}, {kCanvasWidth, kSectionHeight});
  CategoryListItem* item = tile->AddComponent<CategoryListItem>();
  item->mas = std::move(logos);
  Node* line = ui.Box(tile, "line", kTop, {0.0f, 0.0f}, {kContentWidth, 2.0f});
  ui.Solid(line, kSurface);
  item->line1cat = line;
  Node* header = ui.Box(tile, "header", kTop, {0.0f, -6.0f}, {kCanvasWidth, 92.0f});
  ui.Solid(header, Color::Clear())->raycastTarget = true;
  ui.MakeButton(header, nullptr);
  item->categoryListHeader = header;
  Node* logo = ui.Box(header, "logo", kLeft, {kMargin, 0.0f}, {72.0f, 72.0f});
  item->logoCategory = ui.Picture(logo, nullptr);
  Node* name = ui.Box(header, "name", kLeft, {kMargin + 92.0f, 0.0f}, {560.0f, 72.0f});
  item->nameText = ui.Label(name, "", kHeaderSize, kText, Weight::Bold, TextAlign::MiddleLeft);
  item->nameCategoryText = item->nameText;
  MenuNavigationButton* nameNav = name->AddComponent<MenuNavigationButton>();
  nameNav->menuScreenId = UIController::DailyMenuScreenId;
  nameNav->SetEnabled(false);
  Node* seeAll = ui.Box(header, "see_all", kRight, {-kMargin, 0.0f}, {240.0f, 72.0f});
  ui.Solid(seeAll, Color::Clear());
  ui.Label(ui.Fill(seeAll, "label"), "See all \xE2\x80\xBA", kBodySize, kAccent, Weight::Regular,
           TextAlign::MiddleRight);
  ui.MakeButton(seeAll, nullptr);
  MenuNavigationButton* seeAllNav = seeAll->AddComponent<MenuNavigationButton>();
  seeAllNav->menuScreenId = UIController::DailyMenuScreenId;
  seeAllNav->SetEnabled(false);
  item->SeeAllButton = seeAll;
  Node* countdown = ui.Box(header, "countdown", kRight, {-kMargin, 0.0f}, {420.0f, 72.0f});
  DailyCountdown* timer = countdown->AddComponent<DailyCountdown>();
  timer->label = ui.Label(countdown, "", kCaptionSize, kAccent, Weight::Regular, TextAlign::MiddleRight);
  countdown->SetActive(false);
  return tile;
}

// ---- the choice popup of a finished picture

void BuildPictureChoicePopup(const ScreenBuilder& ui, PopupController& popups) {
  Node* panel = ui.Fill(popups.node(), "picture_choice_popup");
  PictureChoicePopup* popup = panel->AddComponent<PictureChoicePopup>();
  popup->background = ui.Solid(ui.Fill(panel, "backdrop"), kText);
  popup->background->raycastTarget = true;
  popup->backgroundAlpha = 0.55f;
  Node* card = ui.Box(panel, "card", kCenter, {0.0f, 0.0f}, {kContentWidth, 1120.0f});
  popup->uiContainer = card;
  ui.Shadow(card, ui.popup(), true);
  ui.Sliced(ui.Fill(card, "plate"), ui.popup(), kBackground);
  ui.Label(ui.Box(card, "title", kTop, {0.0f, -60.0f}, {800.0f, 90.0f}), "Your picture", kTitleSize,
           kText, Weight::Bold);
  Node* frame = ui.Box(card, "frame", kTop, {0.0f, -180.0f}, {560.0f, 560.0f});
  ui.Sliced(frame, ui.tile(), kSurface);
  Node* picture = ui.Fill(frame, "preview", 40.0f);
  popup->preview = picture->AddComponent<RawImage>();
  popup->preview->raycastTarget = false;
  const Vec2 pill{400.0f, 116.0f};
  Node* choices = ui.Box(card, "choices", kBottom, {0.0f, 0.0f}, {kContentWidth, 360.0f});
  popup->choices = choices;
  Button* look = PillButton(ui, choices, "choice_continue", "Continue", kBottom, {-220.0f, 200.0f},
                            pill, kAccent, Color::White());
  look->onClick.AddListener([popup] { popup->Choose("continue"); });
  Button* again = PillButton(ui, choices, "choice_restart", "Restart", kBottom, {220.0f, 200.0f},
                             pill, kSurface, kAccent);
  again->onClick.AddListener([popup] { popup->AskRestart(); });
  Button* remove = PillButton(ui, choices, "choice_delete", "Delete", kBottom, {0.0f, 60.0f},
                              pill, kSurface, kSecret);
  remove->onClick.AddListener([popup] { popup->AskDelete(); });
  // Restart and delete ask once more before the player's coloring goes.
  Node* confirm = ui.Box(card, "confirm", kBottom, {0.0f, 0.0f}, {kContentWidth, 360.0f});
  popup->confirmDelete = confirm;
  popup->question = ui.Label(ui.Box(confirm, "question", kTop, {0.0f, 10.0f}, {880.0f, 150.0f}),
                             PictureChoicePopup::QuestionFor("delete"), kBodySize, kText, Weight::Bold);
  popup->question->overflow = TextOverflow::Wrap;
  Button* erase = PillButton(ui, confirm, "confirm_yes", "Delete", kBottom,
                             {-220.0f, 80.0f}, pill, kSecret, Color::White());
  popup->confirmLabel = erase->node()->GetComponentInChildren<Text>(true);
  erase->onClick.AddListener([popup] { popup->Confirm(); });
  Button* keep = PillButton(ui, confirm, "confirm_keep", "Keep", kBottom, {220.0f, 80.0f},
                            pill, kSurface, kAccent);
  keep->onClick.AddListener([popup] { popup->KeepPicture(); });
  confirm->SetActive(false);
  Node* close = ui.Box(card, "close", kTopRight, {-28.0f, -28.0f}, {96.0f, 96.0f});
  ui.Picture(close, ui.IconOnDisc(ui.Icon("close"), kButtonPixels, kSurface, kAccent, 0.42f));
  ui.MakeButton(close, [popup] { popup->Hide(true); });
  panel->SetActive(false);
  popups.popupInfos.push_back({PictureListItem::kCompletedItemPopup, popup});
}

}  // namespace

MenuScreens BuildMenus(ScreenBuilder& ui, Node* parent, GameController& gc, Node* gameScreen,
                       Button* gameBackButton, PopupController& popups) {
  MenuScreens out;
  Node* controllers = parent->CreateChild("menu_controllers");
  out.screens = controllers->AddComponent<ScreenTransitionController>();
  // The navigator lays out the first screen before the lists start.
  out.navigator = controllers->AddComponent<Navigator>();
  out.menus = controllers->AddComponent<UIController>();
  UIController& menus = *out.menus;
  Navigator& nav = *out.navigator;
  gc.SetNavigation(&nav);

  Node* templates = parent->CreateChild("templates");
  templates->SetActive(false);
  menus.lists().SetTemplates(PictureTileTemplate(ui, templates),
                             CategoryTileTemplate(ui, templates, CategoryLogos(gc)));

  Node* main = ui.Fill(parent, "MainScreen");
  main->AddComponent<Screen>()->id = ScreenTransitionController::MainScreenId;
  out.main = main;
  out.categories = BuildCategoriesScreen(ui, main, menus, gc, out.categoryScroll);
  out.library = BuildLibraryScreen(ui, main, menus, gc, out);
  out.profile = BuildProfileScreen(ui, main, menus, gc, out);
  out.settings = BuildSettingsScreen(ui, main, menus, out);
  out.daily = BuildDailyScreen(ui, main, menus);
  BuildBottomBar(ui, main, menus, nav);
  if (Node* profileIcon = main->Find("tab_profile")->Find("icon")) {
    out.profileBadge = Badge(ui, profileIcon, kTopRight, {6.0f, 6.0f});
  }

  out.game = gameScreen;
  if (!gameScreen->GetComponent<Screen>()) {
    gameScreen->AddComponent<Screen>()->id = ScreenTransitionController::GameScreenId;
  }
  // The coloring screen goes above the menus, and the popups above both.
  gameScreen->SetAsLastSibling();
  popups.node()->SetAsLastSibling();
  if (gameBackButton) gameBackButton->onClick.AddListener([&nav] { nav.Take(Way::PictureBack); });

  for (Node* panel : {main, gameScreen, out.categories, out.library, out.profile, out.settings,
                      out.daily.screen}) {
    out.screens->screens.push_back(panel->GetComponent<Screen>());
    nav.AddScreenObject(panel);
  }
  nav.menuScreens = {
      {UIController::CategoriesMenuScreenId, out.categories, nullptr},
      {UIController::LibraryMenuScreenId, out.library, nullptr},
      {UIController::ProfileMenuScreenId, out.profile, nullptr},
      {UIController::SettingsMenuScreenId, out.settings, nullptr},
      {UIController::DailyMenuScreenId, out.daily.screen, nullptr},
  };
  BuildPictureChoicePopup(ui, popups);
  return out;
}

}  // namespace tinto
