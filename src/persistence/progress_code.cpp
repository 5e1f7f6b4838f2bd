/*
 * Turns a progress snapshot into one line of text that can be copied and pasted, and back. Encode
 * checks the snapshot, writes record and preferences as JSON and lets Seal add prefix, version and
 * checksum around the base64url text. Decode takes the same layers off from the outside in, and
 * each step relies on the one before: length, prefix, version, checksum, JSON, shape, then values.
 * Both directions end in the same Check, so the limits for making and taking a code cannot drift
 * apart. A failure in Decode carries an error for the player's message and a detail text.
 */
#include "persistence/progress_code.h"

#include <array>
#include <nlohmann/json.hpp>

#include "persistence/json_fields.h"
#include "persistence/record_rules.h"
#include "persistence/save_data_json.h"

namespace game {

namespace {

using Json = nlohmann::ordered_json;
using Record = gameSaveData::gameSaveStatus;
using Entry = gameSaveData::heroAreaAttribute;

// [SECTION] base64url and CRC-32

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Packs three bytes into 24 bits and writes them as four characters of 6 bits each. A rest of one
// byte gives two characters and a rest of two gives three, without "=" padding: the single byte
// 0x4D becomes 0x4D0000, whose top two groups are 19 and 16, written "TQ".
std::string Base64UrlEncode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t v = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                       static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                       static_cast<unsigned char>(bytes[i + 2]);
    for (int shift = 18; shift >= 0; shift -= 6) out.push_back(kAlphabet[(v >> shift) & 63]);
  }
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    uint32_t v = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (rest == 2) v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    if (rest == 2) out.push_back(kAlphabet[(v >> 6) & 63]);
  }
  return out;
}

int Base64UrlValue(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '_') return 63;
  return -1;
}

// Nullopt on any character outside the alphabet or a length no encoder writes.
std::optional<std::string> Base64UrlDecode(std::string_view text) {
  // A single character left over after groups of four holds only 6 bits, too few for a byte.
  if (text.size() % 4 == 1) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3 + 2);
  uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    const int v = Base64UrlValue(c);
    if (v < 0) return std::nullopt;
    // Bits already written out are not cleared; they move up and fall off the top of the unsigned
    // value, and the 0xff mask below hides them. `count` is the number of bits still waiting. It
    // never passes 12, and the 2 or 4 bits left at the end of a short group are dropped.
    bits = bits << 6 | static_cast<uint32_t>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<char>((bits >> count) & 0xff));
    }
  }
  return out;
}

// CRC-32 with the reflected polynomial, one table lookup per byte. The table is filled once, on
// the first call. Empty input gives 0, since the start value and the final XOR cancel out.
uint32_t Crc32(std::string_view bytes) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  // The cast matters where char is signed: a byte from 0x80 up would otherwise be sign-extended
  // before the XOR.
  for (char ch : bytes) crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xff] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// Fills the text from the right, one hex digit for each 4 bits, and keeps leading zeros because
// ParseHex8 insists on eight digits: 0x2a becomes "0000002a".
std::string Hex8(uint32_t v) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(8, '0');
  for (int i = 7; i >= 0; --i, v >>= 4) out[static_cast<size_t>(i)] = kDigits[v & 15];
  return out;
}

std::optional<uint32_t> ParseHex8(std::string_view text) {
  if (text.size() != 8) return std::nullopt;
  uint32_t v = 0;
  for (char c : text) {
    // Capitals are accepted too, although Hex8 writes small letters.
    int d = c >= '0' && c <= '9'   ? c - '0'
            : c >= 'a' && c <= 'f' ? c - 'a' + 10
            : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                   : -1;
    if (d < 0) return std::nullopt;
    v = v << 4 | static_cast<uint32_t>(d);
  }
  return v;
}

// [SECTION] shape of the content

// The property names and value kinds are taken from what the save file writes, so the
// code follows the record when a field is added.
bool SameKind(const Json& expected, const Json& value) {
  int32_t unused = 0;
  if (expected.is_boolean()) return value.is_boolean();
  if (expected.is_string()) return value.is_string();
  if (expected.is_array()) return value.is_array();
  // The strict reader is used on purpose: 12.0 or "12" is refused here. An expected value of any
  // other kind, such as a float or a nested object, falls through to false, so a new record field
  // of that kind needs its own branch or every code would be refused.
  if (expected.is_number_integer()) return json_fields::ReadInt32(value, unused);
  return false;
}

// Every property of `shape` present in `object` with the same kind of value; other
// properties are ignored, as the save file's reader does.
std::string CheckShape(const Json& object, const Json& shape, const std::string& where) {
  // Returns the first problem found, worded for the detail text; an empty string means the object
  // fits.
  if (!object.is_object()) return where + " is not an object";
  for (auto it = shape.begin(); it != shape.end(); ++it) {
    auto found = object.find(it.key());
    if (found == object.end()) return where + " has no \"" + it.key() + "\"";
    if (!SameKind(it.value(), *found))
      return where + " \"" + it.key() + "\" is not a value of its kind";
  }
  return {};
}

std::string CheckRecordShape(const Json& record) {
  // This has to come first: at() below throws when the record is not an object.
  std::string error = CheckShape(record, ToJson(Record::Bare()), "the record");
  if (!error.empty()) return error;
  // The counts are checked once the record is read (Check), for codes made and taken alike.
  const Json& list = record.at("heroAreaList");
  // One default entry serves as the pattern for the whole list, so it is built outside the loop.
  const Json entryShape = ToJson(Entry{});
  for (size_t i = 0; i < list.size(); ++i) {
    error = CheckShape(list[i], entryShape, "board entry " + std::to_string(i));
    if (!error.empty()) return error;
  }
  return {};
}

std::string CheckPrefsShape(const Json& prefs) {
  if (!prefs.is_object()) return "the preferences are not an object";
  for (auto it = prefs.begin(); it != prefs.end(); ++it) {
    int32_t unused = 0;
    // Only the front of a key goes into the message, because its length has not been checked yet.
    if (!it.value().is_string() && !json_fields::ReadInt32(it.value(), unused))
      return "the preference \"" + it.key().substr(0, ProgressCode::kMaxKeyLength) +
             "\" is neither a 32-bit integer nor a text";
  }
  return {};
}

// Needs preferences that passed CheckPrefsShape: whatever is not a 32-bit integer is taken as a
// text, and get() would throw on another type.
zd::PrefStore::Values PrefsFromJson(const Json& prefs) {
  zd::PrefStore::Values out;
  for (auto it = prefs.begin(); it != prefs.end(); ++it) {
    int32_t v = 0;
    if (json_fields::ReadInt32(it.value(), v)) {
      out.emplace(it.key(), v);
    } else {
      out.emplace(it.key(), it.value().get<std::string>());
    }
  }
  return out;
}

// Keeps the two kinds apart, so the integer 5 and the text "5" each come back as what they were.
Json PrefsToJson(const zd::PrefStore::Values& prefs) {
  Json out = Json::object();
  for (const auto& [key, value] : prefs) {
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
      out[key] = *i;
    } else {
      out[key] = std::get<std::string>(value);
    }
  }
  return out;
}

// [SECTION] sane values

bool SafeKey(std::string_view key) {
  // Letters, digits and "_" of ASCII only, which covers keys such as "DaNhanDaily_Day1".
  if (key.empty() || key.size() > ProgressCode::kMaxKeyLength) return false;
  for (char c : key)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  return true;
}

std::string CheckPrefs(const zd::PrefStore::Values& prefs) {
  if (prefs.size() > ProgressCode::kMaxPrefs)
    return std::to_string(prefs.size()) + " preferences are too many";
  for (const auto& [key, value] : prefs) {
    if (!SafeKey(key))
      return "the preference key \"" + key.substr(0, ProgressCode::kMaxKeyLength) +
             "\" is not a plain name";
    // Integers need no limit of their own; texts are measured in bytes.
    if (const std::string* text = std::get_if<std::string>(&value))
      if (text->size() > ProgressCode::kMaxTextLength)
        return "the preference \"" + key + "\" is too long";
  }
  return {};
}

bool IsSpace(char c) {
  // A fixed list, so the answer does not change with the locale as that of std::isspace can.
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

ProgressCode::Decoded Fail(ProgressError error, std::string detail) {
  ProgressCode::Decoded out;
  out.error = error;
  out.detail = std::move(detail);
  return out;
}

}  // namespace

std::string ProgressCode::Seal(std::string_view payload) {
  // The checksum covers the payload bytes, not their base64url form, so Decode must undo the
  // encoding before it can compare.
  return std::string(kPrefix) + std::to_string(kVersion) + "." + Base64UrlEncode(payload) + "." +
         Hex8(Crc32(payload));
}

std::string ProgressCode::Check(const ProgressSnapshot& snapshot) {
  // An empty string means the snapshot is fine. The preferences are looked at only when the record
  // passes, so one problem is reported at a time.
  std::string error = RecordRules::Check(snapshot.record);
  return error.empty() ? CheckPrefs(snapshot.prefs) : error;
}

std::optional<std::string> ProgressCode::Encode(const ProgressSnapshot& snapshot,
                                                std::string* detail) {
  std::string error = Check(snapshot);
  if (error.empty()) {
    Json payload = Json::object();
    payload["record"] = ToJson(snapshot.record);
    payload["prefs"] = PrefsToJson(snapshot.prefs);
    // With the replace handler a text that is not valid UTF-8 gets replacement characters; the
    // default handler would throw from dump().
    std::string code = Seal(payload.dump(-1, ' ', false, Json::error_handler_t::replace));
    if (code.size() <= kMaxLength) return code;
    error = "the code would be " + std::to_string(code.size()) + " characters long";
  }
  // `detail` may be null, and it is left untouched on success.
  if (detail) *detail = error;
  return std::nullopt;
}

ProgressCode::Decoded ProgressCode::Decode(std::string_view text) {
  // Bounded before anything else: a pasted novel is refused without being copied.
  if (text.size() > 2 * kMaxLength)
    return Fail(ProgressError::TooLong, std::to_string(text.size()) + " characters");
  std::string code;
  code.reserve(text.size());
  // Spaces and line breaks that a message or mail put into the code are dropped wherever they
  // stand. That is why the first limit is twice kMaxLength, while the exact one is applied to what
  // remains.
  for (char c : text)
    if (!IsSpace(c)) code.push_back(c);
  if (code.empty()) return Fail(ProgressError::Empty, "no text");
  if (code.size() > kMaxLength)
    return Fail(ProgressError::TooLong, std::to_string(code.size()) + " characters");

  // "ZD" <version digits> "."
  const std::string_view prefix(kPrefix);
  if (code.compare(0, prefix.size(), prefix) != 0)
    return Fail(ProgressError::NotACode, "no \"" + std::string(kPrefix) + "\" in front");
  size_t at = prefix.size();
  std::string version;
  // At most nine digits are taken. With a tenth the loop stops on a digit where "." is expected,
  // and the text counts as no code at all.
  while (at < code.size() && code[at] >= '0' && code[at] <= '9' && version.size() < 9)
    version.push_back(code[at++]);
  if (version.empty() || at >= code.size() || code[at] != '.')
    return Fail(ProgressError::NotACode, "no version after \"" + std::string(kPrefix) + "\"");
  // Compared as text, so a version written with a leading zero is a different one.
  if (version != std::to_string(kVersion))
    return Fail(ProgressError::OtherVersion, "version " + version);
  // A view into `code`, which must not change while `rest` is in use.
  const std::string_view rest = std::string_view(code).substr(at + 1);

  // Neither base64url nor hex contains a dot, so a good code has just one here. Any further dot
  // ends up in the payload part, where the decoder refuses it.
  const size_t dot = rest.rfind('.');
  if (dot == std::string_view::npos) return Fail(ProgressError::Damaged, "no check");
  std::optional<uint32_t> check = ParseHex8(rest.substr(dot + 1));
  if (!check) return Fail(ProgressError::Damaged, "the check is not 8 hex digits");
  std::optional<std::string> payload = Base64UrlDecode(rest.substr(0, dot));
  if (!payload) return Fail(ProgressError::Damaged, "the text is not base64url");
  // Compared before parsing, so a mistyped or cut code is reported as Damaged and not as bad
  // content.
  if (Crc32(*payload) != *check) return Fail(ProgressError::Damaged, "the check does not match");

  // Without exceptions the parser returns a discarded value on bad JSON, which the next line
  // tests.
  Json doc = Json::parse(*payload, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return Fail(ProgressError::BadContent, "the content is not JSON");
  if (!doc.is_object()) return Fail(ProgressError::BadContent, "the content is not an object");
  auto record = doc.find("record");
  auto prefs = doc.find("prefs");
  if (record == doc.end() || prefs == doc.end())
    return Fail(ProgressError::BadContent, "no record or no preferences");
  // Shapes are checked before the conversions below, which read the values by type.
  std::string error = CheckRecordShape(*record);
  if (error.empty()) error = CheckPrefsShape(*prefs);
  if (!error.empty()) return Fail(ProgressError::BadContent, error);

  ProgressSnapshot snapshot;
  snapshot.record = RecordFromJson(*record);
  snapshot.prefs = PrefsFromJson(*prefs);
  // The shape says nothing about ranges and sizes; this applies the same limits as Encode.
  error = Check(snapshot);
  if (!error.empty()) return Fail(ProgressError::BadContent, error);
  Decoded out;
  out.snapshot = std::move(snapshot);
  return out;
}

// The returned texts are literals, so the caller frees nothing. The switch has no default, which
// lets a compiler warn when a new error has no text; the last return serves values outside the
// enum.
const char* ProgressCode::Message(ProgressError error) {
  switch (error) {
    case ProgressError::None:
      return "";
    case ProgressError::Empty:
      return "Paste a progress code first";
    case ProgressError::TooLong:
      return "This text is too long to be a progress code";
    case ProgressError::NotACode:
      return "This is not a progress code";
    case ProgressError::OtherVersion:
      return "This progress code is from another version of the game";
    case ProgressError::Damaged:
      return "This progress code is damaged or incomplete";
    case ProgressError::BadContent:
      return "This progress code holds no progress the game can load";
    case ProgressError::WriteFailed:
      return "The progress could not be saved; nothing was changed";
  }
  return "";
}

}  // namespace game
