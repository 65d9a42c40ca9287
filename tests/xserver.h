#pragma once

#include <QApplication>
#include <QByteArray>
#include <QList>
#include <QRect>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

// What the X server holds of the program's windows, read over the program's
// own connection.
inline xcb_connection_t *serverConnection()
{
    return qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// A property of a window as the X server holds it, for the window manager and the task bar.
inline QByteArray serverProperty(QWidget *window, const char *name)
{
    xcb_connection_t *connection = serverConnection();
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, uint16_t(qstrlen(name)), name), nullptr),
        &free);
    if (!atom)
        return {};
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
        xcb_get_property_reply(connection,
            xcb_get_property(
                connection, 0, xcb_window_t(window->winId()), atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
            nullptr),
        &free);
    if (!reply)
        return {};
    return QByteArray(
        static_cast<const char *>(xcb_get_property_value(reply.get())), xcb_get_property_value_length(reply.get()));
}

// The window that gets the keyboard.
inline WId serverInputFocus()
{
    xcb_connection_t *connection = serverConnection();
    const std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&free)> reply(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr), &free);
    return reply ? WId(reply->focus) : 0;
}

// The top-level windows, mapped or not, in the stacking order, bottom first.
inline QList<WId> topLevelWindows()
{
    xcb_connection_t *connection = serverConnection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr), &free);
    QList<WId> windows;
    if (!tree)
        return windows;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
        windows << children[i];
    return windows;
}

// The top-level windows on the screen, bottom first.
inline QList<WId> viewableWindows()
{
    xcb_connection_t *connection = serverConnection();
    QList<WId> viewable;
    for (const WId window : topLevelWindows()) {
        const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attributes(
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, xcb_window_t(window)),
                nullptr),
            &free);
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
            viewable << window;
    }
    return viewable;
}

// Where the X server has a window's client area on the screen, in the
// screen's pixels.
inline QRect serverGeometry(QWidget *window)
{
    xcb_connection_t *connection = serverConnection();
    const auto id = xcb_window_t(window->winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr), &free);
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&free)> origin(
        xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, id, root, 0, 0), nullptr),
        &free);
    if (!geometry || !origin)
        return {};
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}
