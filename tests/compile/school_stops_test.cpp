#include "tests/compile/stops.h"

namespace {

const auto school_tables = runtime::names(
    "Tavo2kR_{RepByMgtCat,SchByEquip,SchByEnr,SchByCat,EnrByCat,SelIndicator,TchProf,TchPProf,TchByAgeGrp}");
/// Undoes itself when run again.
const Lines school_edit{
    "UPDATE Tavo2k_Master SET SchCat = 6 - SchCat, SchMgt = 7 - SchMgt, ChkBit = 0 WHERE SchCode = '0100102'"};

/// The older road copies no codes, and so counts the change only where it is made in the rows of the school.
const Lines older_edit{school_edit[0],
                       "UPDATE Tavo2k_Teacher SET SchCat = 6 - SchCat, SchMgt = 7 - SchMgt WHERE SchCode = '0100102'",
                       "UPDATE Tavo2k_EnrCentXam SET SchCat = 6 - SchCat WHERE SchCode = '0100102'"};

class SchoolStops : public Stops {
protected:
    SchoolStops()
        : Stops({
              .tables = school_tables,
              .process_id = "1",
              .edit = school_edit,
              .undo = school_edit,
              .compile = {"school", year},
              .run = [](compile::Display& self) { return compile::school_road(self, year, false); },
          }) {}
};
ON_BOTH_DATABASES(SchoolStops);

TEST_P(SchoolStops, AtAnyStatementAMissingRight) {
    sweep(sql::Provoked::denied);
}

TEST_P(SchoolStops, AtAnyStatementALostConnection) {
    sweep(sql::Provoked::unavailable);
}

TEST_P(SchoolStops, AtAnyStatementAKill) {
    sweep(sql::Provoked::kill);
}

/// The older road leaves out the professional qualifications, and keeps no run record.
class OlderStops : public Stops {
protected:
    OlderStops()
        : Stops({
              .tables = runtime::names("Tavo2kR_{RepByMgtCat,SchByEquip,SchByEnr,SchByCat,EnrByCat,SelIndicator,"
                                       "TchProf,TchByAgeGrp}"),
              .process_id = "1",
              .edit = older_edit,
              .undo = older_edit,
              .compile = {"older", year},
              .run = [](compile::Display& self) { return compile::older_road(self, year); },
          }) {}
};
ON_BOTH_DATABASES(OlderStops);

TEST_P(OlderStops, AtAnyStatementAMissingRight) {
    sweep(sql::Provoked::denied);
}

TEST_P(OlderStops, AtAnyStatementALostConnection) {
    sweep(sql::Provoked::unavailable);
}

TEST_P(OlderStops, AtAnyStatementAKill) {
    sweep(sql::Provoked::kill);
}

}  // namespace
