#include "tests/compile/stops.h"

namespace {

class VillageStops : public Stops {
protected:
    VillageStops()
        : Stops({
              .tables = runtime::names("Tavo2kR_{Vilsummary,VilNfe,VilNfebyblk,Vilppf}"),
              .process_id = "2",
              .edit = {"UPDATE Tavo2k_Vilnfe SET Enrol_B = Enrol_B + 1000",
                       "UPDATE Tavo2k_Vilppf SET Tot_Boys = Tot_Boys + 1000"},
              .undo = {"UPDATE Tavo2k_Vilnfe SET Enrol_B = Enrol_B - 1000",
                       "UPDATE Tavo2k_Vilppf SET Tot_Boys = Tot_Boys - 1000"},
              .compile = {"village", year},
              .run = [](compile::Display& display) { return compile::village_road(display, year); },
          }) {}
};
ON_BOTH_DATABASES(VillageStops);

TEST_P(VillageStops, AtAnyStatementAMissingRight) {
    sweep(sql::Provoked::denied);
}

TEST_P(VillageStops, AtAnyStatementALostConnection) {
    sweep(sql::Provoked::unavailable);
}

TEST_P(VillageStops, AtAnyStatementAKill) {
    sweep(sql::Provoked::kill);
}

}  // namespace
