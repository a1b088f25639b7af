// Whether the desktop wants the accessibility bridge, asked as toolkits ask it: NO_AT_BRIDGE=1
// says no; a bus named in AT_SPI_BUS_ADDRESS says yes; else the session bus's accessibility
// service says whether assistive technology is on (org.a11y.Status IsEnabled, or
// ScreenReaderEnabled). A session without that service, or no session bus, means no.
#include <dbus/dbus.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "access/access.h"

namespace w16access {

namespace {

// One boolean property of org.a11y.Status; never starts the service (no auto-start).
bool statusProperty(DBusConnection* bus, const char* property) {
    DBusMessage* call = dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus",
                                                     "org.freedesktop.DBus.Properties", "Get");
    if (!call) return false;
    const char* iface = "org.a11y.Status";
    dbus_message_append_args(call, DBUS_TYPE_STRING, &iface, DBUS_TYPE_STRING, &property,
                             DBUS_TYPE_INVALID);
    dbus_message_set_auto_start(call, FALSE);
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(bus, call, 2000, &error);
    dbus_message_unref(call);
    bool on = false;
    if (reply) {
        DBusMessageIter it, variant;
        if (dbus_message_iter_init(reply, &it) && dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_VARIANT) {
            dbus_message_iter_recurse(&it, &variant);
            if (dbus_message_iter_get_arg_type(&variant) == DBUS_TYPE_BOOLEAN) {
                dbus_bool_t value = FALSE;
                dbus_message_iter_get_basic(&variant, &value);
                on = value;
            }
        }
        dbus_message_unref(reply);
    }
    dbus_error_free(&error);
    return on;
}

std::string sessionBusAddress() {
    const char* env = getenv("DBUS_SESSION_BUS_ADDRESS");
    if (env && *env) return env;
    // A systemd user session has its bus in the runtime folder without saying so.
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) {
        std::string path = std::string(runtime) + "/bus";
        if (access(path.c_str(), F_OK) == 0) return "unix:path=" + path;
    }
    return "";
}

}  // namespace

bool accessibilityWanted() {
    const char* no = getenv("NO_AT_BRIDGE");
    if (no && atoi(no) == 1) return false;
    const char* bus = getenv("AT_SPI_BUS_ADDRESS");
    if (bus && *bus) return true;
    std::string address = sessionBusAddress();
    if (address.empty()) return false;
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* session = dbus_connection_open_private(address.c_str(), &error);
    bool on = false;
    if (session) {
        dbus_connection_set_exit_on_disconnect(session, FALSE);
        if (dbus_bus_register(session, &error))
            on = statusProperty(session, "IsEnabled") || statusProperty(session, "ScreenReaderEnabled");
        dbus_connection_close(session);
        dbus_connection_unref(session);
    }
    dbus_error_free(&error);
    return on;
}

}  // namespace w16access
