#include "tests/compile/stops.h"

namespace {

class SchoolStops : public Stops {
protected:
    SchoolStops()
        : Stops({
              .tables = runtime::names("Tavo2kR_{RepByMgtCat,SchByEquip,SchByEnr,SchByCat,EnrByCat,SelIndicator,"
                                       "TchProf,TchPProf,TchByAgeGrp}"),
              .process_id = "1",
              .edit = {"UPDATE Tavo2k_Master SET SchCat = 6 - SchCat, SchMgt = 7 - SchMgt, ChkBit = 0 WHERE SchCode = "
                       "'0100102'"},
              .undo = {"UPDATE Tavo2k_Master SET SchCat = 6 - SchCat, SchMgt = 7 - SchMgt, ChkBit = 0 WHERE SchCode = "
                       "'0100102'"},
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

}  // namespace
