#pragma once
// The desktop's session message bus (D-Bus), as far as the toolkit reaches for it. The toolkit's
// accessibility bridge looks for the bus the first time a window shows; where there is none, the bus
// library starts one for the display (dbus-launch --autolaunch) that outlives the program, and the
// program has no use for it.

namespace fendra {

enum class MessageBusUse {
    // The saver, the hack and the preview: no bus at all, whether there is one or not.
    None,
    // The settings dialog: the desktop's bus where it has one, for its accessibility; never a new one.
    OnlyExisting,
};

// Settles which bus the toolkit may use, before its first window shows. The toolkit must be up.
// Programs the dialog starts see the user's own environment.
void UseMessageBus(MessageBusUse use);

} // namespace fendra
