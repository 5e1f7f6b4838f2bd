/*
 * Keeps channels and scheduled notifications in two in-memory lists backed by one JSON file, and
 * hands over those that have come due. The constructor loads the file; a change made through the
 * public methods goes through Save, which writes both lists and the next id in full. AttachTo has
 * the engine run Tick once a frame; Tick splits off what is due, saves the shortened or
 * rescheduled list, then passes each due copy to Deliver, which feeds the banner and the listener.
 * alive_ is the token by which the frame hook and the delivery loop notice that the service has
 * gone.
 */
#include "backends/local/local_notification_service.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "backends/local/local_notification_banner.h"
#include "backends/local/local_service_pump.h"
#include "platform/atomic_file.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace zd {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

constexpr int kFileVersion = 1;
// Shorter repeats would fire every frame; whole seconds are all the file keeps anyway.
constexpr double kMinRepeatSeconds = 1;

double SaneRepeat(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return 0;
  return std::max(seconds, kMinRepeatSeconds);
}

// [SECTION] file form

Json ToJson(const NotificationChannel& c) {
  Json j;
  j["id"] = c.id;
  j["name"] = c.name;
  j["description"] = c.description;
  j["importance"] = static_cast<int>(c.importance);
  j["canShowBadge"] = c.canShowBadge;
  j["enableLights"] = c.enableLights;
  j["enableVibration"] = c.enableVibration;
  j["canBypassDnd"] = c.canBypassDnd;
  j["lockScreenVisibility"] = static_cast<int>(c.lockScreenVisibility);
  return j;
}

// The keys must match those FromJson reads: a renamed optional key would be taken as absent and
// silently fall back to its default.
Json ToJson(const LocalNotificationService::Scheduled& s) {
  const LocalNotification& n = s.notification;
  Json j;
  j["id"] = s.id;
  j["channelId"] = s.channelId;
  j["title"] = n.title;
  j["text"] = n.text;
  j["smallIcon"] = n.smallIcon;
  j["largeIcon"] = n.largeIcon;
  j["fireTime"] = FormatIso(n.fireTime);
  j["repeatIntervalSeconds"] = n.repeatIntervalSeconds;
  j["style"] = n.style;
  j["number"] = n.number;
  j["shouldAutoCancel"] = n.shouldAutoCancel;
  j["group"] = n.group;
  j["color"] = n.color;
  return j;
}

// Optional fields keep their value when absent; a field of the wrong type fails the entry.
bool Read(const Json& j, const char* key, std::string& out) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

bool Read(const Json& j, const char* key, bool& out) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_boolean()) return false;
  out = it->get<bool>();
  return true;
}

bool Read(const Json& j, const char* key, int& out) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_number_integer()) return false;
  // Checked as unsigned first, because a huge value read as int64_t would wrap:
  // 18446744073709551615 would become -1 and pass the range test below.
  if (it->is_number_unsigned()) {
    if (it->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
  } else {
    const int64_t v = it->get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
  }
  out = static_cast<int>(it->get<int64_t>());
  return true;
}

bool Read(const Json& j, const char* key, uint32_t& out) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  // A negative or fractional number is not stored as unsigned, so it is refused here instead of
  // being wrapped or cut by the cast.
  if (!it->is_number_unsigned() || it->get<uint64_t>() > std::numeric_limits<uint32_t>::max())
    return false;
  out = static_cast<uint32_t>(it->get<uint64_t>());
  return true;
}

bool Read(const Json& j, const char* key, double& out) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_number() || !std::isfinite(it->get<double>())) return false;
  out = it->get<double>();
  return true;
}

bool FromJson(const Json& j, NotificationChannel& c) {
  // The key is tested with contains because Read accepts an absent field; a channel without an id
  // could not be matched by SendNotification.
  if (!j.is_object() || !j.contains("id") || !Read(j, "id", c.id) || c.id.empty()) return false;
  // Seeded from the channel's own defaults, so an absent field keeps them after the casts below.
  int importance = static_cast<int>(c.importance);
  int visibility = static_cast<int>(c.lockScreenVisibility);
  if (!Read(j, "name", c.name) || !Read(j, "description", c.description) ||
      !Read(j, "importance", importance) || !Read(j, "canShowBadge", c.canShowBadge) ||
      !Read(j, "enableLights", c.enableLights) || !Read(j, "enableVibration", c.enableVibration) ||
      !Read(j, "canBypassDnd", c.canBypassDnd) || !Read(j, "lockScreenVisibility", visibility))
    return false;
  // Ranges are checked while the values are still plain ints, before they become enums: 0, 2, 3
  // and 4 pass, 1 and 5 fail the entry.
  if (importance != 0 && (importance < 2 || importance > 4)) return false;
  if (visibility < -1 || visibility > 1) return false;
  c.importance = static_cast<NotificationImportance>(importance);
  c.lockScreenVisibility = static_cast<LockScreenVisibility>(visibility);
  return true;
}

bool FromJson(const Json& j, LocalNotificationService::Scheduled& s) {
  if (!j.is_object() || !j.contains("id") || !j.contains("channelId") || !j.contains("fireTime"))
    return false;
  LocalNotification& n = s.notification;
  std::string fireTime;
  // Ids start at 1, since SendNotification returns 0 for failure; a stored 0 or negative id makes
  // the entry damaged.
  if (!Read(j, "id", s.id) || s.id <= 0 || !Read(j, "channelId", s.channelId) ||
      !Read(j, "fireTime", fireTime) || !Read(j, "title", n.title) || !Read(j, "text", n.text) ||
      !Read(j, "smallIcon", n.smallIcon) || !Read(j, "largeIcon", n.largeIcon) ||
      !Read(j, "repeatIntervalSeconds", n.repeatIntervalSeconds) || !Read(j, "style", n.style) ||
      !Read(j, "number", n.number) || !Read(j, "shouldAutoCancel", n.shouldAutoCancel) ||
      !Read(j, "group", n.group) || !Read(j, "color", n.color))
    return false;
  std::optional<DateTime> when = ParseIso(fireTime);
  if (!when) return false;
  n.fireTime = *when;
  n.repeatIntervalSeconds = SaneRepeat(n.repeatIntervalSeconds);
  return true;
}

}  // namespace

// [SECTION] the schedule

LocalNotificationService::LocalNotificationService(fs::path dataFolder)
    : path_(dataFolder / kFileName) {
  // The folder has to be there before the first Save, which may come as soon as a channel is
  // registered.
  EnsureFolder(dataFolder);
  Load();
}

// Expires the token before the members are destroyed, so the hook left in the engine does nothing
// from here on.
LocalNotificationService::~LocalNotificationService() { alive_.reset(); }

LocalNotificationBanner* LocalNotificationService::banner() const { return banner_.Get(); }

void LocalNotificationService::AttachTo(Engine& engine) { PumpEachFrame(engine, alive_, this); }

void LocalNotificationService::Load() {
  std::error_code ec;
  // symlink_status does not follow links, so a link with a missing target still counts as present
  // and goes on to the read. A file that is simply absent is a normal first start and logs
  // nothing.
  if (!fs::exists(fs::symlink_status(path_, ec))) return;
  std::optional<std::string> text = ReadFile(path_);
  Json doc;
  // With exceptions off, a syntax error yields a discarded value, which the next test catches.
  if (text) doc = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (!text || doc.is_discarded() || !doc.is_object()) {
    // Logged there; the schedule starts empty.
    if (Engine::Exists())
      MoveAside(path_, "damaged", Engine::Get().clock.Now());
    else
      MoveAside(path_, "damaged");
    return;
  }
  if (auto it = doc.find("channels"); it != doc.end() && it->is_array())
    for (const Json& j : *it) {
      NotificationChannel c;
      if (!FromJson(j, c)) {
        Log::Error("notifications: a damaged channel in " + path_.string() + " was skipped");
        continue;
      }
      auto same = [&](const NotificationChannel& o) { return o.id == c.id; };
      // The first channel with a given id wins; later duplicates are dropped without a log line.
      if (std::none_of(channels_.begin(), channels_.end(), same)) channels_.push_back(c);
    }
  int maxId = 0;
  if (auto it = doc.find("notifications"); it != doc.end() && it->is_array())
    for (const Json& j : *it) {
      Scheduled s;
      auto same = [&](const Scheduled& o) { return o.id == s.id; };
      // FromJson runs first and fills s.id, which the duplicate test then compares through its
      // reference to s. Ids must be unique because CancelNotification removes one match.
      if (!FromJson(j, s) || std::any_of(scheduled_.begin(), scheduled_.end(), same)) {
        Log::Error("notifications: a damaged notification in " + path_.string() + " was skipped");
        continue;
      }
      maxId = std::max(maxId, s.id);
      scheduled_.push_back(std::move(s));
    }
  int next = 1;
  if (!Read(doc, "nextId", next) || next <= 0) next = 1;
  // The stored counter is not relied on alone: with nextId 3 and a highest loaded id of 7, the
  // next is 8. At the largest int, adding 1 would overflow, so counting restarts at 1 and NextId
  // steps over ids in use.
  nextId_ = maxId == std::numeric_limits<int>::max() ? 1 : std::max(next, maxId + 1);
}

bool LocalNotificationService::Save() {
  Json doc;
  doc["version"] = kFileVersion;
  doc["nextId"] = nextId_;
  doc["channels"] = Json::array();
  for (const NotificationChannel& c : channels_) doc["channels"].push_back(ToJson(c));
  doc["notifications"] = Json::array();
  for (const Scheduled& s : scheduled_) doc["notifications"].push_back(ToJson(s));
  // The replace handler swaps invalid UTF-8 in titles or texts for a replacement character; the
  // default handler would throw.
  const std::string text = doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  if (!WriteFileAtomic(path_, text)) return false;  // logged; kept in memory
  // Called through a copy, so a listener may reassign onWrite while it runs.
  auto fn = onWrite;
  if (fn) fn();
  return true;
}

// Hands out the counter and moves it on, wrapping from the largest int to 1. The loop matters
// after a wrap: if 1 and 2 are still scheduled, it skips them and returns 3.
int LocalNotificationService::NextId() {
  for (;;) {
    const int id = nextId_;
    nextId_ = nextId_ == std::numeric_limits<int>::max() ? 1 : nextId_ + 1;
    auto same = [id](const Scheduled& s) { return s.id == id; };
    if (std::none_of(scheduled_.begin(), scheduled_.end(), same)) return id;
  }
}

void LocalNotificationService::RegisterChannel(const NotificationChannel& channel) {
  if (channel.id.empty()) {
    Log::Error("notifications: a channel needs an id");
    return;
  }
  for (NotificationChannel& c : channels_)
    if (c.id == channel.id) {
      // Comparing the file forms covers exactly the fields that are saved, so equal forms mean the
      // write would change nothing for this channel.
      if (ToJson(c) == ToJson(channel)) return;  // registered at every start: no write
      c = channel;
      Save();
      return;
    }
  channels_.push_back(channel);
  Save();
}

// Returns the new id, or 0 when the channel is not registered. A fire time already past is
// accepted and comes due at the next Tick.
int LocalNotificationService::SendNotification(const LocalNotification& notification,
                                               std::string_view channelId) {
  auto known = [&](const NotificationChannel& c) { return c.id == channelId; };
  if (std::none_of(channels_.begin(), channels_.end(), known)) {
    Log::Error("notifications: no channel \"" + std::string(channelId) + "\"");
    return 0;
  }
  Scheduled s;
  s.id = NextId();
  s.channelId = std::string(channelId);
  s.notification = notification;
  // Rounded to what the file can hold, so the entry in memory equals the one a restart would load.
  s.notification.fireTime = notification.fireTime.WholeSeconds();
  s.notification.repeatIntervalSeconds = SaneRepeat(notification.repeatIntervalSeconds);
  scheduled_.push_back(std::move(s));
  Save();
  return scheduled_.back().id;
}

void LocalNotificationService::CancelNotification(int id) {
  auto it = std::find_if(scheduled_.begin(), scheduled_.end(),
                         [id](const Scheduled& s) { return s.id == id; });
  if (it == scheduled_.end()) return;
  scheduled_.erase(it);
  Save();
}

void LocalNotificationService::CancelAllNotifications() {
  if (scheduled_.empty()) return;
  scheduled_.clear();
  Save();
}

// [SECTION] delivery

void LocalNotificationService::Tick() {
  if (scheduled_.empty() || !Engine::Exists()) return;
  const DateTime now = Engine::Get().clock.Now();
  std::vector<Scheduled> due;
  for (auto it = scheduled_.begin(); it != scheduled_.end();) {
    LocalNotification& n = it->notification;
    if (n.fireTime > now) {
      ++it;
      continue;
    }
    // Copied before the fire time is moved on, so sorting and listeners see the time that was due,
    // not the next one.
    due.push_back(*it);
    if (n.repeatIntervalSeconds > 0) {
      // The next time after now: repeats missed while the game was closed are not replayed.
      const double interval = n.repeatIntervalSeconds;
      // For a fire time of 10:00:00, an interval of 60 and now at 10:02:30, floor(150 / 60) + 1 is
      // 3 steps, giving 10:03:00. The + 1 also moves past now when now falls exactly on a repeat.
      const double steps = std::floor((now - n.fireTime) / interval) + 1;
      n.fireTime = n.fireTime.AddSeconds(steps * interval).WholeSeconds();
      if (n.fireTime > now) {
        ++it;
        continue;
      }
    }
    it = scheduled_.erase(it);
  }
  if (due.empty()) return;
  // Written before it shows: a crash during delivery must not deliver it twice.
  Save();
  // Earliest first; stable, so notifications with the same fire time keep their schedule order.
  std::stable_sort(due.begin(), due.end(), [](const Scheduled& a, const Scheduled& b) {
    return a.notification.fireTime < b.notification.fireTime;
  });
  // Held weakly: a strong reference here would keep the token alive and hide that the service was
  // destroyed.
  std::weak_ptr<bool> token = alive_;
  for (const Scheduled& s : due) {
    if (!token.lock()) return;  // a delivery listener dropped the service
    Deliver(s);
  }
}

void LocalNotificationService::Deliver(const Scheduled& s) {
  const LocalNotification& n = s.notification;
  Log::Info("notification delivered: \"" + n.title + "\" " + n.text);
  LocalNotificationBanner* banner = banner_.Get();
  // A banner already being destroyed is not reused, as the text queued on it would be lost; a new
  // one is made and remembered.
  if (!banner || banner->gameObject().destroying()) {
    banner = LocalNotificationBanner::Create(Engine::Get());
    banner_ = Handle<LocalNotificationBanner>(banner);
  }
  banner->Enqueue(n.title, n.text);
  // The copy keeps the callable alive even if the listener destroys this service, and s belongs to
  // Tick's local list, so it stays valid too.
  auto fn = onDelivered;
  if (fn) fn(s);
}

}  // namespace zd
