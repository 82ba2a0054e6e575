// SPDX-License-Identifier: MIT
// Desktop backend, another program's clipboard on X11: implements ForeignClipboardText and ClipboardIsForeign
// for app.cpp. Qt asks an owner for the clipboard's contents and waits for it five seconds, with the window
// frozen; here the text is asked for over a connection of our own and waited for at most ForeignWait, the
// window repainting meanwhile. A text larger than one property holds comes in increments (the INCR transfer),
// read to its empty last piece; each piece gets its own ForeignWait.
#include <poll.h>
#include <xcb/xcb.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "desktop.h"
#include "widgets.h"

namespace desktop {

namespace {

// How long an owner has to answer before the text is taken to be none.
constexpr std::chrono::milliseconds ForeignWait{1000};
// The wait is cut into slices, between which the window's events other than input are handled.
constexpr int WaitSliceMilliseconds = 20;
// The most of the text read, in 32-bit units as the property request counts it: 4 MiB.
constexpr uint32_t LongestText = 1 << 20;
constexpr size_t LongestBytes = size_t{LongestText} * 4;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
  xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  free(reply);
  return atom;
}

// The property's value, deleted as it is read (which asks an incremental owner for its next piece); null when
// the server gives none.
xcb_get_property_reply_t* TakeProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
  return xcb_get_property_reply(
      connection, xcb_get_property(connection, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, LongestText),
      nullptr);
}

// Asks the selection's owner for its text as UTF-8 into a property of a window of ours, and waits for the answer.
std::optional<std::string> AskOwner(xcb_connection_t* connection, const char* selectionName) {
  const xcb_setup_t* setup = xcb_get_setup(connection);
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
  if (screens.rem == 0) return std::nullopt;
  xcb_window_t window = xcb_generate_id(connection);
  // The property's changes tell when the next piece of an incremental transfer is there.
  const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screens.data->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, screens.data->root_visual, XCB_CW_EVENT_MASK, &events);
  xcb_atom_t selection = Atom(connection, selectionName);
  xcb_atom_t utf8 = Atom(connection, "UTF8_STRING");
  xcb_atom_t property = Atom(connection, "GLOSSETS_CLIPBOARD");
  xcb_atom_t increments = Atom(connection, "INCR");
  xcb_convert_selection(connection, window, selection, utf8, property, XCB_CURRENT_TIME);
  xcb_flush(connection);

  auto deadline = std::chrono::steady_clock::now() + ForeignWait;
  pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
  bool incremental = false;
  std::string text;
  while (std::chrono::steady_clock::now() < deadline) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
      uint8_t kind = event->response_type & 0x7F;
      bool answered = !incremental && kind == XCB_SELECTION_NOTIFY;
      bool refused = answered && reinterpret_cast<xcb_selection_notify_event_t*>(event)->property == XCB_ATOM_NONE;
      bool piece = incremental && kind == XCB_PROPERTY_NOTIFY &&
                   reinterpret_cast<xcb_property_notify_event_t*>(event)->atom == property &&
                   reinterpret_cast<xcb_property_notify_event_t*>(event)->state == XCB_PROPERTY_NEW_VALUE;
      free(event);
      if (refused) return std::nullopt;
      if (!answered && !piece) continue;
      xcb_get_property_reply_t* reply = TakeProperty(connection, window, property);
      if (!reply) return std::nullopt;
      if (answered && reply->type == increments) {
        // Deleting the property started the transfer: its pieces follow as new values of it.
        free(reply);
        incremental = true;
        xcb_flush(connection);
        deadline = std::chrono::steady_clock::now() + ForeignWait;
        continue;
      }
      size_t length = static_cast<size_t>(xcb_get_property_value_length(reply));
      bool readable = reply->format == 8 || (!answered && length == 0);
      if (readable) {
        size_t room = LongestBytes - std::min(text.size(), LongestBytes);
        text.append(static_cast<const char*>(xcb_get_property_value(reply)), std::min(length, room));
      }
      free(reply);
      if (!readable) return std::nullopt;
      // A whole text, the empty piece that ends an incremental one, or as much as is read: an owner that
      // sends on and on is left there.
      if (answered || length == 0 || text.size() >= LongestBytes) return text;
      xcb_flush(connection);
      deadline = std::chrono::steady_clock::now() + ForeignWait;
    }
    if (xcb_connection_has_error(connection)) return std::nullopt;
    // The window's own events go on meanwhile: it repaints, and a command still runs to its end.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    poll(&descriptor, 1, WaitSliceMilliseconds);
  }
  return std::nullopt;
}

}  // namespace

bool ClipboardIsForeign(QClipboard::Mode mode) {
  EnsureApplication();
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
  QClipboard* clipboard = QGuiApplication::clipboard();
  return mode == QClipboard::Selection ? !clipboard->ownsSelection() : !clipboard->ownsClipboard();
}

std::optional<std::string> ForeignClipboardText(QClipboard::Mode mode) {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  std::optional<std::string> text;
  if (!xcb_connection_has_error(connection))
    text = AskOwner(connection, mode == QClipboard::Selection ? "PRIMARY" : "CLIPBOARD");
  xcb_disconnect(connection);
  return text;
}

}  // namespace desktop
