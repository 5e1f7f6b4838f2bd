/*
 * Presents one hero level: OpenFor stores kind and level index, then LoadUnlockedPlayerPanel fills
 * in name, stars and portrait and places a model under the camera rig's group. The model comes
 * from the session's template path, and the old one is removed before the new one is created.
 * Closing hides the shown model and the panel; the hidden model stays in the group until the next
 * load replaces it.
 */
#include "meta/unlocked_player_control.h"

#include <vector>

#include "combat/idle_hunt_hero_controller.h"
#include "meta/meta_links.h"
#include "meta/unlocked_item_player.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "session/idle_hero_game_manager.h"

namespace game {

// `level` is an index from zero: 0 presents hero level 1.
void UnlockedPlayerControl::OpenFor(TYPE_PLAYER type, int32_t level) {
  typePlayer = type;
  indexLevel = level;
  LoadUnlockedPlayerPanel();
}

// Looks the group up by name under the rig on each call; null when the rig or the group is
// missing.
zd::GameObject* UnlockedPlayerControl::ModelGroup() const {
  const zd::GameObject* rig = newHeroCameraUI.Get();
  zd::Transform* group = rig ? rig->transform.Find(kModelGroup) : nullptr;
  return group ? &group->gameObject() : nullptr;
}

void UnlockedPlayerControl::LoadUnlockedPlayerPanel() {
  const int32_t kind = static_cast<int32_t>(typePlayer);
  const std::vector<std::string>& names = typePlayer == TYPE_PLAYER::FAR    ? listNamePlayerFar
                                          : typePlayer == TYPE_PLAYER::MAGE ? listNamePlayerPhep
                                                                            : listNamePlayerNear;
  meta::SetText(NamePlayer_Txt, UnlockedItemPlayer::NameOf(names, indexLevel));
  ShowStarsUpTo(listStars, indexLevel);
  const std::vector<SpriteLook>& portraits = typePlayer == TYPE_PLAYER::FAR ? listLogoPlayerFarImg
                                             : typePlayer == TYPE_PLAYER::MAGE
                                                 ? listLogoPlayerPhepImg
                                                 : listLogoPlayerNearImg;
  if (zd::Image* logo = LogoPlayer_Img.Get();
      logo && indexLevel >= 0 && static_cast<size_t>(indexLevel) < portraits.size())
    portraits[static_cast<size_t>(indexLevel)].ApplyTo(*logo);

  zd::GameObject* group = ModelGroup();
  const idleHeroGameManager* session = meta::Session();
  // The template is asked for by level, counted from 1, hence the index plus one.
  const std::string path = session ? session->HeroTemplate(kind, indexLevel + 1) : std::string();
  // Name, stars and portrait are already set here, so without a group or path the panel still
  // shows them. The model from an earlier load is not touched in that case.
  if (!group || path.empty()) {
    zd::Log::Error("hero unlock panel: no model for kind " + std::to_string(kind) + " level " +
                   std::to_string(indexLevel + 1));
    return;
  }
  // One model at a time: the one shown before goes.
  zd::Engine& engine = zd::Engine::Get();
  // A copy, since SetParent(nullptr) takes children out of the group during the loop. Detaching at
  // once matters because Destroy alone would not empty the group right away.
  std::vector<zd::Transform*> old = group->transform.children();
  for (zd::Transform* t : old) {
    t->gameObject().SetActive(false);
    t->SetParent(nullptr, false);
    engine.Destroy(&t->gameObject());
  }
  zd::GameObject* model = engine.Instantiate(path, &group->transform);
  if (!model) return;
  model->transform.localPosition = {};
  // Multiplied, not assigned, so a template scaled to 1.5 with modelScale 2 ends at 3.
  model->transform.localScale = model->transform.localScale * modelScale;
  if (auto* hero = model->GetComponent<idleHuntHeroController>()) {
    // Kept equal to the local position set above, so the hero's stored origin agrees with where it
    // stands.
    hero->oriLocalPostion = {};
    // A picture, not a fighter: it must not join a fight running behind the panel.
    hero->SetEnabled(false);
  }
}

idleHuntHeroController* UnlockedPlayerControl::ShownModel() const {
  zd::GameObject* group = ModelGroup();
  if (!group) return nullptr;
  // Inactive children are passed over, so after PressClose this returns null until another model
  // is loaded.
  for (zd::Transform* t : group->transform.children())
    if (t->gameObject().activeSelf())
      if (auto* hero = t->gameObject().GetComponent<idleHuntHeroController>()) return hero;
  return nullptr;
}

void UnlockedPlayerControl::PressClose() {
  // The model hangs under the camera rig, so it is switched off separately from the panel.
  if (idleHuntHeroController* hero = ShownModel()) hero->gameObject().SetActive(false);
  meta::PlayClick();
  gameObject().SetActive(false);
}

}  // namespace game
