/* exported run, finish, METRICS */
// GNOME Shell's own overview searching with Kolikkomat's provider: loaded by
// the shell as a perf script (SHELL_PERF_MODULE), it types queries with a
// virtual keyboard as a user would, reads the results the overview shows,
// chooses two of them, and writes what it saw to KOLIKKOMAT_SHELL_REPORT as
// JSON for gnome_shell_search.sh to check. The shell exits after it.
const { Clutter, GLib, St } = imports.gi;
const Main = imports.ui.main;
const Scripting = imports.ui.scripting;

var METRICS = {};
const report = {};
const PROVIDER = 'com.example.Kolikkomat.desktop';

async function waitFor(condition, timeout = 10000) {
    for (let waited = 0; waited < timeout; waited += 100) {
        const value = condition();
        if (value)
            return value;
        await Scripting.sleep(100);
    }
    return null;
}

function ourDisplay() {
    const view = Main.overview._overview._controls._searchController._searchResults;
    const provider = view._providers.find(p => p.id === PROVIDER);
    return provider ? provider.display : null;
}

// The texts of the labels in an actor, as the screen shows them.
function labels(actor) {
    const texts = actor instanceof St.Label ? [actor.get_text()] : [];
    for (const child of actor.get_children())
        texts.push(...labels(child));
    return texts;
}

function shownResults() {
    const display = ourDisplay();
    if (!display || !display.visible)
        return [];
    return display._content.get_children().map(labels);
}

// A key each quarter second, so that each query's search, 150 ms after its
// key, ends before the next key: GNOME Shell 43 can leave a provider's
// results hidden when a cancelled search's empty answer comes after the new
// one's (seen here in most runs at 60 ms a key).
async function type(text) {
    const seat = Clutter.get_default_backend().get_default_seat();
    const keyboard = seat.create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);
    for (const character of text) {
        const keyval = Clutter.unicode_to_keysym(character.codePointAt(0));
        const time = GLib.get_monotonic_time();
        keyboard.notify_keyval(time, keyval, Clutter.KeyState.PRESSED);
        keyboard.notify_keyval(time + 1000, keyval, Clutter.KeyState.RELEASED);
        await Scripting.sleep(250);
    }
}

// Types the query into a fresh overview and waits for the shell's search to
// settle: no search running, and the results shown unchanged for a second,
// since the shell asks for the results' texts after their ids.
async function search(query) {
    if (!Main.overview.visible) {
        Main.overview.show();
        await waitFor(() => Main.overview.visible && !Main.overview.animationInProgress);
    }
    Main.overview.searchEntry.set_text('');
    await Scripting.sleep(300);
    await type(query);
    const view = Main.overview._overview._controls._searchController._searchResults;
    let shown = JSON.stringify(shownResults());
    let steady = 0;
    for (let waited = 0; waited < 15000 && steady < 10; waited += 100) {
        await Scripting.sleep(100);
        const now = JSON.stringify(shownResults());
        steady = now === shown && !view.searchInProgress ? steady + 1 : 0;
        shown = now;
    }
    return JSON.parse(shown);
}

function clipboardText() {
    return new Promise(resolve => St.Clipboard.get_default().get_text(
        St.ClipboardType.CLIPBOARD, (clipboard, text) => resolve(text)));
}

function windowTitles() {
    return global.get_window_actors().map(actor => actor.meta_window.get_title());
}

async function run() {
    await Scripting.sleep(1000);
    // The first search starts the provider; slower to start under the
    // sanitizers than a key, it would overlap the next searches.
    await search('0 mk');
    report.typed = {};
    report.entry = {};
    for (const query of ['100 mk', '16,82 €', '100 mk 1970', '100 mk 1850', '1970']) {
        report.typed[query] = await search(query);
        report.entry[query] = Main.overview.searchEntry.get_text();
    }

    // The second result copies the figure.
    await search('16,82 €');
    ourDisplay()._content.get_child_at_index(1).activate();
    await Scripting.sleep(500);
    report.copied = await clipboardText();

    // The first opens the program on the answer, in a window of the shell's.
    await search('100 mk 1970');
    ourDisplay()._content.get_child_at_index(0).activate();
    report.opened = await waitFor(() => windowTitles().find(title => title === 'Rahanarvo'), 20000);
    for (const actor of global.get_window_actors())
        actor.meta_window.delete(global.get_current_time());
    await Scripting.sleep(500);
}

function finish() {
    GLib.file_set_contents(GLib.getenv('KOLIKKOMAT_SHELL_REPORT'), JSON.stringify(report, null, 1));
}
