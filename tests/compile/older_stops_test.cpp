#include "tests/compile/stops.h"

namespace {

/// Undoes itself when run again.
const Lines edit{
    "UPDATE Tavo2k_Master SET SchCat = 6 - SchCat, SchMgt = 7 - SchMgt, ChkBit = 0 WHERE SchCode = '0100102'",
    "UPDATE Tavo2k_Teacher SET SchCat = 6 - SchCat, SchMgt = 7 - SchMgt WHERE SchCode = '0100102'",
    "UPDATE Tavo2k_EnrCentXam SET SchCat = 6 - SchCat WHERE SchCode = '0100102'"};

/// The older road leaves out the professional qualifications, copies no codes and keeps no run record, so the edit
/// changes the school's own rows too.
class OlderStops : public Stops {
protected:
    OlderStops()
        : Stops({
              .tables = runtime::names("Tavo2kR_{RepByMgtCat,SchByEquip,SchByEnr,SchByCat,EnrByCat,SelIndicator,"
                                       "TchProf,TchByAgeGrp}"),
              .process_id = "1",
              .edit = edit,
              .undo = edit,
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
