#pragma once

#include "platform/sql/driver.h"

/// Neither database has rollback segments. Their statements are checked against the table Dba_Rollback_Segs and
/// recorded there, and have no bearing on how a transaction is stored.
namespace sql {

/// The segment that a SET TRANSACTION USE ROLLBACK SEGMENT statement names; nothing for any other statement.
std::optional<std::string> segment_to_use(const std::string& statement);
void require_online(Driver& driver, const std::string& segment);

/// Carries out an ALTER ROLLBACK SEGMENT statement; false for any other statement.
bool alter_segment(Driver& driver, const std::string& statement);

}  // namespace sql
