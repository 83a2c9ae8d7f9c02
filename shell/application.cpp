/*
 * Builds the application object and publishes the global variables that the other libraries look
 * up by name. The constructor gives every shared variable its starting value, open fills in the
 * database login from some of them and shows the splash window, and the destructor withdraws the
 * names. A separate helper centres a window on its screen.
 */
#include <QScreen>

#include "shell/shell.h"

namespace shell {
namespace {

using Integer = std::int16_t;

// Objects that every application has, and that nothing in this one uses.
struct DescriptionArea {};
struct StagingArea {};
struct ErrorObject {};
struct Environment {};

/// Owns the global variables, which the other libraries reach by name.
class Reporter final : public desktop::Application {
public:
    Reporter() {
        runtime::message() = {};
        share("message", &runtime::message());
        declare<sql::Transaction>("sqlca");
        declare<DescriptionArea>("sqlda");
        declare<StagingArea>("sqlsa");
        declare<ErrorObject>("error");

        declare<std::string>("cnt_string usr_name usr_pass gyear sdatemodified");
        declare<std::string>("isyear isblk issch iscls gdist isvil gsmgtlabel");
        declare<Integer>("iilevel iimgt iicat iirur iitype iirep_type");
        declare<Integer>("gitchtype gi_language gi_classes gi_entrylevel gicasteid gisuppvarid");
        // Starts at 1, whereas the integers declared above start at 0.
        declare<Integer>("iiwith", 1);
        declare<std::vector<Integer>>("iimgt_array");
        declare<std::optional<Environment>>("ge_environment");
        declare<bool>("ggroupmgt gtimeseries gicommon");
        declare<bool>("newdcf", true);
    }

    // Empties each shared name before the members are destroyed, so no name is left pointing at a
    // variable that has been freed.
    ~Reporter() override {
        for (const auto& name : shared_) runtime::define_any(name, {});
    }

    void open(const std::string& /*commandline*/) override {
        // Holds the lookup function itself. It returns a reference, so text(...) can be read from
        // or assigned to.
        const auto text = runtime::global<std::string>;
        declare<sql::Transaction>("tran_orcl");
        auto& tran_orcl = runtime::tran_orcl();
        tran_orcl.DBMS = "O72 ORACLE v7.2";
        // The three values are still empty strings unless something has set them since the
        // constructor ran.
        tran_orcl.set_login(text("cnt_string"), text("usr_name"), text("usr_pass"));
        text("sdatemodified") = "Build 24.02.2011";
        desktop::open("w_splash");
    }

private:
    template <class Type>
    void share(const std::string& name, Type* variable) {
        runtime::define(name, variable);
        shared_.push_back(name);
    }

    // Gives each name in the list its own copy of the initial value. variables_ owns the copy and
    // share publishes a plain pointer to it.
    template <class Type>
    void declare(std::string_view names, const Type& initial = {}) {
        for (const auto& name : runtime::names(names)) {
            const auto variable = std::make_shared<Type>(initial);
            variables_.push_back(variable);
            share(name, variable.get());
        }
    }

    // A shared_ptr<void> keeps the deleter of the type it was made with, so one list can free
    // variables of different types.
    std::vector<std::shared_ptr<void>> variables_;
    // Also holds "message", whose storage belongs to the runtime and not to variables_.
    runtime::Names shared_;
};

}  // namespace

std::unique_ptr<desktop::Application> app_tavo2k_reporter() {
    return std::make_unique<Reporter>();
}

void f_center_screen(desktop::Window& win_name) {
    const auto env = win_name.screen()->geometry();
    if (env.height() <= 480) return;
    const auto [left, top, screenw, screenh] = desktop::units(env);
    const auto size = desktop::units(win_name.rect());
    // Adding left and top keeps the window on its own screen when that screen does not start at 0.
    // With left 1000, screenw 4000 and a width of 2000, the new x is 1000 + 2000 / 2 = 2000. A
    // window wider than the screen sticks out equally on both sides.
    win_name.move(desktop::pixels({left + (screenw - size.width) / 2, top + (screenh - size.height) / 2}).topLeft());
}

}  // namespace shell
