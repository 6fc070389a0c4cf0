/*
 * Sends one notification per call over a private D-Bus connection that is opened, registered and
 * closed again within Show, so nothing is kept between calls. Show checks the texts, finds the bus
 * address, connects, builds the message and blocks for the reply; the first step that fails fills
 * `problem` and ends it. The browser build refuses at once.
 */
#include "platform/sdk/DesktopNotifications.h"

#ifdef __EMSCRIPTEN__

namespace zen::sdk {

// A page may show one only with the player's leave, asked for during a touch; the browser build
// asks for none, shows none and says so.
bool DesktopNotifications::Show(const std::string&, const std::string&, const std::string&, std::string& problem) {
    problem = "the browser build has no desktop notifications";
    return false;
}

}  // namespace zen::sdk

#else

#include <dbus/dbus.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace zen::sdk {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";

// Pairs the init and free that a DBusError needs, whichever way Show returns. Text may be called
// only once libdbus has set the error, because name and message are null until then.
struct ErrorGuard {
    DBusError error;
    ErrorGuard() { dbus_error_init(&error); }
    ~ErrorGuard() { dbus_error_free(&error); }
    ErrorGuard(const ErrorGuard&) = delete;
    ErrorGuard& operator=(const ErrorGuard&) = delete;
    [[nodiscard]] std::string Text() const { return std::string(error.name) + ": " + error.message; }
};

// A private connection must be closed before its last reference is dropped; libdbus does not do
// that for its owner.
struct CloseConnection {
    void operator()(DBusConnection* connection) const {
        dbus_connection_close(connection);
        dbus_connection_unref(connection);
    }
};
struct UnrefMessage {
    void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};
using Connection = std::unique_ptr<DBusConnection, CloseConnection>;
using Message = std::unique_ptr<DBusMessage, UnrefMessage>;

/// The session bus's address: the session's variable, else the usual socket in the runtime folder.
/// Never the X11 "autolaunch", which would start a bus of its own.
std::string SessionBusAddress() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return address;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return {};
    const std::string socket = std::string(runtime) + "/bus";
    struct stat info {};
    // A leftover path that is missing or is no socket counts as no bus, so the caller reports that
    // instead of a failed connection.
    if (::stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return {};
    // Characters with a meaning in a D-Bus address, such as a comma or a semicolon, are escaped in
    // the path. The returned text belongs to libdbus's allocator, hence dbus_free below.
    char* escaped = dbus_address_escape_value(socket.c_str());
    if (!escaped) return {};
    std::string address = std::string("unix:path=") + escaped;
    dbus_free(escaped);
    return address;
}

/// Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout).
Message NotifyCall(const std::string& appName, const std::string& summary, const std::string& body) {
    Message call(dbus_message_new_method_call(kService, kPath, kService, "Notify"));
    if (!call) return nullptr;
    const char* name = appName.c_str();
    const char* icon = "";
    const char* title = summary.c_str();
    const char* text = body.c_str();
    // Zero replaces no earlier notification, so each call shows a new one.
    const dbus_uint32_t replaces = 0;
    const dbus_int32_t expire = -1;  // the service's own default
    DBusMessageIter args;
    DBusMessageIter actions;
    DBusMessageIter hints;
    dbus_message_iter_init_append(call.get(), &args);
    // The order and types of the arguments must match the Notify signature, susssasa{sv}i; actions
    // and hints are sent as empty arrays. The chain stops at the first append that runs out of
    // memory, and the half-built message is then dropped.
    const bool built =
        dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &name) &&
        dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces) &&
        dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon) &&
        dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &title) &&
        dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &text) &&
        dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions) &&
        dbus_message_iter_close_container(&args, &actions) &&
        dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints) &&
        dbus_message_iter_close_container(&args, &hints) &&
        dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &expire);
    return built ? std::move(call) : nullptr;
}

}  // namespace

bool DesktopNotifications::Show(const std::string& appName, const std::string& summary, const std::string& body,
                                std::string& problem) {
    // Texts that are not UTF-8 would make libdbus abort the process.
    for (const std::string* text : {&appName, &summary, &body}) {
        if (!dbus_validate_utf8(text->c_str(), nullptr)) {
            problem = "the notification's text is not UTF-8";
            return false;
        }
    }
    const std::string address = SessionBusAddress();
    if (address.empty()) {
        problem = "no session bus (DBUS_SESSION_BUS_ADDRESS is not set)";
        return false;
    }
    ErrorGuard error;
    // Private, so closing it at the end of Show cannot cut off other users of a shared connection
    // in this process.
    Connection bus(dbus_connection_open_private(address.c_str(), &error.error));
    if (!bus) {
        problem = "cannot reach the session bus: " + error.Text();
        return false;
    }
    // With this flag on, libdbus would end the whole process when the bus goes away.
    dbus_connection_set_exit_on_disconnect(bus.get(), FALSE);
    // The bus takes no other message from a connection before this registration, which sends its
    // Hello and receives the connection's unique name.
    if (!dbus_bus_register(bus.get(), &error.error)) {
        problem = "cannot join the session bus: " + error.Text();
        return false;
    }
    const Message call = NotifyCall(appName, summary, body);
    if (!call) {
        problem = "out of memory for the notification";
        return false;
    }
    // Blocks the calling thread until the service replies or the time limit passes. An error reply
    // also comes back as null with `error` filled, so any non-null answer means that the service
    // took the call.
    const Message answer(
        dbus_connection_send_with_reply_and_block(bus.get(), call.get(), kAnswerMilliseconds, &error.error));
    if (!answer) {
        // These two errors mean that nobody owns the service's name and get a plain message of
        // their own; others, a timeout for example, pass on libdbus's text.
        problem = dbus_error_has_name(&error.error, DBUS_ERROR_SERVICE_UNKNOWN) ||
                          dbus_error_has_name(&error.error, DBUS_ERROR_NAME_HAS_NO_OWNER)
                      ? std::string("no notification service on the session bus (") + kService + ")"
                      : "the notification service did not take it: " + error.Text();
        return false;
    }
    return true;
}

}  // namespace zen::sdk

#endif
