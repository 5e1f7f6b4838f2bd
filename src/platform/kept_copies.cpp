/*
 * Keeps time-stamped copies of a file beside it and limits their number. Keep reads the source,
 * removes the oldest copies that List finds, then writes the content under a new name. The file
 * names are the only record of age, so the naming in Keep and the parsing in Order must change
 * together.
 */
#include "platform/kept_copies.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/log.h"

namespace zd {

namespace fs = std::filesystem;

namespace {

std::string Prefix(const fs::path& file, std::string_view tag) {
  return file.filename().string() + "." + std::string(tag) + "-";
}

// "YYYYMMDD-HHMMSS" then an optional "-n": sorting by (stamp, n) is oldest first.
std::pair<std::string, int> Order(const std::string& rest) {
  std::string stamp = rest.substr(0, 15);
  int n = 1;
  // The number is compared as an int, so "-10" comes after "-2"; a name without a suffix counts as
  // 1.
  if (rest.size() > 16 && rest[15] == '-') n = std::atoi(rest.c_str() + 16);
  return {stamp, n};
}

}  // namespace

std::vector<fs::path> KeptCopies::List(const fs::path& file, std::string_view tag) {
  std::vector<fs::path> out;
  const std::string prefix = Prefix(file, tag);
  std::error_code ec;
  fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  // With the error code form, a missing folder yields an empty list instead of an exception.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0)
      out.push_back(it->path());
  }
  std::sort(out.begin(), out.end(), [&](const fs::path& a, const fs::path& b) {
    return Order(a.filename().string().substr(prefix.size())) <
           Order(b.filename().string().substr(prefix.size()));
  });
  return out;
}

fs::path KeptCopies::Keep(const fs::path& file, std::string_view tag, DateTime when) {
  // Read before anything is removed, so an unreadable file costs no older copy.
  std::optional<std::string> content = ReadFile(file);
  if (!content) {
    Log::Error("cannot keep a copy of " + file.string() + ": it cannot be read");
    return {};
  }
  std::vector<fs::path> existing = List(file, tag);
  // Leaves room for one more: with 5 copies only the first goes, with 7 the first three go and 4
  // stay.
  for (size_t i = 0; i + kMaxCopiesPerFile <= existing.size(); ++i) {
    std::error_code ec;
    fs::remove(existing[i], ec);
    if (ec) {
      Log::Error("cannot remove the old copy " + existing[i].string() + ": " + ec.message());
      return {};
    }
    Log::Info("removed the oldest kept copy " + existing[i].string());
  }

  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", when.Year(), when.Month(),
                when.Day(), when.Hour(), when.Minute(), when.Second());
  const std::string base = Prefix(file, tag) + stamp;
  // After the copies left in the same second, so the name order stays the age order.
  int first = 1;
  // If the plain name was removed and "-2" to "-5" remain, this gives 6; reusing the plain name
  // would make the newest copy sort as the oldest.
  for (const fs::path& p : List(file, tag)) {
    auto [pStamp, n] = Order(p.filename().string().substr(Prefix(file, tag).size()));
    if (pStamp == stamp) first = std::max(first, n + 1);
  }
  for (int n = first; n < 10000; ++n) {
    fs::path target = file.parent_path() / (n == 1 ? base : base + "-" + std::to_string(n));
    std::error_code ec;
    // Links are not followed, so a dangling link also counts as a taken name.
    fs::file_status status = fs::symlink_status(target, ec);
    if (fs::exists(status)) continue;
    if (status.type() != fs::file_type::not_found) break;  // cannot tell: do not risk it
    if (!WriteFileAtomic(target, *content)) return {};
    Log::Error("kept a copy of " + file.string() + " as " + target.string());
    return target;
  }
  Log::Error("cannot keep a copy of " + file.string() + ": no free name");
  return {};
}

}  // namespace zd
