/*
 * Creates coin images on the screen canvas and moves each along a curve to the purse until it
 * destroys itself on arrival. Launch turns pixels into canvas units and gives every coin its
 * start, goal and delay; after that each coin runs alone in Update. CoinsOnShow triggers one
 * launch per enabling of its panel.
 */
#include "ui/coin_flight.h"

#include <algorithm>
#include <string>

#include "platform/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"

namespace game {

namespace {

constexpr const char* kCanvas = "canvasGrp";
constexpr const char* kPurse = "canvasGrp/coinTxtGrp/coinIcon";
constexpr float kCoinSize = 64;
constexpr float kStagger = 0.06f;
constexpr zd::Color kGold{0.98f, 0.8f, 0.2f};

}  // namespace

zd::Vec2 CoinFlight::PathPoint(zd::Vec2 from, zd::Vec2 to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float k = t * t;  // slow off the mark, fast into the purse
  const zd::Vec2 straight = from + (to - from) * k;
  // Swing sideways, most at the middle of the way.
  const zd::Vec2 d = to - from;
  const zd::Vec2 side{-d.y * 0.25f, d.x * 0.25f};
  // The factor 4k(1-k) is 0 at both ends and 1 at k = 0.5, so a path 100 units long swings out by
  // 25 at most and still ends exactly on the purse.
  return straight + side * (4 * k * (1 - k));
}

void CoinFlight::Launch(int count, zd::Vec2 fromScreen) {
  zd::Engine& engine = zd::Engine::Get();
  zd::GameObject* canvasObj = engine.scene.Find(kCanvas);
  zd::GameObject* purse = engine.scene.FindPath(kPurse);
  auto* canvas = canvasObj ? canvasObj->GetComponent<zd::Canvas>() : nullptr;
  if (!canvas || !purse || count <= 0) return;
  const float s = canvas->ScaleFactor();
  const zd::Vec2 centre =
      zd::Vec2{static_cast<float>(engine.screen.width), static_cast<float>(engine.screen.height)} *
      0.5f;
  // The purse's place, whether or not it shows now (a result hides it).
  const zd::Rect target = zd::RectTransform::Of(*purse).ScreenRect();
  // Anchored positions count in canvas units from the centre, so the pixel offset is divided by
  // the canvas scale.
  const zd::Vec2 to = (target.center() - centre) / s;
  const zd::Vec2 from = (fromScreen - centre) / s;
  for (int i = 0; i < count; ++i) {
    zd::GameObject* coin = engine.scene.CreateObject("flyingCoin", &canvasObj->transform);
    // Gives -38.4, 0 and 38.4 units in turn, so neighbouring coins do not start on top of each
    // other.
    const float spread = static_cast<float>(i % 3 - 1) * kCoinSize * 0.6f;
    zd::RectTransform::Of(*coin).Place({0.5f, 0.5f}, {kCoinSize, kCoinSize},
                                       from + zd::Vec2{spread, 0});
    auto* image = coin->AddComponent<zd::Image>();
    image->shape = zd::ImageShape::Icon;
    image->icon = "coin";
    image->color = kGold;
    image->raycastTarget = false;
    auto* flight = coin->AddComponent<CoinFlight>();
    flight->from = from + zd::Vec2{spread, 0};
    flight->to = to;
    // With 8 coins the last sets off after 0.42 s and arrives at about 1.07 s.
    flight->delay = kStagger * static_cast<float>(i);
    if (flight->delay > 0) image->color.a = 0;  // shows when it sets off
  }
}

void CoinFlight::Update() {
  zd::Engine& engine = zd::Engine::Get();
  // Unscaled time keeps the coins flying while the game's time is slowed or stopped.
  const float dt = engine.time.unscaledDeltaTime;
  if (delay > 0) {
    delay -= dt;
    // The frame that uses up the delay goes on below, so the coin shows and moves at once.
    if (delay > 0) return;
    if (auto* image = gameObject().GetComponent<zd::Image>()) image->color.a = 1;
  }
  elapsed += dt;
  const float t = elapsed / kDuration;
  zd::RectTransform::Of(gameObject()).anchoredPosition = PathPoint(from, to, t);
  // PathPoint clamps t, so a long last frame still draws the coin at the purse and not beyond it.
  if (t >= 1) engine.Destroy(&gameObject());
}

void CoinsOnShow::LateUpdate() {
  if (!pending_) return;
  // Cleared before the checks, so a panel with no source widget does not try again until it is
  // enabled anew.
  pending_ = false;
  if (zd::GameObject* g = from.Get())
    if (auto at = zd::RectTransform::Of(*g).ScreenCenter()) CoinFlight::Launch(count, *at);
}

}  // namespace game
