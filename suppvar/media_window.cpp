/*
 * Builds the window that hosts the media player control and gives the control the list of event
 * names it deals with.
 */
#include "platform/desktop/ole_control.h"
#include "suppvar/suppvar.h"

namespace suppvar {
namespace {

// The compiler joins these literals into one string, so each line but the last needs its trailing
// space; without it two event names would run together.
constexpr auto player_events =
    "openstatechange playstatechange audiolanguagechange statuschange scriptcommand newstream ocx_disconnect "
    "buffering ocx_error warning endofstream positionchange markerhit durationunitchange cdrommediachange "
    "playlistchange currentplaylistchange currentplaylistitemavailable mediachange currentmediaitemavailable "
    "currentitemchange mediacollectionchange mediacollectionattributestringadded "
    "mediacollectionattributestringremoved mediacollectionattributestringchanged playlistcollectionchange "
    "playlistcollectionplaylistadded playlistcollectionplaylistremoved playlistcollectionplaylistsetasdeleted "
    "modechange mediaerror openplaylistswitch domainchange switchedtoplayerapplication switchedtocontrol "
    "playerdockedstatechange playerreconnect click doubleclick keydown keypress keyup mousedown mousemove mouseup";

}  // namespace

std::unique_ptr<desktop::Window> w_ole() {
    auto window = std::make_unique<desktop::Window>(
        desktop::WindowTraits{.title = "Untitled", .at = {1075, 457, 2533, 1545}, .resizable = true});
    auto* ole_1 = new desktop::OleControl("w_ole.win", runtime::names(player_events));
    // From here the window owns the control and deletes it with itself, so nothing else may delete
    // it.
    ole_1->setParent(window.get());
    ole_1->setObjectName("ole_1");
    // The position is relative to the window, and is converted to pixels because Qt expects them.
    ole_1->setGeometry(desktop::pixels({302, 137, 1121, 961}));
    return window;
}

}  // namespace suppvar
