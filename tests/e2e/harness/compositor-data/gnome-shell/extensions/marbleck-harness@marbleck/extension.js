// Loaded only by the end-to-end harness's private compositor (its own session mode).
const { Clutter, Gio } = imports.gi;
const Main = imports.ui.main;

function init() {}

function settle() {
    Main.overview.hide();
    global.marbleckHarnessReady = true;
}

function enable() {
    // Eval and Screenshot answer any caller only in unsafe mode; the bus is the test's own.
    global.context.unsafe_mode = true;
    // No animation, so that a screenshot shows windows as they are, not half faded in.
    new Gio.Settings({ schema_id: 'org.gnome.desktop.interface' }).set_boolean('enable-animations', false);
    // No banner (such as the one about running as root) over the windows under test.
    Main.messageTray.bannerBlocked = true;
    const seat = Clutter.get_default_backend().get_default_seat();
    global.marbleckKeyboard = seat.create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);
    global.marbleckPointer = seat.create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);
    if (Main.layoutManager._startingUp)
        Main.layoutManager.connect('startup-complete', settle);
    else
        settle();
}

function disable() {}
