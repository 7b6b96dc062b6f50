/*
 * Turns what the game-server processes share into Redis commands: keys with a lifetime, waiting
 * queues handled by Lua scripts, and JSON as the stored form. Connect yields an object that can
 * already run commands; Start adds the subscription and the heartbeat thread, and Stop takes both
 * away again. The heartbeat key is what the rest leans on: the queue scripts and PresenceOf look
 * at it to leave out entries whose process has gone. Stored JSON is parsed without exceptions, and
 * what lacks the expected shape is passed over.
 */
#include "server/cluster/cluster.h"

#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>

#include "engine/log.h"
#include "server/cluster/redis_client.h"

namespace server::cluster {
namespace {

constexpr std::string_view kTag = "cluster";
const std::string kPrefix = "carrom:";

// The Lua scripts below spell this key out as 'carrom:process:' themselves, so a change of the
// prefix or of this form has to be made there too, or they would take live waiters for dead.
std::string ProcessKey(const std::string& id) {
  return kPrefix + "process:" + id;
}
std::string Channel(const std::string& id) {
  return kPrefix + "to:" + id;
}
std::string RoomKey(const std::string& id) {
  return kPrefix + "room:" + id;
}
std::string SeatKey(const std::string& id) {
  return kPrefix + "seat:" + id;
}
std::string PresenceKey(const std::string& fbId) {
  return kPrefix + "presence:" + fbId;
}

// Twelve hex digits carry 4 bits each, 48 in all, so two processes are very unlikely to draw the
// same id and with it the same key and channel.
std::string NewProcessId() {
  std::random_device random;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 12; ++i) id += kHex[random() % 16];
  return id;
}

// Takes up to ARGV[2] live waiters from the head of the queue KEYS[1]; when there are that
// many the room is complete and they are returned; otherwise they go back in front and
// ARGV[1] joins the end. A waiter whose process has stopped beating is dropped.
constexpr const char* kEnqueueScript = R"lua(
local need = tonumber(ARGV[2])
local taken = {}
while #taken < need do
  local e = redis.call('LPOP', KEYS[1])
  if not e then break end
  local ok, w = pcall(cjson.decode, e)
  if ok and type(w) == 'table' and w['process'] and
     redis.call('EXISTS', 'carrom:process:' .. w['process']) == 1 then
    table.insert(taken, e)
  end
end
if #taken == need then return taken end
for i = #taken, 1, -1 do redis.call('LPUSH', KEYS[1], taken[i]) end
redis.call('RPUSH', KEYS[1], ARGV[1])
redis.call('EXPIRE', KEYS[1], ARGV[3])
return {}
)lua";

// When ARGV[1] still waits in KEYS[1], the whole queue is taken (it holds less than a
// room) and its live waiters returned; otherwise nil.
constexpr const char* kTakeScript = R"lua(
local all = redis.call('LRANGE', KEYS[1], 0, -1)
local found = false
for _, e in ipairs(all) do if e == ARGV[1] then found = true end end
if not found then return false end
redis.call('DEL', KEYS[1])
local live = {}
for _, e in ipairs(all) do
  local ok, w = pcall(cjson.decode, e)
  if e == ARGV[1] or (ok and type(w) == 'table' and w['process'] and
     redis.call('EXISTS', 'carrom:process:' .. w['process']) == 1) then
    table.insert(live, e)
  end
end
return live
)lua";

// With exceptions off, a bad text parses to a discarded value, which is not an object and is left
// out. A nil or error reply has no elements and so gives an empty list.
std::vector<nlohmann::json> ParseEntries(const RedisReply& reply) {
  std::vector<nlohmann::json> out;
  for (const RedisReply& e : reply.elements) {
    nlohmann::json entry = nlohmann::json::parse(e.text, nullptr, false);
    if (entry.is_object()) out.push_back(std::move(entry));
  }
  return out;
}

}  // namespace

// Members are destroyed in reverse order, so `thread` would go last, after the mutex and the
// condition variable it waits on. Stop therefore joins it before the Beater is destroyed.
struct Cluster::Beater {
  std::jthread thread;
  std::mutex mutex;
  std::condition_variable_any wake;
};

Cluster::Cluster(ClusterSettings settings, std::unique_ptr<RedisClient> redis, std::string id)
    : settings_(std::move(settings)), redis_(std::move(redis)), id_(std::move(id)) {}

std::unique_ptr<Cluster> Cluster::Connect(const ClusterSettings& settings, std::string& error) {
  RedisAddress address;
  if (!ParseRedisUrl(settings.url, address, error)) return nullptr;
  std::unique_ptr<RedisClient> redis = RedisClient::Connect(address, error);
  if (!redis) return nullptr;
  return std::unique_ptr<Cluster>(new Cluster(settings, std::move(redis), NewProcessId()));
}

Cluster::~Cluster() {
  Stop();
}

// The order matters: the subscriber ends first, then the heartbeat is joined, and only then is the
// key deleted, since a beat still under way would write it again. Without a Beater (Start not
// called, or already stopped) nothing is left to take back.
void Cluster::Stop() {
  redis_->StopSubscriber();
  if (!beater_) return;
  beater_->thread.request_stop();
  beater_->wake.notify_all();
  if (beater_->thread.joinable()) beater_->thread.join();
  beater_.reset();
  redis_->Command({"DEL", ProcessKey(id_)});
  redis_->Command({"SREM", kPrefix + "processes", id_});
  engine::log::Info(kTag, "process {} left the cluster", id_);
}

std::string Cluster::Describe() const {
  RedisAddress address;
  std::string error;
  // The result can be ignored: Connect has parsed the same URL with success before this object
  // existed.
  ParseRedisUrl(settings_.url, address, error);
  return address.Describe();
}

void Cluster::Start(std::function<void(const std::string&, const nlohmann::json&)> onMessage,
                    std::function<nlohmann::json()> describe) {
  // Set before the heartbeat thread starts, because that thread calls it with no lock of its own.
  // It may be empty; "{}" is stored then.
  describe_ = std::move(describe);
  // Subscribing comes before the first heartbeat, so that a process which sees this one alive can
  // already reach it on its channel.
  redis_->Subscribe({Channel(id_)}, [onMessage = std::move(onMessage)](const std::string&,
                                                                      const std::string& payload) {
    nlohmann::json message = nlohmann::json::parse(payload, nullptr, false);
    if (!message.is_object() || !message.contains("from") || !message["from"].is_string()) {
      engine::log::Warning(kTag, "a message that is not one of ours dropped ({} bytes)",
                           payload.size());
      return;
    }
    const std::string from = message["from"];
    onMessage(from, message);
  });
  // The first beat before returning: from now on the others may seat players here.
  redis_->Command({"SET", ProcessKey(id_), describe_ ? describe_().dump() : "{}", "PX",
                   std::to_string(settings_.deadAfter.count())});
  redis_->Command({"SADD", kPrefix + "processes", id_});
  // The Beater must be in place before its thread starts, as Beat locks beater_->mutex right away.
  beater_ = std::make_unique<Beater>();
  beater_->thread = std::jthread([this](std::stop_token stop) { Beat(stop); });
  engine::log::Info(kTag, "process {} joined the cluster on {}", id_, Describe());
}

// The mutex guards no data; the condition variable needs it for a sleep that a stop request can
// cut short. The predicate is constantly false, so a wait ends only by the heartbeat time or by
// the stop, which is then checked before another beat is written.
void Cluster::Beat(std::stop_token stop) {
  bool failing = false;
  std::unique_lock lock(beater_->mutex);
  while (!stop.stop_requested()) {
    beater_->wake.wait_for(lock, stop, settings_.heartbeat, [] { return false; });
    if (stop.stop_requested()) break;
    // Each beat renews the key's whole lifetime. With the defaults, a beat each 500 ms against an
    // expiry of 3000 ms, a few lost beats in a row do not make the process look dead.
    RedisReply reply = redis_->Command({"SET", ProcessKey(id_),
                                        describe_ ? describe_().dump() : "{}", "PX",
                                        std::to_string(settings_.deadAfter.count())});
    // Logged only when the state changes, so a long outage gives one warning, not two a second.
    if (!reply.ok() && !failing) {
      engine::log::Warning(kTag, "heartbeat failed: {}", reply.text);
    } else if (reply.ok() && failing) {
      engine::log::Info(kTag, "heartbeat reaches Redis again");
    }
    failing = !reply.ok();
  }
}

// The sender's id is put on a copy, replacing a "from" the caller may have set; the receiving side
// drops messages without it. True means that Redis accepted the PUBLISH, not that a process was
// listening.
bool Cluster::SendTo(const std::string& to, const nlohmann::json& message) {
  nlohmann::json stamped = message;
  stamped["from"] = id_;
  RedisReply reply = redis_->Command({"PUBLISH", Channel(to), stamped.dump()});
  if (!reply.ok()) {
    engine::log::Warning(kTag, "no message to process {}: {}", to, reply.text);
    return false;
  }
  return true;
}

bool Cluster::IsAlive(const std::string& process) {
  // Answered without Redis, so it holds before Start and after Stop as well, when no heartbeat key
  // exists.
  if (process == id_) return true;
  RedisReply reply = redis_->Command({"EXISTS", ProcessKey(process)});
  // Redis out of reach says nothing of the other process: it counts as alive.
  return !reply.ok() || reply.integer == 1;
}

bool Cluster::Healthy() {
  return redis_->Command({"PING"}).ok();
}

// The script runs as one step in Redis, so two processes cannot take the same waiter. With
// `others` 3 and live waiters a, b, c queued, they come back and `entry` is not stored. With only
// a and b live, the queue becomes a, b, entry and the list returned is empty, which differs from
// the null of a failure.
std::optional<std::vector<nlohmann::json>> Cluster::Enqueue(const std::string& queue,
                                                            const std::string& entry, int others) {
  RedisReply reply =
      redis_->Command({"EVAL", kEnqueueScript, "1", kPrefix + "queue:" + queue, entry,
                       std::to_string(others), std::to_string(settings_.recordLifetime.count())});
  if (!reply.ok()) {
    engine::log::Warning(kTag, "queue {}: no join: {}", queue, reply.text);
    return std::nullopt;
  }
  return ParseEntries(reply);
}

std::vector<nlohmann::json> Cluster::TakeQueueWith(const std::string& queue,
                                                   const std::string& entry) {
  RedisReply reply = redis_->Command({"EVAL", kTakeScript, "1", kPrefix + "queue:" + queue, entry});
  if (!reply.ok()) engine::log::Warning(kTag, "queue {}: not taken: {}", queue, reply.text);
  return ParseEntries(reply);
}

// LREM compares whole strings, so `entry` must be byte for byte what Enqueue was given; the same
// object with its keys in another order would not match. The count 0 removes every equal element.
void Cluster::Dequeue(const std::string& queue, const std::string& entry) {
  redis_->Command({"LREM", kPrefix + "queue:" + queue, "0", entry});
}

void Cluster::RecordRoom(const std::string& roomId, const nlohmann::json& record,
                         const std::vector<std::string>& seatIds) {
  const std::string lifetime = std::to_string(settings_.recordLifetime.count());
  // The room goes in before its seats, so a seat key found by RoomOfSeat does not point to a
  // record still to be written.
  redis_->Command({"SET", RoomKey(roomId), record.dump(), "EX", lifetime});
  for (const std::string& seat : seatIds)
    redis_->Command({"SET", SeatKey(seat), roomId, "EX", lifetime});
}

void Cluster::MoveSeat(const std::string& oldId, const std::string& newId,
                       const std::string& roomId) {
  redis_->Command({"DEL", SeatKey(oldId)});
  redis_->Command(
      {"SET", SeatKey(newId), roomId, "EX", std::to_string(settings_.recordLifetime.count())});
}

void Cluster::ForgetRoom(const std::string& roomId, const std::vector<std::string>& seatIds) {
  redis_->Command({"DEL", RoomKey(roomId)});
  for (const std::string& seat : seatIds) redis_->Command({"DEL", SeatKey(seat)});
}

// Two steps: the seat key gives the room id, the room key its record. A missing key answers nil,
// not a string, so a seat whose room has been forgotten or has expired gives no result.
std::optional<nlohmann::json> Cluster::RoomOfSeat(const std::string& seatId) {
  RedisReply room = redis_->Command({"GET", SeatKey(seatId)});
  if (room.kind != RedisReply::Kind::kString) return std::nullopt;
  RedisReply record = redis_->Command({"GET", RoomKey(room.text)});
  if (record.kind != RedisReply::Kind::kString) return std::nullopt;
  nlohmann::json parsed = nlohmann::json::parse(record.text, nullptr, false);
  if (!parsed.is_object() || !parsed.contains("owner") || !parsed["owner"].is_string())
    return std::nullopt;
  // The id is only in the key, so it is added to the record for the caller.
  parsed["id"] = room.text;
  return parsed;
}

std::optional<std::string> Cluster::OwnerOfRoom(const std::string& roomId) {
  RedisReply record = redis_->Command({"GET", RoomKey(roomId)});
  if (record.kind != RedisReply::Kind::kString) return std::nullopt;
  nlohmann::json parsed = nlohmann::json::parse(record.text, nullptr, false);
  if (!parsed.is_object() || !parsed.contains("owner") || !parsed["owner"].is_string())
    return std::nullopt;
  return parsed["owner"].get<std::string>();
}

// Writing the same field again replaces the entry. EXPIRE applies to the whole hash, so one
// connection's write renews the lifetime of the player's other entries too.
void Cluster::PutPresence(const std::string& fbId, const std::string& field,
                          const nlohmann::json& entry) {
  nlohmann::json stamped = entry;
  stamped["process"] = id_;
  redis_->Command({"HSET", PresenceKey(fbId), field, stamped.dump()});
  redis_->Command({"EXPIRE", PresenceKey(fbId), std::to_string(settings_.recordLifetime.count())});
}

void Cluster::DropPresence(const std::string& fbId, const std::string& field) {
  redis_->Command({"HDEL", PresenceKey(fbId), field});
}

std::vector<nlohmann::json> Cluster::PresenceOf(const std::string& fbId) {
  std::vector<nlohmann::json> online;
  RedisReply reply = redis_->Command({"HGETALL", PresenceKey(fbId)});
  // HGETALL answers field and value in turn, so values sit at 1, 3, 5 and the field of value i at
  // i - 1. An error reply has no elements, and the loop does not run.
  for (std::size_t i = 1; i < reply.elements.size(); i += 2) {
    nlohmann::json entry = nlohmann::json::parse(reply.elements[i].text, nullptr, false);
    if (!entry.is_object() || !entry.contains("process") || !entry["process"].is_string()) continue;
    // A process that died leaves its entries behind; they go when they are met.
    if (!IsAlive(entry["process"])) {
      redis_->Command({"HDEL", PresenceKey(fbId), reply.elements[i - 1].text});
      continue;
    }
    online.push_back(std::move(entry));
  }
  return online;
}

}  // namespace server::cluster
