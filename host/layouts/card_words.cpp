/*
 * Looks up a card caption by its English wording and gives back either that wording or its Hindi
 * counterpart. The table is built once, on the first call, and does not change afterwards. English
 * text is the key in both languages, so the wording in a layout and in the table must agree to the
 * letter. The cards translate fixed words here and join them to class numbers and brackets
 * themselves, so a heading such as "Class 3" needs only the entry for "Class".
 */
#include "host/layouts/card_words.h"

#include <stdexcept>

namespace layouts {

// Both sides of the map are views of string literals, which last as long as the program, so no
// text is copied until the result is made. The match is exact: "Girls", "Girls only" and "Girls,
// %" are three separate entries. A caption must pass through here only once. A second pass does no
// harm in English, where the result is also the key, but in Hindi it throws, because Hindi text is
// not a key.
std::string in_language(Language language, std::string_view english) {
    // clang-format off
    static const std::map<std::string_view, std::string_view> hindi{
        {"School Report Card", "विद्यालय रिपोर्ट कार्ड"}, {"Academic year", "शैक्षणिक वर्ष"}, {"District", "जिला"},
        {"Page", "पृष्ठ"}, {"Detail sheet", "विवरण पत्रक"},

        {"Identification", "पहचान"}, {"School code", "विद्यालय कोड"}, {"School name", "विद्यालय का नाम"},
        {"Block", "विकासखंड"}, {"Cluster", "संकुल"}, {"Village", "ग्राम"}, {"Panchayat", "पंचायत"},

        {"Particulars", "विद्यालय का विवरण"}, {"Management", "प्रबंधन"}, {"Category", "श्रेणी"},
        {"Medium of instruction", "शिक्षण माध्यम"}, {"Residential type", "आवासीय प्रकार"}, {"Status", "स्थिति"},
        {"Area", "क्षेत्र"}, {"School type", "विद्यालय का प्रकार"}, {"Lowest class", "न्यूनतम कक्षा"},
        {"Highest class", "उच्चतम कक्षा"}, {"Established", "स्थापना वर्ष"}, {"Pre-primary section", "पूर्व-प्राथमिक अनुभाग"},
        {"Residential", "आवासीय"}, {"Shift school", "पाली विद्यालय"}, {"Working days", "शिक्षण दिवस"},
        {"Inspections", "निरीक्षण"}, {"Cluster centre visits", "संकुल केंद्र के दौरे"},

        {"Building and facilities", "भवन एवं सुविधाएँ"}, {"Building", "भवन"}, {"Boundary wall", "चारदीवारी"},
        {"Classrooms", "कक्षा-कक्ष"}, {"Other rooms", "अन्य कक्ष"}, {"Drinking water", "पेयजल"},
        {"Classrooms in good repair", "अच्छी दशा के कक्ष"}, {"Needing minor repair", "छोटी मरम्मत योग्य"},
        {"Needing major repair", "बड़ी मरम्मत योग्य"}, {"Common toilet", "साझा शौचालय"}, {"Girls' toilet", "बालिका शौचालय"},
        {"Electricity", "बिजली"}, {"Playground", "खेल का मैदान"}, {"Ramps", "रैंप"}, {"Medical check-up", "स्वास्थ्य जाँच"},
        {"Book bank", "बुक बैंक"}, {"Library books", "पुस्तकालय में पुस्तकें"}, {"Computers", "कंप्यूटर"},

        {"Teachers", "शिक्षक"}, {"Men", "पुरुष"}, {"Women", "महिलाएँ"}, {"Sex not given", "लिंग नहीं दिया"}, {"All teachers", "कुल शिक्षक"},
        {"Posts sanctioned", "स्वीकृत पद"}, {"Regular teachers", "नियमित शिक्षक"}, {"Para-teachers", "पैरा-शिक्षक"},

        {"Enrolment", "नामांकन"}, {"Class", "कक्षा"}, {"Classes", "कक्षाएँ"}, {"Total", "योग"}, {"Boys", "बालक"},
        {"Girls", "बालिका"}, {"Both", "कुल"}, {"General", "सामान्य"}, {"Scheduled castes", "अनुसूचित जाति"},
        {"Scheduled tribes", "अनुसूचित जनजाति"}, {"Backward classes", "अन्य पिछड़ा वर्ग"}, {"Minorities", "अल्पसंख्यक"},
        {"All pupils", "सभी विद्यार्थी"},

        {"Indicators", "सूचक"}, {"Pupils per teacher", "प्रति शिक्षक विद्यार्थी"}, {"Pupils per classroom", "प्रति कक्ष विद्यार्थी"},
        {"Girls, %", "बालिकाएँ, %"}, {"Scheduled castes, %", "अनुसूचित जाति, %"},
        {"Scheduled tribes, %", "अनुसूचित जनजाति, %"}, {"Repeaters, %", "कक्षा दोहराने वाले, %"},

        {"Further building and equipment questions", "भवन एवं उपकरण संबंधी अतिरिक्त प्रश्न"}, {"Variable", "चर"},
        {"Codes that the state has added to these answers", "इन उत्तरों के लिए राज्य द्वारा जोड़े गए कोड"},
        {"None", "कोई नहीं"},

        {"Repeaters and children with special needs", "कक्षा दोहराने वाले एवं विशेष आवश्यकता वाले बच्चे"},
        {"Repeaters", "कक्षा दोहराने वाले"}, {"Children with special needs", "विशेष आवश्यकता वाले बच्चे"},
        {"Pupils given incentives", "प्रोत्साहन पाने वाले विद्यार्थी"}, {"Text books", "पाठ्यपुस्तकें"},
        {"Stationery", "लेखन सामग्री"}, {"Uniform", "गणवेश"}, {"Attendance scholarship", "उपस्थिति छात्रवृत्ति"},
        {"Mid-day meal", "मध्याह्न भोजन"}, {"Examination results", "परीक्षा परिणाम"}, {"Enrolled", "नामांकित"},
        {"Enrolled last year", "पिछले वर्ष नामांकित"},
        {"Appeared", "सम्मिलित"}, {"Passed", "उत्तीर्ण"}, {"Passed with over 60 %", "60 % से अधिक अंकों से उत्तीर्ण"},
        {"Pass rate, %", "उत्तीर्ण, %"},

        {"Yes", "हाँ"}, {"No", "नहीं"}, {"No response", "उत्तर नहीं दिया"}, {"Rural", "ग्रामीण"}, {"Urban", "शहरी"},
        {"Boys only", "केवल बालक"}, {"Girls only", "केवल बालिका"}, {"Co-educational", "सह-शिक्षा"},
        {"Functioning", "संचालित"}, {"Closed", "बंद"},
    };
    // clang-format on
    const auto found = hindi.find(english);
    // The lookup comes before the language is considered, so a caption without an entry stops the
    // English card as well as the Hindi one. A new caption therefore needs its Hindi text before
    // either card can be built.
    if (found == hindi.end()) throw std::logic_error("No Hindi caption for " + std::string(english));
    // Both branches are views, and the explicit std::string makes the copy that the caller owns.
    return std::string(language == Language::hindi ? found->second : english);
}

}  // namespace layouts
