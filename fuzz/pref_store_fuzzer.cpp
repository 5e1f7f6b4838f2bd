// Feeds arbitrary bytes as the preference file and reads every key of the game through
// the real store. Beyond "no crash, no hang": an unreadable file is kept aside, and after
// the next write a fresh store answers every key exactly as the first one did.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/game_prefs.h"
#include "persistence/pref_keys.h"
#include "platform/clock.h"
#include "platform/pref_store.h"
#include "scratch_folder.h"

namespace {

using namespace game;

// What the game reads at start and in its panels, by every typed path.
void ReadAll(const GamePrefs& prefs) {
  for (const ListPref* list : {&PrefKeys::ListUnlockedPlayerNear, &PrefKeys::ListUnlockedPlayerFar,
                               &PrefKeys::ListUnlockedPlayerPhep})
    (void)prefs.GetList(*list);
  for (const IntPref* i :
       {&PrefKeys::lvBonus, &PrefKeys::CountBonusLv, &PrefKeys::indexImgMap, &PrefKeys::Tutorial1,
        &PrefKeys::Tutorial3, &PrefKeys::indexGunSelected, &PrefKeys::NumberTurnSpin,
        &PrefKeys::IndexDayGift, &PrefKeys::CurrentCoinBuyNear, &PrefKeys::CurrentCoinBuyArea})
    (void)prefs.GetInt(*i);
  for (const FlagPref* f : {&PrefKeys::FirstGame, &PrefKeys::Tutorial2, &PrefKeys::SkillRobot,
                            &PrefKeys::IsAutoSungMay})
    (void)prefs.GetFlag(*f);
  for (int i = 0; i < 6; ++i) {
    (void)prefs.GetFlag(PrefKeys::UnlockGun, i);
    (void)prefs.GetInt(PrefKeys::LevelDamage, i);
  }
  (void)zd::ParseStamp(prefs.GetString(PrefKeys::DateDaily));
}

// The keys worth comparing: the game's own and whatever the file names.
std::vector<std::string> Keys(std::string_view bytes) {
  std::vector<std::string> keys = {PrefKeys::ListUnlockedPlayerNear.key, PrefKeys::FirstGame.key,
                                   PrefKeys::DateDaily.key, PrefKeys::NumberTurnSpin.key,
                                   "UnlockGun0"};
  nlohmann::json doc = nlohmann::json::parse(bytes, nullptr, false);
  if (doc.is_object())
    for (auto it = doc.begin(); it != doc.end(); ++it) keys.push_back(it.key());
  return keys;
}

bool SameAnswers(const zd::PrefStore& a, const zd::PrefStore& b, const std::string& key) {
  // Two different defaults tell an absent key from a stored value of the other type.
  return a.HasKey(key) == b.HasKey(key) && a.GetInt(key, 7) == b.GetInt(key, 7) &&
         a.GetInt(key, -7) == b.GetInt(key, -7) &&
         a.GetString(key, "\x01") == b.GetString(key, "\x01");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ScratchFolder& scratch = fuzz::ScratchFolder::Get();
  scratch.Clear();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  zd::PrefStore store(scratch.path());
  scratch.Put(store.FilePath(), data, size);
  store.Load();
  ReadAll(GamePrefs(store));
  if (!scratch.Holds(store.FilePath(), bytes)) fuzz::ScratchFolder::Fail("the input file is lost");

  // A change the game makes at every start writes the whole store.
  if (!store.SetInt("CountOpenAds", store.GetInt("CountOpenAds", 0) == 1 ? 2 : 1))
    fuzz::ScratchFolder::Fail("the store could not be written");

  zd::PrefStore again(scratch.path());
  again.Load();
  for (const std::string& key : Keys(bytes))
    if (!SameAnswers(store, again, key)) fuzz::ScratchFolder::Fail("a value reads back different");
  return 0;
}
