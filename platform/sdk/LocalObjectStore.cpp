/*
 * Answers the backend's requests from three maps in memory and writes them out whole after each
 * change. LogIn hands out the session that the other requests must carry; they take the mutex,
 * check that session and then read or change the maps. Find and Count share MatchLocked, so they
 * agree on which records a user may read. A refusal is thrown as BackendError before a map is
 * touched. Methods named Locked expect the caller to hold mutex_.
 */
#include "platform/sdk/LocalObjectStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <set>

#include "platform/engine/AtomicFile.h"
#include "platform/engine/Log.h"
#include "platform/engine/RegularFile.h"
#include "platform/sdk/BackendJson.h"
#include "platform/sdk/RandomText.h"

namespace zen::sdk {

namespace {

// The classes whose records every logged-in user reads; backend.sh declares the same at the server.
const std::set<std::string> kPublicReadClasses = {"score"};

// Ten characters out of 62 give about 8.4e17 possible ids; uniqueness rests on that range, not on
// a lookup.
std::string NewObjectId() { return RandomText(10, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"); }

// Each hex digit carries 4 random bits, so 32 of them give 128; with the prefix a token is 34
// characters long.
std::string NewToken() { return "r:" + RandomHex(32); }

// The server's own answers for the same refusals.
[[noreturn]] void NotFound() { throw BackendError("Object not found."); }

// False as well when "userid" is missing or holds another kind of value, such as plain text:
// get_if then gives null.
bool Owns(const BackendFields& fields, const std::string& userId) {
    const auto owner = fields.find("userid");
    const auto* pointer = owner == fields.end() ? nullptr : std::get_if<BackendPointer>(&owner->second);
    return pointer && *pointer == BackendPointer{"_User", userId};
}

// Guards fields that are about to be stored, where a wrong owner is the caller's mistake; for
// stored records Owns is asked directly and the answer is NotFound.
void CheckOwner(const BackendFields& fields, const std::string& userId) {
    if (!Owns(fields, userId)) throw BackendError("a record must point at its own user");
}

}  // namespace

// Load needs file_, so it runs in the body, after the members are built. It takes no lock, since
// no other thread can know the object yet.
LocalObjectStore::LocalObjectStore(BackendSettings settings, const std::filesystem::path& dataDir)
    : Backend(std::move(settings), dataDir), file_(dataDir / "backend" / "store.json", "backend store file") {
    Load();
}

// Finds the user by provider and social id together, or makes one, then adds a new session.
// Earlier sessions of the same user stay in the map, so their tokens keep working.
Backend::LoggedIn LocalObjectStore::LogIn(const SocialLogin& login) {
    // The social login is checked by the local identity provider that issued the token.
    if (login.userId.empty() || login.accessToken.empty()) throw BackendError("a social login needs an id and a token");
    std::lock_guard lock(mutex_);
    std::string userId;
    // The map is keyed by object id, so the social id needs a scan. The same social id under
    // another provider is a different user.
    for (const auto& [id, user] : users_)
        if (user.provider == login.provider && user.socialId == login.userId) userId = id;
    if (userId.empty()) {
        userId = NewObjectId();
        users_[userId] = User{login.provider, login.userId, {}};
    }
    const std::string token = NewToken();
    sessions_[token] = userId;
    SaveLocked();
    // For a user made just now the fields are empty.
    return {{userId, token}, users_[userId].fields};
}

std::string LocalObjectStore::Create(const Session& session, const std::string& className,
                                     const BackendFields& fields) {
    std::lock_guard lock(mutex_);
    CheckSessionLocked(session);
    if (className == "_User") throw BackendError("a user is made by a login");
    // The caller must put the owner's pointer into the fields; it is not added here.
    CheckOwner(fields, session.userId);
    const std::string id = NewObjectId();
    // The first record of a class also creates the class's map, so classes need no declaration.
    records_[className][id] = fields;
    SaveLocked();
    return id;
}

// Changes the session's own user or a record that user owns. The checks come before the merge, so
// a refused update leaves the target as it was.
void LocalObjectStore::Update(const Session& session, const std::string& className, const std::string& objectId,
                              const BackendFields& fields) {
    std::lock_guard lock(mutex_);
    CheckSessionLocked(session);
    BackendFields* target = nullptr;
    if (className == "_User") {
        // Another user's id gets the same answer as an unknown one, so the reply does not tell
        // whether that user exists.
        if (objectId != session.userId || !users_.contains(objectId)) NotFound();
        target = &users_[objectId].fields;
    } else {
        auto records = records_.find(className);
        if (records == records_.end()) NotFound();
        auto record = records->second.find(objectId);
        if (record == records->second.end() || !Owns(record->second, session.userId)) NotFound();
        // An update may leave "userid" out, but if it is there it must still name the same user;
        // otherwise the record would pass to somebody else.
        if (fields.contains("userid")) CheckOwner(fields, session.userId);
        target = &record->second;
    }
    // Merges instead of replacing: a record {a: 1, b: 2} updated with {b: 3} becomes {a: 1, b: 3}.
    for (const auto& [key, value] : fields) (*target)[key] = value;
    SaveLocked();
}

std::vector<Backend::Record> LocalObjectStore::Find(const Session& session, const std::string& className,
                                                    const BackendFilter& filter) {
    std::lock_guard lock(mutex_);
    std::vector<Record> found = MatchLocked(session, className, filter);
    // Cut after the sort, so a limit of 10 with a descending key keeps the ten highest. A limit of
    // 0 means no limit.
    if (filter.limit != 0 && found.size() > filter.limit) found.resize(filter.limit);
    return found;
}

// Ignores the filter's limit: 25 matching records count as 25 even with a limit of 10.
std::int64_t LocalObjectStore::Count(const Session& session, const std::string& className,
                                     const BackendFilter& filter) {
    std::lock_guard lock(mutex_);
    return static_cast<std::int64_t>(MatchLocked(session, className, filter).size());
}

std::vector<Backend::Record> LocalObjectStore::MatchLocked(const Session& session, const std::string& className,
                                                           const BackendFilter& filter) const {
    CheckSessionLocked(session);
    std::vector<Record> found;
    const auto records = records_.find(className);
    // A class without records gives an empty list, not an error.
    if (records == records_.end()) return found;
    const bool everybodyReads = kPublicReadClasses.contains(className);
    for (const auto& [id, fields] : records->second)
        if ((everybodyReads || Owns(fields, session.userId)) && filter.Matches(fields)) found.push_back({id, fields});
    if (!filter.descendingKey.empty()) {
        // A record whose sort field is missing or not an integer counts as the smallest number and
        // so goes last.
        const auto number = [&](const Record& record) {
            const auto field = record.fields.find(filter.descendingKey);
            const auto* value = field == record.fields.end() ? nullptr : std::get_if<std::int64_t>(&field->second);
            return value ? *value : std::numeric_limits<std::int64_t>::min();
        };
        // The records arrive in id order from the map, and the stable sort keeps that order among
        // equal numbers, so repeated queries list ties alike.
        std::stable_sort(found.begin(), found.end(),
                         [&](const Record& a, const Record& b) { return number(a) > number(b); });
    }
    return found;
}

void LocalObjectStore::CheckSessionLocked(const Session& session) const {
    const auto it = sessions_.find(session.token);
    // The token must be known and belong to the user the session names; a valid token with another
    // user's id is refused.
    if (it == sessions_.end() || it->second != session.userId) throw BackendError("Invalid session token");
}

// A missing file is a normal first start and leaves the maps empty without a log line. A file that
// cannot be read or parsed is moved aside, and the store starts empty.
void LocalObjectStore::Load() {
    const std::filesystem::path& file = file_.file();
    const engine::FileBytes read = engine::ReadRegularFile(file);
    if (read.state == engine::FileBytes::State::missing) return;
    std::string fault = read.problem;
    if (read.state == engine::FileBytes::State::read) {
        try {
            const nlohmann::json json = nlohmann::json::parse(read.bytes);
            for (const auto& [id, user] : json.at("users").items())
                users_[id] = User{user.at("provider").get<std::string>(), user.at("socialId").get<std::string>(),
                                  FieldsFromJson(user.at("fields"), "user " + id)};
            sessions_ = json.at("sessions").get<std::map<std::string, std::string>>();
            for (const auto& [className, records] : json.at("records").items())
                for (const auto& [id, fields] : records.items())
                    records_[className][id] = FieldsFromJson(fields, className + " " + id);
            return;
        } catch (const std::exception& e) {
            fault = e.what();
            // The fault may come halfway, for example in the records after the users were filled
            // in. Clearing the three maps together avoids sessions or records without their users.
            users_.clear();
            sessions_.clear();
            records_.clear();
        }
    }
    // Must happen before the next save, which writes to the same path and would replace the
    // damaged contents.
    const std::filesystem::path aside = engine::MoveAside(file, "damaged");
    engine::Debug::LogError(engine::OneLine("backend store file " + file.string() + " is damaged (" + fault +
                                            "); moved it to " + aside.string() + " and started empty"));
}

void LocalObjectStore::SaveLocked() {
    // Starts as an object so that an empty map is written as {} and not as null.
    nlohmann::json users = nlohmann::json::object();
    for (const auto& [id, user] : users_)
        users[id] = {{"provider", user.provider}, {"socialId", user.socialId}, {"fields", ToJson(user.fields)}};
    nlohmann::json records = nlohmann::json::object();
    for (const auto& [className, byId] : records_)
        for (const auto& [id, fields] : byId) records[className][id] = ToJson(fields);
    const nlohmann::json json = {{"users", users}, {"sessions", sessions_}, {"records", records}};
    (void)file_.Save(json.dump(1) + "\n");
}

}  // namespace zen::sdk
