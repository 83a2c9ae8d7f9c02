#pragma once

#include "platform/desktop/window.h"

class QMainWindow;
class QToolBar;

namespace desktop {

class SheetArea;

/// The multiple-document frame: a menu bar, a toolbar, a status line, and the sheets between them.
class Frame : public Window {
public:
    explicit Frame(const WindowTraits& traits);
    ~Frame() override;

    /// The program's one frame, or null.
    static Frame* current();

    void open() override;
    void show_sheet(Window& sheet);
    void show_microhelp(const QString& text);

private:
    void show_menu_of_active_sheet();
    void fit_toolbar();

    QMainWindow* bars_;
    QToolBar* toolbar_;
    int toolbar_height_ = 0;
    SheetArea* area_;
};

}  // namespace desktop
