/*
 * Checks the text code that carries a player's progress, from snapshot to text and back. Encode
 * turns a ProgressSnapshot into JSON and seals it as "ZD1.", the payload in base64url, a dot and a
 * CRC-32 in hex; Decode undoes this and returns either a snapshot or an error with a detail. Seal
 * wraps any text without judging it, so the tests use it to give bad content a correct check and
 * so get past the outer layers. The last test holds Encode to the same rules as Decode.
 */
#include "persistence/progress_code.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "persistence/save_data_json.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

// A player well into the game: every hero kind, the level limits, texts and numbers in
// the preferences.
ProgressSnapshot Sample() {
  // Encode must accept this snapshot, since the other tests start from it and spoil one thing at a
  // time. Any new rule for records or preferences has to let it pass.
  ProgressSnapshot s;
  s.record.gameLevel = 37;
  s.record.gameMoney = 123456;
  s.record.currGameOffTime = "-8585864593554775808";
  s.record.isSoundOn = false;
  s.record.unlockedAreaNum = 12;
  s.record.heroLevel = 41;
  // Covers kinds 0 to 2, the level limits 1 and 10 and the outer areas 0 and 14, out of area order
  // to show that the order survives. Area 14 is accepted although unlockedAreaNum is 12. Later
  // tests rely on the second entry being in area 3.
  s.record.heroAreaList = {{0, 0, 1}, {3, 1, 10}, {14, 2, 5}, {7, 0, 9}};
  s.prefs = {{"Tutorial1", 3},
             {"ListUnlockedPlayerNear", std::string("0,1,2,8")},
             {"DateDaily", std::string("2026-12-22 09:30:00 AM")},
             {"NumberTurnSpin", -1},
             {"Low", INT32_MIN},
             {"High", INT32_MAX},
             {"Name", std::string("Zo\xC3\xAB")}};
  return s;
}

// Builds by hand the JSON that Decode expects, an object with "record" and "prefs", so that a test
// can edit it freely and seal it without passing through Encode's checks.
Json PayloadOf(const ProgressSnapshot& s) {
  Json prefs = Json::object();
  for (const auto& [key, value] : s.prefs) {
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
      prefs[key] = *i;
    } else {
      // A value that is not an int32_t is taken to be a string; std::get would throw if the
      // variant ever held a third type.
      prefs[key] = std::get<std::string>(value);
    }
  }
  Json out = Json::object();
  out["record"] = ToJson(s.record);
  out["prefs"] = prefs;
  return out;
}

TEST(ProgressCode, RoundTripsTheRecordAndEveryPreference) {
  const ProgressSnapshot sample = Sample();
  std::optional<std::string> code = ProgressCode::Encode(sample);
  ASSERT_TRUE(code.has_value());
  // rfind with start position 0 can match only at the front, so this tests for the prefix without
  // searching the rest.
  EXPECT_EQ(code->rfind("ZD1.", 0), 0u);
  EXPECT_LT(code->size(), 2000u);
  // Letters, digits, dot, dash and underscore are all the code may use. The cast matters because
  // isalnum is undefined for a negative char.
  for (char c : *code)
    EXPECT_TRUE(isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_') << c;

  ProgressCode::Decoded back = ProgressCode::Decode(*code);
  ASSERT_EQ(back.error, ProgressError::None) << back.detail;
  ASSERT_TRUE(back.snapshot.has_value());
  EXPECT_EQ(*back.snapshot, sample);

  // Pasted wrapped over lines and with spaces around, it still reads.
  std::string wrapped = "  \n";
  // Puts a line break after every 40 characters, so breaks fall inside the payload as well as at
  // the end. substr shortens the last piece by itself.
  for (size_t i = 0; i < code->size(); i += 40) wrapped += code->substr(i, 40) + "\r\n";
  back = ProgressCode::Decode(wrapped + "\t ");
  ASSERT_TRUE(back.snapshot.has_value()) << back.detail;
  EXPECT_EQ(*back.snapshot, sample);
}

TEST(ProgressCode, SealsWithBase64UrlAndTheStandardCrc32) {
  // CRC-32 of "123456789" is the well-known cbf43926.
  EXPECT_EQ(ProgressCode::Seal("123456789"), "ZD1.MTIzNDU2Nzg5.cbf43926");
  // The URL alphabet, no padding.
  EXPECT_EQ(ProgressCode::Seal(std::string("\xfb\xff", 2)).substr(0, 8), "ZD1.-_8.");
}

TEST(ProgressCode, ExtraPropertiesAreIgnoredAsTheSaveFileDoes) {
  Json payload = PayloadOf(Sample());
  payload["record"]["futureField"] = "kept aside";
  payload["record"]["heroAreaList"][0]["glow"] = true;
  // Unknown names are added at three levels: in the record, in a board entry and beside the
  // record.
  payload["later"] = Json::array();
  ProgressCode::Decoded back = ProgressCode::Decode(ProgressCode::Seal(payload.dump()));
  ASSERT_TRUE(back.snapshot.has_value()) << back.detail;
  EXPECT_EQ(back.snapshot->record, Sample().record);
}

TEST(ProgressCode, RefusesMalformedText) {
  const std::string good = *ProgressCode::Encode(Sample());
  const size_t lastDot = good.rfind('.');
  std::string flippedPayload = good;
  // Index 10 lies in the payload, past the four characters of the prefix. Choosing between two
  // letters makes sure that the character really changes, while the text stays valid base64url and
  // only the check can tell.
  flippedPayload[10] = flippedPayload[10] == 'A' ? 'B' : 'A';
  std::string flippedCheck = good;
  flippedCheck.back() = flippedCheck.back() == '0' ? '1' : '0';
  std::string badChar = good;
  badChar[12] = '+';  // standard base64, not the URL form
  struct Case {
    const char* what;
    std::string text;
    ProgressError error;
  };
  // The expected errors also fix the order of the tests Decode makes. A few blanks are Empty, but
  // a very long run of them is TooLong, so length comes first. "ZD10" is OtherVersion, so the
  // whole number is read, not just its first digit. Five base64 characters are impossible because
  // the fifth carries 6 bits, less than a byte. The sealed texts have a correct check and fail
  // only on content.
  const Case cases[] = {
      {"empty", "", ProgressError::Empty},
      {"only whitespace", " \n\t ", ProgressError::Empty},
      {"too long", "ZD1." + std::string(ProgressCode::kMaxLength, 'A'), ProgressError::TooLong},
      {"far too long", std::string(3 * ProgressCode::kMaxLength, ' '), ProgressError::TooLong},
      {"plain words", "hello there", ProgressError::NotACode},
      {"lower-case prefix", "zd1" + good.substr(3), ProgressError::NotACode},
      {"no version", "ZD." + good.substr(4), ProgressError::NotACode},
      {"version not followed by a dot", "ZD1", ProgressError::NotACode},
      {"newer version", "ZD2" + good.substr(3), ProgressError::OtherVersion},
      {"version 10", "ZD10" + good.substr(3), ProgressError::OtherVersion},
      {"character outside the alphabet", badChar, ProgressError::Damaged},
      {"payload changed", flippedPayload, ProgressError::Damaged},
      {"check changed", flippedCheck, ProgressError::Damaged},
      {"check cut short", good.substr(0, good.size() - 1), ProgressError::Damaged},
      {"check missing", good.substr(0, lastDot), ProgressError::Damaged},
      {"cut in the middle", good.substr(0, good.size() / 2), ProgressError::Damaged},
      {"impossible base64 length", "ZD1.AAAAA." + good.substr(lastDot + 1), ProgressError::Damaged},
      {"not JSON", ProgressCode::Seal("progress!"), ProgressError::BadContent},
      {"JSON but not an object", ProgressCode::Seal("[1,2,3]"), ProgressError::BadContent},
      {"an empty object", ProgressCode::Seal("{}"), ProgressError::BadContent},
      {"no preferences", ProgressCode::Seal(R"({"record":{}})"), ProgressError::BadContent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgressCode::Decoded d = ProgressCode::Decode(c.text);
    EXPECT_EQ(d.error, c.error) << d.detail;
    EXPECT_FALSE(d.snapshot.has_value());
    // Each refusal owes both a detail and a message for its error kind, not just an error code.
    EXPECT_FALSE(d.detail.empty());
    EXPECT_STRNE(ProgressCode::Message(d.error), "");
  }
}

TEST(ProgressCode, RefusesRecordsAndPreferencesTheGameCannotLoad) {
  using Edit = std::function<void(Json&)>;
  // Captures by value, because the returned function runs long after this call's parameters are
  // gone.
  auto record = [](const char* key, Json value) -> Edit {
    return [key, value](Json& p) { p["record"][key] = value; };
  };
  // Edits the second board entry, the hero in area 3. Setting its areaID to 0 therefore collides
  // with the first entry, which holds area 0.
  auto entry = [](const char* key, Json value) -> Edit {
    return [key, value](Json& p) { p["record"]["heroAreaList"][1][key] = value; };
  };
  // Takes the key as a std::string, since one case builds its key on the spot and a captured
  // pointer to it would dangle.
  auto pref = [](std::string key, Json value) -> Edit {
    return [key, value](Json& p) { p["prefs"][key] = value; };
  };
  struct Case {
    const char* what;
    Edit edit;
  };
  // The numbers sit just past a limit: 2147483648 is one more than an int32_t holds, and
  // 4294967296 would turn into 0 if it were cut to 32 bits. With 15 areas, the first bad areaID is
  // 15 while the first bad unlockedAreaNum is 16.
  const Case cases[] = {
      {"record missing a property", [](Json& p) { p["record"].erase("gameMoney"); }},
      {"record not an object", [](Json& p) { p["record"] = 5; }},
      {"level as text", record("gameLevel", "37")},
      {"level as a fraction", record("gameLevel", 1.5)},
      {"level beyond 32 bits", record("gameLevel", 2147483648LL)},
      {"level 0", record("gameLevel", 0)},
      {"negative coins", record("gameMoney", -1)},
      {"flag as a number", record("isMusicOn", 1)},
      {"stamp that is no number", record("currGameOffTime", "../../etc")},
      {"more areas than the board", record("unlockedAreaNum", 16)},
      {"negative areas", record("unlockedAreaNum", -1)},
      {"board not a list", record("heroAreaList", Json::object())},
      {"board entry not an object", [](Json& p) { p["record"]["heroAreaList"][1] = 3; }},
      {"board entry missing its level",
       [](Json& p) { p["record"]["heroAreaList"][1].erase("heroAreaLevel"); }},
      {"area 15", entry("areaID", 15)},
      {"area -1", entry("areaID", -1)},
      {"two heroes in one area", entry("areaID", 0)},
      {"hero kind 3", entry("heroType", 3)},
      {"hero level 0", entry("heroAreaLevel", 0)},
      {"hero level 11", entry("heroAreaLevel", 11)},
      {"sixteen heroes",
       [](Json& p) {
         Json list = Json::array();
         for (int i = 0; i < 16; ++i)
           list.push_back({{"areaID", i}, {"heroType", 0}, {"heroAreaLevel", 1}});
         p["record"]["heroAreaList"] = list;
       }},
      {"preferences not an object", [](Json& p) { p["prefs"] = Json::array(); }},
      {"preference key with a path", pref("../preferences", 1)},
      {"preference key with a space", pref("Tutorial 1", 1)},
      {"empty preference key", pref("", 1)},
      {"preference key too long", pref(std::string(ProgressCode::kMaxKeyLength + 1, 'k'), 1)},
      {"preference flag as a boolean", pref("Tutorial2", true)},
      {"preference as a fraction", pref("Tutorial1", 2.5)},
      {"preference beyond 32 bits", pref("Tutorial1", 4294967296LL)},
      {"preference as a list", pref("Tutorial1", Json::array({1}))},
      {"preference text too long",
       pref("Name", std::string(ProgressCode::kMaxTextLength + 1, 'x'))},
      {"too many preferences",
       [](Json& p) {
         // The <= adds kMaxPrefs + 1 keys, so the limit is passed even without those the sample
         // already has.
         for (size_t i = 0; i <= ProgressCode::kMaxPrefs; ++i)
           p["prefs"]["k" + std::to_string(i)] = 0;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Json payload = PayloadOf(Sample());
    c.edit(payload);
    // Sealing after the edit gives a check that matches the edited text, so the refusal must come
    // from the content and not from the CRC.
    ProgressCode::Decoded d = ProgressCode::Decode(ProgressCode::Seal(payload.dump()));
    EXPECT_EQ(d.error, ProgressError::BadContent) << d.detail;
    EXPECT_FALSE(d.snapshot.has_value());
  }
}

TEST(ProgressCode, GivesOutNoCodeItWouldRefuse) {
  using Edit = std::function<void(ProgressSnapshot&)>;
  const Edit edits[] = {
      [](ProgressSnapshot& s) { s.record.gameLevel = 0; },
      [](ProgressSnapshot& s) {
        // Area 3 is already held by the sample's second hero, so this is a duplicate although the
        // entry itself is valid.
        s.record.heroAreaList.push_back({3, 0, 2});
      },
      [](ProgressSnapshot& s) { s.prefs["a/b"] = 1; },
      [](ProgressSnapshot& s) {
        // Forty texts of 1000 characters make 40,000 before base64 adds a third.
        for (int i = 0; i < 40; ++i) s.prefs["Long" + std::to_string(i)] = std::string(1000, 'x');
      },
  };
  for (size_t i = 0; i < std::size(edits); ++i) {
    SCOPED_TRACE(i);
    ProgressSnapshot s = Sample();
    edits[i](s);
    std::string detail;
    EXPECT_FALSE(ProgressCode::Encode(s, &detail).has_value());
    EXPECT_FALSE(detail.empty());
  }
}

}  // namespace
}  // namespace game
