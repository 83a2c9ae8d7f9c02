/*
 * Turns the state saved in a library entry into a live widget: the class identifier found in the
 * saved bytes picks the maker, and the maker gets the contents.
 */
#include "platform/desktop/ole_control.h"

#include <QtWidgets>

#include "platform/runtime/compound_file.h"
#include "platform/runtime/registry.h"

namespace desktop {

OleControl::OleControl(const std::string& binarykey, runtime::Names events) : events_(std::move(events)) {
    const auto entry = binarykey.substr(0, binarykey.rfind('.')) + ".bin";
    const auto saved = runtime::read_compound_file(runtime::require<LibraryEntry>(entry, "entry").bytes);
    // The player's maker is defined in a library of its own, which must be loaded before the
    // lookup below.
    if (saved.class_id == runtime::media_player_class) runtime::load_library("tavoplayer");
    auto object = runtime::require<EmbeddedObjectMaker>(saved.class_id, "class")(saved.contents);

    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    // The layout makes the control the object's parent, which takes over ownership.
    layout->addWidget(object.release());
}

}  // namespace desktop
