#pragma once

#include "host/layouts/layouts.h"

namespace layouts {

/// A caption of the school report card, given in English.
std::string in_language(Language language, std::string_view english);

}  // namespace layouts
