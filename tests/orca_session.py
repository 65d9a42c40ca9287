#!/usr/bin/python3
"""Runs the Orca screen reader against the program and checks what it speaks.

Everything runs privately, in a process namespace of its own under a D-Bus
session bus of its own (unshare, dbus-run-session): an Xvfb server, the
accessibility bus, speech-dispatcher with a voice that answers at once and
sounds on ALSA's null device, and Orca as installed, with a fresh home and its
settings in a folder given with --user-prefs. The namespace holds no other
Orca for Orca's launcher to refuse or replace, and everything in it ends when
the session ends, also when it is killed. The program's accessibility bridge
connects as Orca switches accessibility on. The program is driven with real
key events (xdotool), the actions of its controls are invoked by a real AT-SPI
client (pyatspi, in a child process), and what Orca speaks is read from its
debug log.

    orca_session.py BUILD_DIR PROGRAM              checks, exit status 0 or 1
    orca_session.py --transcript BUILD_DIR PROGRAM only prints what Orca says
"""
import json
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# No compiled helper left in the source tree.
sys.dont_write_bytecode = True
from atspi_helper import waitFor

# Each line: the text, then the voice used, which may be a list.
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)'(?:\[?\{.*\}\]?)?$", re.M)
# Form1's tab order from the convert key, which has the focus at the start,
# round to it again, with what each control's name is.
TAB_ROUND = ["Tyhjennä", "Eurot / Markoiksi", "Markat / Euroiksi", "Lisänäyttö", "Lopeta", "Tietoja",
             "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "00", "000", "desimaalipilkku", "Muuta euroiksi"]
TAB_ORDER = TAB_ROUND[-1:] + TAB_ROUND[:-1]
RESULT = "100 mk, = 16,8187926461511 eur"
MENU_ITEMS = ["Kopioi", "Rahanarvo…"]
MONEY_VALUE_FIELDS = ["Minkä vuoden raha?", "Rahamäärä", "Minkä vuoden rahaksi?", "Tulos"]
# What Orca says of a window, by its role, in the session's language.
WINDOW_ROLE = re.compile(r"\b(frame|dialog|window)\b")
# Orca and pyatspi are the system's.
SYSTEM_PYTHON = "/usr/bin/python3"


def names(text, name):
    """Whether an utterance starts with the name of a control."""
    return text == name or text.startswith(name + " ") or text.startswith(name + ".")


def log(text):
    print(text, flush=True)


class Session:
    def __init__(self, workdir):
        self.dir = workdir
        self.started = []
        self.logPath = os.path.join(workdir, "orca.log")
        self.logOffset = 0
        home = os.path.join(workdir, "home")
        runtime = os.path.join(workdir, "run")
        os.makedirs(home)
        os.makedirs(runtime, mode=0o700)
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": home,
            "XDG_RUNTIME_DIR": runtime,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
            "GSETTINGS_BACKEND": "memory",
            "TMPDIR": workdir,
            # The bus of dbus-run-session.
            "DBUS_SESSION_BUS_ADDRESS": os.environ["DBUS_SESSION_BUS_ADDRESS"],
        }
        for name in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"):
            if name in os.environ:
                self.env[name] = os.environ[name]

    # Processes

    def spawn(self, name, args, env=None, **kwargs):
        out = open(os.path.join(self.dir, name + ".out"), "wb")
        process = subprocess.Popen(args, env=env or self.env, stdin=subprocess.DEVNULL, stdout=out,
                                   stderr=subprocess.STDOUT, **kwargs)
        self.started.append((name, process))
        return process

    def readFd(self, fd, timeout):
        data = b""
        deadline = time.monotonic() + timeout
        while not data.endswith(b"\n"):
            ready, _, _ = select.select([fd], [], [], max(0, deadline - time.monotonic()))
            if not ready:
                raise RuntimeError("no answer in %d s" % timeout)
            chunk = os.read(fd, 4096)
            if not chunk:
                break
            data += chunk
        os.close(fd)
        return data.decode().strip()

    def startWithAnswer(self, name, args, timeout=30):
        reader, writer = os.pipe()
        self.spawn(name, [a.replace("FD", str(writer)) for a in args], pass_fds=(writer,))
        os.close(writer)
        return self.readFd(reader, timeout)

    def succeeds(self, args):
        return subprocess.run(args, env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode == 0

    def start(self):
        display = self.startWithAnswer("xvfb", ["Xvfb", "-displayfd", "FD", "-screen", "0", "1280x1024x24",
                                                "-nolisten", "tcp"])
        self.env["DISPLAY"] = ":" + display
        # The session bus starts the accessibility bus when first asked, and
        # that bus the registry, which clicks the mouse for Orca: both need
        # this display.
        subprocess.run(["dbus-update-activation-environment", "--all"], env=self.env, stdin=subprocess.DEVNULL,
                       check=True)
        waitFor("the accessibility bus", lambda: self.succeeds(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"]), timeout=30, interval=0.2)
        speechSocket = os.path.join(self.env["XDG_RUNTIME_DIR"], "speech-dispatcher", "speechd.sock")
        self.spawn("speechd", ["speech-dispatcher", "-s", "-t", "0", "-c", "unix_socket", "-S", speechSocket,
                               "-L", self.dir, "-C", self.speechConfiguration()])
        waitFor("speech-dispatcher", lambda: os.path.exists(speechSocket), timeout=30)
        self.env["SPEECHD_ADDRESS"] = "unix_socket:" + speechSocket
        self.startOrca()

    def speechConfiguration(self):
        # A voice that says each text at once: the stand-in module Debian falls
        # back on plays a recording for each text, and when Orca interrupts it
        # on a busy machine, Orca has been seen to wait half a minute, keys
        # and all. Its sound goes to ALSA's null device, so that no sound
        # server is needed, nor one that would conflict with the desktop's.
        directory = os.path.join(self.dir, "speech-dispatcher")
        os.makedirs(os.path.join(directory, "modules"))
        with open(os.path.join(directory, "speechd.conf"), "w") as conf:
            conf.write('AddModule "quick" "sd_generic" "quick.conf"\nDefaultModule quick\n'
                       'AudioOutputMethod "alsa"\nAudioALSADevice "null"\n')
        with open(os.path.join(directory, "modules", "quick.conf"), "w") as conf:
            conf.write('GenericExecuteSynth "true"\nAddVoice "en" "MALE1" "en"\n'
                       'AddVoice "fi" "MALE1" "fi"\n')
        return directory

    def startOrca(self):
        settings = os.path.join(self.dir, "orca-settings")
        os.makedirs(settings)
        quiet = {"enableKeyEcho": False, "enableEchoByCharacter": False, "enableEchoByWord": False,
                 "enableSound": False}
        with open(os.path.join(settings, "user-settings.conf"), "w") as conf:
            json.dump({"general": dict(quiet), "profiles": {"default": dict(quiet, profile=["Default", "default"])},
                       "pronunciations": {}, "keybindings": {}}, conf)
        # Orca writes its debug log through a buffer: each line is read as it
        # is spoken.
        with open(os.path.join(settings, "orca-customizations.py"), "w") as custom:
            custom.write("import orca.debug\norca.debug.debugFile.reconfigure(line_buffering=True)\n")
        self.orca = self.spawn("orca", ["/usr/bin/orca", "--user-prefs", settings, "--debug-file", self.logPath])
        waitFor("Orca", lambda: "ORCA: Starting ATSPI registry" in self.readLog(), timeout=60)

    def launch(self, program):
        env = dict(self.env, QT_QPA_PLATFORM="xcb")
        self.program = self.spawn("program", [program], env=env)

    def stop(self):
        for _, process in reversed(self.started):
            if process.poll() is None:
                process.terminate()
        deadline = time.monotonic() + 5
        for name, process in reversed(self.started):
            try:
                process.wait(max(0.1, deadline - time.monotonic()))
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        # What the servers started in turn (the accessibility registry and
        # its bus, speech modules) is asked to end as well; whatever is left
        # ends with the namespace.
        for pid in othersInNamespace():
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass

    # Speech

    def readLog(self):
        try:
            with open(self.logPath, encoding="utf-8", errors="replace") as debugLog:
                return debugLog.read()
        except FileNotFoundError:
            return ""

    def newSpeech(self):
        with open(self.logPath, "rb") as debugLog:
            debugLog.seek(self.logOffset)
            data = debugLog.read()
        # Only whole lines: the rest is read next time.
        end = data.rfind(b"\n") + 1
        self.logOffset += end
        found = [m.group(1) for m in SPEECH.finditer(data[:end].decode("utf-8", "replace"))]
        return [text for text in found if text.strip()]

    def listen(self, quiet=1.0, timeout=4.0, until=None):
        """What Orca speaks from now: until it has been quiet for a while after
        speaking, and has said something matching `until` where that is given,
        or until the time is up. On a busy machine Orca may speak seconds
        late: waiting for what it must say keeps that from being heard as
        the next step's."""
        heard = []
        start = time.monotonic()
        last = start
        while True:
            now = time.monotonic()
            words = self.newSpeech()
            if words:
                heard += words
                last = now
            done = heard and now - last >= quiet and (until is None or any(until(text) for text in heard))
            if done or now - start >= timeout:
                return heard
            time.sleep(0.05)

    def settle(self, seconds):
        heard = []
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            heard += self.newSpeech()
            time.sleep(0.05)
        return heard

    def key(self, *keys):
        subprocess.run(["xdotool", "key", "--delay", "60"] + list(keys), env=self.env, check=True)

    def client(self, *arguments):
        """Runs an AT-SPI client on the session's buses; its report as JSON."""
        result = subprocess.run([SYSTEM_PYTHON, os.path.abspath(__file__), "--client"] + list(arguments),
                                env=self.env, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                timeout=60)
        if result.returncode != 0:
            raise RuntimeError("AT-SPI client failed: " + result.stderr)
        return json.loads(result.stdout)


NAMESPACE_MARK = "KOLIKKOMAT_ORCA_NAMESPACE"


def enterNamespace():
    """Runs this script again in a process namespace of its own, under
    dbus-run-session as the namespace's first process: unshare kills that one
    when it is killed itself, and the kernel then every other process of the
    namespace."""
    # Without root, a user namespace in which this user is root.
    user = [] if os.geteuid() == 0 else ["--user", "--map-root-user"]
    env = dict(os.environ, **{NAMESPACE_MARK: "1"})
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    os.execvpe("unshare", ["unshare"] + user + ["--pid", "--fork", "--mount-proc", "--kill-child", "--",
                                                "dbus-run-session", "--", SYSTEM_PYTHON, os.path.abspath(__file__)]
               + sys.argv[1:], env)


def othersInNamespace():
    """The processes of this namespace other than its first one (the session
    bus's runner) and this script; none outside the namespace."""
    if os.environ.get(NAMESPACE_MARK) != "1" or os.getppid() != 1:
        return []
    return [int(entry) for entry in os.listdir("/proc") if entry.isdigit() and int(entry) not in (1, os.getpid())]


# The AT-SPI client, in a process of its own.

def runClient(arguments):
    import pyatspi

    from atspi_helper import actionNames, application, doAction, find, has, showingWindows, textOf

    app = application(timeout=10)
    command = arguments[0]
    report = {}
    if command == "action":
        role, name, action = arguments[1:4]
        control = find(app, name=name, role=role)
        report["actions"] = actionNames(control) if control else []
        if control:
            doAction(control, action)
    elif command == "moneyvalue":
        report["windows"] = showingWindows(app)
        for name in MONEY_VALUE_FIELDS:
            # The amount's name carries its money: "Rahamäärä markkoina".
            field = pyatspi.findDescendant(app, lambda node: node is not None and node.getRoleName() != "label"
                                           and (node.name or "").startswith(name))
            report[name] = textOf(field) if field else None
    elif command == "state":
        report["windows"] = showingWindows(app)
        display = find(app, description="Näyttö")
        report["display"] = display.name if display else None
        check = find(app, name="Lisänäyttö", role="check box")
        report["Lisänäyttö checked"] = has(check, pyatspi.STATE_CHECKED) if check else None
    print(json.dumps(report))


# The session: what the user does and what Orca says to it.

def titled(text):
    """Whether an utterance names the Rahanarvo window, not its menu item."""
    return re.search(r"Rahanarvo(?!…)", text) is not None


# The Rahanarvo window's answer; the group is the amount as written in it.
ANSWER = re.compile(r"Vuoden \d+ (\S+) \S+ vastaa vuonna \d+ .*? €\.")


def answerTo(figure):
    return lambda text: any(m.group(1) == figure for m in ANSWER.finditer(text))


def moneyValueWindow(session, record, results):
    """The Rahanarvo window, opened from the main window with the amount 100
    in the marks of 2001 and the focus in Rahamäärä: what Orca says as the
    user asks, types and moves there."""
    session.key("Insert+KP_Enter")
    # Quiet for longer: an answer told as the window opened is not heard as
    # the typing's.
    record("title in Rahanarvo", session.listen(quiet=2.0, timeout=10, until=titled))
    # Entering a field selects nothing while a screen reader runs; the user
    # selects the amount to type over it.
    session.key("ctrl+a")
    session.key("5")
    record("5 typed", session.listen(quiet=1.5, timeout=8, until=answerTo("5,00")))
    # Quicker than a pause: one answer, for the amount then in the field.
    session.key("BackSpace", "5", "0")
    record("BackSpace 5 0 typed quickly", session.listen(quiet=1.5, timeout=8, until=answerTo("50,00")))

    def yearTyped(digits, answer):
        session.key("alt+v")
        record("Alt+V", session.listen(quiet=0.7, timeout=10, until=lambda t: "Minkä vuoden raha?" in t))
        session.key("ctrl+a")
        session.key(*digits)
        # The answer, where it is told, is not heard as the next step's.
        record("%s typed" % digits, session.listen(quiet=1.0, timeout=5, until=lambda t: answer in t))

    # The year the table leaves out gives an answer of several lines.
    yearTyped("1914", "Vuotta 1914")
    session.key("alt+t")
    record("Alt+T to Tulos", session.listen(quiet=1.5, timeout=10, until=lambda t: "Tulos" in t))
    results["Tulos"] = session.client("moneyvalue")
    log("    state: %s" % json.dumps(results["Tulos"], ensure_ascii=False))
    yearTyped("2001", "Vuoden 2001")
    session.key("Up")
    record("Up from 2001", session.listen(quiet=1.0, timeout=6, until=lambda t: "2002" in t))
    results["Up"] = session.client("moneyvalue")
    log("    state: %s" % json.dumps(results["Up"], ensure_ascii=False))
    session.key("alt+r")
    record("Alt+R to Rahamäärä", session.listen(quiet=1.0, timeout=10, until=lambda t: "Rahamäärä" in t))
    session.key("Escape")
    back = session.listen(quiet=1.0, timeout=10, until=lambda t: any(names(t, name) for name in TAB_ORDER))
    record("Escape from Rahanarvo", back)
    return back


def scenario(session, program):
    said = {}
    results = {}

    def record(step, words):
        said[step] = words
        log("%s: %s" % (step, " | ".join(words) if words else "(nothing)")
            + (" [%d utterances]" % len(words) if len(words) > 3 else ""))

    session.newSpeech()
    session.launch(program)
    record("start", session.listen(quiet=2.0, timeout=30, until=lambda t: names(t, TAB_ORDER[0])))

    position = 0
    for name in TAB_ROUND:
        session.key("Tab")
        position = (position + 1) % len(TAB_ORDER)
        record("Tab to %s" % name, session.listen(quiet=0.7, timeout=10, until=lambda t, n=name: names(t, n)))

    def tabTo(name):
        nonlocal position
        steps = (TAB_ORDER.index(name) - position) % len(TAB_ORDER)
        for _ in range(steps):
            session.key("Tab")
        position = TAB_ORDER.index(name)
        if steps:
            session.listen(quiet=0.7, timeout=10, until=lambda t: names(t, name))

    def shows(figure):
        return lambda text: text.endswith(" %s." % figure)

    typed = []
    for name, figure in (("1", "1"), ("0", "10")):
        tabTo(name)
        session.key("space")
        typed += session.listen(quiet=0.8, timeout=10, until=shows(figure))
    session.key("space")
    typed += session.listen(quiet=0.8, timeout=10, until=shows("100"))
    record("keys 1 0 0 (Space on each)", typed)

    # The display's menu from the keyboard, its items told at every opening;
    # the last opening goes on to Rahanarvo…, for the display's amount.
    openings = [("Menu", "Menu key"), ("shift+F10", "Shift+F10"), ("Menu", "Menu key again")]
    for number, (keyName, opening) in enumerate(openings, 1):
        session.key(keyName)
        heard = session.listen(quiet=1.0, timeout=10, until=lambda t: names(t, MENU_ITEMS[0]))
        session.key("Down")
        heard += session.listen(quiet=1.0, timeout=10, until=lambda t: names(t, MENU_ITEMS[1]))
        record("menu %d (%s, Down)" % (number, opening), heard)
        if number < len(openings):
            session.key("Escape")
            record("Escape from menu %d" % number, session.listen(quiet=1.0, timeout=10, until=lambda t: names(t, "0")))
    session.key("Return")
    record("Enter on Rahanarvo…", session.listen(quiet=1.5, timeout=15, until=lambda t: "Rahamäärä" in t))
    results["Rahanarvo opened"] = session.client("moneyvalue")
    log("    state: %s" % json.dumps(results["Rahanarvo opened"], ensure_ascii=False))
    if any(name == "Rahanarvo" for _, name in results["Rahanarvo opened"]["windows"]):
        back = moneyValueWindow(session, record, results)
        # Where the main window puts the focus again: on the convert key, as
        # after About, where Orca names no other.
        focused = [name for text in back for name in TAB_ORDER if names(text, name)]
        position = TAB_ORDER.index(focused[-1] if focused else "Muuta euroiksi")
    tabTo("Muuta euroiksi")
    session.key("space")
    record("convert", session.listen(quiet=1.0, timeout=10, until=lambda t: RESULT in t))

    session.key("Insert+KP_Enter")
    record("title (Insert+KP_Enter)", session.listen(quiet=1.0, timeout=10, until=lambda t: "Kolikkomat" in t))

    tabTo("Tietoja")
    session.key("space")
    record("Space on Tietoja", session.listen(quiet=1.5, timeout=10, until=lambda t: names(t, "OK")))
    session.key("Tab")
    record("Tab in the About window",
           session.listen(quiet=1.0, timeout=10, until=lambda t: names(t, "Tietoja muunnoksesta")))
    session.key("Tab")
    record("Tab into the scrolling line, 4 s", session.settle(4.0))
    session.key("Insert+KP_Enter")
    record("title in the About window", session.listen(quiet=1.0, timeout=10, until=lambda t: "Tietoja" in t))
    session.key("Escape")
    record("Escape", session.listen(quiet=1.0, timeout=10, until=lambda t: names(t, "Muuta euroiksi")))
    position = TAB_ORDER.index("Muuta euroiksi")

    # Orca's own left click (KP_Divide) clicks the focused control with the mouse.
    tabTo("Tyhjennä")
    session.key("KP_Divide")
    record("Orca's left click on Tyhjennä", session.listen(quiet=1.0, timeout=10, until=lambda t: "tyhjä" in t))
    results["left click"] = session.client("state")
    log("    state: %s" % json.dumps(results["left click"], ensure_ascii=False))
    tabTo("5")
    session.key("space")
    session.listen(quiet=0.8, timeout=10, until=shows("5"))

    def action(role, name, verb, until=None):
        before = session.client("state")
        report = session.client("action", role, name, verb)
        log("%s %s: actions %s" % (verb, name, ", ".join(report["actions"]) or "none: no such control"))
        record("%s %s" % (verb, name), session.listen(quiet=1.0, timeout=10 if until else 4, until=until))
        # The program as the client then finds it, once it has changed.
        deadline = time.monotonic() + 5
        state = session.client("state")
        while state == before and time.monotonic() < deadline:
            time.sleep(0.2)
            state = session.client("state")
        log("    state: %s" % json.dumps(state, ensure_ascii=False))
        return state

    results["Tyhjennä"] = action("push button", "Tyhjennä", "press", until=lambda t: "tyhjä" in t)
    results["Lisänäyttö"] = action("check box", "Lisänäyttö", "toggle")
    results["Poista"] = action("push button", "Poista", "press")
    results["Tietoja"] = action("check box", "Tietoja", "toggle")
    return said, results


def spokenWithUnit(heard, unit):
    """Whether Rahamäärä is spoken, and its unit, not as part of an answer."""
    word = {"mk": r"(?<!\w)(mk|markk\w*)(?!\w)", "€": r"€|(?<!\w)euro\w*"}[unit]
    return bool(heard) and any("Rahamäärä" in text for text in heard) and any(
        re.search(word, text) and not ANSWER.search(text) for text in heard)


def spokenInOrder(text, heard):
    """Whether each word of a text is spoken, in order, whatever Orca puts
    between them and whatever punctuation it adds at a pause."""

    def words(t):
        return [w for w in (word.strip(".,:;()") for word in t.split()) if w]

    spoken = iter(words(" ".join(heard)))
    return all(word in spoken for word in words(text))


def check(said, results):
    failures = []

    def expect(condition, what, step=None):
        """A failure names the check and, for a step, what Orca said in it."""
        if not condition:
            if step is not None and step not in said:
                what += "; not tried, as the window was not open"
            elif step is not None:
                what += "; Orca said: " + (" | ".join(said[step]) or "nothing")
            failures.append(what)

    for name in TAB_ROUND:
        step = "Tab to %s" % name
        expect(any(names(text, name) for text in said[step]), "%s: its name is spoken" % step, step)
    # Each key says what the display then shows; the conversion its result, once.
    typed = said["keys 1 0 0 (Space on each)"]
    expect([t for t in typed if t.endswith((" 1.", " 10.", " 100."))] == typed and len(typed) == 3,
           "each key says the display once: %s" % typed)
    expect(sum(RESULT in text for text in said["convert"]) == 1, "the conversion's result is spoken once", "convert")
    step = "title (Insert+KP_Enter)"
    expect(any("Kolikkomat" in text for text in said[step]), "the title is spoken", step)
    scrolling = said["Tab into the scrolling line, 4 s"]
    expect(1 <= len(scrolling) <= 3, "1 to 3 utterances in 4 s in the scrolling line, not %d" % len(scrolling))
    expect(any("Vierivä viesti" in text for text in scrolling)
           and any("Jos löydät ohjelmasta jotain virheitä" in text for text in scrolling),
           "the scrolling line's name and text are spoken", "Tab into the scrolling line, 4 s")
    expect((results["left click"]["display"] or "").strip() == "", "Orca's left click on Tyhjennä clears the display")
    expect((results["Tyhjennä"]["display"] or "").strip() == ""
           and any("tyhjä" in text for text in said["press Tyhjennä"]), "Tyhjennä's press clears the display",
           "press Tyhjennä")
    expect(["frame", "Lisänäyttö"] in results["Lisänäyttö"]["windows"], "Lisänäyttö's toggle opens Form2")
    expect(["frame", "Lisänäyttö"] not in results["Poista"]["windows"]
           and results["Poista"]["Lisänäyttö checked"] is False, "Poista's press closes Form2, unticks Lisänäyttö")
    expect(any(name == "Tietoja" for _, name in results["Tietoja"]["windows"]), "Tietoja's toggle opens About")

    for step in [step for step in said if step.startswith("menu ")]:
        for item in MENU_ITEMS:
            expect(any(names(text, item) for text in said[step]), "%s: %s is spoken" % (step, item), step)
    opened = results["Rahanarvo opened"]
    expect(any(name == "Rahanarvo" for _, name in opened["windows"]),
           "Enter on Rahanarvo… opens the Rahanarvo window; open: %s" % opened["windows"])
    expect(opened["Rahamäärä"] == "100", "Rahanarvo opens with the display's 100 in Rahamäärä, not %r"
           % opened["Rahamäärä"])
    opening = "Enter on Rahanarvo…"
    expect(any(re.search(r"(?<![\w,])100(?![\w,])", text) and not ANSWER.search(text) for text in said[opening]),
           "Rahanarvo's opening: the amount 100 is spoken", opening)
    expect(any(titled(text) and WINDOW_ROLE.search(text) for text in said[opening]),
           "Rahanarvo's opening: its role and title are spoken", opening)
    expect(spokenWithUnit(said.get(opening), "mk"), "Rahanarvo's opening: Rahamäärä is spoken with its unit mk",
           opening)
    step = "title in Rahanarvo"
    expect(any(titled(text) for text in said.get(step, [])), "the title key in Rahanarvo speaks its title", step)
    for step, figure in (("5 typed", "5,00"), ("BackSpace 5 0 typed quickly", "50,00")):
        answers = [m.group(1) for text in said.get(step, []) for m in ANSWER.finditer(text)]
        expect(answers == [figure], "%s: one answer, for %s, is spoken; answers for %s" % (step, figure, answers),
               step)
    tulos = results.get("Tulos", {}).get("Tulos") or ""
    expect(tulos.startswith("Vuotta 1914 ei ole taulukossa"),
           "with the year 1914, Tulos holds the answer that the year is left out, not %r" % tulos)
    step = "Alt+T to Tulos"
    heard = said.get(step, [])
    fromName = next((i for i, text in enumerate(heard) if "Tulos" in text), len(heard))
    expect(tulos and spokenInOrder(tulos, heard[fromName:]),
           "%s: the whole of Tulos is spoken, to its last words %r" % (step, " ".join(tulos.split()[-4:])), step)
    year = results.get("Up", {}).get("Minkä vuoden raha?")
    expect(year == "2002", "Up in Minkä vuoden raha? steps from 2001 to 2002, not to %r" % year)
    step = "Up from 2001"
    expect(any(re.search(r"(?<!\d)2002(?!\d)", text) and not ANSWER.search(text)
               for text in said.get(step, [])), "%s: the year 2002 is spoken" % step, step)
    step = "Alt+R to Rahamäärä"
    expect(spokenWithUnit(said.get(step), "€"),
           "%s, in the euros of 2002: Rahamäärä is spoken with its unit €" % step, step)
    for failure in failures:
        log("FAIL: " + failure)
    return not failures


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--client":
        runClient(sys.argv[2:])
        return 0
    transcriptOnly = len(sys.argv) > 1 and sys.argv[1] == "--transcript"
    arguments = sys.argv[2:] if transcriptOnly else sys.argv[1:]
    if len(arguments) != 2:
        log(__doc__)
        return 2
    buildDir, program = arguments
    if os.environ.get(NAMESPACE_MARK) != "1":
        enterNamespace()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    # Absolute: the servers run with their home in it.
    workdir = tempfile.mkdtemp(prefix="orca_session.", dir=os.path.abspath(buildDir))
    session = Session(workdir)
    ok = False
    try:
        session.start()
        said, results = scenario(session, os.path.abspath(program))
        ok = transcriptOnly or check(said, results)
    except Exception as error:
        log("ERROR: %s" % error)
        log("Orca's log and the servers' output are in " + workdir)
        raise
    finally:
        session.stop()
    # A sanitizer's report from the program fails the session too.
    try:
        with open(os.path.join(workdir, "program.out"), errors="replace") as output:
            reports = [line for line in output if "Sanitizer" in line or "runtime error:" in line]
    except FileNotFoundError:
        reports = []
    for line in reports:
        log("FAIL: the program reported: " + line.rstrip())
    ok = ok and not reports
    if ok and not transcriptOnly:
        shutil.rmtree(workdir, ignore_errors=True)
    elif not ok:
        log("Orca's log and the servers' output are in " + workdir)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
