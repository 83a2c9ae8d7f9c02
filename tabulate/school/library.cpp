/*
 * Registers the tabulations, and the functions that create views, under the names by which they
 * can then be called.
 */
#include "platform/runtime/registry.h"
#include "tabulate/school/tabulations.h"
#include "views/views.h"

void tavo_define_objects() {
    using namespace school;
    using runtime::define_function;
    define_function("f_schbymgt", f_schbymgt);
    define_function("f_schbybuilding", f_schbybuilding);
    define_function("f_schbycndclass", f_schbycndclass);
    // The registered name has a hyphen where the C++ name has an underscore, and a call by name
    // has to use the hyphen.
    define_function("f_schbyw-days", f_schbyw_days);
    define_function("f_schbyclrooms", f_schbyclrooms);
    define_function("f_schbytchrs", f_schbytchrs);
    define_function("f_schbysizemgt", f_schbysizemgt);
    define_function("f_schbyequip", f_schbyequip);
    define_function("f_clroombyageofsch", f_clroombyageofsch);
    define_function("f_selindicator", f_selindicator);
    // This function and the next two take no year, unlike the other tabulations, so
    // define_function() has to accept both signatures.
    define_function("f_schbyenr", f_schbyenr);
    define_function("f_schbycat", f_schbycat);
    define_function("f_enrbycat", f_enrbycat);
    define_function("f_tchbyage", f_tchbyage);
    define_function("f_tchprof", f_tchprof);
    define_function("f_tchprof_clsqual", f_tchprof_clsqual);
    define_function("f_tchprof_byage", f_tchprof_byage);
    define_function("f_tchprof_profqual", f_tchprof_profqual);

    define_function("f_create_views2009", views::f_create_views2009);
    define_function("f_create_views_enrolage", views::f_create_views_enrolage);
    define_function("f_create_views_enrolage_all", views::f_create_views_enrolage_all);
}
