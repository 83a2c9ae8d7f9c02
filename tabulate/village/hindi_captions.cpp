/*
 * Keeps the Hindi captions in one ordered list and finds a caption by its key. The report card
 * looks up single captions through hindi(), while the caption sheet walks the whole list, so both
 * show the same wording.
 */
#include "tabulate/village/hindi_captions.h"

#include <algorithm>
#include <stdexcept>

namespace village {

// The list is built at the first call and shared by reference from then on. Its views point at
// string literals, which last as long as the program. The order counts: the caption sheet sets the
// entries out in it, six to a line, so an insertion shifts those that follow.
const std::vector<Caption>& hindi_captions() {
    // clang-format off
    static const std::vector<Caption> captions{
        {"schcode", "विद्यालय कोड"}, {"schname", "विद्यालय का नाम"}, {"blkname", "विकासखंड"}, {"cl_name", "संकुल"},
        {"vilname", "ग्राम"}, {"pnchname", "पंचायत"},

        {"rururb", "ग्रामीण / शहरी"}, {"disthq", "मुख्यालय से दूरी"}, {"distcrc", "संकुल केंद्र से दूरी"},
        {"yearestd", "स्थापना वर्ष"}, {"ppsection", "पूर्व-प्राथमिक अनुभाग"}, {"schresi", "आवासीय विद्यालय"},
        {"schmgt", "प्रबंधन"}, {"lowclass", "न्यूनतम कक्षा"}, {"highclass", "उच्चतम कक्षा"},
        {"schcat", "श्रेणी"}, {"ppstudent", "पूर्व-प्राथमिक विद्यार्थी"}, {"ppteacher", "पूर्व-प्राथमिक शिक्षक"},
        {"schtype", "विद्यालय का प्रकार"}, {"shiftsch", "पाली विद्यालय"}, {"resitype", "आवासीय प्रकार"},
        {"workdays", "शिक्षण दिवस"}, {"noinspect", "निरीक्षण"}, {"conti", "आकस्मिक अनुदान (प्राप्त, व्यय)"},
        {"tlm", "सामग्री अनुदान (प्राप्त, व्यय)"}, {"sanctioned", "स्वीकृत"}, {"in position", "कार्यरत"},
        {"teachers", "शिक्षक"}, {"para", "पैरा-शिक्षक"}, {"non-teaching", "गैर-शिक्षण कर्मचारी"},
        {"medium", "शिक्षण माध्यम"},

        {"bldtype", "भवन का प्रकार"}, {"clrooms", "कक्षा-कक्ष"}, {"othroom", "अन्य कक्ष"},
        {"bldstatus", "भवन की स्थिति"}, {"clgood", "अच्छी दशा के कक्ष"}, {"verandah", "बरामदा"},
        {"toiletc", "साझा शौचालय"}, {"toiletg", "बालिका शौचालय"}, {"electricyn", "बिजली"},
        {"medcheck", "स्वास्थ्य जाँच"}, {"bookbank", "बुक बैंक"}, {"pground", "खेल का मैदान"},
        {"numbboard", "श्यामपट"}, {"totcomp", "कंप्यूटर"}, {"rampsyn", "रैंप"},
        {"numbkinlib", "पुस्तकालय में पुस्तकें"}, {"boundwall", "चारदीवारी"},

        {"class", "कक्षा"}, {"total", "योग"}, {"boys", "बालक"}, {"girls", "बालिका"}, {"all", "सभी"},
        {"c", "अनु. जाति"}, {"t", "अनु. जनजाति"}, {"o", "अ. पि. वर्ग"}, {"rep", "कक्षा दोहराने वाले"}, {"new", "नव प्रवेशी"},
        {"dis", "दिव्यांग"}, {"text", "पाठ्यपुस्तकें"}, {"station", "लेखन सामग्री"}, {"uniform", "गणवेश"},
        {"attend", "उपस्थिति छात्रवृत्ति"}, {"passed", "उत्तीर्ण %"}, {"indicators", "सूचक"},

        {"vilcode", "ग्राम कोड"}, {"panchyat", "पंचायत (प्रविष्ट नाम)"}, {"visitscrc", "संकुल केंद्र के दौरे"},
        {"visitsbrc", "खंड केंद्र के दौरे"}, {"nmeetcrc", "संकुल केंद्र की बैठकें"}, {"nmeetbrc", "खंड केंद्र की बैठकें"},
        {"funds_r", "प्राप्त निधि"}, {"funds_e", "व्यय निधि"}, {"osrc_r", "अन्य स्रोतों से प्राप्त"},
        {"osrc_e", "अन्य स्रोतों से व्यय"}, {"clmajor", "बड़ी मरम्मत योग्य कक्ष"}, {"clminor", "छोटी मरम्मत योग्य कक्ष"},
        {"numalmirah", "अलमारियाँ"}, {"numbox", "संदूक"}, {"water", "पेयजल"}, {"anandclass", "आनंद कक्षाएँ"},
        {"med", "स्वास्थ्य जाँच हुए बच्चे"},
    };
    // clang-format on
    return captions;
}

// Compares whole keys and minds their case: "schcode" is found, "SchCode" is not. The scan stops
// at the first match, so a second entry with the same key would never be used here.
std::string hindi(std::string_view key) {
    const auto found = std::ranges::find(hindi_captions(), key, &Caption::key);
    // A missing caption thus stops the building of the card, instead of leaving a blank on it.
    if (found == hindi_captions().end()) throw std::logic_error("No Hindi caption for " + std::string(key));
    // The caller gets its own copy, which it can move into a text object or join with other words.
    return std::string(found->text);
}

}  // namespace village
