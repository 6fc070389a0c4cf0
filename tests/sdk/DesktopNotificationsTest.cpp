// The settings panel's notification control against a desktop: a private session bus of our own
// with a stand-in notification service, a bus without one, and no bus at all.
#include <dbus/dbus.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Application.h"
#include "tests/support/Harness.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace zen::test {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kReminder = "Have You Forgotten Me !!";

// Walks PATH in order and returns the first executable match, or an empty path. With
// "/usr/bin:/bin" the first colon is at 8, giving "/usr/bin"; the next search starts at 9, finds
// none and is capped at the size 13, giving "/bin"; start becomes 14 and the loop ends. An empty
// entry yields the bare name, which is looked up in the current folder.
std::filesystem::path FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= folders.size();) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::filesystem::path candidate = std::filesystem::path(folders.substr(start, end - start)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

/// A session bus of the test's own: a dbus-daemon on a socket in a temporary folder, with no
/// services it could start. Only this daemon is stopped at the end, by its process id.
class PrivateSessionBus {
public:
    // Returns once the daemon has printed its address or closed its output. A failure on the way
    // leaves address() empty instead of throwing, so callers check that before using the bus.
    explicit PrivateSessionBus(const std::filesystem::path& daemon) {
        // With unix:dir the daemon picks the socket's name itself, so the address can be learned
        // only from what it prints.
        folder_.Write("session.conf", folder_.Fill(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=<folder></listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)"));
        int pipe[2];
        if (::pipe(pipe) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The daemon's standard output becomes the pipe's write end, which is where
        // --print-address writes.
        posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipe[0]);
        // Its start-up warnings (a root without the right to raise its file limit) are not ours.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const std::string config = "--config-file=" + (folder_.path() / "session.conf").string();
        // --nofork keeps the daemon in the spawned process, so pid_ is the process that the
        // destructor has to stop. The casts are needed because posix_spawn takes pointers to
        // non-const char; config has to live until the call returns.
        std::vector<char*> argv = {const_cast<char*>(daemon.c_str()), const_cast<char*>(config.c_str()),
                                   const_cast<char*>("--nofork"), const_cast<char*>("--print-address"), nullptr};
        // posix_spawn returns an error number and may leave the pid unspecified on failure, hence
        // the reset to -1 that the read loop and the destructor test for.
        if (posix_spawn(&pid_, daemon.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipe[1]);
        // The address ends at the newline. Our own write end is closed by now, so a daemon that
        // exits early gives end of file here and not an endless wait.
        char c = 0;
        while (pid_ > 0 && ::read(pipe[0], &c, 1) == 1 && c != '\n') address_ += c;
        ::close(pipe[0]);
    }
    ~PrivateSessionBus() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        // Waiting reaps the child and makes sure it has ended before folder_, destroyed after this
        // body, goes away with its configuration and socket.
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    // A copy would signal and reap the same process a second time.
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    [[nodiscard]] const std::string& address() const { return address_; }

private:
    TempFolder folder_{"bus"};
    pid_t pid_ = -1;
    std::string address_;
};

struct Shown {
    std::string appName;
    std::string summary;
    std::string body;
};

/// A notification service on `address` that keeps what it is asked to show.
class StandInNotificationService {
public:
    explicit StandInNotificationService(const std::string& address) {
        DBusError error;
        dbus_error_init(&error);
        // A private connection is not shared with other users of libdbus in this process, so this
        // class may close it.
        bus_ = dbus_connection_open_private(address.c_str(), &error);
        // A connection opened by address has to register with the bus before it can own a name.
        // The thread starts only if all three steps succeed, which is what serving() reports.
        if (bus_ && dbus_bus_register(bus_, &error) &&
            dbus_bus_request_name(bus_, kService, DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) ==
                DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER)
            thread_ = std::thread([this] { Serve(); });
        dbus_error_free(&error);
    }
    ~StandInNotificationService() {
        // The thread has to be joined before the connection is closed, since it reads from bus_.
        // It notices stop_ when its current wait of at most 20 ms ends. libdbus wants a private
        // connection closed before its last reference is dropped.
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (bus_) {
            dbus_connection_close(bus_);
            dbus_connection_unref(bus_);
        }
    }
    StandInNotificationService(const StandInNotificationService&) = delete;
    StandInNotificationService& operator=(const StandInNotificationService&) = delete;

    [[nodiscard]] bool serving() const { return thread_.joinable(); }
    // Returns a copy made under the lock, because the serving thread may append while a test
    // reads.
    [[nodiscard]] std::vector<Shown> shown() {
        const std::lock_guard lock(mutex_);
        return shown_;
    }

private:
    void Serve() {
        // The read returns false once the bus has disconnected, which ends the thread even without
        // stop_.
        while (!stop_ && dbus_connection_read_write(bus_, 20)) {
            // One read can bring in several messages, so the queue is emptied before waiting
            // again. Messages other than Notify are dropped without a reply.
            while (DBusMessage* call = dbus_connection_pop_message(bus_)) {
                // The service's interface has the same name as its bus name, so kService serves
                // for both.
                if (dbus_message_is_method_call(call, kService, "Notify")) Answer(call);
                dbus_message_unref(call);
            }
        }
    }
    void Answer(DBusMessage* call) {
        const char* appName = nullptr;
        dbus_uint32_t replaces = 0;
        const char* icon = nullptr;
        const char* summary = nullptr;
        const char* body = nullptr;
        dbus_uint32_t id = 0;
        DBusError error;
        dbus_error_init(&error);
        // Only the leading five arguments are read; libdbus ignores those that follow. The strings
        // point into the message, so they are copied into shown_ before Serve releases it.
        if (dbus_message_get_args(call, &error, DBUS_TYPE_STRING, &appName, DBUS_TYPE_UINT32, &replaces,
                                  DBUS_TYPE_STRING, &icon, DBUS_TYPE_STRING, &summary, DBUS_TYPE_STRING, &body,
                                  DBUS_TYPE_INVALID)) {
            const std::lock_guard lock(mutex_);
            shown_.push_back({appName, summary, body});
            // The count after the append serves as the identifier: 1 for the first notification, 2
            // for the second. It stays 0 if the arguments could not be read, and the caller still
            // gets a reply.
            id = static_cast<dbus_uint32_t>(shown_.size());
        }
        dbus_error_free(&error);
        DBusMessage* reply = dbus_message_new_method_return(call);
        dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
        dbus_connection_send(bus_, reply, nullptr);
        // Sending only queues the reply; flushing writes it out now. The entry is recorded before
        // this, so a caller that waits for the reply can find it in shown() straight away.
        dbus_connection_flush(bus_);
        dbus_message_unref(reply);
    }

    DBusConnection* bus_ = nullptr;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<Shown> shown_;
    std::thread thread_;
};

// The level scene with its settings panel open.
class DesktopNotificationsTest : public ::testing::Test {
protected:
    DesktopNotificationsTest() : harness(ContentSource::Real) {
        harness.LoadScene("Game");
        harness.RunFrames(2);
        harness.Click("Canvas/PreGamePanel/Settings");
        harness.RunFrames(1);
    }
    /// Presses the control; the log lines about the notification that it wrote.
    std::vector<engine::LogLine> Press() {
        // Cleared first, so that a second press does not return the lines of the one before.
        harness.log().Clear();
        harness.Click("Canvas/SettingsPanel/Notify");
        harness.RunFrames(1);
        std::vector<engine::LogLine> lines;
        for (const engine::LogLine& line : harness.log().lines())
            if (line.text.find("Notification") != std::string::npos) lines.push_back(line);
        return lines;
    }

    TempFolder runtime{"runtime"};  // a runtime folder without the usual bus socket
    // Declared before the harness, so the variable is in place when the engine starts and outlives
    // it.
    ScopedVariable runtimeFolder{"XDG_RUNTIME_DIR", runtime.path().string()};
    Harness harness;
};

TEST_F(DesktopNotificationsTest, TheControlShowsTheReminderThroughTheDesktopsNotificationService) {
    const std::filesystem::path daemon = FindProgram("dbus-daemon");
    if (daemon.empty()) GTEST_SKIP() << "no dbus-daemon on PATH to run a private session bus (Debian: dbus-daemon)";
    PrivateSessionBus bus(daemon);
    ASSERT_FALSE(bus.address().empty()) << "the private dbus-daemon printed no address";
    StandInNotificationService service(bus.address());
    ASSERT_TRUE(service.serving());
    // Set after the harness has started, so the address has to be looked up at the press for this
    // test to pass. The locals go in reverse order: the variable first, then the service, and the
    // daemon last.
    const ScopedVariable session("DBUS_SESSION_BUS_ADDRESS", bus.address());

    const std::vector<engine::LogLine> lines = Press();
    ASSERT_EQ(service.shown().size(), 1u);
    EXPECT_EQ(service.shown()[0].appName, engine::Application::productName());
    EXPECT_EQ(service.shown()[0].summary, engine::Application::productName());
    EXPECT_EQ(service.shown()[0].body, kReminder);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, std::string("Notification \"") + kReminder + "\" shown on the desktop");

    Press();
    EXPECT_EQ(service.shown().size(), 2u) << "every press shows one";
}

TEST_F(DesktopNotificationsTest, WithoutABusOrAServiceOneLineSaysWhyAndNothingElseHappens) {
    const std::filesystem::path daemon = FindProgram("dbus-daemon");
    // Optional because the bus can be neither copied nor moved and has to be built in place.
    // Without a daemon the first two cases still run.
    std::optional<PrivateSessionBus> bus;
    if (!daemon.empty()) bus.emplace(daemon);
    struct Case {
        const char* name;
        // No value stands for a session that has no bus address at all.
        std::optional<std::string> address;
        const char* why;
    };
    // The second address names a socket in the fixture's runtime folder that nobody has created,
    // so connecting to it fails.
    std::vector<Case> cases = {{"no session bus", std::nullopt, "no session bus"},
                               {"a bus that is gone", "unix:path=" + (runtime.path() / "gone").string(),
                                "cannot reach the session bus"}};
    if (bus && !bus->address().empty())
        cases.push_back({"a bus without the service", bus->address(), "no notification service on the session bus"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Scoped to the loop body, so one case's address does not reach the next.
        const ScopedVariable session("DBUS_SESSION_BUS_ADDRESS", c.address);
        const std::vector<engine::LogLine> lines = Press();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_FALSE(lines[0].error);
        // A match at position 0 means the line starts with this text; whatever detail follows the
        // reason is left open.
        EXPECT_EQ(lines[0].text.rfind(std::string("Notification \"") + kReminder + "\" not shown: " + c.why, 0), 0u)
            << lines[0].text;
        EXPECT_TRUE(harness.Errors().empty());
        EXPECT_TRUE(harness.Object("Canvas/SettingsPanel").activeSelf()) << "the panel stays as it was";
    }
}

}  // namespace
}  // namespace zen::test
