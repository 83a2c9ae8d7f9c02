#pragma once

#include "platform/report/report.h"

namespace reportcard {

/// Writes the year's supplementary variables and the state's own codes into the text objects of a layout.
/// An object that the layout lacks ends the call with an error; what was written before it stays.
struct Captions {
    report::Report& layout;
    std::string DataObject;
    std::string tyear;
    int iilang;

    void wf_supvar_a() const;  ///< GEN: school particulars
    void wf_supvar_b() const;  ///< EQP: building and equipment
    void wf_supvar_c() const;  ///< UDV: teachers
    void wf_supvar_e() const;  ///< ENR: enrolment
    void wf_supvar_j() const;  ///< UIN: incentives
    void wf_supvar_i() const;  ///< INC: incentives

    /// The same in the local language, whose texts are copied byte for byte.
    void wf_supvar_a_lang() const;
    void wf_supvar_b_lang() const;
    void wf_supvar_c_lang() const;
    void wf_supvar_e_lang() const;
    void wf_supvar_i_lang() const;
    void wf_supvar_j_lang() const;

    /// Hides the places of a section beyond the number that the settings give. It never shows one again.
    void wf_set_supvar(int tblid) const;
};

/// Prepares the one supplementary section of a school report card, in the language that the layout's name tells.
void f_caption_card(report::Report& card, const std::string& DataObject, const std::string& tyear);

}  // namespace reportcard
