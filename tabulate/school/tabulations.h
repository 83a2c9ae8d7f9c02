#pragma once

#include <string>

/// Each rebuilds its rows of one year, or of all years. docs/tables.md says what the rows mean.
namespace school {

// Tavo2kR_RepByMgtCat, reports 1 to 7
int f_schbymgt(const std::string& tyear);
int f_schbybuilding(const std::string& tyear);
int f_schbycndclass(const std::string& tyear);
int f_schbyw_days(const std::string& tyear);
int f_schbyclrooms(const std::string& tyear);
int f_schbytchrs(const std::string& tyear);
int f_schbysizemgt(const std::string& tyear);

int f_schbyequip(const std::string& tyear);
int f_clroombyageofsch(const std::string& tyear);
int f_selindicator(const std::string& tyear);

int f_schbyenr();
int f_schbycat();
int f_enrbycat();

int f_tchbyage(const std::string& tyear);
int f_tchprof(const std::string& tyear);
int f_tchprof_clsqual(const std::string& tyear);
int f_tchprof_byage(const std::string& tyear);
int f_tchprof_profqual(const std::string& tyear);

}  // namespace school
