#pragma once

#include <QString>
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/runtime/user.h"

class QWidget;

namespace desktop {

/// Gives the running QApplication its look.
void set_up_look();

/// Shows boxes as real boxes, the busy pointer as a real one, and the steps of long work in the frame's status line.
class DesktopUser final : public runtime::User {
public:
    runtime::Answer show(const runtime::Box& box) override;
    void set_busy(bool busy) override;
    void show_progress(const std::string& text) override;
};

/// Runs an event's code. An error thrown in it ends the event with a box, not the program.
void run_event(const std::function<void()>& code);

/// Repaints in the middle of long work. What the user has typed or clicked meanwhile is dropped, and so is what comes
/// after, until the busy pointer goes or the user is asked something.
void repaint_now();

/// The arrow, for as long as the user is being asked something in the middle of long work.
class ArrowPointer {
public:
    ArrowPointer();
    ~ArrowPointer();
    ArrowPointer(const ArrowPointer&) = delete;
    ArrowPointer& operator=(const ArrowPointer&) = delete;
};

/// `types` are filters such as "PDF file (*.pdf)"; the chosen one supplies a missing extension.
std::optional<std::filesystem::path> ask_file_to_save(const QString& title, const QStringList& types,
                                                      const std::filesystem::path& proposal = {});
std::optional<std::filesystem::path> ask_file_to_open(const QString& title, const QStringList& types,
                                                      const std::filesystem::path& folder = {});

/// An image that a library carries, defined under its entry name.
struct Picture {
    QString resource;
};

/// A help file is defined under its path as a function of this kind. Without a keyword it opens at its index.
using HelpFile = void(const std::optional<std::string>& keyword);

/// The application object: constructing it is its create event, destroying it its destroy event.
class Application {
public:
    virtual ~Application() = default;
    virtual void open(const std::string& commandline) = 0;
};

using ApplicationMaker = std::function<std::unique_ptr<Application>()>;

}  // namespace desktop
