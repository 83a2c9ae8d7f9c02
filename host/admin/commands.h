#pragma once

#include "host/sample/sample.h"
#include "platform/runtime/text.h"

/// The commands of tavo-admin, on the connected `tran_orcl`. One that fails throws, or returns false when a box has
/// already said why.
namespace admin {

bool init();
bool fill_with_sample(const sample::Size& size);
bool create_views();
bool call(const std::string& function, const std::string& year);
bool compile_year(bool schools, const std::string& year, bool recompile);
/// Loads CSV files into the tables that they are named after, all or none; then compiles every year of the schools,
/// and the village data of the last.
bool load(const runtime::Names& files);
bool write_report(const std::string& definition, const runtime::Names& arguments, const std::string& file);

}  // namespace admin
