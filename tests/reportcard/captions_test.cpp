#include "reportcard/captions.h"

#include "tests/support/database_test.h"

namespace {

using reportcard::Captions;

class SupplementaryCaptions : public DatabaseTest {
protected:
    /// What a function leaves in a fresh layout of these objects: "name=text" where written, "name" where hidden.
    std::string after(const std::function<void(const Captions&)>& function, int iilang = 19,
                      const char* layout_name = "any") {
        const auto objects = runtime::names(
            "{gen,udv,t}{1..10} t_{schcat,schmgt,resitype,bldstatus,water,bndrywall,tcaste} "
            "t_{tchcat,acad,prof,clstaught,subtaught}{,1}");
        report::Definition definition;
        for (const auto& name : objects) definition.header.add(report::text("", {}).named(name));
        report::Report layout(definition);
        Lines changes;
        try {
            function({layout, layout_name, year, iilang});
        } catch (const runtime::Error&) {
            changes.emplace_back("error");
        }
        for (const auto& name : objects) {
            if (!layout.object(name).text.empty()) changes.push_back(name + "=" + layout.object(name).text);
            if (!layout.object(name).visible) changes.push_back(name);
        }
        return runtime::join(changes, ";");
    }
};
ON_BOTH_DATABASES(SupplementaryCaptions);

TEST_P(SupplementaryCaptions, EachGroupWritesItsOwnVariablesAndCodes) {
    add("VarSettings", "Var_Id Var_Lbl Language_Desc",
        {"'GEN1', 'first', 'पहला'", "'gen1 ', ' later ', NULL", "'GEN2', '  ', ''", "'GEN6', 'x', 'x'",
         "' GEN3', 'x', 'x'", "'EQP10', 'x', 'x'", "'EQP99', NULL, 'दस'", "'UDV10', 'ten', 'दस'", "'ENROL3', 'e', 'ए'",
         "'UINCNT5', 'u', 'उ'", "'INCNT1', 'i', 'इ'"});
    run("INSERT INTO Tavo2k_VarSettings VALUES ('2009-10', 'GEN4', 'x', 'x')");
    run("INSERT INTO Tavo2k_SchMgt VALUES (10, ' Trust ', ' न्यास '), (11, NULL, NULL), (12, 'Board', NULL)");
    run("INSERT INTO Tavo2k_TchCat VALUES (10, 'Guest ', 'अतिथि ')");

    EXPECT_EQ(after(&Captions::wf_supvar_a), "t1= later ;t2=Variable;t_schmgt= / Trust (10) / Board (12)");
    EXPECT_EQ(after(&Captions::wf_supvar_a_lang), "t1=पहला;t2= ;t_schmgt=न्यास \xBE 10]");
    EXPECT_EQ(after(&Captions::wf_supvar_b) + after(&Captions::wf_supvar_b_lang), "t10=Variablet10=दस");
    EXPECT_EQ(after(&Captions::wf_supvar_c), "t10=ten;t_tchcat1= / Guest  (10)");
    EXPECT_EQ(after(&Captions::wf_supvar_c_lang), "t10=दस;t_tchcat=अतिथि  \xBE 10]");
    EXPECT_EQ(after(&Captions::wf_supvar_c_lang, 4), "t_tchcat=अतिथि  \xBE 10]");
    EXPECT_EQ(after(&Captions::wf_supvar_e) + after(&Captions::wf_supvar_j) + after(&Captions::wf_supvar_i),
              "t3=et5=ut1=i");
    EXPECT_EQ(
        after(&Captions::wf_supvar_e_lang) + after(&Captions::wf_supvar_j_lang) + after(&Captions::wf_supvar_i_lang),
        "t3=एt5=उt1=इ");
}

TEST_P(SupplementaryCaptions, PlacesBeyondTheConfiguredNumberAreHidden) {
    run("INSERT INTO Tavo2k_Settings VALUES (1, 4), (2, 3), (3, 9), (5, 5), (15, -1)");
    const auto section = [](int tblid) { return [=](const Captions& captions) { captions.wf_set_supvar(tblid); }; };
    EXPECT_EQ(after(section(1)), "gen5;t5");
    EXPECT_EQ(after(section(2)), "error") << "this layout has no eqp4";
    EXPECT_EQ(after(section(3)), "udv10;t10");
    EXPECT_EQ(after(section(4)), "t1;t2;t3");
    EXPECT_EQ(after(section(5)) + after(section(15)) + after(section(6)) + after(section(3), 4) +
                  after(section(3), 19, "dw_1_tchcastemedium"),
              "");
}

}  // namespace
