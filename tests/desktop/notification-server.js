// A notification server for the desktop tests (gjs): owns org.freedesktop.Notifications on the session
// bus and appends every call it gets to the file named by its first argument, one JSON object a line:
//   {"call":"Notify","id":N,"app":...,"replaces":N,"icon":...,"summary":...,"body":...,"actions":[...],
//    "hints":{"urgency":N,"desktop-entry":...,...},"expire":N}
//   {"call":"CloseNotification","id":N}
// A line "invoke ID KEY" written to the file named by the second argument makes it send ActionInvoked.
// It ends when its bus goes away or on SIGTERM.
imports.gi.versions.Gio = '2.0';
const {Gio, GLib} = imports.gi;

const [strLog, strCommands] = ARGV;
const kIface = `<node><interface name="org.freedesktop.Notifications">
  <method name="Notify">
    <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
    <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
    <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
  </method>
  <method name="CloseNotification"><arg type="u" direction="in"/></method>
  <method name="GetCapabilities"><arg type="as" direction="out"/></method>
  <method name="GetServerInformation">
    <arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/>
    <arg type="s" direction="out"/>
  </method>
  <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
  <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
</interface></node>`;

let nNextId = 1;
const loop = new GLib.MainLoop(null, false);

function record(obj) {
    const stream = Gio.File.new_for_path(strLog).append_to(Gio.FileCreateFlags.NONE, null);
    stream.write_all(new TextEncoder().encode(JSON.stringify(obj) + '\n'), null);
    stream.close(null);
}

const service = {
    Notify(app, replaces, icon, summary, body, actions, hints, expire) {
        const id = replaces !== 0 ? replaces : nNextId++;
        const plain = {};
        for (const [k, v] of Object.entries(hints))
            plain[k] = v.deepUnpack();
        record({call: 'Notify', id, app, replaces, icon, summary, body, actions, hints: plain, expire});
        return id;
    },
    CloseNotification(id) {
        record({call: 'CloseNotification', id});
        exported.emit_signal('NotificationClosed', new GLib.Variant('(uu)', [id, 3]));
    },
    GetCapabilities() {
        return ['actions', 'body', 'body-markup'];
    },
    GetServerInformation() {
        return ['recorder', 'zelto-tests', '1', '1.2'];
    },
};
const exported = Gio.DBusExportedObject.wrapJSObject(kIface, service);
exported.export(Gio.DBus.session, '/org/freedesktop/Notifications');

// Commands from the test: "invoke ID KEY" sends ActionInvoked, as a click on the button does.
if (strCommands) {
    const monitor = Gio.File.new_for_path(strCommands).monitor_file(Gio.FileMonitorFlags.NONE, null);
    let nDone = 0;
    monitor.connect('changed', () => {
        let text;
        try {
            text = new TextDecoder().decode(GLib.file_get_contents(strCommands)[1]);
        } catch (e) {
            return;
        }
        const lines = text.split('\n').filter(l => l.length > 0);
        for (; nDone < lines.length; ++nDone) {
            const [cmd, id, key] = lines[nDone].split(' ');
            if (cmd === 'invoke')
                exported.emit_signal('ActionInvoked', new GLib.Variant('(us)', [Number(id), key]));
        }
    });
}

Gio.bus_own_name(Gio.BusType.SESSION, 'org.freedesktop.Notifications', Gio.BusNameOwnerFlags.NONE,
    null, null, () => loop.quit());
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, 15, () => {
    loop.quit();
    return GLib.SOURCE_REMOVE;
});
loop.run();
