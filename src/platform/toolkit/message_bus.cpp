#include "platform/toolkit/message_bus.h"

#include <QAccessible>
#include <QByteArray>
#include <QtGlobal>

#include <optional>
#include <sys/stat.h>

namespace fendra {

namespace {

// An address that no bus answers: the bus library then reports that there is no bus, where without
// any address it would start one. Its reading of the address is made once for the whole process.
constexpr const char* kNoBus = "unix:path=/dev/null";
constexpr const char* kBusAddress = "DBUS_SESSION_BUS_ADDRESS";
constexpr const char* kAccessibilityBusAddress = "AT_SPI_BUS_ADDRESS";

// Whether the bus library finds a bus without starting one: named in the environment, or the socket
// that a session's bus keeps in the user's runtime folder.
bool SessionBusExists()
{
    if (!qEnvironmentVariableIsEmpty(kBusAddress))
        return true;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat info {};
    return !runtime.isEmpty() && ::stat((runtime + "/bus").constData(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// An environment variable, set or not, put back as it was when this goes.
class EnvironmentChange {
public:
    EnvironmentChange(const char* name, const char* value) : name_(name)
    {
        if (qEnvironmentVariableIsSet(name))
            previous_ = qgetenv(name);
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~EnvironmentChange()
    {
        if (previous_)
            qputenv(name_, *previous_);
        else
            qunsetenv(name_);
    }
    EnvironmentChange(const EnvironmentChange&) = delete;
    EnvironmentChange& operator=(const EnvironmentChange&) = delete;

private:
    const char* name_;
    std::optional<QByteArray> previous_;
};

} // namespace

void UseMessageBus(MessageBusUse use)
{
    if (use == MessageBusUse::None) {
        // These modes start no other program: the addresses stay so for the rest of the run, and the
        // bridge, whenever it looks, finds no bus and no accessibility bus of the desktop's either.
        qputenv(kBusAddress, kNoBus);
        qunsetenv(kAccessibilityBusAddress);
        return;
    }
    if (SessionBusExists())
        return;
    // The accessibility bridge is made now, under an address that no bus answers, and makes its one
    // look-up for the bus; the environment is then the user's again, for the programs the dialog
    // starts (the web browser of its home-page link).
    const EnvironmentChange bus(kBusAddress, kNoBus);
    QAccessible::isActive();
}

} // namespace fendra
