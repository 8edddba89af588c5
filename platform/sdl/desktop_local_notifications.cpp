// The schedule file and the firing of due notifications.
#include "platform/sdl/desktop_local_notifications.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "platform/core/log.h"
#include "platform/store/files.h"

namespace tinto {
namespace {

constexpr std::string_view kHeader = "tinto notifications 1";
constexpr uint64_t kMaxFileBytes = 1024 * 1024;

// A raw tab separates fields and a raw newline ends a line, so neither may appear inside a text;
// the backslash is escaped as well so Unescape can undo it exactly.
void AppendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out.push_back(c);
    }
  }
}

// Fails on a lone backslash at the end and on an escape AppendEscaped does not write; out may then
// hold part of the text.
bool Unescape(std::string_view field, std::string& out) {
  out.clear();
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      out.push_back(field[i]);
      continue;
    }
    if (++i == field.size()) return false;
    switch (field[i]) {
      case '\\': out.push_back('\\'); break;
      case 't': out.push_back('\t'); break;
      case 'n': out.push_back('\n'); break;
      case 'r': out.push_back('\r'); break;
      default: return false;
    }
  }
  return true;
}

// Yields at least one field, so f[0] exists for any line, and keeps empty ones: "a", tab, tab, "b"
// gives three. The views point into the text of the line, which must outlive them.
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const size_t tab = line.find('\t');
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

template <typename Int>
bool ParseInt(std::string_view text, Int& value) {
  // The whole text must be one number: "12x", " 5", an empty field or a value too large for Int
  // fails.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

std::string FormatTime(const LocalDateTime& t) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                t.hour, t.minute, t.second);
  return buffer;
}

// "2026-01-31 18:00:00"; checks every field's range.
bool ParseTime(std::string_view text, LocalDateTime& t) {
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':') {
    return false;
  }
  if (!ParseInt(text.substr(0, 4), t.year) || !ParseInt(text.substr(5, 2), t.month) ||
      !ParseInt(text.substr(8, 2), t.day) || !ParseInt(text.substr(11, 2), t.hour) ||
      !ParseInt(text.substr(14, 2), t.minute) || !ParseInt(text.substr(17, 2), t.second)) {
    return false;
  }
  if (t.year < LocalDateTime::kEarliestYear || t.year > LocalDateTime::kLatestYear || t.month < 1 ||
      t.month > 12 || t.day < 1 || t.day > t.DaysInMonth() || t.hour > 23 || t.minute > 59 || t.second > 59) {
    return false;
  }
  t = LocalDateTime::FromEpochMilliseconds(t.ToEpochMilliseconds());
  return true;
}

// The next time a repeating notification fires after nowMs.
int64_t NextRepeat(int64_t fireMs, int64_t periodMs, int64_t nowMs) {
  if (fireMs > nowMs) return fireMs;
  // Whole periods are added until the time lies strictly after now. With fireMs 1000, periodMs 500
  // and nowMs 2200: 1200 / 500 + 1 = 3, so 2500; at nowMs 2000 it is 3 again, so 2500 and not
  // 2000. periodMs must be above zero.
  return fireMs + ((nowMs - fireMs) / periodMs + 1) * periodMs;
}

}  // namespace

DesktopLocalNotifications::DesktopLocalNotifications(const Clock& clock,
                                                     std::filesystem::path scheduleFile)
    : clock_(clock), file_(std::move(scheduleFile)) {
  Load();
}

DesktopLocalNotifications::~DesktopLocalNotifications() { Flush(); }

int64_t DesktopLocalNotifications::NowMs() const { return clock_.LocalNow().ToEpochMilliseconds(); }

void DesktopLocalNotifications::RegisterChannel(const NotificationChannel& channel) {
  // Registering an identical channel again leaves the file alone. Channels have no fire time, so a
  // change sets dirty_ without recomputing nextDueMs_.
  auto it = channels_.find(channel.id);
  if (it != channels_.end() && it->second.name == channel.name &&
      it->second.description == channel.description && it->second.importance == channel.importance) {
    return;
  }
  channels_[channel.id] = channel;
  dirty_ = true;
}

void DesktopLocalNotifications::Schedule(const Notification& notification) {
  Notification stored = notification;
  // Kept in calendar form, so "day 32" of a month reads as the right date in the file.
  stored.fireTime = LocalDateTime::FromEpochMilliseconds(notification.fireTime.ToEpochMilliseconds());
  stored.repeatSeconds = std::max(0, notification.repeatSeconds);
  // An id names one pending notification; scheduling it again replaces the earlier one.
  pending_[stored.id] = std::move(stored);
  Changed();
}

void DesktopLocalNotifications::Cancel(int id) {
  if (pending_.erase(id) > 0) Changed();
}

void DesktopLocalNotifications::CancelAll() {
  if (pending_.empty()) return;
  pending_.clear();
  Changed();
}

// Must follow each change to pending_, or Pump would compare against an outdated time. An empty
// schedule gives INT64_MAX, which Pump takes as nothing to wait for.
void DesktopLocalNotifications::Changed() {
  dirty_ = true;
  nextDueMs_ = INT64_MAX;
  for (const auto& [id, n] : pending_) nextDueMs_ = std::min(nextDueMs_, n.fireTime.ToEpochMilliseconds());
}

void DesktopLocalNotifications::Pump() {
  const int64_t now = nextDueMs_ == INT64_MAX ? 0 : NowMs();
  if (nextDueMs_ != INT64_MAX && now >= nextDueMs_) {
    due_.clear();
    for (auto it = pending_.begin(); it != pending_.end();) {
      Notification& n = it->second;
      const int64_t fire = n.fireTime.ToEpochMilliseconds();
      if (fire > now) {
        ++it;
        continue;
      }
      // The copy is taken before the fire time moves on, so the sort and onShow see the time that
      // came due.
      due_.push_back(n);
      if (n.repeatSeconds > 0) {
        // Missed periods collapse into one: an hourly reminder first looked at three and a half
        // hours late is shown once and moves to the next full period ahead.
        n.fireTime = LocalDateTime::FromEpochMilliseconds(
            NextRepeat(fire, int64_t(n.repeatSeconds) * 1000, now));
        ++it;
      } else {
        it = pending_.erase(it);
      }
    }
    Changed();
    // Oldest first; the schedule is settled before any is shown, because a
    // callback may schedule or cancel.
    std::stable_sort(due_.begin(), due_.end(), [](const Notification& x, const Notification& y) {
      return x.fireTime.ToEpochMilliseconds() < y.fireTime.ToEpochMilliseconds();
    });
    // A callback may change pending_ freely, as due_ holds separate copies; it must not call Pump,
    // which clears due_ while this loop walks it.
    for (const Notification& n : due_) {
      Log::Info("notification ", n.id, " (", n.channelId, "): ", n.title, " ", n.text);
      if (onShow) onShow(n);
    }
  }
  // Comes last so changes made by the callbacks go into the same write.
  if (dirty_) Flush();
}

bool DesktopLocalNotifications::Flush() {
  if (!dirty_) return true;
  dirty_ = false;
  // A failed write is logged once; the next change tries again.
  if (FileStatus written = WriteFileAtomic(file_, Serialize()); !written) {
    Log::Warning("notifications: cannot write the schedule: ", written.error);
    return false;
  }
  return true;
}

std::string DesktopLocalNotifications::Serialize() const {
  std::string out(kHeader);
  out.push_back('\n');
  // Both maps are walked in key order, so the same schedule gives the same bytes. The field order
  // and counts must match what Load expects: 5 for a channel, 7 for a notification.
  for (const auto& [id, c] : channels_) {
    out += "channel\t";
    AppendEscaped(out, c.id);
    out += "\t" + std::to_string(int(c.importance)) + "\t";
    AppendEscaped(out, c.name);
    out.push_back('\t');
    AppendEscaped(out, c.description);
    out.push_back('\n');
  }
  for (const auto& [id, n] : pending_) {
    out += "notification\t" + std::to_string(n.id) + "\t" + std::to_string(n.repeatSeconds) + "\t" +
           FormatTime(n.fireTime) + "\t";
    AppendEscaped(out, n.channelId);
    out.push_back('\t');
    AppendEscaped(out, n.title);
    out.push_back('\t');
    AppendEscaped(out, n.text);
    out.push_back('\n');
  }
  return out;
}

void DesktopLocalNotifications::Load() {
  const FileData data = ReadWholeFile(file_, kMaxFileBytes);
  // Moving the file away keeps its content, which the next save would otherwise replace.
  auto setAside = [this](const std::string& why) {
    std::filesystem::path aside = file_;
    aside += ".damaged";
    Log::Warning("notifications: ", file_.string(), " ", why, "; moved to ", aside.string(),
                 ", starting empty");
    if (FileStatus moved = MoveFile(file_, aside); !moved) Log::Warning("notifications: ", moved.error);
  };
  if (!data) {
    // A pipe or a folder in the schedule's place would refuse every save too.
    if (data.notRegular) setAside("is not a regular file");
    else if (!data.notFound) Log::Warning("notifications: cannot read the schedule: ", data.error);
    return;
  }
  std::string_view text(data.bytes);
  const size_t headerEnd = text.find('\n');
  // Without a newline headerEnd is npos and the whole text is compared, so a file of just the
  // header counts as an empty schedule.
  if (text.substr(0, headerEnd) != kHeader) {
    setAside("is not a schedule file");
    return;
  }
  text = headerEnd == std::string_view::npos ? std::string_view() : text.substr(headerEnd + 1);

  const int64_t now = NowMs();
  int damaged = 0;
  int missed = 0;
  std::string field;
  for (int lineNumber = 2; !text.empty(); ++lineNumber) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty()) continue;
    const std::vector<std::string_view> f = SplitTabs(line);
    bool ok = false;
    if (f[0] == "channel" && f.size() == 5) {
      NotificationChannel c;
      int importance = 0;
      // The range is checked before the number becomes a NotificationImportance; the chain stops
      // at the first field that fails.
      ok = Unescape(f[1], c.id) && !c.id.empty() && ParseInt(f[2], importance) && importance >= 0 &&
           importance <= int(NotificationImportance::High) && Unescape(f[3], c.name) &&
           Unescape(f[4], c.description);
      if (ok) {
        c.importance = NotificationImportance(importance);
        channels_[c.id] = std::move(c);
      }
    } else if (f[0] == "notification" && f.size() == 7) {
      Notification n;
      ok = ParseInt(f[1], n.id) && ParseInt(f[2], n.repeatSeconds) && n.repeatSeconds >= 0 &&
           ParseTime(f[3], n.fireTime) && Unescape(f[4], n.channelId) && Unescape(f[5], n.title) &&
           Unescape(f[6], n.text);
      if (ok) {
        const int64_t fire = n.fireTime.ToEpochMilliseconds();
        // A one-time reminder in the past is dropped. A repeating one moves on: due daily at 18:00
        // and read at 09:00 the next day, it is set to 18:00 that day. Both count as missed.
        if (fire <= now && n.repeatSeconds == 0) {
          ++missed;
        } else {
          if (fire <= now) {
            n.fireTime = LocalDateTime::FromEpochMilliseconds(
                NextRepeat(fire, int64_t(n.repeatSeconds) * 1000, now));
            ++missed;
          }
          pending_[n.id] = std::move(n);
        }
      }
    }
    if (!ok) {
      ++damaged;
      Log::Warning("notifications: ", file_.string(), " line ", lineNumber, " is damaged; skipped");
    }
  }
  if (missed > 0) Log::Info("notifications: ", missed, " came due while the game was closed");
  // Needed for nextDueMs_. It also sets dirty_, so the assignment below must come after it, or
  // each start would rewrite the file.
  Changed();
  // Nothing changed unless lines were dropped; then the file is cleaned on the next write.
  dirty_ = damaged > 0 || missed > 0;
}

}  // namespace tinto
