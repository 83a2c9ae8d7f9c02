/*
 * Registers the compilation windows by the names that desktop::open uses.
 */
#include "compile/windows.h"

void tavo_define_objects() {
    desktop::define_window("w_compile", compile::w_compile);
    desktop::define_window("w_rollback", compile::w_rollback);
}
