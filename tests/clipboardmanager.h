#pragma once

#include <QByteArray>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

// A clipboard manager as a desktop runs one: it owns CLIPBOARD_MANAGER, and
// when a program that owns the clipboard ends and asks it to SAVE_TARGETS,
// it takes the clipboard's text (UTF8_STRING) before telling the program it
// may go. On a connection of its own, driven by poll().
class ClipboardManager {
public:
    explicit ClipboardManager(const char *display = nullptr)
        : connection(xcb_connect(display, nullptr), &xcb_disconnect)
    {
        // On a failed connection no window or atoms are made, so owning stays false and
        // isRunning() reports it.
        if (xcb_connection_has_error(connection.get()))
            return;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data;
        window = xcb_generate_id(connection.get());
        // A 1×1 input-only window on the first screen's root: it owns the manager selection and
        // receives the converted clipboard property.
        xcb_create_window(connection.get(), XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
            XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        manager = atom("CLIPBOARD_MANAGER");
        saveTargets = atom("SAVE_TARGETS");
        clipboard = atom("CLIPBOARD");
        utf8 = atom("UTF8_STRING");
        kept = atom("KOLIKKOMAT_TEST_SAVED");
        xcb_set_selection_owner(connection.get(), window, manager, XCB_CURRENT_TIME);
        // Reading the owner back is a round trip, so it comes after the set request has been
        // handled; owning is true only when the reply names this window.
        const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&free)> owner(
            xcb_get_selection_owner_reply(
                connection.get(), xcb_get_selection_owner(connection.get(), manager), nullptr),
            &free);
        owning = owner && owner->owner == window;
    }

    bool isRunning() const { return owning; }
    // Whether a program asked it to save the clipboard, and what it saved.
    bool wasAsked() const { return asked; }
    bool hasSaved() const { return saved; }
    QByteArray text() const { return savedText; }

    // Handles what the X server has sent since the last call.
    void poll()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection.get())) {
            handle(event);
            free(event);
        }
    }

private:
    xcb_atom_t atom(const char *name)
    {
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
            xcb_intern_atom_reply(
                connection.get(), xcb_intern_atom(connection.get(), 0, uint16_t(strlen(name)), name), nullptr),
            &free);
        // Interning with only_if_exists 0 creates the atom when it is absent; a failed reply gives
        // XCB_ATOM_NONE.
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    void handle(xcb_generic_event_t *event)
    {
        // The high bit marks an event another client sent; masking it handles sent events like the
        // server's own.
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_SELECTION_REQUEST) {
            const auto *request = reinterpret_cast<xcb_selection_request_event_t *>(event);
            // Other selections or targets get no answer at all, not even a refusal.
            if (request->selection != manager || request->target != saveTargets)
                return;
            asked = true;
            // Only one pending request is remembered; a second one before the answer overwrites
            // the first.
            requestor = request->requestor;
            property = request->property;
            // The program still owns the clipboard, and answers while it waits.
            xcb_convert_selection(connection.get(), window, clipboard, utf8, kept, XCB_CURRENT_TIME);
            xcb_flush(connection.get());
        } else if (type == XCB_SELECTION_NOTIFY) {
            const auto *notify = reinterpret_cast<xcb_selection_notify_event_t *>(event);
            if (notify->requestor != window || notify->selection != clipboard || !asked)
                return;
            // XCB_ATOM_NONE means the owner refused the conversion: nothing is saved, but the
            // program is still released below.
            if (notify->property != XCB_ATOM_NONE) {
                // Delete 1 removes the property once it is read. The length counts 32-bit units,
                // so at most 65536 × 4 = 262144 bytes are kept.
                const std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
                    xcb_get_property_reply(connection.get(),
                        xcb_get_property(connection.get(), 1, window, kept, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 16),
                        nullptr),
                    &free);
                if (reply) {
                    savedText = QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                        xcb_get_property_value_length(reply.get()));
                    saved = true;
                }
            }
            // Done: the program may end.
            xcb_selection_notify_event_t done {};
            done.response_type = XCB_SELECTION_NOTIFY;
            done.requestor = requestor;
            done.selection = manager;
            done.target = saveTargets;
            done.property = property;
            done.time = XCB_CURRENT_TIME;
            // Naming the manager selection, SAVE_TARGETS and the requestor's own property tells
            // the program that saving succeeded.
            xcb_send_event(
                connection.get(), 0, requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&done));
            xcb_flush(connection.get());
        }
    }

    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection;
    xcb_window_t window = XCB_NONE;
    xcb_atom_t manager = XCB_ATOM_NONE;
    xcb_atom_t saveTargets = XCB_ATOM_NONE;
    xcb_atom_t clipboard = XCB_ATOM_NONE;
    xcb_atom_t utf8 = XCB_ATOM_NONE;
    xcb_atom_t kept = XCB_ATOM_NONE;
    bool owning = false;
    bool asked = false;
    bool saved = false;
    xcb_window_t requestor = XCB_NONE;
    xcb_atom_t property = XCB_ATOM_NONE;
    QByteArray savedText;
};
