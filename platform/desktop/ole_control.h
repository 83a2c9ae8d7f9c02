#pragma once

#include <QWidget>

#include "platform/runtime/text.h"

namespace desktop {

/// Defined under a class identifier. It restores an object from its own saved state, or throws.
using EmbeddedObjectMaker = std::function<std::unique_ptr<QWidget>(std::string_view contents)>;

/// An entry of a library that is plain data, defined under its name.
struct LibraryEntry {
    std::string bytes;
};

/// Hosts the object whose state is saved in a library entry. The object is active at once, and fills the control.
class OleControl final : public QWidget {
public:
    /// `binarykey` is the entry's name with ".win" for ".bin". Throws when the object cannot be restored.
    OleControl(const std::string& binarykey, runtime::Names events);

    /// The object's events that the control declares as its own. None of them has any code.
    const runtime::Names& events() const { return events_; }

private:
    runtime::Names events_;
};

}  // namespace desktop
