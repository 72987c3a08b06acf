#include "scenes/collection_panel_builder.hpp"

#include <memory>
#include <string>

#include "collection/collection_item_controller.hpp"
#include "collection/collection_panel.hpp"
#include "collection/collection_view_manager.hpp"
#include "collection/grid_control_size.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/template_registry.hpp"
#include "engine/scene/world.hpp"
#include "engine/store/record_reader.hpp"
#include "engine/store/resource_store.hpp"
#include "engine/ui/animation_clip_player.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "gameplay/gameplay_panel.hpp"
#include "scenes/gameplay_fields.hpp"

using engine::Vec2;

namespace {

constexpr const char* kPageTemplate = "Album page";
constexpr const char* kCellTemplate = "Album cell";
constexpr const char* kLineTemplate = "Album line";

// Canvas units (1920 x 1080). The pages sit between the side buttons, below the header; the
// viewport runs off the bottom of the screen, so the screen's edge cuts the scrolled cells.
constexpr engine::Color kBackdrop{0.62f, 0.84f, 0.98f, 1};
constexpr float kHeader = 190;
constexpr float kPageSide = 300;    // from either side of the screen to the page
constexpr float kPageInset = 20;    // from the page's edge to its viewport
constexpr float kPageOverhang = 120;  // the page's bottom edge lies below the screen
constexpr Vec2 kButtonSize{220, 220};
constexpr Vec2 kIconSize{170, 170};
constexpr Vec2 kPadlockSize{380, 380};

// The grid: 3 cells to a row, one row every 210 units, an empty ruled row at the bottom.
constexpr float kCell = 190;
constexpr float kRowGap = 20;
constexpr float kRowPitch = kCell + kRowGap;
constexpr int kTopSpace = 20;
constexpr float kViewportWidth = 1920 - 2 * kPageSide - 2 * kPageInset;
// The lines are laid 390 apart in their parent's units: the parent is scaled to the row pitch,
// and line k falls in the gap below row k - 1.
constexpr float kLineScale = kRowPitch / CollectionViewManager::LineSpacing;
constexpr float kLineTop = -(kTopSpace + kCell + kRowGap * 0.5f) + kRowPitch;
constexpr Vec2 kLineSize{(kViewportWidth - 80) / kLineScale, 12 / kLineScale};

engine::Image& AddImage(engine::SceneObject& o, std::shared_ptr<engine::Sprite> sprite, bool takesTaps) {
  auto& image = o.AddComponent<engine::Image>();
  image.sprite = std::move(sprite);
  image.raycastTarget = takesTaps;
  return image;
}

engine::Button& AddButton(engine::World& world, engine::SceneObject& parent, const char* name, const char* sprite,
                          Vec2 anchor, Vec2 position) {
  auto& o = world.CreateObject(name, &parent);
  o.AddRectTransform().Place(anchor, position, kButtonSize);
  auto& image = AddImage(o, world.context().resources().LoadSprite(sprite), true);
  image.preserveAspect = true;
  auto& button = o.AddComponent<engine::Button>();
  button.targetGraphic = &image;
  return button;
}

engine::SceneObject& BuildCell(engine::World& world, engine::SceneObject* parent,
                               const std::shared_ptr<const engine::AnimationClip>& clip) {
  auto& cell = world.CreateObject(kCellTemplate, parent);
  auto& rect = cell.AddRectTransform();
  rect.SetAnchors({0.5f, 1}, {0.5f, 1});
  rect.SetSizeDelta({kCell, kCell});
  auto& image = AddImage(cell, nullptr, true);
  image.preserveAspect = true;
  image.color = CollectionViewManager::SilhouetteColor;
  auto& button = cell.AddComponent<engine::Button>();
  button.targetGraphic = &image;
  button.transition = engine::ButtonTransition::None;  // black or coloured is the whole look
  auto& anim = cell.AddComponent<engine::AnimationClipPlayer>();
  anim.clip = clip;
  auto& controller = cell.AddComponent<CollectionItemController>();
  controller.cellButton = &button;
  controller.cellAnim = &anim;
  return cell;
}

engine::SceneObject& BuildLine(engine::World& world, engine::SceneObject* parent) {
  auto& line = world.CreateObject(kLineTemplate, parent);
  line.AddRectTransform().Place({0.5f, 0.5f}, {0, 0}, kLineSize);
  AddImage(line, world.context().resources().LoadSprite("UI/Album/Line.png"), false);
  return line;
}

engine::SceneObject& BuildPage(engine::World& world, engine::SceneObject* parent) {
  auto& store = world.context().resources();
  auto& page = world.CreateObject(kPageTemplate, parent);
  page.AddRectTransform().Stretch();

  auto& background = world.CreateObject("Background", &page);
  background.AddRectTransform().Stretch(0, -kPageOverhang, 0, 0);
  auto& backgroundImage = AddImage(background, store.LoadSprite("UI/Album/Page.png"), false);

  // The viewport catches the pointer between cells, so a drag anywhere scrolls.
  auto& viewport = world.CreateObject("Viewport", &page);
  viewport.AddRectTransform().Stretch(kPageInset, 0, kPageInset, kPageInset);
  AddImage(viewport, nullptr, true).color = engine::Color::Clear();
  auto& content = world.CreateObject("Content", &viewport);
  auto& contentRect = content.AddRectTransform();
  contentRect.SetAnchors({0, 1}, {1, 1});
  contentRect.SetPivot({0.5f, 1});
  contentRect.SetSizeDelta({0, 0});

  auto& lines = world.CreateObject("Lines", &content);
  lines.AddRectTransform().Place({0.5f, 1}, {0, kLineTop}, {0, 0});
  lines.transform().SetLocalScale({kLineScale, kLineScale, 1});

  auto& items = world.CreateObject("Items", &content);
  auto& itemsRect = items.AddRectTransform();
  itemsRect.SetAnchors({0, 1}, {1, 1});
  itemsRect.SetPivot({0.5f, 1});
  itemsRect.SetSizeDelta({0, 0});
  auto& grid = items.AddComponent<GridControlSize>();
  grid.numberOfItemInRow = 3;
  grid.spaceOfRow = kRowGap;
  grid.marginAnchor = 0.07f;
  grid.topDistance = kTopSpace;
  grid.botDistance = static_cast<int>(kRowPitch);
  grid.heightItem = kCell;
  grid.widthItem = kCell;
  grid.isConstWidth = false;
  grid.widthOfContent = 1920 - kViewportWidth;  // the grid is as wide as the viewport
  grid.isAlignmentCenter = true;

  auto& padlock = world.CreateObject("Padlock", &page);
  padlock.AddRectTransform().Place({0.5f, 0.5f}, {0, 40}, kPadlockSize);
  auto& lockImage = AddImage(padlock, nullptr, false);  // taps go on to the cells below
  lockImage.preserveAspect = true;
  padlock.SetActive(false);

  auto& scroll = page.AddComponent<engine::ScrollRect>();
  scroll.content = &content;
  scroll.viewport = &viewport;
  scroll.horizontal = false;
  scroll.vertical = true;

  auto& view = page.AddComponent<CollectionViewManager>();
  view.collectionImage = &backgroundImage;
  view.lockImage = &lockImage;
  view.contentRect = &content;
  view.lineTrans = &lines;
  view.itemGridControl = &grid;
  view.cellTemplate = kCellTemplate;
  view.lineTemplate = kLineTemplate;
  return page;
}

void RegisterTemplates(engine::World& world, GameplayFields& fields) {
  auto& templates = world.context().templates();
  if (!templates.Has(kPageTemplate)) templates.Register(kPageTemplate, BuildPage);
  if (!templates.Has(kLineTemplate)) templates.Register(kLineTemplate, BuildLine);
  if (!templates.Has(kCellTemplate)) {
    std::shared_ptr<const engine::AnimationClip> clip = fields.Clip("CollectionItemController", "cellAnim");
    templates.Register(kCellTemplate, [clip](engine::World& w, engine::SceneObject* parent) -> engine::SceneObject& {
      return BuildCell(w, parent, clip);
    });
  }
}

}  // namespace

void BuildCollectionPanel(engine::World& world, engine::SceneObject& canvas, GameplayPanel& gameplay) {
  auto& store = world.context().resources();
  GameplayFields fields(store);
  RegisterTemplates(world, fields);

  // Opaque over the whole egg screen: nothing behind takes a tap while the album is open.
  auto& album = world.CreateObject("CollectionPanel", &canvas);
  album.AddRectTransform().Stretch();
  AddImage(album, nullptr, true).color = kBackdrop;

  auto& pages = world.CreateObject("Pages", &album);
  pages.AddRectTransform().Stretch(kPageSide, 0, kPageSide, kHeader);

  // The header hides the cells scrolled up past the page's top.
  auto& header = world.CreateObject("Header", &album);
  header.AddRectTransform().Stretch();
  auto& headerRect = *header.rectTransform();
  headerRect.SetAnchors({0, 1}, {1, 1});
  headerRect.SetPivot({0.5f, 1});
  headerRect.SetAnchoredPosition({0, 0});
  headerRect.SetSizeDelta({0, kHeader});
  AddImage(header, nullptr, true).color = kBackdrop;
  auto& icon = world.CreateObject("ThemeIcon", &header);
  icon.AddRectTransform().Place({0.5f, 0.5f}, {0, 0}, kIconSize);
  auto& iconImage = AddImage(icon, nullptr, false);
  iconImage.preserveAspect = true;

  auto& panel = album.AddComponent<CollectionPanel>();
  // Buttons beside the page: back in the top left corner as on the theme list, previous and
  // next halfway down the sides.
  panel.backToGameplayButton = &AddButton(world, album, "BackButton", "UI/Buttons/Back.png", {0, 1}, {40, -40});
  panel.previousCollectionButton =
      &AddButton(world, album, "PreviousButton", "UI/Buttons/Previous.png", {0, 0.5f}, {40, -kHeader / 2});
  panel.nextCollectionButton =
      &AddButton(world, album, "NextButton", "UI/Buttons/Next.png", {1, 0.5f}, {-40, -kHeader / 2});
  auto& previousAnim = panel.previousCollectionButton->object().AddComponent<engine::AnimationClipPlayer>();
  auto& nextAnim = panel.nextCollectionButton->object().AddComponent<engine::AnimationClipPlayer>();
  previousAnim.clip = fields.Clip("CollectionPanel", "previousCollectionButtonAnim");
  nextAnim.clip = fields.Clip("CollectionPanel", "nextCollectionButtonAnim");
  panel.previousCollectionButtonAnim = &previousAnim;
  panel.nextCollectionButtonAnim = &nextAnim;

  panel.collectionButton = gameplay.collectionButton;
  panel.itemParticle = gameplay.itemParticle;
  panel.collectionPanel = &album;
  panel.pageTemplate = kPageTemplate;
  panel.themeIcon = &iconImage;
  panel.viewContentTrans = &pages;
  panel.canvas = &canvas;
}
