/*
 * Lays out the report-card window as a constant table that CardWindow passes to its base class.
 * Each row gives a kind, a name, a rectangle of x, y, width and height, a caption and options. The
 * window finds controls by these names, so renaming one here means changing the strings in
 * window.cpp too. Some values are only a starting state: ddlb_blk is enabled once areas are
 * loaded, the remove and print buttons follow the list counts, and the sizes of both school lists
 * and dw_1 are recomputed on resize. The caption of st_destdir is also the folder that saving
 * uses.
 */
#pragma once

#include "platform/desktop/controls.h"

namespace reportcard {

using enum desktop::Kind;
namespace colour = desktop::colour;

// Gives the table a short name for this one alignment, while the kinds all enter the namespace
// through the using enum above. Those kinds include button, label, list and drop_down, which are
// also the names of the lookups that CardWindow calls. Inside its members the class scope is
// searched first, so the lookups win; a free function in this namespace would find the kinds
// instead.
inline constexpr auto centre = desktop::Align::centre;

/// The controls of w_printall_report, in the order of their creation.
// clang-format off
inline constexpr desktop::Control controls[] = {
    {check_box, "cbx_sorta", {668, 865, 202, 81}, "&Sort"},
    {check_box, "cbx_sortb", {2049, 865, 202, 81}, "&Sort"},
    {label, "st_8a", {2954, 9, 371, 53}, "Page Navigation", {.align = centre}},
    {label, "st_6a", {2405, 45, 435, 65}, "Build 17.12.2010",
     {.align = centre, .colour = colour::yellow, .background = colour::maroon}},
    {check_box, "cbx_print", {3735, 73, 407, 77}, "Print to Printer"},
    {button, "cb_next", {3196, 65, 179, 89}, "&Next", {.tab = 10}},
    {button, "cb_prior", {2922, 65, 257, 89}, "Pre&vious", {.tab = 20}},
    {button, "cb_setup", {3393, 65, 325, 89}, "Printer Setup", {.tab = 150}},
    {label, "st_folder", {1532, 649, 417, 69}, "Destination Folder:"},
    {label, "st_destdir", {1948, 649, 741, 69}, R"(C:\TAVO2001\REREROVU\EXPORT)"},
    {check_box, "cbx_cover", {549, 641, 828, 77}, "Include &Detail Sheet in Printing...", {.checked = true}},
    {label, "st_mess", {42, 741, 2821, 113}, "", {.align = centre}},
    {button, "cb_printselected", {4161, 65, 206, 89}, "Print", {.tab = 170, .enabled = false}},
    {label, "st_11", {1057, 117, 257, 53}, "Lang&uage", {.align = centre, .buddy = "ddlb_lang"}},
    {drop_down, "ddlb_lang", {997, 173, 380, 613}, "", {.tab = 50}},
    {label, "st_6", {74, 561, 202, 57}, "Clas&ses", {.buddy = "ddlb_classes"}},
    {drop_down, "ddlb_classes", {549, 549, 828, 613}, "", {.tab = 90}},
    {label, "st_9", {74, 281, 476, 57}, "&Block/Cluster/Village", {.buddy = "ddlb_blk"}},
    {label, "st_8", {654, 117, 165, 53}, "&Level", {.align = centre, .buddy = "ddlb_level"}},
    {drop_down, "ddlb_level", {549, 173, 380, 613}, "", {.tab = 40}},
    {label, "st_4", {1710, 117, 805, 53}, "School Report Card(s) not processed", {.align = centre}},
    {drop_down, "ddlb_cat", {549, 457, 828, 601}, "", {.tab = 80}},
    {label, "st_3", {74, 465, 229, 57}, "Categ&ory", {.buddy = "ddlb_cat"}},
    {label, "st_2", {74, 369, 321, 57}, "&Management", {.buddy = "ddlb_mgt"}},
    {drop_down, "ddlb_mgt", {549, 365, 828, 601}, "", {.tab = 70}},
    {button, "cb_moveall", {1139, 865, 298, 81}, "Move &All =>", {.tab = 120}},
    {label, "st_7", {51, 873, 567, 69}, "Total Schools :"},
    {label, "st_5", {2259, 873, 417, 69}, "Selected schools :"},
    {label, "st_totsch", {2693, 873, 179, 69}},
    {button, "cb_print", {993, 865, 298, 81}, "&Print",
     {.tab = 160, .enabled = false, .visible = false, .is_default = true}},
    {button, "cb_removeall", {1468, 865, 298, 81}, "Remov&e All", {.tab = 140, .enabled = false}},
    {button, "cb_remove", {1770, 865, 266, 81}, "<=&Remove", {.tab = 130, .enabled = false}},
    {button, "cb_move", {906, 865, 229, 81}, "Mo&ve =>", {.tab = 110}},
    {list, "lb_schlistready", {1468, 945, 1395, 841}, "", {.tab = 180}},
    {list, "lb_schlist", {42, 945, 1395, 841}, "", {.tab = 100}},
    {list, "lb_scherrprn", {1418, 173, 1395, 461}, "", {.tab = 190}},
    {drop_down, "ddlb_blk", {549, 269, 828, 601}, "", {.tab = 60, .enabled = false}},
    {drop_down, "ddlb_year", {74, 173, 380, 613}, "", {.tab = 30}},
    {label, "st_1", {179, 117, 165, 53}, "&Year", {.align = centre, .buddy = "ddlb_year"}},
    {button, "cb_close", {4385, 65, 206, 89}, "Close", {.tab = 200}},
    {group_box, "gb_2", {42, 37, 2821, 685}, "Arguments..."},
    {report_control, "dw_1", {2922, 157, 1655, 1725}, "School Report Card"},
};
// clang-format on

}  // namespace reportcard
