#pragma once

#include "platform/report/definition.h"

namespace layouts {

/// Which tables a school report card reads, and for how many classes.
enum class CardFormat { older, elementary_2009, all_classes_2009 };
enum class Language { english, hindi };

/// Takes a list of school codes and a year. Its second page is the detail band "detail_sheet".
report::Definition school_card(CardFormat format, Language language);

/// Each defines its reports, and returns their names in the order in which to offer them.
runtime::Names define_school_tables();
runtime::Names define_village_tables();
void define_status_lists();

}  // namespace layouts
