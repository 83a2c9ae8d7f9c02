#pragma once

/// Each creates or replaces its reporting views. A refused view keeps its earlier definition, and the next is tried.
namespace views {

/// Fourteen views, in silence; the transaction's first failure tells whether one was refused.
void f_create_views2009();

/// Two views each, with a box for one that is refused. The second function reads another system's table.
void f_create_views_enrolage();
void f_create_views_enrolage_all();

}  // namespace views
